#pragma once

// The pick and game lines of a ticket: for every pick of a wager its odds, line or total with
// the result, the game's (or the wagered period's) score, the game's state and a note when
// points were bought. Written as cells of column B of a sheet ("Excel") or as lines of a text
// file behind an indent of 11 blanks ("Text").

#include "platform/recordset/Recordset.h"
#include "reports/ReportVariant.h"

#include <QString>

namespace Corbalt::Reports::WagerTicket {

// One line: the file gets sIndent and sLine; the sheet gets sLine in (lRow, iCol) unless it is
// blank, and lRow moves on either way. Any other sOutput writes nothing.
void WriteReportLine(const QString &sOutput, const QString &sLine, const QString &sIndent, qint32 &lRow, qint16 iCol,
                     ReportTextFile *file, ReportSheet *sheet);

// "1st Half", "2nd Half", "11th Half" ...; empty unless the period is not 0 and its name is
// "Half" in any case.
QString PeriodOrdinal(qint16 iPeriod, const QString &sPeriodName);

// Writes the picks of the wager whose rows start at the recordset's current row (their "Wager
// ID" is sCurrentWagerID) and leaves the recordset on the next wager's first row, or at its end;
// sWagerID becomes that row's "Wager ID" ("" at the end). An if-wager (bet type beginning "IF")
// is written in the order of its picks' places, any other wager in reading order.
// dLinePoints and dOUPoints are a teaser's points on spreads and totals. lRowOrFileNum is the
// sheet row ("Excel") and comes back after the last line; for "Text" it is left alone. A wager
// none of whose rows holds a pick writes nothing.
void WritePickLines(const QString &sOutput, QString &sWagerID, const QString &sCurrentWagerID, const QString &sBetType,
                    Platform::Recordset &rows, double dLinePoints, double dOUPoints, qint32 &lRowOrFileNum,
                    ReportTextFile *file, ReportSheet *sheet);

} // namespace Corbalt::Reports::WagerTicket
