/*
 * Lays a single live link over whichever row the pointer is on, so one HyperlinkLabel serves a
 * list of any length. Mouse moves seen by eventFilter go to HotTrack, which fills the overlay with
 * the row's text and address and places it above a strip that hides the row. A click on the
 * overlay comes back through OverlayClicked, which records the row and passes the host's answer by
 * reference to the overlay. The list's items and m_links are parallel, so code that inserts or
 * removes in one must do the same in the other.
 */
#include "controls/hyperlink/HyperlinkListBox.h"

#include "common/RuntimeErrors.h"
#include "common/widgets/Twips.h"
#include "controls/hyperlink/LinkOpener.h"

#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyle>

namespace Corbalt::Controls {

namespace {

const QString kSource = QStringLiteral("HyperlinkListbox");

// The smallest control the list box lets itself be, in twips.
constexpr double kMinimumWidth = 135;
constexpr double kMinimumHeight = 255;

} // namespace

// Passing this as parent hands the three children to Qt, which deletes them with the control.
HyperlinkListBox::HyperlinkListBox(QWidget *parent)
    : QWidget(parent), m_list(new QListWidget(this)), m_backDrop(new QFrame(this)), m_overlay(new HyperlinkLabel(this))
{
    m_list->setObjectName(QStringLiteral("lstList"));
    m_backDrop->setObjectName(QStringLiteral("BackDrop"));
    m_overlay->setObjectName(QStringLiteral("HyperlinkLabel"));
    // Without mouse tracking Qt delivers moves only while a button is held, and hovering would
    // never reach HotTrack.
    m_list->setMouseTracking(true);
    m_list->viewport()->setMouseTracking(true);
    // The viewport receives the list's mouse events and the list itself the keys, so each needs
    // the filter.
    m_list->viewport()->installEventFilter(this);
    m_list->installEventFilter(this);
    m_backDrop->setMouseTracking(true);
    m_backDrop->setAutoFillBackground(true);
    // The strip covers the lit row and takes its mouse events, so it is filtered too.
    m_backDrop->installEventFilter(this);
    m_backDrop->hide();
    m_overlay->hide();
    m_overlay->SetShowToolTip(false);
    m_font = font();
    // Read before ApplyColours, which writes m_back into this same palette role; the list thus
    // starts with its own background.
    m_back = m_list->palette().color(QPalette::Base);
    setAutoFillBackground(true);
    setMinimumSize(Widgets::TwipsToPixelsX(kMinimumWidth, this), Widgets::TwipsToPixelsY(kMinimumHeight, this));
    ApplyColours();
    SetAppearence(AppearenceType::ThreeD);

    connect(m_overlay, &HyperlinkLabel::Click, this, &HyperlinkListBox::OverlayClicked);
    // The overlay is a child of this control and not of the viewport, so it would stay put while
    // the rows scroll away beneath it.
    connect(m_list->verticalScrollBar(), &QScrollBar::valueChanged, this, &HyperlinkListBox::HideOverlay);
    connect(m_list->horizontalScrollBar(), &QScrollBar::valueChanged, this, &HyperlinkListBox::HideOverlay);
}

void HyperlinkListBox::SetEnabled(bool enabled)
{
    setEnabled(enabled);
    m_list->setEnabled(enabled);
    emit PropertyChanged(QStringLiteral("Enabled"));
}

void HyperlinkListBox::SetBackStyle(BackStyleType style)
{
    m_backStyle = style;
    setAutoFillBackground(style == BackStyleType::Opaque);
    emit PropertyChanged(QStringLiteral("BackStyle"));
}

void HyperlinkListBox::SetText(const QString &text)
{
    m_text = text;
    emit PropertyChanged(QStringLiteral("Text"));
}

void HyperlinkListBox::SetLinkActiveColor(const QColor &colour)
{
    m_active = colour;
    ApplyColours();
    emit PropertyChanged(QStringLiteral("LinkActiveColor"));
}

void HyperlinkListBox::SetLinkHotColor(const QColor &colour)
{
    m_hot = colour;
    ApplyColours();
    emit PropertyChanged(QStringLiteral("LinkHotColor"));
}

void HyperlinkListBox::SetLinkInactiveColor(const QColor &colour)
{
    m_inactive = colour;
    ApplyColours();
    emit PropertyChanged(QStringLiteral("LinkInactiveColor"));
}

void HyperlinkListBox::SetBackColor(const QColor &colour)
{
    m_back = colour;
    emit PropertyChanged(QStringLiteral("BackColor"));
    ApplyColours();
}

void HyperlinkListBox::SetFont(const QFont &font)
{
    m_font = font;
    m_list->setFont(font);
    m_overlay->SetFont(font);
    emit PropertyChanged(QStringLiteral("Font"));
}

qint16 HyperlinkListBox::ListCount() const { return static_cast<qint16>(m_list->count()); }

// Only records the number and announces it. The list's current row is moved in OverlayClicked, and
// only with HighlightAfterClick on.
void HyperlinkListBox::SetListIndex(qint32 index)
{
    m_listIndex = index;
    emit PropertyChanged(QStringLiteral("ListIndex"));
}

void HyperlinkListBox::SetUnderlineHyperlink(bool underline)
{
    m_underline = underline;
    m_overlay->SetUnderlineHyperlink(underline);
    emit PropertyChanged(QStringLiteral("UnderlineHyperlink"));
}

QVariant HyperlinkListBox::Hyperlink(qint16 Index) const
{
    if (Index < 0 || Index >= m_links.size())
        return {};
    return m_links.at(Index);
}

void HyperlinkListBox::SetHyperlink(qint16 Index, const QVariant &value)
{
    // Raise leaves by throwing, so the assignment below is reached only with a valid index.
    if (Index < 0 || Index >= m_links.size())
        RuntimeError::Raise(RuntimeError::SubscriptOutOfRange, kSource);
    m_links[Index] = value.toString();
    emit PropertyChanged(QStringLiteral("Hyperlink"));
}

// Stored here and handed to the overlay when HotTrack next lights a row; a link already lit keeps
// its setting.
void HyperlinkListBox::SetShowToolTip(bool show)
{
    m_showToolTip = show;
    emit PropertyChanged(QStringLiteral("ShowToolTip"));
}

void HyperlinkListBox::SetHighlightAfterClick(bool highlight)
{
    m_highlightAfterClick = highlight;
    if (!highlight)
        m_list->clearSelection();
    emit PropertyChanged(QStringLiteral("HighlightAfterClick"));
}

void HyperlinkListBox::SetAppearence(AppearenceType appearence)
{
    m_appearence = appearence;
    if (appearence == AppearenceType::Flat) {
        m_list->setFrameShape(QFrame::Box);
        m_list->setFrameShadow(QFrame::Plain);
    } else {
        m_list->setFrameShape(QFrame::StyledPanel);
        m_list->setFrameShadow(QFrame::Sunken);
    }
    emit PropertyChanged(QStringLiteral("Appearence"));
}

QString HyperlinkListBox::List(qint16 Index) const
{
    const QListWidgetItem *item = m_list->item(Index);
    return item ? item->text() : QString();
}

// Changes the text alone; the address at the same index in m_links stays.
void HyperlinkListBox::SetList(qint16 Index, const QString &text)
{
    QListWidgetItem *item = m_list->item(Index);
    if (!item)
        RuntimeError::Raise(RuntimeError::InvalidProcedureCall, kSource);
    item->setText(text);
}

// Both checks come before either insert, so a rejected index leaves items and addresses in step.
// An index equal to the count is accepted: with three items, 3 appends just as -1 does, while 4
// raises the error.
void HyperlinkListBox::AddItem(const QString &sItem, const QString &Hyperlink, qint16 Index)
{
    if (Index < -1 || Index > m_list->count())
        RuntimeError::Raise(RuntimeError::InvalidProcedureCall, kSource);
    const int at = Index == -1 ? m_list->count() : Index;
    m_list->insertItem(at, sItem);
    m_links.insert(at, Hyperlink);
}

void HyperlinkListBox::RemoveItem(qint16 Index)
{
    if (Index < 0 || Index >= m_list->count())
        RuntimeError::Raise(RuntimeError::InvalidProcedureCall, kSource);
    // takeItem gives up ownership of the item, so it has to be deleted here.
    delete m_list->takeItem(Index);
    m_links.removeAt(Index);
    // The lit row may be the one removed or may have moved up by one, so the link must not stay on
    // screen with an old index.
    HideOverlay();
}

void HyperlinkListBox::Clear()
{
    m_list->clear();
    m_links.clear();
    HideOverlay();
}

// Works on the text given: no row is looked up and Click is not raised.
bool HyperlinkListBox::OpenHyperlink(const QString &Hyperlink)
{
    if (Hyperlink.trimmed().isEmpty())
        return false;
    return OpenLink(Hyperlink);
}

void HyperlinkListBox::ApplyColours()
{
    // The palettes are copied, changed in the needed roles and set again, which keeps their other
    // colours.
    QPalette shades = m_list->palette();
    shades.setColor(QPalette::Text, m_inactive);
    shades.setColor(QPalette::Base, m_back);
    m_list->setPalette(shades);
    QPalette strip = m_backDrop->palette();
    strip.setColor(QPalette::Window, m_back);
    m_backDrop->setPalette(strip);
    m_overlay->SetLinkActiveColor(m_active);
    m_overlay->SetLinkHotColor(m_hot);
    m_overlay->SetLinkInactiveColor(m_inactive);
    m_overlay->SetBackColor(m_back);
}

// Lights the row under a point given in viewport coordinates, or puts the link away when no item
// is there.
void HyperlinkListBox::HotTrack(const QPoint &viewportPos)
{
    QListWidgetItem *item = m_list->itemAt(viewportPos);
    if (!item) {
        if (m_hotShown) {
            HideOverlay();
            m_hotShown = false;
        }
        return;
    }
    const int row = m_list->row(item);
    // The visibility test matters because HideOverlay leaves m_hotShown and m_hotIndex as they
    // are: after a scroll or a leave the same row must be lit afresh.
    if (m_hotShown && row == m_hotIndex && m_overlay->isVisible())
        return; // still on the lit item: leave the link's own hover state alone
    m_hotIndex = row;
    const QRect itemRect = m_list->visualItemRect(item);
    // visualItemRect answers in viewport coordinates, but overlay and strip are placed in this
    // control's.
    const QPoint topLeft = m_list->viewport()->mapTo(this, itemRect.topLeft());

    // The caption goes in before the move, because the overlay resizes to fit it and its height is
    // used below.
    m_overlay->SetCaption(item->text().trimmed());
    m_overlay->SetHyperlink(m_links.value(m_hotIndex));
    m_overlay->SetShowToolTip(m_showToolTip);
    // The caption lines up with the item's own text; the strip covers the item's row inside
    // the viewport, so it never hides the list's scroll bar.
    const int textLeft = m_list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_list) + 1;
    // Centres the link in the row: a row 20 pixels high with a link of 16 puts it 2 pixels below
    // the row's top.
    m_overlay->move(topLeft.x() + textLeft, topLeft.y() + (itemRect.height() - m_overlay->height()) / 2);
    m_backDrop->setGeometry(topLeft.x(), topLeft.y(), m_list->viewport()->width(), itemRect.height());
    m_backDrop->show();
    // The strip is raised first and the link second, so the link ends on top of both strip and
    // list.
    m_backDrop->raise();
    m_overlay->show();
    m_overlay->raise();
    m_hotShown = true;
}

