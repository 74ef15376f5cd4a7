// Pick entry on the boards: the lines rows' cells, amounts, order numbers and bought points, and
// the odds rows' one selection. Each handler writes the row's pick of the current wager.
#include "app/wagerboard/frmPicks.h"

#include "app/wagercommands/frmBuyPoints.h"
#include "app/wagerboard/BetTypeName.h"
#include "business/wagerbook/CPick.h"
#include "business/wagerbook/CWager.h"
#include "common/Conversion.h"
#include "common/PromptService.h"
#include "common/RuntimeErrors.h"
#include "common/Variant.h"
#include "platform/pickcontrols/XBLinesPick.h"
#include "platform/pickcontrols/XBOddsPick.h"

#include <QComboBox>

namespace Corbalt::WagerBoard {

using Platform::PickPart;

namespace {

// Writes a field of the pick; a field the pick lacks is an error, not a write lost unseen.
void writeEntryField(CPick &pick, const QString &name, const QVariant &value)
{
    // The lookup comes first so that an unknown name stops the handler before anything is written
    // under it.
    CField *field = pick.Fields().Item(name);
    if (!field)
        throw CorbaltError(RuntimeError::InvalidProcedureCall, QStringLiteral("frmPicks"),
                           QStringLiteral("The pick has no field %1.").arg(name));
    field->SetValue(value);
}

// The returned function keeps a reference to the pick, so use it only while the pick exists. The
// handlers here pass it straight to the Write functions and do not store it. A field name the pick
// lacks makes it throw.
SetField entryWriter(CPick &pick)
{
    return [&pick](const QString &name, const QVariant &value) { writeEntryField(pick, name, value); };
}

// Trimming makes a field of blanks count as empty, which the test for bought points relies on.
QString entryText(const CPick &pick, const char *name)
{
    return pick.Text(QLatin1String(name)).trimmed();
}

} // namespace

// The mode is read from the list's shown text on each call and not kept in a flag, so rewording
// that list entry would switch the mode off here.
bool frmPicks::multipleStraight() const
{
    return m_cboData[0]->currentText() == QLatin1String("Multiple Straight Wagers");
}

// Gives the row only when it exists and stands for a pick; nullptr tells the handler there is
// nothing to do. With skipWhileLoading, changes made while the board is being filled are not taken
// for the user's entries.
Platform::XBLinesPick *frmPicks::pickRow(int Index, bool skipWhileLoading)
{
    if (skipWhileLoading && Loading())
        return nullptr;
    Platform::XBLinesPick *row = LinesPick(Index);
    return row && row->PickID() != Platform::kNoPick ? row : nullptr;
}

void frmPicks::showFailure(const CorbaltError &e)
{
    Prompts().Show(e.Description(), MsgBox::OKOnly | MsgBox::Exclamation, e.Source());
}

// Common frame of the short lines handlers: it finds the row, looks up the current wager's pick by
// the row's pick ID and runs the write on both. A CorbaltError ends in a message here and does not
// leave the handler; whatever the write had still to do is skipped.
void frmPicks::writeRowPick(int Index, bool skipWhileLoading, const std::function<void(Platform::XBLinesPick &, CPick &)> &write)
{
    Platform::XBLinesPick *row = pickRow(Index, skipWhileLoading);
    if (!row)
        return;
    try {
        write(*row, currentPick(row->PickID()));
    } catch (const CorbaltError &e) {
        showFailure(e);
    }
}

void frmPicks::xbLinesPick_CellClick(int Index, LineCell cell)
{
    writeRowPick(Index, true, [this, cell](Platform::XBLinesPick &row, CPick &pick) {
        // The selection goes to the pick first, as the payout computed next depends on it. A
        // failed write therefore also skips the payout.
        WriteSelection(row, cell, multipleStraight(), entryWriter(pick));
        m_controller.Commands().SetComputePayout();
    });
}

void frmPicks::xbLinesPick_WagerAmtValidate(int Index, PickPart part)
{
    writeRowPick(Index, true, [part](Platform::XBLinesPick &row, CPick &pick) { WriteAmount(row, part, entryWriter(pick)); });
}

void frmPicks::xbLinesPick_OrderChange(int Index, PickPart part)
{
    // Written while loading too: the board's refill puts the orders back as they were.
    writeRowPick(Index, false, [part](Platform::XBLinesPick &row, CPick &pick) { WriteOrder(row, part, entryWriter(pick)); });
}

void frmPicks::xbLinesPick_ClearBuyPoints(int Index, PickPart part)
{
    // Total selects the over/under fields (OU...); any other part selects the line fields
    // (Line...).
    const bool total = part == PickPart::Total;
    writeRowPick(Index, true, [this, total](Platform::XBLinesPick &, CPick &pick) {
        // With no points on the pick there is nothing to take back, so the fields and the board
        // stay as they are. Otherwise points and price are emptied together before the board is
        // loaded again. The payout is computed in both cases.
        if (!entryText(pick, total ? "OUBuyPoints" : "LineBuyPoints").isEmpty()) {
            writeEntryField(pick, total ? QStringLiteral("OUBuyPoints") : QStringLiteral("LineBuyPoints"), QString());
            writeEntryField(pick, total ? QStringLiteral("OUBuyPointsPrice") : QStringLiteral("LineBuyPointsPrice"),
                            QString());
            LoadWagerOnLinesBoard();
        }
        m_controller.Commands().SetComputePayout();
    });
}

// Checks for a selection, then for a teaser, and only then opens the dialog with the pick's
// values. Nothing is written to the pick until the dialog is accepted, apart from the clearing
// done for a teaser.
void frmPicks::xbLinesPick_BuyPointsClick(int Index, PickPart part)
{
    Platform::XBLinesPick *row = pickRow(Index, true);
    if (!row)
        return;
    const bool total = part == PickPart::Total;
    try {
        // The selection must be on the part that was clicked: a chosen home team does not allow
        // buying points on the total.
        const bool picked = total ? row->OverSelected() != 0 || row->UnderSelected() != 0
                                  : row->HomeSelected() != 0 || row->AwaySelected() != 0;
        if (!picked) {
            Prompts().Show(QStringLiteral("A pick must be made before you can buy points."),
                           MsgBox::OKOnly | MsgBox::Exclamation, QStringLiteral("Pick Required"));
            return;
        }
        if (BetTypeName(m_state.sCustomBetType).Teaser()) {
            Prompts().Show(QStringLiteral("Cannot buy points for teaser bets."), MsgBox::OKOnly | MsgBox::Exclamation,
                           QStringLiteral("Cannot Buy Points"));
            // Refusing is not enough: points bought before the wager became a teaser are taken off
            // this part too.
            xbLinesPick_ClearBuyPoints(Index, part);
            return;
        }
        CPick &pick = currentPick(row->PickID());
        const QString pointsField = total ? QStringLiteral("OUBuyPoints") : QStringLiteral("LineBuyPoints");
        const QString priceField = total ? QStringLiteral("OUBuyPointsPrice") : QStringLiteral("LineBuyPointsPrice");
        const QString points = pick.Text(pointsField);
        const QString price = pick.Text(priceField);

        WagerCommands::frmBuyPoints dialog(this);
        // Zero points open the dialog with an empty entry, while a stored 1.5 is passed on
        // unchanged.
        dialog.SetBuyPoints(Conv::Val(points) != 0 ? points : QString());
        // A price already on the pick wins, for example -115; an empty or zero price falls back to
        // the sport's own price field.
        dialog.SetPrice(Conv::Val(price) != 0 ? price : pick.Text(QStringLiteral("SportBuyPointsPrice")));
        dialog.SetBuyPointsMax(pick.Text(QStringLiteral("SportMaxBuyPoints")));
        QString title = QStringLiteral("  ") + entryText(pick, "Away Team") + QStringLiteral(" @ ")
            + entryText(pick, "Home Team");
        if (total)
            title += QStringLiteral("  \r\n");
        dialog.SetTitle(title);
        // The pick before the line: the dialog reads from the pick whether the line is a total.
        if (total) {
            // Only the chosen side's line goes to the dialog: the over or under amount for a
            // total, the home or away line otherwise.
            if (row->OverSelected() == 1) {
                dialog.SetPick(QStringLiteral("Over"));
                dialog.SetCurrentLine(row->OverAmt().trimmed());
            } else if (row->UnderSelected() == 1) {
                dialog.SetPick(QStringLiteral("Under"));
                dialog.SetCurrentLine(row->UnderAmt().trimmed());
            }
        } else if (row->HomeSelected() == 1) {
            dialog.SetPick(entryText(pick, "Home Team"));
            dialog.SetCurrentLine(row->HomeLine().trimmed());
        } else if (row->AwaySelected() == 1) {
            dialog.SetPick(entryText(pick, "Away Team"));
            dialog.SetCurrentLine(row->AwayLine().trimmed());
        }
        // A runDialog callback, when set, takes the place of exec() and must return
        // QDialog::Accepted for the entry to be taken.
        const int result = m_context.runDialog ? m_context.runDialog(dialog) : dialog.exec();
        // Cancel or the close box: the pick keeps what it had and is not marked changed.
        if (result != QDialog::Accepted)
            return;
        // The mode decides how the old payout is dealt with. For multiple straight wagers the
        // pick's own payout field is emptied and no payout is computed here; for other wagers that
        // field is left alone and SetComputePayout runs at the end.
        const bool multiple = multipleStraight();
        const QString payoutField = total ? QStringLiteral("OUPayout") : QStringLiteral("LinePayout");
        writeEntryField(pick, pointsField, dialog.BuyPoints());
        writeEntryField(pick, priceField, dialog.Price());
        if (multiple)
            writeEntryField(pick, payoutField, QString());
        // The pick is written before this refill, and the row pointer is used again after it, so
        // loading the wager must not delete or replace the row widgets.
        LoadWagerOnLinesBoard();
        if (total) {
            // The row gets the dialog's values directly after the refill, and its payout cell is
            // emptied in both modes because the old figure was for the old points.
            row->SetOUBuyPoints(dialog.BuyPoints());
            row->SetOUBuyPointsPrice(dialog.Price());
            row->SetOUPayout(QString());
        } else {
            row->SetLineBuyPoints(dialog.BuyPoints());
            row->SetLineBuyPointsPrice(dialog.Price());
            row->SetLinePayout(QString());
        }
        if (!multiple)
            m_controller.Commands().SetComputePayout();
    } catch (const CorbaltError &e) {
        showFailure(e);
    }
}

// Writes the clicked row's selection to its pick, then reloads the board from the wager, so that
// rows whose picks were emptied are updated as well.
void frmPicks::xbOddsPick_OddsClick(int Index)
{
    if (Loading())
        return;
    Platform::XBOddsPick *row = OddsPick(Index);
    if (!row || row->PickID() == Platform::kNoPick)
        return;
    try {
        CPick &pick = currentPick(row->PickID());
        // Selected() is read as the state after the click: 1 takes the row's entity and line,
        // anything else clears both fields of this pick and leaves the other picks alone.
        if (row->Selected() == 1) {
            writeEntryField(pick, QStringLiteral("LineTeamID"), row->EntityID());
            writeEntryField(pick, QStringLiteral("Line"), row->Line());
            // One selection per wager: every other pick lets go of its team and odds.
            for (auto &item : currentWager()->Picks()) {
                if (MatchesID(item->Text(QStringLiteral("PickID")), row->PickID()))
                    continue;
                // With picks 4, 7 and 9, selecting 7 leaves 4 and 9 with a Null team and an empty
                // line. The picks stay in the wager; only their selection goes.
                writeEntryField(*item, QStringLiteral("LineTeamID"), Variant::Null());
                writeEntryField(*item, QStringLiteral("Line"), QString());
            }
        } else {
            writeEntryField(pick, QStringLiteral("LineTeamID"), Variant::Null());
            writeEntryField(pick, QStringLiteral("Line"), QString());
        }
        // The board and the payout follow only after all picks are written, so neither works from
        // two selections at once.
        LoadWagerOnOddsBoard();
        m_controller.Commands().SetComputePayout();
    } catch (const CorbaltError &e) {
        showFailure(e);
    }
}

} // namespace Corbalt::WagerBoard
