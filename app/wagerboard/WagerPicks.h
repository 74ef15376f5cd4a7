#pragma once

#include "platform/pickcontrols/PickRows.h"

#include <QDate>
#include <QString>

#include <functional>

// A wager's picks on the lines board's rows and back, apart from the widgets and the records.
namespace Corbalt::WagerBoard {

// A field of a record as text ("" for a missing field or Null).
using FieldText = std::function<QString(const QString &name)>;
using SetField = std::function<void(const QString &name, const QVariant &value)>;

// A field's text names an identifier when its leading number is that identifier; the empty text
// names none.
bool MatchesID(const QString &text, qint32 id);
// An order field as the row takes it: its leading number rounded half to even; empty gives 0.
qint16 OrderOf(const QString &text);
// The away side's spread for a pick's own line (the home team's): negated in plain decimals
// without a zero before the point ("-3.5" gives "3.5", "7" gives "-7", "-0.5" gives ".5"); a
// line whose value is 0 stays as it is ("PK", "0").
QString AwayLineOf(const QString &line);

struct PickOnRow
{
    QDate wagerDate;
    bool allowLineChange = false;
    bool multipleStraight = false; // the parts' own amounts and payouts show
};
// Writes a pick onto its game's row: identity, orders, the chosen cells, the pick's own lines,
// the buy-points state and the parts' amounts. What it does not write stays on the row.
void ShowPickOnRow(Platform::ILinesPickRow &row, const FieldText &pick, const PickOnRow &in);
// A pick that carries its player's own line shows it in its chosen parts, over the book's.
void ShowPlayerLinesOnRow(Platform::ILinesPickRow &row, const FieldText &pick);

// The lines shown in the row's chosen parts into the pick's fields, in the table's order (the
// later of two chosen sides wins). True when a part was chosen.
bool TakeRowLines(const Platform::ILinesPickRow &row, const SetField &set);

// The book's line and total for all players from a row whose lines the clerk changed. A box
// changed when it no longer shows the book's own value. The line is the home spread the row ends
// with, or minus the away spread when only that box changed; the total is the over, or the under
// when only that box changed. Both boxes of a pair changed and not agreeing: a refusal instead.
struct BookLines
{
    QString line, overUnder;
    QString refusal; // not empty: nothing may be stored
};
BookLines BookLinesFromRow(const QString &bookLine, const QString &bookTotal, const Platform::ILinesPickRow &row);

} // namespace Corbalt::WagerBoard