void HyperlinkListBox::HideOverlay()
{
    m_backDrop->hide();
    m_overlay->hide();
}

// Runs inside the overlay's Click signal; open refers to the overlay's own variable, so what the
// host writes there is seen when the signal returns.
void HyperlinkListBox::OverlayClicked(const QString &hyperlink, bool &open)
{
    // Text and ListIndex are set before Click is raised, so the host's handler already reads the
    // clicked row from them.
    SetText(m_overlay->Caption());
    SetListIndex(m_hotIndex);
    if (m_highlightAfterClick)
        m_list->setCurrentRow(m_hotIndex);
    // The host's answer goes back to the overlay, which opens the item's address itself.
    emit Click(hyperlink, open);
}

bool HyperlinkListBox::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_list->viewport() && event->type() == QEvent::MouseMove) {
        HotTrack(static_cast<QMouseEvent *>(event)->position().toPoint());
    } else if (watched == m_backDrop && event->type() == QEvent::MouseMove) {
        const QPoint pos = static_cast<QMouseEvent *>(event)->position().toPoint();
        HotTrack(m_list->viewport()->mapFrom(m_backDrop, pos));
    } else if (watched == m_backDrop && event->type() == QEvent::MouseButtonPress) {
        m_backDrop->hide();
        return true;
    } else if (watched == m_list && (event->type() == QEvent::KeyPress)) {
        // The list is a set of links, not a list to walk with the keys.
        event->accept();
        // Returning true ends the delivery, so the list's own key handling never runs.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Moving between the list, the strip and the link stays inside this control, so this runs only
// when the pointer leaves it altogether.
void HyperlinkListBox::leaveEvent(QEvent *event)
{
    HideOverlay();
    QWidget::leaveEvent(event);
}

void HyperlinkListBox::resizeEvent(QResizeEvent *event)
{
    // There is no layout here; the list is fitted to the control by hand at each resize.
    m_list->setGeometry(rect());
    QWidget::resizeEvent(event);
}

} // namespace Corbalt::Controls
