// The current wager on the boards: its picks shown on the lines rows (and, in copy mode, taken
// into the current wager), a row's changed lines taken into its pick, and the odds rows' picks.
#include "app/wagerboard/frmPicks.h"

#include "app/screenkit/MessageTexts.h"
#include "app/wagerboard/BoardPages.h"
#include "app/wagerboard/WagerPicks.h"
#include "business/datacore/WriteGuard.h"
#include "business/games/CLineOdd.h"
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

namespace {

// Serves both as the right asked for in mayModifyLines and as the title of the prompts about
// changing lines.
const QString &kModifyLines = WriteGuard::kLinesOnTheFlyRight;

// A field the pick does not have reads as empty text, so callers cannot tell it from a blank one.
QString pickText(CPick &pick, const QString &name)
{
    const CField *field = pick.Fields().Item(name);
    return field ? Variant::TrimmedText(field->Value()) : QString();
}

// A name the pick has no field for is passed over without an error. The value goes in as given, so
// a caller chooses between an empty string and Null.
void setPickField(CPick &pick, const QString &name, const QVariant &value)
{
    if (CField *field = pick.Fields().Item(name))
        field->SetValue(value);
}

} // namespace

// With no permissions callback set the answer is no. The right is asked for afresh on each call,
// so one withdrawn while the board is open counts at the next change.
bool frmPicks::mayModifyLines() const
{
    return m_context.permissions && m_context.permissions(kModifyLines);
}

// Finds a pick of the current wager by its ID, passed as text. It throws when there is no wager or
// no such pick, so callers need no null check but must run inside a try for CorbaltError.
CPick &frmPicks::currentPick(qint32 pickID)
{
    CWager *wager = currentWager();
    CPick *pick = wager ? wager->Picks().Item(QString::number(pickID)) : nullptr;
    if (!pick)
        throw CorbaltError(RuntimeError::InvalidProcedureCall, QStringLiteral("frmPicks"),
                           QStringLiteral("The wager holds no pick %1.").arg(pickID));
    return *pick;
}

// Shows each pick on the first lines row with the same ScheduleID. With bCopy, oPicks is only the
// source: the changes go to the current wager's own picks, reached through currentPick. An error
// ends the loop, and picks already handled stay as they are.
void frmPicks::ShowWagerPicks(CPicks &oPicks, bool bCopy)
{
    try {
        PickOnRow in;
        in.wagerDate = m_state.dWagerDate.date();
        in.allowLineChange = mayModifyLines();
        in.multipleStraight = m_cboData[0]->currentText() == QLatin1String("Multiple Straight Wagers");
        for (auto &item : oPicks) {
            CPick &pick = *item;
            const FieldText text = [&pick](const QString &name) { return pickText(pick, name); };
            const QString game = text(QStringLiteral("ScheduleID"));
            Platform::XBLinesPick *row = nullptr;
            const int n = LinesRowCount();
            for (int i = 1; i <= n && !row; ++i) {
                if (MatchesID(game, LinesPick(i)->ScheduleID()))
                    row = LinesPick(i);
            }
            if (row) {
                // Must come before the copy step below, which takes the lines from the row and not
                // from the source pick.
                ShowPickOnRow(*row, text, in);
                if (!bCopy)
                    continue;
                CPick &target = currentPick(row->PickID());
                // The flag is copied first because the test below reads it back from the target.
                // Only a value of 1 makes the target take the lines now on the row.
                setPickField(target, QStringLiteral("PlayerSpecificLine"), text(QStringLiteral("PlayerSpecificLine")));
                if (Conv::Val(pickText(target, QStringLiteral("PlayerSpecificLine"))) == 1)
                    xbLinesPick_LinesUpdated(row->Index(), false);
                // Bought points are copied from the source pick whether or not the line was
                // specific to the player.
                for (const char *name : {"LineBuyPoints", "LineBuyPointsPrice", "OUBuyPoints", "OUBuyPointsPrice"})
                    setPickField(target, QLatin1String(name), text(QLatin1String(name)));
            } else if (bCopy) {
                // Its game is not on the board: the copy keeps no part of it.
                CPick &target = currentPick(Conv::CLng(QVariant(Conv::Val(text(QStringLiteral("PickID"))))));
                // The target is found by the source pick's own PickID here, as there is no row to
                // give one. Amounts are blanked with empty text, while the team and over/under
                // choices below become Null.
                for (const char *name : {"MoneyLine", "Line", "LineVigAmt", "OUAmt", "OUVigAmt"})
                    setPickField(target, QLatin1String(name), QString());
                for (const char *name : {"MoneyLineTeamID", "MoneyLineTie", "LineTeamID", "OverUnderID"})
                    setPickField(target, QLatin1String(name), Variant::Null());
            }
        }
    } catch (const CorbaltError &e) {
        ShowError(e);
    }
}

