#pragma once

#include "app/wagercommands/picks/ReviewLines.h"

#include <QList>
#include <QString>

// The rows of the if-wager order dialog, from the wager's picks and the loaded lines, apart from
// the window and the records.
namespace Corbalt::WagerCommands {

struct IfWagerRow
{
    qint16 order = 0; // the saved order, or 1000 and up for a part never ordered
    qint32 scheduleID = 0;
    QString date;
    QString game;
    QString pick;
    QString type; // "Line", "OU" or "Money"
};

struct IfWagerList
{
    QList<IfWagerRow> rows;
    // Chosen parts whose game is not among the loaded lines: they cannot be ordered.
    int unlisted = 0;
};

// Spread, then total, then money line of each pick in turn, each only when chosen.
IfWagerList IfWagerRows(const QList<FieldText> &picks, const QList<FieldText> &lines, qint32 overID);

// A money line price as the order dialog shows it: "+$150", "-$120", "EVEN" or "OFF".
QString IfWagerPrice(const QString &moneyLine);

} // namespace Corbalt::WagerCommands
