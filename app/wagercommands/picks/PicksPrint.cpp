#include "app/wagercommands/picks/PicksPrint.h"

#include "app/wagerboard/BetTypeName.h"
#include "business/tickets/LineTexts.h"
#include "common/Conversion.h"
#include "common/LineBreak.h"
#include "printing/print/CPrint.h"

#include <QDate>
#include <QHash>
#include <QLocale>

namespace Corbalt::WagerCommands {

namespace {

using Printing::CPrint;

const QString kFuture = QStringLiteral("Future");
const QString &kLineBreak = kCrLf;
constexpr int kPlain = 0;
constexpr int kHeading = CPrint::fsBold + CPrint::fsUnderline; // 80
// A field of the sub-headers: the second label of each starts at column 46.
constexpr int kFieldWidth = 33;

bool KnownStyle(const QString &style)
{
    return style == QLatin1String("Point Spread") || style == QLatin1String("Money Line")
        || style == QLatin1String("Point Spread & Money Line") || style == kFuture;
}

QString Fixed(const QString &text, int width)
{
    return text.leftJustified(width, QLatin1Char(' '), true);
}

QString DateLabel(const PrintedBoard &board)
{
    if (board.week)
        return QStringLiteral("Week:       ");
    return board.betStyle != kFuture ? QStringLiteral("Game Date:  ") : QStringLiteral("Event Date: ");
}

// The period's own line under the third sub-header, followed by an empty line.
QString WithPeriod(const QString &subHeader3, const PrintedBoard &board)
{
    if (board.period <= 0)
        return subHeader3;
    return subHeader3 + kLineBreak + QStringLiteral("Period:     ") + board.periodText + kLineBreak;
}

QString Trimmed(const FieldText &record, const char *name)
{
    return record(QLatin1String(name)).trimmed();
}

// A game's side as the board names it: the rotation number and the name, a blank and the name
// together cut to 25 characters; without a number the name starts the column.
QString SideName(const QString &rotation, const QString &name)
{
    const QString text = rotation.trimmed() + (QLatin1Char(' ') + name).left(25);
    qsizetype lead = 0;
    while (lead < text.size() && text[lead] == u' ')
        ++lead;
    return text.mid(lead);
}

QString Weekday(const QString &dateText)
{
    const QDate day = QDate::fromString(dateText, QStringLiteral("MM/dd/yyyy"));
    // English day names whatever the computer's language, as the tickets have them.
    return day.isValid() ? QLocale::c().dayName(day.dayOfWeek(), QLocale::LongFormat) : QString();
}

// The picks of each board line, found by its game (and entity on the odds board), so that a mark
// stands on the picked game whatever order the picks come in.
class PicksByGame
{
public:
    PicksByGame(const QList<FieldText> &picks, bool future) : m_future(future)
    {
        for (const FieldText &pick : picks)
            m_picks.insert(KeyOf(pick), &pick);
    }

    // Whether any pick of the line chose what `chose` tests.
    template<typename Test>
    bool Any(const FieldText &line, Test chose) const
    {
        const auto range = m_picks.equal_range(KeyOf(line));
        for (auto it = range.first; it != range.second; ++it)
            if (chose(**it))
                return true;
        return false;
    }

private:
    QString KeyOf(const FieldText &record) const
    {
        const QString game = Trimmed(record, "ScheduleID");
        return m_future ? game + QLatin1Char('/') + Trimmed(record, "EntityID") : game;
    }