// Takes a row's changed lines. With bAllPlayers false they go to the pick alone, which is marked
// as player specific. With true they go to the book's line first, and the pick follows only if the
// book stored them.
void frmPicks::xbLinesPick_LinesUpdated(int Index, bool bAllPlayers)
{
    Platform::XBLinesPick *row = LinesPick(Index);
    if (!row || row->PickID() == Platform::kNoPick)
        return;
    try {
        CPick &pick = currentPick(row->PickID());
        // The setter passed in sends each value to this pick. The result decides below whether the
        // AddDate fields are blanked.
        const auto takeRowLines = [&] {
            return TakeRowLines(*row, [&pick](const QString &name, const QVariant &value) { setPickField(pick, name, value); });
        };
        if (!bAllPlayers) {
            setPickField(pick, QStringLiteral("PlayerSpecificLine"), 1);
            takeRowLines();
            m_controller.Commands().SetComputePayout();
            return;
        }
        CLineOdd *line = bookLineOf(*row);
        // A refusal does not return at once: the code goes on so that a row with a book line is
        // set back to the book's values.
        const bool allowed = mayModifyLines();
        if (!allowed) {
            // The right may have gone since the board was loaded: the book's lines stay.
            Prompts().Show(QStringLiteral("You are not allowed to change the lines for all players."),
                           MsgBox::Exclamation, kModifyLines);
        }
        if (!line) {
            // A game the board holds no line for: the pick alone takes the row's lines.
            if (allowed && takeRowLines()) {
                setPickField(pick, QStringLiteral("AddDate"), QString());
                setWagerField(QStringLiteral("AddDate"), QString());
            }
            m_controller.Commands().SetComputePayout();
            return;
        }
        // The book takes the change, or refuses it; either way the row then shows what the book
        // holds, so that the next click takes a line the book offers.
        bool stored = false;
        // Storing lines read for one player would put that player's vigs into the book for
        // everyone.
        if (allowed && m_oLinesOdds->ReadForPlayer()) {
            Prompts().Show(QStringLiteral("With players' own vigs on, these lines were read for the chosen player "
                                          "and cannot be stored for all players. Clear the player, change the lines "
                                          "for all players, then choose the player again."),
                           MsgBox::Exclamation, kModifyLines);
        } else if (allowed) {
            // The book's present Line and OverUnder are read before anything is written. A refusal
            // text means that saveBookLine is not called and the line is left untouched.
            const BookLines book =
                BookLinesFromRow(line->Text(QStringLiteral("Line")), line->Text(QStringLiteral("OverUnder")), *row);
            if (!book.refusal.isEmpty())
                Prompts().Show(book.refusal, MsgBox::Exclamation, kModifyLines);
            else
                stored = saveBookLine(*row, *line, book);
        }
        // Runs before takeRowLines, so the pick takes what the book holds after the save and not
        // what was typed. After a failed save the line has its original values again, and those
        // are shown.
        ShowBookLines(*row, [line](const QString &column) { return line->Text(column); });
        const FieldText pickFields = [&pick](const QString &name) { return pickText(pick, name); };
        if (stored) {
            if (takeRowLines()) {
                // Dated anew when saved: the wager took the new line.
                setPickField(pick, QStringLiteral("AddDate"), QString());
                setWagerField(QStringLiteral("AddDate"), QString());
            }
        } else {
            // Nothing was stored, so the pick is not changed and its fields are laid over the
            // book's lines just shown.
            ShowPlayerLinesOnRow(*row, pickFields);
        }
        m_controller.Commands().SetComputePayout();
    } catch (const CorbaltError &e) {
        Prompts().Show(e.Description(), MsgBox::Exclamation, e.Source());
    }
}

