/*
 * Shows a caption that behaves like a web link and reports clicks to its host. The inner label
 * draws the text, and an event filter on it drives three states that are kept only as the label's
 * text colour: inactive at rest, active under the pointer, hot while pressed. Most property
 * setters store the value, announce it and call RefreshLink, which refits the control and puts it
 * back to rest. A click raises Click first, and the link opens only if a handler asks for it.
 */
#include "controls/hyperlink/HyperlinkLabel.h"

#include "common/widgets/Twips.h"
#include "controls/hyperlink/LinkOpener.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>

namespace Corbalt::Controls {

namespace {

// The caption sits 5 twips down; the control is 25 twips larger than it both ways.
constexpr double kCaptionTop = 5;
constexpr double kMargin = 25;

// Other buttons, such as the side buttons, give 0.
short ButtonCode(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
    }
}

// The bits add up: Shift with Alt gives 1 + 4 = 5.
short ShiftCode(Qt::KeyboardModifiers modifiers)
{
    short code = 0;
    if (modifiers & Qt::ShiftModifier)
        code |= 1;
    if (modifiers & Qt::ControlModifier)
        code |= 2;
    if (modifiers & Qt::AltModifier)
        code |= 4;
    return code;
}

} // namespace

HyperlinkLabel::HyperlinkLabel(QWidget *parent) : QWidget(parent), m_label(new QLabel(this))
{
    m_label->setObjectName(QStringLiteral("lblHyperLink"));
    m_label->move(0, Widgets::TwipsToPixelsY(kCaptionTop, this));
    m_label->setCursor(Qt::PointingHandCursor);
    // Without tracking, moves arrive only while a button is held, and the filter could not light
    // the link again after RefreshLink ran under the pointer.
    m_label->setMouseTracking(true);
    m_label->installEventFilter(this);
    // Read before RefreshLink, which writes m_back into the palette.
    m_back = palette().color(QPalette::Window);
    setAutoFillBackground(true);
    RefreshLink();
    UpdateToolTip();
}

// Leaves the colour and underline alone, since only the tooltip depends on the address.
void HyperlinkLabel::SetHyperlink(const QString &hyperlink)
{
    m_hyperlink = hyperlink;
    emit PropertyChanged(QStringLiteral("HyperLink"));
    UpdateToolTip();
}

void HyperlinkLabel::SetCaption(const QString &caption)
{
    m_caption = caption;
    emit PropertyChanged(QStringLiteral("Caption"));
    RefreshLink();
    UpdateToolTip();
}

void HyperlinkLabel::SetLinkActiveColor(const QColor &colour)
{
    m_active = colour;
    emit PropertyChanged(QStringLiteral("LinkActiveColor"));
    RefreshLink();
}

void HyperlinkLabel::SetLinkHotColor(const QColor &colour)
{
    m_hot = colour;
    emit PropertyChanged(QStringLiteral("LinkHotColor"));
    RefreshLink();
}

void HyperlinkLabel::SetLinkInactiveColor(const QColor &colour)
{
    m_inactive = colour;
    emit PropertyChanged(QStringLiteral("LinkInactiveColor"));
    RefreshLink();
}

void HyperlinkLabel::SetBackColor(const QColor &colour)
{
    m_back = colour;
    emit PropertyChanged(QStringLiteral("BackColor"));
    QPalette shades = palette();
    shades.setColor(QPalette::Window, colour);
    setPalette(shades);
}

// Until SetFont is called, the parent's font applies, as it stands at the time of the call.
QFont HyperlinkLabel::Font() const
{
    if (m_fontSet)
        return m_font;
    return parentWidget() ? parentWidget()->font() : font();
}

void HyperlinkLabel::SetFont(const QFont &font)
{
    m_font = font;
    m_fontSet = true;
    emit PropertyChanged(QStringLiteral("Font"));
    RefreshLink();
}

void HyperlinkLabel::SetUnderlineHyperlink(bool underline)
{
    m_underline = underline;
    emit PropertyChanged(QStringLiteral("UnderlineHyperlink"));
    RefreshLink();
}

void HyperlinkLabel::SetShowToolTip(bool show)
{
    m_showToolTip = show;
    emit PropertyChanged(QStringLiteral("ShowToolTip"));
    RefreshLink();
    UpdateToolTip();
}

