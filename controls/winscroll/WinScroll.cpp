/*
 * Combines a QScrollBar or a QSizeGrip with a list of tool buttons in one widget. Layout runs in a
 * fixed order: Resize sets the outer geometry from the container, LayoutButtons places the buttons
 * and leaves the free span in m_barStart and m_barEnd, and PositionScrollBar fits the bar into
 * that span. Position changes made by the user or by the setters meet in ReportValueChange, which
 * compares with m_lastReported so that a position is not announced twice in a row. The button
 * members turn a number or key into a record through ButtonIndex, which throws when nothing
 * matches.
 */
#include "controls/winscroll/WinScroll.h"

#include "common/CorbaltError.h"
#include "common/RuntimeErrors.h"

#include <QEvent>
#include <QScrollBar>
#include <QSizeGrip>
#include <QStyle>
#include <QToolButton>

namespace Corbalt::Controls {

namespace {

// Decides whether ButtonIndex reads a key as a position or as text. The string "1" is not a number
// here, and neither is a bool, so both go to the search by key.
bool IsNumber(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float: return true;
    default: return false;
    }
}

} // namespace

// The type is stored before the bar is made because CreateScrollBar and SetVisible branch on it,
// and Resize comes last so that it finds the child in place. Without a container Resize does
// nothing, and resizeEvent alone keeps the content laid out.
WinScroll::WinScroll(QWidget *container, ESBCScrollTypes type) : QWidget(container), m_container(container)
{
    setObjectName(QStringLiteral("WinScroll"));
    if (m_container)
        m_container->installEventFilter(this);
    m_type = type;
    CreateScrollBar();
    if (m_container)
        SetVisible(true);
    Resize();
}

WinScroll::~WinScroll()
{
    // A control that is gone leaves no room taken on its container.
    if (m_container && m_type != esbcSizeGripper)
        m_container->setProperty(m_type == esbcVertical ? kVerticalProperty : kHorizontalProperty, 0);
}

// ---- The bar --------------------------------------------------------------------------------

void WinScroll::SetScrollType(ESBCScrollTypes type)
{
    // The mark of the old orientation is cleared first. If a vertical control turned horizontal
    // with its mark still at 1, Resize would see a vertical neighbour that is not there and
    // shorten the bar by one extent.
    if (m_container && m_type != esbcSizeGripper && type != m_type)
        m_container->setProperty(m_type == esbcVertical ? kVerticalProperty : kHorizontalProperty, 0);
    m_type = type;
    CreateScrollBar();
    emit PropertyChanged(QStringLiteral("ScrollType"));
    // Passing the present visibility back writes the mark of the new orientation.
    SetVisible(Visible());
    Resize();
}

void WinScroll::SetVisible(bool visible)
{
    setVisible(visible);
    // The neighbouring control gets no signal from this; it reads the mark at its own next Resize.
    if (m_container && m_type != esbcSizeGripper)
        m_container->setProperty(m_type == esbcVertical ? kVerticalProperty : kHorizontalProperty, visible ? 1 : 0);
}

void WinScroll::SetSmallChange(int change)
{
    m_smallChange = change;
    if (m_bar)
        m_bar->setSingleStep(change);
}

bool WinScroll::ScrollEnabled() const { return m_bar && m_bar->isEnabled(); }

void WinScroll::SetScrollEnabled(bool enabled)
{
    if (m_bar)
        m_bar->setEnabled(enabled);
}

int WinScroll::Min() const { return m_bar ? m_bar->minimum() : 0; }
int WinScroll::Max() const { return m_bar ? m_bar->maximum() : 0; }
int WinScroll::Value() const { return m_bar ? m_bar->value() : 0; }
int WinScroll::LargeChange() const { return m_bar ? m_bar->pageStep() : 0; }

// A new minimum raises nothing, even when it moves the position; the next report tells.
void WinScroll::SetMin(int value)
{
    if (!m_bar)
        return;
    // Raising the minimum above the position makes QScrollBar emit valueChanged at once, and the
    // flag holds that back. From position 0, SetMin(10) leaves the bar at 10 while m_lastReported
    // is still 0.
    m_quiet = true;
    m_bar->setMinimum(value);
    m_quiet = false;
}

void WinScroll::SetMax(int value)
{
    if (!m_bar)
        return;
    m_quiet = true;
    m_bar->setMaximum(value);
    m_quiet = false;
    // The flag is down again before this report, so bar moves made by a Change handler are not
    // silenced. At position 82, SetMax(20) moves the bar to 20 and gives one Change.
    ReportValueChange(false);
}

