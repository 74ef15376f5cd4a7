#pragma once

#include "common/Currency.h"

#include <QColor>
#include <QString>
#include <QVariant>

// The wager search's rules that need neither a window nor a database: the colours of the grid's
// result and balance cells and the texts of the totals panels.
namespace Corbalt::Search {

// The cells of a search row that take their colour from the row's result.
enum class SearchCell { Result, Balance };

// The text colour of a "Wager Result" or "Balance Due" cell, from the row's trimmed result and
// balance texts, drawn normally or highlighted (the current or a selected row). Invalid: the
// grid's own highlighted colour.
QColor SearchCellColour(const QString &result, const QString &balance, SearchCell cell, bool highlighted);

// The money format of the grid's money columns and the totals panels.
inline const QString kMoneyFormat = QStringLiteral("$###,###0.#0");

// A totals panel's text: the sum formatted as money and one blank; an empty sum (no wager)
// shows the blank alone.
QString TotalText(const QVariant &sum);

// The balance panel: what the book owes or is owed over the wagers found.
struct BalanceShown
{
    QString text;
    QColor colour;
};
// Net = owed to the player - owed to the manager. Below 0: the amount "To Manager" in red; above
// 0: "To Player" in dark green; exactly 0: "Paid In Full" while the grid has rows, else nothing.
BalanceShown BalanceText(Currency owedToPlayer, Currency owedToManager, bool gridHasRows);

} // namespace Corbalt::Search
