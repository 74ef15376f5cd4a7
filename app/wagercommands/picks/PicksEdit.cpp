// The invalid-wager report, the save question of a changed wager, undo, delete and the lines
// screen.

#include "app/wagercommands/picks/PicksCommands.h"
#include "app/wagercommands/picks/WagerReports.h"

#include "app/lines/frmLinesOdds.h"
#include "app/screenkit/BoardPaging.h"
#include "app/screenkit/CloseQuestion.h"
#include "app/screenkit/MessageTexts.h"
#include "app/screenkit/frmMessage.h"
#include "app/screenkit/DeleteFailure.h"
#include "app/wagerboard/frmPicks.h"
#include "business/datacore/CField.h"
#include "business/datacore/WriteGuard.h"
#include "business/wagerbook/CPick.h"
#include "business/wagerbook/CWager.h"
#include "common/Conversion.h"
#include "common/PromptService.h"
#include "common/Variant.h"
#include "controls/lookup/Lookup.h"
#include "platform/pickcontrols/XBWagrex.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <optional>

namespace Corbalt::WagerCommands {

namespace {

const QString kUndoBoxMoney = QStringLiteral("###,###0.#0");

// A field's original value as the undo puts it back: "" for none, else in the box's format.
QString originalMoney(const CWager &wager, const char *name, const QString &format)
{
    const CField *field = wager.Fields().Item(QVariant(QLatin1String(name)));
    const QString text = field ? Variant::TrimmedText(field->OriginalValue()) : QString();
    return text.isEmpty() ? QString() : Conv::Format(QVariant(Conv::Val(text)), format);
}

QString originalText(const CWager &wager, const char *name)
{
    const CField *field = wager.Fields().Item(QVariant(QLatin1String(name)));
    return field ? Variant::TrimmedText(field->OriginalValue()) : QString();
}

qint32 editIdOf(const QString &text)
{
    return Conv::CLng(QVariant(Conv::Val(text)));
}

} // namespace

void PicksCommands::showMessageWindow(ScreenKit::frmMessage &window)
{
    if (ShowMessageWindow)
        ShowMessageWindow(window);
    else
        window.ShowMessage();
}

QString PicksCommands::productName() const
{
    return m_env.productName.isEmpty() ? QCoreApplication::applicationName() : m_env.productName;
}

bool PicksCommands::userMatchesPlayer(qint32 current, qint32 original) const
{
    // Nobody to ask is no permission: a tied user is refused.
    return m_env.userMatchesPlayer && m_env.userMatchesPlayer(current, original);
}

void PicksCommands::oWager_RecordInvalid()
{
    WagerBoard::frmPicks &f = m_form;
    const bool futures = f.State().sSeasonBetStyle == QLatin1String("Future");
    CWager *wager = f.currentWager();
    QStringList wagerErrors, picksErrors;
    QList<PickProblems> picks;
    if (wager) {
        wagerErrors = wager->Errors();
        picksErrors = wager->Picks().Errors();
        for (auto &pick : wager->Picks()) {
            if (pick->Errors().isEmpty())
                continue;
            const QString title = futures ? pick->Text(QStringLiteral("Entity"))
                                          : pick->Text(QStringLiteral("Away Team")) + QStringLiteral(" @ ")
                                              + pick->Text(QStringLiteral("Home Team"));
            picks.append({title, pick->Errors()});
        }
    }
    ScreenKit::frmMessage &window = ScreenKit::frmMessage::Shared();
    window.SetText(kInvalidWagerHeading + ScreenKit::kCrLf + ScreenKit::kCrLf
                   + InvalidWagerReport(f.oWager().Errors(), wagerErrors, picksErrors, picks, futures));
    window.SetCaption(QStringLiteral("Problem Saving Picks"));
    window.SetMessageStyle(MsgBox::Exclamation);
    window.SetFormWidth(7200);
    window.SetWordWrap(true); // a long message must not run out of sight
    ShowWagerStatus(QString());
    m_busy.reset();
    showMessageWindow(window);
    f.repaint();
    QCoreApplication::processEvents();
}

void PicksCommands::oWager_RecordChanged()
{
    WagerBoard::frmPicks &f = m_form;
    WagerBoard::PicksState &st = f.State();
    // Only a saved wager is offered for saving; a new one just goes.
    if (f.m_panWagerID->isHidden() || !st.bCheckEntries)
        return;
    // A user who may not change this wager loses the changes without a word. A start that
    // cannot be read is no game not yet begun: the clerk is told, nothing is written, and the
    // wager stays on the screen as a failed save leaves it.
    std::optional<CorbaltError> unreadStart;
    const SaveRight right = SaveRightOf(
        saveSituation(false), [this](const QString &functions) { return hasPermission(functions); },
        [&f, &unreadStart] {
            CWager *wager = f.currentWager();
            try {
                return wager && f.oWager().WagerContainsInProgressGames(wager, wager->Picks().WagerID());
            } catch (const CorbaltError &e) {
                unreadStart = e;
                return false;
            }
        });
    if (unreadStart) {
        m_busy.reset();
        ShowError(*unreadStart);
        f.ShowGameDateCaption();
        return;
    }
    if (right != SaveRight::Allowed)
        return;
    if (multipleStraightSaved())
        st.bCheckEntries = false;
    const auto save = [&] {
        // The saved wager stays on the screen rather than giving way to the next one.
        f.m_chkAutoCopy->setChecked(false);
        QCoreApplication::processEvents();
        const SaveFlags flags = SaveCheckFlags(saveSituation(true));
        bool saved = false;
        try {
            saved = f.oWager().Save(st.lSeasonID, st.sDateOrWeek, false, qint16(st.iPeriod), false, flags.verifyLines,
                                    flags.ignoreInactive, flags.preventInProgressGames);
        } catch (const CorbaltError &e) {
            // Told, and the wager kept: the board change that asked must not drop it unsaved.
            m_busy.reset();
            ShowError(e);
        }
        m_busy.reset();
        return saved;
    };
    // RecordChanged is raised only for a change.
    const ScreenKit::ChangesOutcome outcome = ScreenKit::AskAboutChanges(
        [] { return true; },
        {QStringLiteral("Information has changed.") + ScreenKit::kCrLf + ScreenKit::kCrLf
             + QStringLiteral("Do you want to save your changes?"),
         QStringLiteral("Information Changed")},
        save);
    if (outcome == ScreenKit::ChangesOutcome::Discarded) {
        st.bChoiceRestored = false;
        st.bCheckEntries = false;
    } else if (outcome == ScreenKit::ChangesOutcome::Kept) {
        f.ShowGameDateCaption();
    }
}

void PicksCommands::UndoWagerChanges()
{
    WagerBoard::frmPicks &f = m_form;
    WagerBoard::PicksState &st = f.State();
    std::optional<ScreenKit::BusyCursor> busy(std::in_place);
    const bool checkChanges = st.bCheckEntries;
    // The reload below must not ask "Information Changed".
    st.bCheckEntries = false;
    try {
        CWager *wager = f.currentWager();
        if (f.WagerNumber() > 0 && wager && wager->DataChanged()) {
            f.m_luPlayer->SetValue(editIdOf(originalText(*wager, "PlayerID")));
            const QString betType = originalText(*wager, "CustomBetID");
            for (int i = 0; i < f.m_cboCustomBet->count(); ++i) {
                if (f.m_cboCustomBet->itemData(i).toString().trimmed() == betType) {
                    f.m_cboCustomBet->setCurrentIndex(i);
                    break;
                }
            }
            f.m_txtWager->SetValue(originalMoney(*wager, "WagerAmt", kUndoBoxMoney));
            f.m_txtOrigWagerAmt->setText(originalMoney(*wager, "OrigWagerAmt", kUndoBoxMoney));
            const QString payout = originalMoney(*wager, "PayOut", kUndoBoxMoney);
            const QString totalPaid = originalMoney(*wager, "TotalPayout", QStringLiteral("$###,###0.#0"));
            // Read again from the book: the stored picks, orders and bought points return. The
            // wager in memory holds the clerk's changes, so it is dropped and the stored one read,
            // taking the header just put back; a board that cannot show it loads the whole wager.
            const qint32 number = f.WagerNumber();
            if (f.m_cboData[1]->currentIndex() >= 0 && f.oLinesOdds().Count() > 0) {
                f.oWager().Clear();
                st.bWagerOnBoard = false;
                if (st.sSeasonBetStyle == QLatin1String("Future"))
                    f.LoadWagerOnOddsBoard();
                else
                    f.LoadWagerOnLinesBoard();
            } else {
                f.GetWager(number, st.iPeriod);
            }
            f.m_txtPayout->setText(payout);
            f.m_txtTotalPaid->setText(totalPaid);
        }
        st.bCheckEntries = checkChanges;
        SetComputePayout();
    } catch (const CorbaltError &e) {
        busy.reset();
        Prompts().Show(QStringLiteral("The following error has occurred:") + ScreenKit::kCrLf + ScreenKit::kCrLf
                           + e.Description(),
                       MsgBox::Critical, QStringLiteral("Error: ") + QString::number(static_cast<qint32>(e.Number())));
    }
}

void PicksCommands::DeleteWager()
{
    WagerBoard::frmPicks &f = m_form;
    const WagerBoard::PicksState &st = f.State();
    try {
        if (!hasPermission(WriteGuard::kDeleteWagersRights)) {
            accessDenied(QString());
            return;
        }
        CWager *wager = f.currentWager();
        if (!wager)
            return;
        const bool multiUser = m_env.multiUser && m_env.multiUser();
        const bool fullAccess = m_env.fullAccess && m_env.fullAccess();
        // The narrower right is held to the game start even beside the wider one.
        const bool heldToStart = hasPermission(WriteGuard::kDeleteBeforeStartRight) && multiUser && !fullAccess;
        const QString begunText =
            ScreenKit::kCrLf + QStringLiteral("You are not allowed to delete wagers that contain games that have begun.");
        if (heldToStart && f.oWager().DeleteRefusedBeforeGameStart(wager, wager->Picks().WagerID(), qint16(st.iPeriod))) {
            accessDenied(begunText);
            return;
        }
        if (st.bUserMustMatchPlayer) {
            const CField *player = wager->Fields().Item(QVariant(QStringLiteral("PlayerID")));
            const qint32 current = player ? editIdOf(Variant::TrimmedText(player->Value())) : 0;
            const qint32 original = player ? editIdOf(Variant::TrimmedText(player->OriginalValue())) : 0;
            if (!userMatchesPlayer(current, original)) {
                const QString user = f.m_context.userName ? f.m_context.userName() : QString();
                accessDenied(ScreenKit::kCrLf
                             + QStringLiteral("You are not allowed to delete wagers where the player alias does not match "
                                              "your login ID (")
                             + user + QStringLiteral(")"));
                return;
            }
        }
        const CField *id = wager->Fields().Item(QVariant(QStringLiteral("WagerID")));
        const qint32 wagerID = id ? editIdOf(Variant::TrimmedText(id->Value())) : 0;
        // The question names the wager's result and what was paid on it, which the delete moves
        // to the player's debit/credit.
        if (Prompts().Show(f.oWager().DeleteQuestion({wagerID}, QStringLiteral("Are you sure you want to delete this wager?")),
                           MsgBox::YesNo | MsgBox::Exclamation, QStringLiteral("Warning"))
            != MsgBox::Yes)
            return;
        // Asked again inside the delete: the wager may have been graded while the clerk answered.
        if (heldToStart) {
            if (!f.oWager().DeleteBeforeGameStart(wager, wagerID, qint16(st.iPeriod)))
                accessDenied(begunText);
            return;
        }
        f.oWager().Delete(wagerID);
    } catch (const CorbaltError &e) {
        ScreenKit::ShowDeleteFailure(e, QStringLiteral("Delete Wager"));
    }
}

void PicksCommands::OpenLinesOdds()
{
    WagerBoard::frmPicks &f = m_form;
    if (!hasPermission(WriteGuard::kLinesOddsRights)) {
        accessDenied(QString());
        return;
    }
    ScreenKit::Navigation *navigation = f.m_context.navigation;
    using Screen = ScreenKit::Navigation::Screen;
    if (!navigation || !navigation->CanShowScreen(Screen::LinesOdds))
        return;
    std::optional<ScreenKit::BusyCursor> busy(std::in_place);
    try {
        QPointer<WagerBoard::frmPicks> form(&f);
        Lines::PicksScreenLink link;
        link.seasonText = [form] { return form ? form->m_cboData[0]->currentText() : QString(); };
        link.dateOrWeekText = [form] { return form ? form->m_cboData[1]->currentText() : QString(); };
        link.periodListEmpty = [form] { return !form || form->m_cboPeriod->count() == 0; };
        link.periodChosen = [form] { return form ? form->m_cboPeriod->currentData().toInt() : 0; };
        link.reloadPicks = [form] {
            if (form)
                form->State().bReloadPicks = true;
        };
        const bool shown = navigation->ShowScreen(
            Screen::LinesOdds,
            [this, link](QWidget &screen) {
                auto *lines = qobject_cast<Lines::frmLinesOdds *>(&screen);
                if (!lines)
                    return;
                lines->bFromPicksForm = true;
                lines->SetPicksLink(link);
                carryBoardChoices(*lines);
            },
            [form] {
                if (!form)
                    return;
                form->show();
                form->update();
                form->Controller().Commands().ResumePicks();
            });
        if (shown)
            f.hide();
        busy.reset();
        QCoreApplication::processEvents();
    } catch (const CorbaltError &e) {
        busy.reset();
        ShowError(e);
    }
}

void PicksCommands::carryBoardChoices(Lines::frmLinesOdds &lines)
{
    WagerBoard::frmPicks &f = m_form;
    const QString board = f.m_cboData[0]->currentText();
    // The collective boards have no one season to show: the lines screen keeps its own choice.
    for (const char *special : {"Parlay Card", "Teaser Card", "Todays Games", "Multiple Straight Wagers"})
        if (board == QLatin1String(special))
            return;
    auto *seasons = lines.findChild<QComboBox *>(QStringLiteral("cboData_0"));
    auto *dates = lines.findChild<QComboBox *>(QStringLiteral("cboData_1"));
    auto *periods = lines.findChild<QComboBox *>(QStringLiteral("cboPeriod"));
    auto *gameDate = lines.findChild<QPushButton *>(QStringLiteral("cmdGameDate"));
    if (!seasons || !dates || !periods)
        return;
    // A choice the lines screen does not hold ends the command: that screen is never shown.
    const auto choose = [](QComboBox &list, const QString &text) {
        if (!ScreenKit::SelectByText(list, text))
            throw CorbaltError(383, QStringLiteral("Lines And Odds"),
                               QStringLiteral("The lines screen has no entry \"%1\".").arg(text));
    };
    lines.bGetGameDate = false; // the season chosen there must not pick a date of its own
    if (f.m_cboData[0]->currentIndex() >= 0)
        choose(*seasons, board);
    if (f.m_cboData[1]->currentIndex() >= 0) {
        choose(*dates, f.m_cboData[1]->currentText());
        if (gameDate)
            gameDate->setEnabled(true);
    }
    if (f.m_cboPeriod->currentIndex() >= 0) {
        {
            const ScreenKit::FlagGuard ignoreClicks(lines.Loading());
            lines.LoadPeriodComboBox();
        }
        // A period the lines screen lacks is passed over; the box follows what it shows.
        if (periods->count() > 0) {
            ScreenKit::SelectByText(*periods, f.m_cboPeriod->currentText());
            f.m_chkShow1HGames->setVisible(periods->currentText() == QLatin1String("Full Game"));
        }
    }
    lines.bGetGameDate = true;
}

} // namespace Corbalt::WagerCommands