    bool m_future;
    QMultiHash<QString, const FieldText *> m_picks;
};

// A value at its column; chosen, "* " before it two columns to the left, in bold.
void Cell(CPrint &print, int action, const QString &text, int column, bool chosen)
{
    if (chosen)
        print.BuildLine(action, QStringLiteral("* ") + text, column - 2, CPrint::fsBold);
    else
        print.BuildLine(action, text, column, kPlain);
}

void PrintFutures(CPrint &print, const PrintedBoard &board, const PicksByGame &picks)
{
    for (const FieldText &line : board.lines) {
        const QString odds = Trimmed(line, "Line");
        const QString entity = Trimmed(line, "EntityID");
        const bool chosen = !odds.isEmpty() && picks.Any(line, [&](const FieldText &pick) {
            return Trimmed(pick, "LineTeamID") == entity;
        });
        print.BuildLine(CPrint::aAppend, Trimmed(line, "GameDate").left(10), 1, kPlain);
        print.BuildLine(CPrint::aAppend, SideName(Trimmed(line, "RotAway"), line(QStringLiteral("Entity"))), 15, kPlain);
        Cell(print, CPrint::aAppendPrint, odds, 50, chosen);
    }
}

struct Side
{
    const char *rotation, *team, *teamID, *moneyLine, *side, *vigLine, *total, *vigTotal;
};
const Side kAway{"RotAway", "Away Team", "AwayTeamID", "MoneyLineAway", "Away", "VigLineAway", "Over", "VigOver"};
const Side kHome{"RotHome", "Home Team", "HomeTeamID", "MoneyLineHome", "Home", "VigLineHome", "Under", "VigUnder"};

// The teams, money line, spread and total of one side of a game; the line stays open.
void PrintSide(CPrint &print, const PrintedBoard &board, const PicksByGame &picks, const FieldText &line,
               const Side &side, qint32 totalID)
{
    const Tickets::LineTextOptions texts{board.applyVig};
    const QString teamID = Trimmed(line, side.teamID);
    print.BuildLine(CPrint::aAppend, SideName(Trimmed(line, side.rotation), line(QLatin1String(side.team))), 15, kPlain);
    if (board.betStyle.contains(QLatin1String("Money Line"))) {
        const QString moneyLine = Trimmed(line, side.moneyLine);
        // A line that is not set prints "OFF" and is never marked.
        const bool chosen = !moneyLine.isEmpty()
            && picks.Any(line, [&](const FieldText &pick) { return Trimmed(pick, "MoneyLineTeamID") == teamID; });
        Cell(print, CPrint::aAppend, Tickets::FormatMoneyLineText(moneyLine, texts), 50, chosen);
    }
    if (board.betStyle.contains(QLatin1String("Point Spread"))) {
        const QString spread = Trimmed(line, "Line");
        const bool spreadChosen = !spread.isEmpty()
            && picks.Any(line, [&](const FieldText &pick) { return Trimmed(pick, "LineTeamID") == teamID; });
        Cell(print, CPrint::aAppend,
             Fixed(Tickets::FormatSpreadText(spread, QLatin1String(side.side), texts), 7)
                 + Tickets::FormatVigText(Trimmed(line, side.vigLine), texts),
             65, spreadChosen);
        // A total is marked by its over or under alone, set or not; a pick without one never is.
        const bool totalChosen = picks.Any(line, [&](const FieldText &pick) {
            const QString chosenTotal = Trimmed(pick, "OverUnderID");
            return !chosenTotal.isEmpty() && Conv::Val(chosenTotal) == totalID;
        });
        Cell(print, CPrint::aAppend,
             Fixed(QLatin1String(side.total), 6) + Fixed(Tickets::FormatTotalText(Trimmed(line, "OverUnder"), texts), 7)
                 + Tickets::FormatVigText(Trimmed(line, side.vigTotal), texts),
             85, totalChosen);
    }
}

void PrintGames(CPrint &print, const PrintedBoard &board, const PicksByGame &picks)
{
    const QString rule(150, QChar(0x00AF));
    for (const FieldText &line : board.lines) {
        QString dateText;
        QString timeText;
        Tickets::FormatGameTime(line(QStringLiteral("GameDate")), line(QStringLiteral("GameTime")), dateText, timeText);
        print.BuildLine(CPrint::aAppend, Weekday(dateText), 1, kPlain);
        PrintSide(print, board, picks, line, kAway, board.overID);
        print.BuildLine(CPrint::aAppend, dateText, 1, kPlain);
        print.BuildLine(CPrint::aAppendPrint, QStringLiteral("@"), 15, kPlain);
        print.BuildLine(CPrint::aAppend, timeText, 1, kPlain);
        PrintSide(print, board, picks, line, kHome, board.underID);
        print.BuildLine(CPrint::aAppendPrint, rule, 1, kPlain);
        // A game's four lines are never split over two pages.
        print.IsThereEnoughRoom(QStringLiteral("test"), 4);
    }
}

} // namespace

void PrintPageHeadings(CPrint &print, const QString &betStyle, bool applyVig)
{
    if (!KnownStyle(betStyle))
        return;
    for (const QString &subHeader : {print.SubHeader1(), print.SubHeader2(), print.SubHeader3()})
        print.BuildLine(CPrint::aAppendPrint, subHeader, 1, kPlain);
    print.BuildLine(CPrint::aBlankLine, QString(), 0, kPlain);
    if (print.Header().contains(QLatin1String("Selected Picks"))) {
        print.BuildLine(CPrint::aAppendPrint, QStringLiteral("* Indicates selected picks"), 1, CPrint::fsBold);
        print.BuildLine(CPrint::aBlankLine, QString(), 0, kPlain);
    }
    if (betStyle == kFuture) {
        print.BuildLine(CPrint::aAppend, QStringLiteral("Event Date"), 1, kHeading);
        print.BuildLine(CPrint::aAppend, QStringLiteral("Proposition"), 15, kHeading);
        print.BuildLine(CPrint::aAppendPrint, QStringLiteral("Odds"), 50, kHeading);
        return;
    }
    // The line stays open after the last heading: the first game's day at column 1 starts the
    // next one.
    print.BuildLine(CPrint::aAppend, QStringLiteral("Game Date"), 1, kHeading);
    print.BuildLine(CPrint::aAppend, QStringLiteral("Teams"), 15, kHeading);
    if (betStyle.contains(QLatin1String("Money Line")))
        print.BuildLine(CPrint::aAppend, QStringLiteral("Money Line"), 50, kHeading);
    if (betStyle.contains(QLatin1String("Point Spread"))) {
        print.BuildLine(CPrint::aAppend, applyVig ? QStringLiteral("Spread (Vig) ") : QStringLiteral("Spread"), 65,
                        kHeading);
        print.BuildLine(CPrint::aAppend,
                        applyVig ? QStringLiteral("Over/Under   (Vig) ") : QStringLiteral("Over/Under"), 85, kHeading);
    }
}

void SetPickSheetHeaders(CPrint &print, const PrintedBoard &board)
{
    print.SetSubHeader1(QStringLiteral("Player:     ") + QString(kFieldWidth, QLatin1Char(' ')) + QStringLiteral("Bet Type: "));
    print.SetSubHeader2(QStringLiteral("Season:     ") + Fixed(board.seasonText, kFieldWidth) + QStringLiteral("Wager: "));
    print.SetSubHeader3(WithPeriod(DateLabel(board) + Fixed(board.dateOrWeekText, kFieldWidth) + QStringLiteral("Payout: "),
                                   board));
}

void SetSelectedPicksHeaders(CPrint &print, const PrintedBoard &board, const PrintedWager &wager)
{
    // Reverses, if-wagers, round robins and parlays at the player's own vig are staked at their
    // original amount, and a lost one shows what the player owes.
    const bool owedKind = WagerBoard::BetTypeName(wager.customBet).OwedKind(wager.ownVigParlay);
    print.SetSubHeader1(QStringLiteral("Player:     ") + Fixed(wager.player, kFieldWidth) + QStringLiteral("Bet Type: ")
                        + wager.betType);
    print.SetSubHeader2(QStringLiteral("Season:     ") + Fixed(board.seasonText, kFieldWidth) + QStringLiteral("Wager:    $")
                        + (owedKind ? wager.origAmount : wager.wagerAmount));
    const bool owes = (board.week || board.betStyle != kFuture) && wager.result == QLatin1String("Player Lost") && owedKind;
    const QString amount = owes ? QStringLiteral("Owes:     $") + wager.wagerAmount : QStringLiteral("Payout:   $") + wager.payout;
    print.SetSubHeader3(WithPeriod(DateLabel(board) + Fixed(board.dateOrWeekText, kFieldWidth) + amount, board));
}

void PrintBoardBody(CPrint &print, const PrintedBoard &board)
{
    if (!KnownStyle(board.betStyle))
        return;
    const PicksByGame picks(board.picks, board.betStyle == kFuture);
    if (board.betStyle == kFuture)
        PrintFutures(print, board, picks);
    else
        PrintGames(print, board, picks);
}

} // namespace Corbalt::WagerCommands