void WinScroll::SetValue(int value)
{
    if (!m_bar || value == m_bar->value())
        return;
    m_bar->setValue(value);
    // Usually valueChanged has already reported, and this call finds nothing new. It matters when
    // the clamped value leaves the bar still after a quiet move: SetMin(10) from 0 and then
    // SetValue(-5) stays at 10, and the Change comes from here.
    ReportValueChange(false);
}

void WinScroll::SetLargeChange(int value)
{
    if (m_bar)
        m_bar->setPageStep(value);
}

void WinScroll::ReportValueChange(bool scroll)
{
    const int value = Value();
    if (value == m_lastReported)
        return;
    // Stored before the signal goes out, so a handler that sets the value again is compared with
    // the position just announced.
    m_lastReported = value;
    if (scroll)
        emit Scroll();
    else
        emit Change();
}

// Builds the child for m_type from scratch with default range and steps. A type change therefore
// does not carry over the host's Min, Max, Value, SmallChange or LargeChange; the button records
// stay.
void WinScroll::CreateScrollBar()
{
    DestroyScrollBar();
    if (m_type == esbcSizeGripper) {
        m_grip = new QSizeGrip(this);
        m_grip->setObjectName(QStringLiteral("SizeGrip"));
        setAutoFillBackground(true);
        setBackgroundRole(QPalette::Button);
        m_grip->show();
        PositionScrollBar();
        return;
    }
    setAutoFillBackground(false);
    m_bar = new QScrollBar(m_type == esbcVertical ? Qt::Vertical : Qt::Horizontal, this);
    m_bar->setObjectName(QStringLiteral("ScrollBar"));
    // Arrows, paging, the ends and the thumb all move the value; each new position is one
    // Change. Dragging reports again with the scroll flag, which finds nothing new unless a
    // range change moved the position unreported before.
    connect(m_bar, &QScrollBar::valueChanged, this, [this] {
        if (!m_quiet)
            ReportValueChange(false);
    });
    // With tracking on, QAbstractSlider emits sliderMoved before it updates the value, so Value()
    // still gives the previous position here.
    connect(m_bar, &QScrollBar::sliderMoved, this, [this] { ReportValueChange(true); });
    connect(m_bar, &QScrollBar::sliderReleased, this, [this] { ReportValueChange(false); });
    m_bar->show();
    SetMin(0);
    // Setting the maximum also reports, so a type change made at position 50 raises Change for the
    // new bar's 0.
    SetMax(255);
    SetSmallChange(1);
    SetLargeChange(32);
    PositionScrollBar();
}

void WinScroll::DestroyScrollBar()
{
    delete m_bar;
    m_bar = nullptr;
    delete m_grip;
    m_grip = nullptr;
}

int WinScroll::Extent() const { return style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this); }

bool WinScroll::LeftScrollBars() const { return m_container && m_container->layoutDirection() == Qt::RightToLeft; }

void WinScroll::Resize()
{
    if (!m_container)
        return;
    QRect area = m_container->rect();
    // A property that was never set gives an invalid variant, whose toInt is 0, so no room is left
    // for an absent neighbour.
    const bool vertical = m_container->property(kVerticalProperty).toInt() == 1;
    const bool horizontal = m_container->property(kHorizontalProperty).toInt() == 1;
    const bool left = LeftScrollBars();
    const int extent = Extent();
    switch (m_type) {
    case esbcHorizontal:
        // QRect's bottom and right lie inside the rectangle, hence the + 1. With a height of 300
        // and an extent of 16, bottom is 299 and the top becomes 284, which leaves exactly 16
        // rows.
        area.setTop(area.bottom() + 1 - extent);
        if (vertical) {
            if (left)
                area.setLeft(area.left() + extent);
            else
                area.setRight(area.right() - extent);
        }
        break;
    case esbcVertical:
        if (left)
            area.setRight(area.left() + extent - 1);
        else
            area.setLeft(area.right() + 1 - extent);
        if (horizontal)
            area.setBottom(area.bottom() - extent);
        break;
    case esbcSizeGripper:
        // The gripper moves into the corner only when both marks are 1 and the container is not
        // right-to-left; otherwise its geometry stays as it was.
        if (!(vertical && horizontal && !left))
            return;
        area = QRect(area.right() + 1 - extent, area.bottom() + 1 - extent, extent, extent);
        break;
    }
    setGeometry(area);
    // Qt sends no resize event when the size is unchanged and delays it while the widget is
    // hidden, so the content is laid out here as well.
    LayoutButtons();
    PositionScrollBar();
}

