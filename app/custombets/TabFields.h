#pragma once

// What the Reverse and If Wager tabs share: the key filter of their boxes, the wager amounts
// text, the hint beside the amounts box and the window that lists a refused save's problems.

#include <QObject>
#include <QString>

#include <functional>

class QLabel;
class QLineEdit;

namespace Corbalt {
class CCustomBets;
}

namespace Corbalt::CustomBets {

// Lets a box take only the characters its rule allows for its current text; control keys
// (backspace, the arrows, Tab) always pass.
class KeyFilter final : public QObject
{
public:
    using Rule = std::function<QString(const QString &text)>;
    KeyFilter(QLineEdit *box, Rule validCharacters);

    // The rules of the tabs' boxes.
    static QString AmountCharacters(const QString &text); // "0-9 " at the start or after ",", else "0-9, "
    static QString PayoutCharacters(const QString &text); // one "." at most
    static QString DigitCharacters(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Rule m_rule;
};

inline const QString kWagerAmountsHint =
    QStringLiteral("Enter the wager amounts that can be made. The amounts must be numeric values, separated by commas "
                   "(i.e. 25, 50, 75). Leave blank if any amount can be wagered.");
inline const QString kWagerAmountsPrompt = QStringLiteral("Enter the wager amounts that can be made (i.e. 25, 50, 75, 100)");

// The amounts as they are stored: trimmed, one trailing "," dropped, in capitals.
QString WagerAmountsText(const QString &typed);

// The light yellow hint label with blue text.
QLabel *HintLabel(const QString &name, QWidget *parent);

// The problem window of a refused save: its caption and text.
using ProblemWindow = std::function<void(const QString &caption, const QString &text)>;
// The window of the program: the message window, exclamation, word wrap, 7200 twips wide.
ProblemWindow DefaultProblemWindow();
// "The following issues need to be corrected:" and the collection's messages as bullets, or its
// first record's when the collection has none.
QString ProblemText(CCustomBets &bets);

} // namespace Corbalt::CustomBets