// Returns the first line with the row's ScheduleID, or null. The optional position receives its
// index counted from 1, and is left unchanged when nothing matches.
CLineOdd *frmPicks::bookLineOf(const Platform::XBLinesPick &row, int *position) const
{
    for (int i = 1; i <= m_oLinesOdds->Count(); ++i) {
        CLineOdd *candidate = m_oLinesOdds->Item(QVariant(i));
        if (candidate && MatchesID(candidate->Text(QStringLiteral("ScheduleID")), row.ScheduleID())) {
            if (position)
                *position = i;
            return candidate;
        }
    }
    return nullptr;
}

// The line passed in must be the one bookLineOf finds for this row, since the values are set on it
// but the save goes by position. Returns true only when the save succeeded; otherwise the fields
// are put back.
bool frmPicks::saveBookLine(const Platform::XBLinesPick &row, CLineOdd &line, const BookLines &book)
{
    // The book's line of the row's game alone takes the row's lines, with one version in its
    // history; the rest of the board is not written.
    const auto set = [&line](const char *name, const QString &value) {
        if (CField *field = line.Fields().Item(QLatin1String(name)))
            field->SetValue(value);
    };
    set("MoneyLineAway", row.MoneyLineAway());
    set("MoneyLineHome", row.MoneyLineHome());
    // Where the row allows no ties, the line's MoneyLineTie keeps its value.
    if (row.TiesAllowed())
        set("MoneyLineTie", row.MoneyLineTie());
    set("Line", book.line);
    set("VigLineAway", row.VigLineAway());
    set("VigLineHome", row.VigLineHome());
    set("OverUnder", book.overUnder);
    set("VigOver", row.VigOver());
    set("VigUnder", row.VigUnder());
    int position = 0;
    // SaveLine needs the position, not the line itself. If the row's game is the third line held,
    // position becomes 3.
    bookLineOf(row, &position);
    QStringList errors;
    try {
        if (m_oLinesOdds->SaveLine(QVariant(position)))
            return true;
        // A save can fail by returning false or by throwing. Both ways end in the same list of
        // messages, gathered before the fields are restored.
        errors = line.Errors();
    } catch (const CorbaltError &e) {
        errors = QStringList{e.Description()};
    }
    // Refused: the line holds what the book holds again.
    for (const auto &field : line.Fields())
        field->SetValue(field->OriginalValue());
    if (!errors.isEmpty())
        Prompts().Show(QStringLiteral("The lines were not saved:") + ScreenKit::kCrLf + ScreenKit::CollectionToBulletList(errors),
                       MsgBox::Exclamation, kModifyLines);
    return false;
}

// Puts the current wager's picks on the odds rows, pairing them by EntityID. Rows without a pick
// are not touched.
void frmPicks::showOddsPicks()
{
    CWager *wager = currentWager();
    if (!wager)
        return;
    for (auto &item : wager->Picks()) {
        CPick &pick = *item;
        const QString entity = pickText(pick, QStringLiteral("EntityID"));
        for (Platform::XBOddsPick *row : std::as_const(m_oddsRows)) {
            if (!MatchesID(entity, row->EntityID()))
                continue;
            row->SetPickID(Conv::CLng(QVariant(Conv::Val(pickText(pick, QStringLiteral("PickID"))))));
            row->SetSeasonID(Conv::CLng(QVariant(Conv::Val(pickText(pick, QStringLiteral("SeasonID"))))));
            row->SetScheduleID(Conv::CLng(QVariant(Conv::Val(pickText(pick, QStringLiteral("ScheduleID"))))));
            // The row is selected only if the pick's LineTeamID is the row's own entity. For
            // entity 12, a LineTeamID of 12 gives 1 and 15 gives 0, though the IDs above are set
            // either way.
            row->SetSelected(MatchesID(pickText(pick, QStringLiteral("LineTeamID")), row->EntityID()) ? 1 : 0);
            // One row for each pick: later rows with the same entity are not looked at.
            break;
        }
    }
}

} // namespace Corbalt::WagerBoard
