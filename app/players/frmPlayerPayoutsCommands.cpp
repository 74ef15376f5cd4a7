// The payouts screen's commands: the wager screens, deleting a wager, the debit/credit
// adjustment, the payment history, help, the status bar and hint, the payment date defaults and
// leaving the screen.

#include "app/players/frmPlayerPayouts.h"
#include "app/players/PaymentRights.h"
#include "app/screenkit/KeyedStatusBar.h"
#include "app/screenkit/MessageTexts.h"
#include "app/screenkit/PaymentMoment.h"
#include "app/screenkit/ScopedGuards.h"
#include "app/screenkit/WindowKeys.h"
#include "business/datacore/WriteGuard.h"
#include "common/Clock.h"
#include "common/Conversion.h"
#include "common/PromptService.h"
#include "common/Variant.h"
#include "common/widgets/CAnchor.h"
#include "controls/datepicker/DatePicker.h"
#include "controls/hyperlink/HyperlinkLabel.h"
#include "platform/grid/DataGrid.h"

#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTimeEdit>
#include <QTimer>

namespace Corbalt::Players {

using ScreenKit::kCrLf;

namespace {

// Handles the commands around the wager grid and the ways out of the screen. Commands that open
// another screen first drop the window anchor, and each path back, whether by return, refusal or
// error, restores it through AnchorControls. After a change the player is reloaded through
// lstPlayers_Click, with m_bookProfitRead cleared first where the book's total may have moved.
// Leaving turns on m_unloaded: once it is set, closeEvent does not run the exit command again.
const QString kLoadingWager = QStringLiteral("Loading wager information. Please wait...");
// Both rights go to allowed() as one text; cmdDelete_Click then asks for the before-start right
// alone, to decide whether the start of the games matters.
const QString kDeleteRights = WriteGuard::kDeleteWagersRight + QLatin1Char('*') + WriteGuard::kDeleteBeforeStartRight;

} // namespace

// The wager, adjustment and history buttons follow what the context supplies, not the user's
// rights. Those of New, Edit and the adjustment are checked on the click, so an enabled button can
// still end in accessDenied.
void frmPlayerPayouts::updateCommands()
{
    const bool player = SelectedPlayerID() != 0;
    m_cmdNew->setEnabled(static_cast<bool>(m_context.wagerEntry.newWager));
    m_cmdEdit->setEnabled(static_cast<bool>(m_context.wagerEntry.editWager));
    const bool adjust = static_cast<bool>(m_context.adjustDebitCredit);
    m_cmdAdjustDebitCredit->setEnabled(adjust);
    m_lblOverpayment->setEnabled(adjust);
    m_lblOverPayment2->setEnabled(adjust);
    m_cmdPaymentHistory->setEnabled(m_context.navigation &&
                                    m_context.navigation->CanShowScreen(ScreenKit::Navigation::Screen::PaymentHistory));
    // The notes are the player's record: a user who may only look at payments only reads them.
    const bool update = allowed(kUpdatePayments);
    m_txtPlayerNotes->setReadOnly(!update);
    // Saving notes also needs a chosen player, since without one there is no record to put them
    // in.
    m_cmdSaveNotes->setEnabled(update && player);
}

// ---- the wager screens ----

void frmPlayerPayouts::cmdNew_Click()
{
    m_grdSearch->view()->setFocus();
    if (!allowed(WriteGuard::kAddWagersRight)) {
        accessDenied();
        return;
    }
    if (!m_context.wagerEntry.newWager)
        return;
    ScreenKit::BusyCursor busy;
    try {
        SetStatusPrompt(kLoadingWager);
        // The anchor is dropped before the screen hides; ResumePayouts or the refusal below makes
        // it anew.
        m_oAnchor.reset();
        // With no wager remembered, ResumePayouts reloads the player but does not move to a row.
        m_lCurrentWagerID = 0;
        hide();
        // Released before the call, so that the wager screen does not open under the wait cursor.
        busy.release();
        // The callback may run long after this method has ended, so it holds a QPointer: if the
        // payouts screen has been destroyed by then, it does nothing instead of using a dead
        // object.
        const bool shown = m_context.wagerEntry.newWager(SelectedAlias(), [screen = QPointer<frmPlayerPayouts>(this)] {
            if (!screen)
                return;
            screen->show();
            screen->ResumePayouts();
        });
        // A false result means the wager screen did not open. The callback cannot be counted on
        // then, so the screen is shown and anchored here.
        if (!shown) {
            show();
            SetStatusPrompt(QString());
            AnchorControls();
        }
    } catch (const CorbaltError &e) {
        busy.release();
        show();
        AnchorControls();
        showError(e);
    }
}

// Unlike cmdNew_Click, this does not hide the screen itself, so a wager that fails to load only
// needs its status text and anchor put back.
void frmPlayerPayouts::cmdEdit_Click()
{
    m_grdSearch->view()->setFocus();
    if (!allowed(WriteGuard::kModifyWagersRight + QLatin1Char('*') + WriteGuard::kModifyBeforeStartRight)) {
        accessDenied();
        return;
    }
    if (!HasWagerRows()) {
        Prompts().Show(QStringLiteral("There are no wagers to edit."), MsgBox::Exclamation,
                       QStringLiteral("No Wagers Exist"));
        return;
    }
    if (!m_context.wagerEntry.editWager)
        return;
    ScreenKit::BusyCursor busy;
    try {
        SetStatusPrompt(kLoadingWager);
        m_oAnchor.reset();
        // Kept in the member so that ResumePayouts can return to the same wager after the reload.
        m_lCurrentWagerID = currentWagerID();
        const auto period = static_cast<qint16>(Conv::CInt(Conv::Val(currentText(QStringLiteral("Period")))));
        const bool loaded = m_context.wagerEntry.editWager(m_lCurrentWagerID, period,
                                                           [screen = QPointer<frmPlayerPayouts>(this)] {
                                                               if (!screen)
                                                                   return;
                                                               screen->show();
                                                               screen->ResumePayouts();
                                                           });
        // The wait cursor has to go before the message below waits for an answer.
        busy.release();
        if (!loaded) {
            SetStatusPrompt(QString());
            AnchorControls();
            Prompts().Show(QStringLiteral("Please select a wager to edit."), MsgBox::Exclamation,
                           QStringLiteral("Select Wager"));
        }
    } catch (const CorbaltError &e) {
        busy.release();
        AnchorControls();
        showError(e);
    }
}

// The checks run in a fixed order: rows, rights, start of the games, alias, a valid ID, and only
// then the question. A failed check leaves before anything is written.
void frmPlayerPayouts::cmdDelete_Click()
{
    QWidget *const grid = m_grdSearch->view();
    if (!HasWagerRows()) {
        Prompts().Show(QStringLiteral("There are no wagers to delete."), MsgBox::Exclamation,
                       QStringLiteral("No Wagers Exist"));
        grid->setFocus();
        return;
    }
    if (!allowed(kDeleteRights)) {
        accessDenied();
        return;
    }
    const qint32 wagerID = currentWagerID();
    const qint32 period = static_cast<qint32>(Conv::Val(currentText(QStringLiteral("Period"))));
    const qint32 playerID = static_cast<qint32>(Conv::Val(currentText(QStringLiteral("PlayerID"))));
    // Only a user who holds the before-start right, in a multi-user setup and without full access,
    // is held to the start of the games. With multiUser false, for instance, this is false and the
    // plain Delete is used further down.
    const bool heldToStart =
        allowed(WriteGuard::kDeleteBeforeStartRight) && m_context.multiUser && !m_context.fullAccess;
    const QString begunText =
        kCrLf + QStringLiteral("You are not allowed to delete wagers that contain games that have begun.");
    if (heldToStart) {
        bool begun = true; // a failed look-up refuses the delete
        try {
            // This first look only spares the clerk a question that would be refused anyway; the
            // deciding check is made by DeleteBeforeGameStart.
            begun = m_oWager->DeleteRefusedBeforeGameStart(nullptr, wagerID, static_cast<qint16>(period));
        } catch (const CorbaltError &e) {
            ShowError(e, QStringLiteral("Whether the wager's games have begun could not be checked:"));
            return;
        }
        if (begun) {
            accessDenied(begunText);
            return;
        }
    }
    // Without a userMatchesPlayer callback there is no alias rule, and the wager counts as
    // matching.
    const bool matches = m_context.userMatchesPlayer ? m_context.userMatchesPlayer(playerID, -99) : true;
    if (!matches) {
        const QString user = m_context.userName ? m_context.userName() : QString();
        accessDenied(kCrLf + QStringLiteral("You are not allowed to delete wagers where the player alias does not match "
                                            "your login ID (") + user + QStringLiteral(")"));
        return;
    }
    if (wagerID <= 0) {
        Prompts().Show(QStringLiteral("Please select a wager to delete."), MsgBox::Exclamation,
                       QStringLiteral("Select Wager"));
        grid->setFocus();
        return;
    }
    // The question names the wager's result and what was paid on it, which the delete moves to
    // the player's debit/credit.
    QString question = QStringLiteral("Are you sure you want to delete Wager ID %1?").arg(wagerID);
    try {
        // The plain question goes in as the starting text and is replaced by what the wager object
        // returns. If that throws, nothing is asked and nothing is deleted.
        question = m_oWager->DeleteQuestion({wagerID}, question);
    } catch (const CorbaltError &e) {
        showError(e);
        grid->setFocus();
        return;
    }
    if (Prompts().Show(question, MsgBox::YesNo | MsgBox::Exclamation, QStringLiteral("Warning")) == MsgBox::Yes) {
        try {
            // Asked again inside the delete: the wager may have been graded while the clerk answered.
            if (heldToStart && !m_oWager->DeleteBeforeGameStart(nullptr, wagerID, static_cast<qint16>(period))) {
                accessDenied(begunText);
                grid->setFocus();
                return;
            }
            // Just one of the two deletes runs: a user held to the start has already had the wager
            // deleted by the condition above, so this one must stay behind the opposite test.
            if (!heldToStart)
                m_oWager->Delete(wagerID);
        } catch (const CorbaltError &e) {
            // The wager is still there; the clerk hears why.
            showError(e);
            grid->setFocus();
            return;
        }
        if (m_context.onRecordsDeleted)
            m_context.onRecordsDeleted();
        m_bSavingPayment = false;
        // Makes the next GetWagerProfitLossInfo read the book's total again, as the deleted wager
        // may have counted in it.
        m_bookProfitRead = false;
        lstPlayers_Click();
    }
    grid->setFocus();
}

// The common way back from the wager screens and the adjustment. The player is reloaded first and
// the remembered wager looked for afterwards, so that the move is made on the fresh rows.
// Anchoring stands outside the player test because the callers have dropped the anchor whether or
// not a player is chosen.
void frmPlayerPayouts::ResumePayouts()
{
    const bool player = SelectedPlayerID() != 0;
    if (player) {
        m_bSavingPayment = false;
        m_bookProfitRead = false; // the wager screens may have changed the book
        lstPlayers_Click();
        if (m_lCurrentWagerID > 0)
            moveToWager(m_lCurrentWagerID);
        m_grdSearch->view()->setFocus();
    }
    AnchorControls();
}

// ---- debit/credit and payment history ----

void frmPlayerPayouts::lblOverPayment2_Click()
{
    if (!allowed(kUpdatePayments)) {
        accessDenied();
        return;
    }
    const qint32 playerID = SelectedPlayerID();
    if (playerID == 0) {
        Prompts().Show(QStringLiteral("A player must be selected."), MsgBox::Exclamation,
                       QStringLiteral("No Player Selected"));
        return;
    }
    if (!m_context.adjustDebitCredit)
        return;
    try {
        m_oAnchor.reset();
        // The adjustment receives the debit/credit as this screen last read it, together with the
        // wager object's read mark, so both must still belong to the chosen player.
        m_context.adjustDebitCredit(playerID, m_dOverPayment, m_oWager->ReadMark());
        ResumePayouts();
        lstPlayers_Click();
    } catch (const CorbaltError &e) {
        AnchorControls();
        Prompts().Show(QStringLiteral("An error has occurred: ") + kCrLf + kCrLf + e.Description(), MsgBox::Critical,
                       QStringLiteral("Error: %1").arg(e.Number()));
    }
}

void frmPlayerPayouts::cmdPaymentHistory_Click()
{
    using Screen = ScreenKit::Navigation::Screen;
    // The same test that enables the button in updateCommands, made again because the navigation
    // may have changed since then.
    if (!m_context.navigation || !m_context.navigation->CanShowScreen(Screen::PaymentHistory))
        return;
    const qint32 playerID = SelectedPlayerID();
    try {
        m_oAnchor.reset();
        // The first callback hands the history screen its player, copied by value; the second runs
        // on the way back. It anchors and sets the focus but does not reload, unlike the return
        // from the wager screens.
        const bool shown = m_context.navigation->ShowScreen(
            Screen::PaymentHistory,
            [playerID](QWidget &screen) {
                screen.setProperty("playerID", playerID);
                screen.setProperty("bCalledFromPayouts", true);
            },
            [screen = QPointer<frmPlayerPayouts>(this)] {
                if (!screen)
                    return;
                screen->AnchorControls();
                screen->m_dtpPaymentDate->setFocus();
            });
        if (!shown)
            AnchorControls();
    } catch (const CorbaltError &) {
        // The history could not be opened; the screen stays as it was.
        AnchorControls();
    }
}

void frmPlayerPayouts::cmdHelp_Click()
{
    if (m_context.showHelp)
        m_context.showHelp(kHelpContext);
}

// ---- status bar, hint and payment date ----

void frmPlayerPayouts::SetStatusPrompt(const QString &sPrompt)
{
    // A text that is empty or only spaces asks for the resting state: the standing prompt with the
    // count panel hidden when there are no wagers, otherwise the count, such as "Wagers: 12".
    if (!sPrompt.trimmed().isEmpty()) {
        m_stbStatus->SetText(QStringLiteral("Prompt"), sPrompt);
    } else {
        // HasWagerRows is asked first, so the recordset is only counted when there are rows.
        const int count = HasWagerRows() ? m_oWager->rstData().RecordCount() : 0;
        if (count == 0) {
            m_stbStatus->SetText(QStringLiteral("Prompt"), QStringLiteral("Modify payments made to the player or manager."));
            m_stbStatus->SetPanelVisible(QStringLiteral("WagerCount"), false);
        } else {
            m_stbStatus->SetPanelVisible(QStringLiteral("WagerCount"), true);
            m_stbStatus->SetText(QStringLiteral("WagerCount"), QStringLiteral("  Wagers: %1  ").arg(count));
        }
    }
    // Written on each call, so the date catches up after midnight with the next prompt. The C
    // locale keeps the month names English whatever the user's settings.
    m_stbStatus->SetText(QStringLiteral("Date"), QStringLiteral("  ") +
                                                     QLocale::c().toString(Clock::Now().date(), QStringLiteral("MMMM d, yyyy")) +
                                                     QStringLiteral("  "));
    m_stbStatus->SetCentred(QStringLiteral("Date"), true);
}

void frmPlayerPayouts::ShowInitialBalanceHint()
{
    const QString shown = m_txtPlayerBalance->text();
    // The hint needs both a balance line without an amount and the mode that allows overpayments.
    // paymentEntryEvent calls this on every mouse move over the amount box, so it has to stay
    // cheap.
    if (!((shown == QLatin1String("Paid In Full") || shown == QLatin1String("N/A")) && m_bAllowOverPayments))
        return;
    showHelp(QStringList{QStringLiteral("To set up an intial balance: "), QString(),
                         QStringLiteral("* Click the 'Adjust Debits/Credits' button"), QStringLiteral("* Enter the amount"),
                         QStringLiteral("* Indicate if the amount is owed to the player or manager"),
                         QStringLiteral("* Click the 'Save' button")}
                 .join(kCrLf));
}

void frmPlayerPayouts::SetPaymentDateDefaults()
{
    // The state of the Save button stands for "there is a payment to enter", so callers must set
    // it before calling this. While it is off, the comment is emptied and locked; while it is on,
    // a comment already typed is kept.
    const bool save = m_cmdSave->isEnabled();
    ScreenKit::ResetPaymentMoment(*m_dtpPaymentDate, *m_dtpPaymentTime, save);
    if (!save)
        m_txtComment->clear();
    m_txtComment->setEnabled(save);
}

void frmPlayerPayouts::setSaveDefault(bool isDefault)
{
    m_cmdSave->setDefault(isDefault);
}

// ---- leaving ----

void frmPlayerPayouts::cmdExit_Click()
{
    // Scores goes first when both flags are set. With neither set nothing happens here, and
    // closeEvent does the unloading itself.
    if (bCalledFromScores)
        ReturnToScores();
    else if (bCalledFromMain)
        ReturnToMain();
}

void frmPlayerPayouts::ReturnToScores()
{
    // Cleared before the callback, so that a second exit arriving during it does not return to the
    // scores twice. The screen is only hidden here, not unloaded.
    bCalledFromScores = false;
    hide();
    if (m_onReturnToScores)
        m_onReturnToScores();
}

void frmPlayerPayouts::ReturnToMain()
{
    hide();
    // Must be set before close(): otherwise closeEvent would run cmdExit_Click for a screen that
    // is already leaving.
    m_unloaded = true;
    Form_Unload();
    // Closing runs the menu's resume and unloads this screen.
    close();
}

// With m_unloaded set, closeEvent leaves out cmdExit_Click, which could otherwise call
// m_onReturnToScores back into the caller that is closing this screen.
void frmPlayerPayouts::CloseForScores()
{
    // Unloaded by its caller: not the Exit of the close box.
    m_unloaded = true;
    Form_Unload();
    close();
}

// Can run twice in one close, from ReturnToMain and again from closeEvent, so it may only hold
// steps that can be repeated.
void frmPlayerPayouts::Form_Unload()
{
    bCalledFromScores = false;
    bCalledFromMain = false;
    m_oAnchor.reset();
}

bool frmPlayerPayouts::eventFilter(QObject *watched, QEvent *event)
{
    // Goes first so that a character the amount box refuses is swallowed before the key handling
    // below; other events carry on.
    if (paymentEntryEvent(watched, event))
        return true;
    // The anchor holds the window's least size: a state that needs more room (a chosen player's
    // longer captions) gets it, so that no text is cut.
    if (watched == this && event->type() == QEvent::LayoutRequest && m_oAnchor && layout()) {
        // Against what the anchor last took, so that it is taken again only when the layout grows.
        const QSize needed = layout()->totalMinimumSize();
        // Either side is enough: with 800 by 600 taken and 820 by 590 needed, the width triggers
        // it. The zero timer waits until the current layout request has been dealt with, and the
        // anchor is tested again because a command may have dropped it meanwhile.
        if (needed.width() > m_leastSize.width() || needed.height() > m_leastSize.height())
            QTimer::singleShot(0, this, [this] {
                if (m_oAnchor)
                    AnchorControls();
            });
    }
    if ((watched == m_txtPlayerNotes || watched == m_txtComment) &&
        (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        // Enter in the notes or the comment never saves a payment.
        setSaveDefault(event->type() == QEvent::FocusOut);
        return QWidget::eventFilter(watched, event);
    }
    const std::optional<ScreenKit::WindowKey> key = ScreenKit::KeyPressIn(this, watched, event);
    if (!key || key->modifiers != Qt::NoModifier)
        return QWidget::eventFilter(watched, event);
    // While the player is being reloaded, plain keys are swallowed, so that neither Escape nor
    // Enter acts on half-filled boxes.
    if (m_bReloading)
        return true;
    if (key->key == Qt::Key_Escape) {
        if (bCalledFromScores)
            ReturnToScores();
        else if (bCalledFromMain)
            ReturnToMain();
        // Escape is consumed even when neither flag is set and nothing was left.
        return true;
    }
    // Enter saves from most fields. The two text fields keep it for themselves, and a focused
    // button gets its own key, so Enter on Delete does not save a payment.
    if ((key->key == Qt::Key_Return || key->key == Qt::Key_Enter) && m_cmdSave->isDefault() &&
        key->widget != m_txtPlayerNotes && key->widget != m_txtComment && !qobject_cast<QPushButton *>(key->widget)) {
        if (m_cmdSave->isEnabled())
            m_cmdSave->click();
        // Consumed even while Save is disabled, so that Enter does not travel on to another
        // widget.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void frmPlayerPayouts::closeEvent(QCloseEvent *event)
{
    if (!m_unloaded) {
        // Set before the exit command, because ReturnToMain calls close() itself and must not
        // start this branch again.
        m_unloaded = true;
        // The close box is Exit, and the close goes on.
        cmdExit_Click();
        // Needed for the return to the scores and for a screen with neither flag, as those paths
        // do not unload.
        Form_Unload();
    }
    event->accept();
}

} // namespace Corbalt::Players