void WinScroll::PositionScrollBar()
{
    if (m_grip) {
        m_grip->setGeometry(rect());
        return;
    }
    if (!m_bar)
        return;
    // When the buttons need more room than there is, m_barEnd falls below m_barStart, and the
    // length is held at 0.
    if (m_type == esbcHorizontal)
        m_bar->setGeometry(m_barStart, 0, std::max(0, m_barEnd - m_barStart), height());
    else
        m_bar->setGeometry(0, m_barStart, width(), std::max(0, m_barEnd - m_barStart));
}

void WinScroll::resizeEvent(QResizeEvent *event)
{
    LayoutButtons();
    PositionScrollBar();
    QWidget::resizeEvent(event);
}

bool WinScroll::eventFilter(QObject *watched, QEvent *event)
{
    // The container's rectangle is already the new one when its resize event arrives. The event is
    // not consumed, so the container still handles it.
    if (watched == m_container && event->type() == QEvent::Resize)
        Resize();
    return QWidget::eventFilter(watched, event);
}

// ---- Buttons --------------------------------------------------------------------------------

void WinScroll::RaiseButtonError()
{
    throw CorbaltError(RuntimeError::SubscriptOutOfRange, QString::fromLatin1(kButtonErrorSource),
                       QStringLiteral("Button subscript out of range."));
}

// Gives a number counted from 1, so callers subtract 1 to reach the list. Keys compare
// case-sensitively, and of two equal keys the first in the list wins.
int WinScroll::ButtonIndex(const QVariant &vKey) const
{
    if (IsNumber(vKey)) {
        bool ok = false;
        const double number = vKey.toDouble(&ok);
        // With two buttons, 1.5 fails because the cast gives 1, 0 lies below the range and 3 above
        // it.
        if (!ok || number != static_cast<int>(number) || number < 1 || number > ButtonCount())
            RaiseButtonError();
        return static_cast<int>(number);
    }
    const QString key = vKey.toString();
    for (qsizetype i = 0; i < m_buttons.size(); ++i) {
        if (m_buttons.at(i).key == key)
            return static_cast<int>(i) + 1;
    }
    RaiseButtonError();
}

QString WinScroll::ButtonKey(int lButton) const { return m_buttons.at(ButtonIndex(lButton) - 1).key; }

QString WinScroll::ButtonToolTipText(const QVariant &vKey) const { return m_buttons.at(ButtonIndex(vKey) - 1).toolTip; }

void WinScroll::SetButtonToolTipText(const QVariant &vKey, const QString &text)
{
    ButtonRecord &record = m_buttons[ButtonIndex(vKey) - 1];
    record.toolTip = text;
    record.button->setToolTip(text);
}

bool WinScroll::ButtonVisible(const QVariant &vKey) const
{
    // isHidden tells the button's own state, even while the control or its window is not yet
    // shown.
    return !m_buttons.at(ButtonIndex(vKey) - 1).button->isHidden();
}

void WinScroll::SetButtonVisible(const QVariant &vKey, bool visible)
{
    m_buttons[ButtonIndex(vKey) - 1].button->setVisible(visible);
    // A hidden button gives up its place, so the others and the bar have to move.
    LayoutButtons();
    PositionScrollBar();
}

bool WinScroll::ButtonEnabled(const QVariant &vKey) const
{
    return m_buttons.at(ButtonIndex(vKey) - 1).button->isEnabled();
}

void WinScroll::SetButtonEnabled(const QVariant &vKey, bool enabled)
{
    m_buttons[ButtonIndex(vKey) - 1].button->setEnabled(enabled);
}

int WinScroll::ButtonValue(const QVariant &vKey) const
{
    const ButtonRecord &record = m_buttons.at(ButtonIndex(vKey) - 1);
    if (!record.check)
        return record.button->isDown() ? 1 : 0;
    // The grey state is tested first because the tool button itself is merely unchecked then.
    if (record.greyValue == 2)
        return 2;
    return record.button->isChecked() ? 1 : 0;
}

void WinScroll::SetButtonValue(const QVariant &vKey, int value)
{
    ButtonRecord &record = m_buttons[ButtonIndex(vKey) - 1];
    if (!record.check) {
        record.button->setDown(value == 1);
    } else {
        record.greyValue = value == 2 ? 2 : 0;
        record.button->setChecked(value == 1);
    }
    // setDown and setChecked do not emit pressed, released or clicked, so the image is refreshed
    // here and no ButtonClick is raised.
    ShowButtonImage(record);
}

void WinScroll::SetImageList(const QList<QIcon> &images)
{
    m_images = images;
    for (ButtonRecord &record : m_buttons)
        ShowButtonImage(record);
}

