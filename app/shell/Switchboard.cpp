/*
 * Builds the common part of a menu window: title, date, a grid of buttons with captions, and the
 * keyboard shortcuts. A derived class adds its buttons by index and handles them in
 * cmdButton_Click, which both mouse clicks and Escape reach. The index also forms the object names
 * by which buttons are found again, so it has to be unique within a menu.
 */
#include "app/shell/Switchboard.h"

#include "common/Clock.h"
#include "common/Conversion.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QToolButton>

namespace Corbalt::Shell {

QString MenuDate()
{
    return Conv::Format(Clock::Now().date(), QStringLiteral("mmmm d, yyyy"));
}

Switchboard::Switchboard(QWidget *parent)
    : QWidget(parent)
    , m_buttons(new QGridLayout)
    , m_lblTitle(new QLabel(this))
    , m_lblDate(new QLabel(this))
{
    m_lblTitle->setObjectName(QStringLiteral("lblTitle"));
    m_lblDate->setObjectName(QStringLiteral("lblDate"));
    QFont title = m_lblTitle->font();
    title.setPointSizeF(title.pointSizeF() * 1.6);
    title.setBold(true);
    m_lblTitle->setFont(title);
    m_lblTitle->setAlignment(Qt::AlignCenter);
    m_lblDate->setAlignment(Qt::AlignRight);
    m_buttons->setHorizontalSpacing(12);
    m_buttons->setVerticalSpacing(10);
}

QToolButton *Switchboard::Button(int index) const
{
    return findChild<QToolButton *>(QStringLiteral("cmdButton%1").arg(index));
}

QLabel *Switchboard::Caption(int index) const
{
    // An unknown index makes Button return null, which is never a key in the map, so the result is
    // null too.
    return m_captions.value(Button(index));
}

QString Switchboard::DateText() const
{
    return m_lblDate->text();
}

QToolButton *Switchboard::AddButton(int index, int row, int column, const QString &label, const QString &toolTip,
                                    const QIcon &icon)
{
    auto *button = new QToolButton(this);
    button->setObjectName(QStringLiteral("cmdButton%1").arg(index));
    button->setIcon(icon);
    button->setIconSize(QSize(32, 32));
    button->setMinimumSize(56, 56);
    button->setToolTip(toolTip);
    connect(button, &QToolButton::clicked, this, [this, index] { cmdButton_Click(index); });
    // Each menu column takes two grid columns: column 1 puts its button in grid column 2 and the
    // caption in 3.
    m_buttons->addWidget(button, row, column * 2);
    if (!label.isEmpty()) {
        // The label names its button; an '&' in it is text, not a shortcut mark.
        auto *caption = new QLabel(QString(label).replace(u'&', QStringLiteral("&&")), this);
        caption->setObjectName(QStringLiteral("lblButton%1").arg(index));
        caption->setBuddy(button);
        m_buttons->addWidget(caption, row, column * 2 + 1);
        m_captions.insert(button, caption);
        // The filter lets the caption follow the button's enabled state. Buttons without a label
        // have nothing to keep in step and get no filter.
        button->installEventFilter(this);
    }
    return button;
}

void Switchboard::SetExitButton(int index)
{
    m_exitIndex = index;
}

bool Switchboard::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::EnabledChange) {
        if (QLabel *caption = m_captions.value(watched))
            caption->setEnabled(static_cast<QWidget *>(watched)->isEnabled());
    }
    // The event is passed on, so the button still handles its own change.
    return QWidget::eventFilter(watched, event);
}

void Switchboard::keyPressEvent(QKeyEvent *event)
{
    // The modifiers must match exactly, so Ctrl+Shift+Q does not close the window.
    if (event->key() == Qt::Key_Q && event->modifiers() == Qt::ControlModifier) {
        close();
        return;
    }
    // Until SetExitButton is called the index is -1, and Escape goes on to the base class.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && m_exitIndex >= 0) {
        cmdButton_Click(m_exitIndex);
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace Corbalt::Shell
