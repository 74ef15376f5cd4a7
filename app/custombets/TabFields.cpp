/*
 * Gives the custom bet tabs their typing rules, amount clean-up, hint labels and problem report. A
 * KeyFilter sits on a line edit and asks its rule which characters may be typed, given the text so
 * far. ProblemText makes the list of errors that a ProblemWindow then shows.
 */
#include "app/custombets/TabFields.h"

#include "app/screenkit/MessageTexts.h"
#include "app/screenkit/frmMessage.h"
#include "business/accounts/CCustomBets.h"
#include "common/Conversion.h"
#include "common/PromptService.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace Corbalt::CustomBets {

// The box is the parent, so the filter is deleted with it and callers need not keep the pointer.
KeyFilter::KeyFilter(QLineEdit *box, Rule validCharacters)
    : QObject(box)
    , m_rule(std::move(validCharacters))
{
    box->installEventFilter(this);
}

// A comma must follow an amount: "5" allows one, while an empty text or "5, " does not.
QString KeyFilter::AmountCharacters(const QString &text)
{
    const QString trimmed = Conv::Trim(text);
    return trimmed.isEmpty() || trimmed.endsWith(QLatin1Char(',')) ? QStringLiteral("0123456789 ")
                                                                   : QStringLiteral("0123456789, ");
}

QString KeyFilter::PayoutCharacters(const QString &text)
{
    // Once the text holds a point, a second one is refused.
    return text.contains(QLatin1Char('.')) ? QStringLiteral("0123456789 ") : QStringLiteral("0123456789. ");
}

QString KeyFilter::DigitCharacters(const QString &)
{
    return QStringLiteral("0123456789");
}

bool KeyFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const QString typed = key->text();
        // Arrows (no text), Backspace (8), Delete (127) and Ctrl or Alt combinations pass, so
        // editing and shortcuts such as Ctrl+S keep working. Returning true below swallows a
        // refused character.
        const bool control = typed.isEmpty() || typed.at(0).unicode() < 32 || typed.at(0).unicode() == 127 ||
                             (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
        if (!control) {
            const auto *box = qobject_cast<const QLineEdit *>(watched);
            if (box && !m_rule(box->text()).contains(typed.at(0)))
                return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

QString WagerAmountsText(const QString &typed)
{
    // Trimming comes first, so a comma before trailing blanks is found too: "5,10, " becomes
    // "5,10".
    QString text = Conv::Trim(typed);
    if (text.endsWith(QLatin1Char(',')))
        text.chop(1);
    return text.toUpper();
}

QLabel *HintLabel(const QString &name, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    label->setMargin(4);
    label->setStyleSheet(QStringLiteral("background-color: rgb(255, 255, 192); color: rgb(0, 0, 255);"));
    return label;
}

ProblemWindow DefaultProblemWindow()
{
    return [](const QString &caption, const QString &text) {
        // The window is shared, so every property is set again before each showing.
        ScreenKit::frmMessage &window = ScreenKit::frmMessage::Shared();
        window.SetText(text);
        window.SetCaption(caption);
        window.SetMessageStyle(MsgBox::Exclamation);
        window.SetWordWrap(true);
        window.SetFormWidth(7200);
        window.ShowMessage();
    };
}

QString ProblemText(CCustomBets &bets)
{
    QStringList problems = bets.Errors();
    // The first record's errors are used only when the collection has none of its own.
    if (problems.isEmpty()) {
        if (const CCustomBet *first = bets.Item(1))
            problems = first->Errors();
    }
    return QStringLiteral("The following issues need to be corrected:") + ScreenKit::kCrLf + ScreenKit::kCrLf +
           ScreenKit::CollectionToBulletList(problems);
}

} // namespace Corbalt::CustomBets
