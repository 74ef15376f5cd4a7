/*
 * Joins an amount editor and a button into one widget and runs the payout preview. Button clicks
 * go through Calculate, which reads the amount, lets the screen prepare, prices it and announces
 * the result. Leaving the editor raises Validate instead and prices nothing.
 */
#include "platform/pickcontrols/XBWagrex.h"

#include "platform/pickcontrols/AmountText.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

namespace Corbalt::Platform {

XBWagrex::XBWagrex(QWidget *parent)
    : QWidget(parent)
{
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("Amount"));
    m_edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_button = new QToolButton(this);
    m_button->setObjectName(QStringLiteral("Calculate"));
    m_button->setText(QStringLiteral("Calc"));
    m_button->setToolTip(QStringLiteral("Show what this amount pays"));
    m_button->setFocusPolicy(Qt::NoFocus); // Tab goes from the amount to the next field
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_edit, 1);
    layout->addWidget(m_button);
    // Focus given to the whole widget lands in the editor, so screens can treat the two as one
    // field.
    setFocusProxy(m_edit);
    m_edit->installEventFilter(this);
    connect(m_button, &QToolButton::clicked, this, [this] {
        if (!Calculate())
            QApplication::beep();
    });
    connect(m_edit, &QLineEdit::editingFinished, this, [this] {
        short cancel = 0;
        emit Validate(cancel);
    });
}

// Falls back to the typed text when it is no amount, so the caller's own check still sees what was
// entered.
QString XBWagrex::Value() const
{
    bool ok = false;
    const QString plain = PlainAmount(m_edit->text(), &ok);
    return ok ? plain : m_edit->text();
}

QString XBWagrex::Text() const
{
    return m_edit->text();
}

void XBWagrex::SetValue(const QString &value)
{
    m_edit->setText(value);
}

void XBWagrex::SetButtonVisible(bool visible)
{
    m_buttonVisible = visible;
    m_button->setVisible(visible);
}

void XBWagrex::SetEditable(bool editable)
{
    m_editable = editable;
    m_edit->setReadOnly(!editable);
}

bool XBWagrex::Calculate()
{
    bool ok = false;
    const QString amount = PlainAmount(m_edit->text(), &ok);
    // A failed attempt also clears the last payout, so Payout cannot show the price of an earlier
    // amount.
    if (!ok || amount.isEmpty()) {
        m_lastPayout.clear();
        return false;
    }
    // The amount is read before this signal, so a handler that edits the box does not change what
    // is priced.
    emit BeforeCalculate();
    // Without a payout function the result is an empty string, and AmountCalculated is still
    // raised.
    m_lastPayout = m_payout ? m_payout(amount) : QString();
    emit AmountCalculated();
    return true;
}

bool XBWagrex::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_edit && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_F1 && key->modifiers() == Qt::NoModifier) {
            emit HelpRequest();
            // Returning true stops F1 here; the editor does not get the key.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace Corbalt::Platform