// A blank Link is replaced by the control's own address, and the caller sees the change through
// the reference.
bool HyperlinkLabel::OpenHyperlink(QString &Link)
{
    if (Link.trimmed().isEmpty())
        Link = m_hyperlink;
    return OpenLink(Link);
}

bool HyperlinkLabel::OpenHyperlink(const QString &Link)
{
    // The copy protects the caller's text and, being a modifiable variable, selects the other
    // overload instead of calling this one again.
    QString link = Link;
    return OpenHyperlink(link);
}

QColor HyperlinkLabel::ShownColor() const { return m_label->palette().color(QPalette::WindowText); }

// Every property change returns the link to rest.
void HyperlinkLabel::RefreshLink()
{
    QFont font = Font();
    // The resting link has no underline even if the chosen font has one; hovering adds it when
    // m_underline is set.
    font.setUnderline(false);
    m_label->setFont(font);
    m_label->setText(m_caption);
    // Comes after the font and text, because the label's size follows from both.
    FitCaption();
    ShowColour(m_inactive);
    QPalette shades = palette();
    shades.setColor(QPalette::Window, m_back);
    setPalette(shades);
}

void HyperlinkLabel::UpdateToolTip()
{
    m_label->setToolTip(m_showToolTip && !m_hyperlink.trimmed().isEmpty() ? m_hyperlink : QString());
}

// Adds the same margin as FitCaption, so a layout asks for the size the control gives itself.
QSize HyperlinkLabel::sizeHint() const
{
    const QSize caption = m_label->sizeHint();
    return {caption.width() + Widgets::TwipsToPixelsX(kMargin, this),
            caption.height() + Widgets::TwipsToPixelsY(kMargin, this)};
}

void HyperlinkLabel::FitCaption()
{
    // A call that arrives while a fit is under way returns at once, so resizing cannot recurse.
    if (m_resizing)
        return;
    m_resizing = true;
    m_label->adjustSize();
    resize(m_label->width() + Widgets::TwipsToPixelsX(kMargin, this),
           m_label->height() + Widgets::TwipsToPixelsY(kMargin, this));
    updateGeometry();
    m_resizing = false;
}

void HyperlinkLabel::ShowColour(const QColor &colour)
{
    QPalette shades = m_label->palette();
    shades.setColor(QPalette::WindowText, colour);
    m_label->setPalette(shades);
}

void HyperlinkLabel::SetUnderlined(bool underlined)
{
    QFont font = m_label->font();
    font.setUnderline(underlined);
    m_label->setFont(font);
}

bool HyperlinkLabel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_label)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Enter:
    case QEvent::MouseMove:
        // The state is the colour shown, as it always was: with equal colours two states look
        // (and behave) alike.
        if (ShownColor() == m_inactive) {
            ShowColour(m_active);
            SetUnderlined(m_underline);
            m_label->update();
        }
        break;
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (ShownColor() == m_active) {
            ShowColour(m_hot);
            m_label->update();
        }
        // Remembered so that a release counts as a click only after a press on the label.
        m_pressed = true;
        short button = ButtonCode(mouse->button());
        short shift = ShiftCode(mouse->modifiers());
        float x = static_cast<float>(Widgets::PixelsToTwipsX(mouse->position().toPoint().x(), this));
        float y = static_cast<float>(Widgets::PixelsToTwipsY(mouse->position().toPoint().y(), this));
        emit MouseDown(button, shift, x, y);
        break;
    }
    case QEvent::MouseButtonRelease: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (ShownColor() == m_hot) {
            ShowColour(m_active);
            m_label->update();
        }
        // Qt sends the release to the label that took the press even when the pointer has left it,
        // so releasing outside cancels the click.
        const bool click = m_pressed && m_label->rect().contains(mouse->position().toPoint());
        m_pressed = false;
        if (click) {
            bool open = false;
            // Handlers set open through the reference, so they must run before emit returns, as
            // directly connected slots do.
            emit Click(m_hyperlink, open);
            if (open)
                OpenHyperlink(QString());
        }
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

// Runs when the pointer leaves the whole control; crossing from the label into the margin keeps
// the active look.
void HyperlinkLabel::leaveEvent(QEvent *event)
{
    ShowColour(m_inactive);
    SetUnderlined(false);
    QWidget::leaveEvent(event);
}

} // namespace Corbalt::Controls
