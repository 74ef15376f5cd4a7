#pragma once

// What the three pick sheet writers share: the options read from the parameters, the inactive
// rule, the game row and its loading, and the display texts of lines and odds.

#include "business/tickets/LineTexts.h"
#include "platform/recordset/Recordset.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <array>

namespace Corbalt::Reports {
class ReportControl;
}

namespace Corbalt::Reports::PickSheet {

// Which periods are shown, always in the order full game, first half, second half.
enum class PeriodLayout { LayoutAll, LayoutFull, Layout1st, Layout2nd, LayoutFull1st, LayoutFull2nd, Layout1st2nd, LayoutNone };

// The periods, as indexes of PickSheetGame::periods and of the column suffixes.
enum Period { kFullGame = 0, kFirstHalf = 1, kSecondHalf = 2 };
inline constexpr std::array<const char *, 3> kPeriodSuffix = {"Full", "1st", "2nd"};
inline constexpr std::array<const char *, 3> kPeriodName = {"Full Game", "1st Half", "2nd Half"};

// The lines of one period of a game, as loaded: spreads already in their display form.
struct PeriodLines
{
    QString MoneyLineAway, MoneyLineHome, MoneyLineTie;
    QString LineAway, LineHome;
    QString OverUnder, VigOver, VigUnder;
};

struct PickSheetGame
{
    QString GameDateTime; // date, one blank, time; an Eastern time already in the computer's zone
    QString RotAway, RotHome, AwayTeam, HomeTeam;
    std::array<PeriodLines, 3> periods;
};

// Where the game loading finds its columns in the run's rows: looked up by name once, at the
// first game, instead of for every value (-1: not among the rows' columns, read by name then,
// which raises as it always did).
struct PickSheetColumns
{
    bool resolved = false;
    int Season = -1, ScheduleID = -1, GameDate = -1, GameTime = -1, RotAway = -1, RotHome = -1,
        AwayTeam = -1, HomeTeam = -1, AllowTies = -1;
    struct PeriodColumns
    {
        int MoneyLineAway = -1, MoneyLineHome = -1, MoneyLineTie = -1, Line = -1, VigLineAway = -1,
            VigLineHome = -1, OverUnder = -1, VigOver = -1, VigUnder = -1, Inactive = -1;
    };
    std::array<PeriodColumns, 3> periods;
};

struct PickSheetRun
{
    qint32 RowCounter = 1;
    qint32 BoxTopRow = 4;
    qint16 FirstField = 2;
    QString CurrentSeason;
    bool ActiveGamesOnly = true;
    bool ShowVig = false;
    PeriodLayout Layout = PeriodLayout::LayoutAll;
    bool IsFuture = false;
    bool AllowTies = false;
    PickSheetGame Game;
    // The control's book code: "KT" prints odds without "$".
    QString CorbaltCode;

    PickSheetColumns Columns;
    // The spreads as shown, by line, side and vig: a run's games share few, each worked out once.
    QHash<QString, QString> SpreadTexts;
    // Workbook columns of each period (0 when not shown) and their count.
    qint16 ColumnCount = 0;
    std::array<qint16, 3> MoneyColumn{}, LineColumn{}, TotalColumn{};
};

// Parameter(2): the period digits 0, 1 and 2; empty for all.
PeriodLayout LayoutOf(const QVariant &parameter);
// Parameter(3): "YES" in any case, or empty.
bool ActiveGamesOnlyOf(const QVariant &parameter);
// Parameter(4): "1" (blanks around allowed) or exactly "2".
bool ShowVigOf(const QVariant &parameter);
// The periods a layout shows, in order.
QList<Period> ShownPeriods(PeriodLayout layout);
bool ShowsFullGame(PeriodLayout layout);

// A fresh run state with the options of the control's parameters.
PickSheetRun PreparePickSheet(const ReportControl &control);

// Whether the current row's game is left out: only active games are asked for and the first
// period the layout shows is inactive. Does not move the rows.
bool IsGameInactive(PickSheetRun &run, const Platform::Recordset &rows);

// Loads the game that begins at the current row into run.Game and run.AllowTies (a later row of
// the same game overwrites an earlier), leaving the rows on the game's last row. A failure is
// the run's: no game is written half loaded.
void LoadPickSheetGame(PickSheetRun &run, Platform::Recordset &rows);

// A column of the current row as text; Null as "".
QString ColumnText(const Platform::Recordset &rows, const QString &column);
// The current row's "Season" text, its column found once for the run: the writers read it for
// every row.
QString SeasonText(PickSheetRun &run, const Platform::Recordset &rows);

// The display texts.
QString VigText(const PickSheetRun &run, const QString &sVig);
QString SpreadText(const PickSheetRun &run, const QString &sLine, qint32 lType, const QString &sVig);
QString PickSheetMoneyLineText(const PickSheetRun &run, const QString &sMoneyLine);
QString TotalText(const PickSheetRun &run, const QString &sTotal, const QString &sSide, const QString &sVig);

// The side's rotation number, one blank and its team; just the team without a number.
QString TeamText(const QString &rotation, const QString &team);

} // namespace Corbalt::Reports::PickSheet
