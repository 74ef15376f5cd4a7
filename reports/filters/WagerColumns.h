#pragma once

// Select-list fragments the wager reports' statements share, over Wager W, Player P, CustomBet CB
// and WagerResult WR, each with its output name quoted (the writers look the names up as they
// stand), and the description of a grouping: its columns before the amounts, and its order.

#include "platform/recordset/SqlDialect.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace Corbalt::Reports::WagerColumns {

inline const QString kPlayer = QStringLiteral("       P.Alias        AS \"Player\", ");
inline const QString kOverpayment = QStringLiteral("       COALESCE(P.OverPayment,0) AS \"Overpayment\", ");
inline const QString kWagerID = QStringLiteral("       W.WagerID      AS \"Wager ID\", ");
inline const QString kBetType = QStringLiteral("       CB.Description AS \"Bet Type\", ");
inline const QString kWagerResult = QStringLiteral("       WR.Result      AS \"Wager Result\", ");
inline const QString kWagerDate = QStringLiteral("       W.AddDate      AS \"Wager Date\", ");

// Every pick of a wager with its season, game and sport, and the wager's player, bet type and
// result; a wager without picks has no row.
inline const QString kPickJoins = QStringLiteral("FROM Wager W ")
    + QStringLiteral("     INNER JOIN Picks      PK  ON W.WagerID       = PK.WagerID ")
    + QStringLiteral("     LEFT JOIN Season      Sea ON PK.SeasonID     = Sea.SeasonID ")
    + QStringLiteral("     LEFT JOIN Schedule    Sch ON Sch.SeasonID    = PK.SeasonID AND ")
    + QStringLiteral("                                  Sch.ScheduleID  = PK.ScheduleID ")
    + QStringLiteral("     LEFT JOIN Sport       Spt ON Spt.SportID     = Sea.SportID ")
    + QStringLiteral("     LEFT JOIN Player      P   ON W.PlayerID      = P.PlayerID ")
    + QStringLiteral("     LEFT JOIN CustomBet   CB  ON W.CustomBetID   = CB.CustomBetID ")
    + QStringLiteral("     LEFT JOIN WagerResult WR  ON W.WagerResultID = WR.WagerResultID ");

// Where a grouping's order takes its players, the book's one order of names (kPlayerOrder in
// orderBy, made by OrderBy with the statement's dialect).
inline const QString kPlayerOrder = QStringLiteral("{player order}");

struct Grouping
{
    QString name;
    QStringList columns;
    QString orderBy;

    // The order with the player's alias (the expression given) in the dialect's order of names.
    QString OrderBy(const Platform::SqlDialect &dialect, const QString &alias) const
    {
        return QString(orderBy).replace(kPlayerOrder, dialect.NameOrder(alias));
    }
};

// The grouping of that name (compared exactly); null for any other.
inline const Grouping *FindGrouping(const QList<Grouping> &groupings, const QString &name)
{
    for (const Grouping &g : groupings)
        if (g.name == name)
            return &g;
    return nullptr;
}

} // namespace Corbalt::Reports::WagerColumns
