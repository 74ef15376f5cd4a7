#pragma once

// The two hot game layouts: a band or heading per bet type, per row a block of the picked side,
// its period, its wager count and its game, and a box of the game's last four line moves.

#include "platform/recordset/Recordset.h"
#include "reports/ReportVariant.h"

#include <QHash>
#include <QString>
#include <QStringList>

namespace Corbalt {
class CLinesOdds;
}

namespace Corbalt::Reports::HotGame {

struct HotGameRun
{
    qint32 RowCounter = 1;
    qint16 ColumnCount = 0;
    QString LastBetType;
    QString GameDateTime;
    QString WagerCountText;
};

// One line move: the three texts the layouts print (date, away and home parts).
struct LineMove
{
    QString date, away, home;
};

// The last four moves of every game and period the report's rows name, read in one pass
// before the first block: a game stands in a block for each bet type and side picked on it, and
// a read per block asked for its history each time.
class LineMoveBook
{
public:
    // The rows' cursor stays where it is.
    LineMoveBook(CLinesOdds &lines, const Platform::Recordset &rows);
    // Up to four moves of the game and period, newest first. Team names in a field of nameWidth
    // (0: as they are).
    QList<LineMove> Moves(qint32 scheduleID, qint16 period, const QString &awayTeam, const QString &homeTeam,
                          int nameWidth) const;

private:
    struct Version
    {
        QString modified, moneyLineAway, moneyLineHome, line, overUnder;
    };
    QHash<std::pair<qint32, qint32>, QList<Version>> m_versions;
};

void WriteHotGameExcel(HotGameRun &run, const ReportControl &control, ReportSheet &sheet, Platform::Recordset &rows);
void WriteHotGameHeadings(ReportSheet &sheet, qint32 &row, const QString &reportName, const QString &dateRange);
void WriteHotGameColumnHeadings(ReportSheet &sheet, qint32 &row, qint16 columnCount);
void SetHotGameColumnFormats(ReportSheet &sheet, qint32 lastRow, qint16 columnCount);

void WriteHotGameText(HotGameRun &run, const ReportControl &control, ReportTextFile &file, Platform::Recordset &rows);
void WriteHotGameTextHeader(ReportTextFile &file);
// " " and the count right-aligned in four places; a wider count in full.
QString WagerCountText(const QString &count);

// "Game Dates: 1/1/1900 - 12/31/2100", M/d/yyyy whatever the locale.
QString HotGameDateRangeText(const ReportControl &control);
// A column of the current row as text; Null as "".
QString ColumnText(const Platform::Recordset &rows, const QString &column);

} // namespace Corbalt::Reports::HotGame
