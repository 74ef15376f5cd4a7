#pragma once

#include "common/Currency.h"

#include <QList>
#include <QString>
#include <QStringList>

// The texts the wager entry screen's reports show: why a wager was not saved, what stands in the
// way of a batch of straight wagers, and the line check of one picked choice. Plain functions over
// values, so the screen, its tests and the gallery build the same texts.
namespace Corbalt::WagerCommands {

// "$###,###0.#0": $1,234.50, -$1,234.50, $0.50.
QString MoneyText(Currency amount);

// The problems of one pick of an invalid wager: its section title (the entity on the futures
// board, "Away @ Home" otherwise) and its messages.
struct PickProblems
{
    QString title;
    QStringList messages;
};

// The report of a wager that failed validation, without its heading: the collection's messages
// alone when it has any; otherwise the wager's, the picks', then one section per pick, titled and
// underlined with macrons (45 on the futures board, 30 otherwise), a blank line between sections.
QString InvalidWagerReport(const QStringList &collectionErrors, const QStringList &wagerErrors,
                           const QStringList &picksErrors, const QList<PickProblems> &picks, bool futures);
inline const QString kInvalidWagerHeading = QStringLiteral("The following issues need to be corrected:");

// What the validation of multiple straight wagers collected; each list holds finished lines.
struct StraightProblems
{
    QStringList missingAmounts; // "  * Away @ Home (ATS pick)"
    QStringList overLimit;      // "  * Away @ Home (ATS pick) - $600.00"
    Currency wagerLimit;
    Currency creditLimit;
    Currency balance; // pending wagers included; negative: the player owes the book
    Currency total;   // every amount of the board
    QString limitsUnreadable; // why the player's limits could not be read ("" when they were)
    QStringList lines;        // "  * Away @ Home - reason"
};
// Whether the total takes the player past his credit: only while he owes the book (a balance
// of 0 or more makes no test), by what he owes plus the total against the limit.
bool ExceedsCredit(Currency creditLimit, Currency balance, Currency total);
// The four sections joined (missing amounts, over the wager limit, credit, lines); "" when none.
QString StraightWagersReport(const StraightProblems &problems);

// The current line of a game as the line check reads it.
struct CurrentLine
{
    bool inactive = false;
    qint32 awayTeamID = 0;
    QString line; // the home team's spread
    QString vigLineAway, vigLineHome;
    QString moneyLineAway, moneyLineHome, moneyLineTie;
    QString overUnder, vigOver, vigUnder;
};
// One picked choice as it was taken: "ATS", "ML" or "OU" (any case), the picked team (the over or
// under key for "OU"), its line and vig as the board shows them, 1 for the tie of a money line.
struct TakenLine
{
    QString pickType;
    qint32 pickedID = 0;
    QString line;
    QString vig;
    int moneyLineTie = 0;
};
// Why the choice no longer stands ("" when it does). The spread is the picked side's signed
// spread, so +3 against -3 is a change; lines and prices compare as numbers ("(-110)" is -110,
// "$+150" is +150, "PICK" is 0, "EVEN" is +100), other texts by their capitals.
QString LineChangeReason(const CurrentLine &current, const TakenLine &taken, qint32 overID, bool ignoreInactive);

} // namespace Corbalt::WagerCommands