void WinScroll::SetXpStyleButtons(bool styled)
{
    m_xpStyle = styled;
    for (const ButtonRecord &record : std::as_const(m_buttons))
        record.button->setAutoRaise(!styled);
}

QToolButton *WinScroll::button(int lButton) const { return m_buttons.at(ButtonIndex(lButton) - 1).button; }

void WinScroll::AddButton(const QString &sKey, const QString &sToolTipText, int lIconIndexUp, int lIconIndexDown,
                          ESBCButtonPositionConstants ePosition, bool bCheck, const QString &sCheckGroup,
                          bool bVisible, const QVariant &vKeyBefore)
{
    if (m_type == esbcSizeGripper)
        return;
    // The key is resolved before the button is created, so an unknown one throws with nothing to
    // undo. Without a key the new record goes at the end.
    const int at = vKeyBefore.isValid() ? ButtonIndex(vKeyBefore) - 1 : ButtonCount();

    ButtonRecord record;
    record.key = sKey;
    record.toolTip = sToolTipText;
    record.iconUp = lIconIndexUp;
    record.iconDown = lIconIndexDown;
    record.check = bCheck;
    record.checkGroup = sCheckGroup;
    // The default is resolved once, from the type at this moment, and a later SetScrollType does
    // not change it.
    record.position = ePosition != esbcButtonPositionDefault ? ePosition
                      : m_type == esbcHorizontal             ? esbcButtonPositionLeftTop
                                                             : esbcButtonPositionRightBottom;
    auto *button = new QToolButton(this);
    button->setObjectName(bCheck ? QStringLiteral("chkButton") : QStringLiteral("cmdButton"));
    button->setCheckable(bCheck);
    button->setAutoRaise(!m_xpStyle);
    button->setFocusPolicy(Qt::NoFocus);
    button->setToolTip(sToolTipText);
    button->setVisible(bVisible);
    record.button = button;
    // The handlers capture the button and not its number, because a later insertion in front of it
    // shifts the numbers.
    connect(button, &QToolButton::clicked, this, [this, button] { ButtonClicked(button); });
    connect(button, &QToolButton::pressed, this, [this, button] {
        for (ButtonRecord &r : m_buttons)
            if (r.button == button)
                ShowButtonImage(r);
    });
    connect(button, &QToolButton::released, this, [this, button] {
        for (ButtonRecord &r : m_buttons)
            if (r.button == button)
                ShowButtonImage(r);
    });
    m_buttons.insert(at, record);
    ShowButtonImage(m_buttons[at]);
    LayoutButtons();
    PositionScrollBar();
}

void WinScroll::ButtonClicked(QToolButton *button)
{
    for (qsizetype i = 0; i < m_buttons.size(); ++i) {
        if (m_buttons.at(i).button == button) {
            // A click ends the grey state. Qt has already toggled the unchecked button by now, so
            // the value goes from 2 to 1.
            if (m_buttons.at(i).check)
                m_buttons[i].greyValue = 0;
            ShowButtonImage(m_buttons[i]);
            // The loop ends right after the signal, so a handler may change the list.
            emit ButtonClick(static_cast<int>(i) + 1);
            return;
        }
    }
}

// The down image while a push button is held or a check button is checked; none below index 0.
void WinScroll::ShowButtonImage(ButtonRecord &record)
{
    const bool down = record.check ? record.button->isChecked() : record.button->isDown();
    const int index = down ? record.iconDown : record.iconUp;
    record.button->setIcon(index >= 0 && index < m_images.size() ? m_images.at(index) : QIcon());
    const int side = std::max(0, Extent() - 4);
    record.button->setIconSize(QSize(side, side));
}

void WinScroll::LayoutButtons()
{
    if (m_type == esbcSizeGripper)
        return;
    const int side = Extent();
    const bool vertical = m_type == esbcVertical;
    int start = 0;
    // For a height of 300, an extent of 16 and two buttons at the right or bottom end, the places
    // are 284 and 268. End finishes at 252, and adding side back gives a bar from 0 to 268.
    int end = (vertical ? height() : width()) - side;
    for (const ButtonRecord &record : std::as_const(m_buttons)) {
        if (record.button->isHidden())
            continue;
        int place = 0;
        if (record.position == esbcButtonPositionLeftTop) {
            place = start;
            start += side;
        } else {
            place = end;
            end -= side;
        }
        if (vertical)
            record.button->setGeometry(0, place, side, side);
        else
            record.button->setGeometry(place, 0, side, side);
    }
    m_barStart = start;
    m_barEnd = end + side;
}

} // namespace Corbalt::Controls
