/*
 * Lets the user set the order in which the picks of the current wager are played, and stores that
 * order back in the wager. Board lines and picks are wrapped as field readers and merged into one
 * row list by IfWagerRows, and the stored legs that are off the board are appended. The dialog
 * edits those rows. Its result is split again by game: picks on the board are written through
 * their fields, the others through SetOffBoardOrder. The dialog opens only when at least two parts
 * are chosen and no pick is unlisted.
 */
#include "app/wagercommands/picks/PicksCommands.h"

#include "app/wagercommands/frmIfWager.h"
#include "app/wagercommands/picks/IfWagerRows.h"
#include "app/wagerboard/BetTypeName.h"
#include "app/wagerboard/frmPicks.h"
#include "business/datacore/CField.h"
#include "business/games/CLineOdd.h"
#include "business/games/CLinesOdds.h"
#include "business/wagerbook/CPick.h"
#include "business/wagerbook/CPicks.h"
#include "business/wagerbook/CWager.h"
#include "business/wagerbook/CWagers.h"
#include "common/Conversion.h"
#include "common/CorbaltError.h"
#include "common/PromptService.h"

#include <QComboBox>
#include <QHash>
#include <QLabel>
#include <QSet>

#include <utility>

namespace Corbalt::WagerCommands {

// bOrdered is the only result the caller gets. It is cleared first and set after the last write,
// so a refusal, a dismissed dialog or an error all leave it false.
void PicksCommands::OrderPicks(bool &bOrdered)
{
    WagerBoard::frmPicks &f = m_form;
    bOrdered = false;
    try {
        CWager *wager = f.oWager().Count() > 0 ? f.currentWager() : nullptr;
        // A saved wager over several dates or sports is opened on the board of its first: its
        // legs stored on the others are ordered with the ones shown, as the book holds them.
        QList<QHash<QString, QString>> offBoard;
        if (wager && f.WagerNumber() > 0)
            offBoard = wager->Picks().StoredOffBoard();
        qint32 chosen = wager ? wager->Picks().Selected() : 0;
        // Counts parts, not legs: a stored leg with both a LineTeamID and an OverUnderID adds 2,
        // enough on its own to pass the check below.
        for (const auto &stored : std::as_const(offBoard)) {
            for (const char *part : {"LineTeamID", "OverUnderID", "MoneyLineTeamID"})
                chosen += stored.value(QLatin1String(part)).isEmpty() ? 0 : 1;
        }
        // Without a wager the count is 0, so this return also keeps the code below from using a
        // null wager.
        if (chosen < 2) {
            Prompts().Show(QStringLiteral("At least two picks must be made before the order can be set."),
                           MsgBox::Exclamation, QStringLiteral("More Picks Required"));
            return;
        }
        QList<FieldText> lines;
        QSet<QString> onBoard;
        CLinesOdds &odds = f.oLinesOdds();
        // Items are numbered from 1, and an empty slot is skipped. The ScheduleIDs gathered here
        // later decide which way each row is written back.
        for (qint32 i = 1; i <= odds.Count(); ++i) {
            if (const CLineOdd *line = odds.Item(QVariant(i))) {
                lines.append([line](const QString &name) { return line->Text(name); });
                onBoard.insert(Conv::Trim(line->Text(QStringLiteral("ScheduleID"))));
            }
        }
        QList<FieldText> picks;
        for (auto &pick : wager->Picks()) {
            const CPick *one = pick.get();
            picks.append([one](const QString &name) { return one->Text(name); });
        }
        IfWagerList list = IfWagerRows(picks, lines, f.State().iOverID);
        // Each leg off the board against its own game only; its parts never ordered follow the
        // board's, in game order.
        qint16 nextOrder = 1000;
        // Finds the first free number from 1000 up. With board rows at 1, 1000 and 1001 it ends at
        // 1002, so two unordered off-board parts get 1002 and 1003.
        for (const IfWagerRow &row : std::as_const(list.rows)) {
            if (row.order >= nextOrder)
                nextOrder = qint16(row.order + 1);
        }
        for (const auto &stored : std::as_const(offBoard)) {
            const FieldText columns = [&stored](const QString &name) { return stored.value(name); };
            // The stored leg serves as both pick and line, since its game has no line on the
            // board.
            IfWagerList own = IfWagerRows({columns}, {columns}, f.State().iOverID);
            list.unlisted += own.unlisted;
            for (IfWagerRow &row : own.rows) {
                if (row.order >= 1000)
                    row.order = nextOrder++;
                list.rows.append(row);
            }
        }
        // An order with a leg left out would let that leg be played anywhere.
        if (list.unlisted > 0) {
            Prompts().Show(QStringLiteral("A pick of this wager is not on the board, so the order cannot be set."),
                           MsgBox::Exclamation, QStringLiteral("Order Picks"));
            return;
        }

        frmIfWager dialog(&f);
        dialog.InitArray(qint16(list.rows.size()));
        for (const IfWagerRow &row : list.rows)
            dialog.AddRow(row.order, row.scheduleID, row.date, row.game, row.pick, row.type);
        const bool ifWin = WagerBoard::BetTypeName(f.State().sCustomBetType).IfWin();
        dialog.lblMessage()->setText(dialog.lblMessage()->text().replace(
            QLatin1String("{xxx}"), ifWin ? QLatin1String("non-winning") : QLatin1String("losing")));
        dialog.FormatGrid();
        runDialog(dialog);
        // Nothing in the wager has changed up to here, so leaving without an order needs no undo.
        if (!dialog.PicksOrdered)
            return;

        // Every field is found before any is written, so a failure leaves no order half written.
        QList<std::pair<CField *, qint16>> writes;
        // An off-board leg has no CPick to write to, so its new order is kept by PickID and field
        // name until the writing starts.
        struct StoredOrder
        {
            qint32 pickID;
            QString field;
            qint16 order;
        };
        QList<StoredOrder> storedOrders;
        const Platform::ArrayRows &rows = dialog.TeamArray;
        for (int r = 0; r < rows.RowCount(); ++r) {
            // The row's game and type are read back from the dialog's array, because the user may
            // have moved the rows. The type picks the order field, so the spread, money line and
            // total of one game are ordered separately.
            const qint32 schedule = Conv::CLng(Conv::Val(rows.Value(r, frmIfWager::kScheduleID)));
            const QString type = rows.Value(r, frmIfWager::kPickType);
            const char *field = type == QLatin1String("Line")    ? "LineOrder"
                                : type == QLatin1String("Money") ? "MoneyLineOrder"
                                : type == QLatin1String("OU")    ? "OUOrder"
                                                                 : nullptr;
            if (!field)
                continue;
            const qint16 order = Conv::CInt(Conv::Val(rows.Value(r, frmIfWager::kOrder)));
            if (!onBoard.contains(QString::number(schedule))) {
                for (const auto &stored : std::as_const(offBoard)) {
                    if (Conv::CLng(Conv::Val(stored.value(QStringLiteral("ScheduleID")))) == schedule)
                        storedOrders.append({Conv::CLng(Conv::Val(stored.value(QStringLiteral("PickID")))),
                                             QLatin1String(field), order});
                }
                continue;
            }
            for (auto &pick : wager->Picks()) {
                const QString pickSchedule = Conv::Trim(pick->Text(QStringLiteral("ScheduleID")));
                // The numeric match finds the picks of this game, and the board check keeps picks
                // of games off the board out of this path.
                if (Conv::CLng(Conv::Val(pickSchedule)) != schedule || !onBoard.contains(pickSchedule))
                    continue;
                CField *target = pick->Fields().Item(QVariant(QLatin1String(field)));
                // Thrown while the changes are still only collected; the handler below reports it
                // and the wager keeps its old order.
                if (!target)
                    throw CorbaltError(9, QStringLiteral("Fields"),
                                       QStringLiteral("Item cannot be found: %1").arg(QLatin1String(field)));
                writes.append({target, order});
            }
        }
        for (const auto &[target, order] : std::as_const(writes))
            target->SetValue(order);
        for (const StoredOrder &stored : std::as_const(storedOrders))
            wager->Picks().SetOffBoardOrder(stored.pickID, stored.field, stored.order);
        bOrdered = true;
    } catch (const CorbaltError &e) {
        ShowError(e);
    }
}

} // namespace Corbalt::WagerCommands
