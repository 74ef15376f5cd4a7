// The Save command and the wager collection's events of a save and a delete.

#include "app/wagercommands/picks/PicksCommands.h"
#include "app/wagercommands/picks/SaveChecks.h"

#include "app/screenkit/MessageTexts.h"
#include "app/wagerboard/BetTypeName.h"
#include "app/wagerboard/frmPicks.h"
#include "business/datacore/CField.h"
#include "business/wagerbook/CWager.h"
#include "common/CCommon.h"
#include "common/Conversion.h"
#include "common/PromptService.h"
#include "common/widgets/Twips.h"
#include "controls/lookup/Lookup.h"
#include "platform/pickcontrols/XBWagrex.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace Corbalt::WagerCommands {

namespace {

const QString kSaving = QStringLiteral("Saving wager. Please wait...");
const QString kBoxMoney = QStringLiteral("###,###0.#0");

// A field that does not exist throws, while a null value gives an empty text. After a save the
// throw ends in oWager_RecordSaveComplete, which reports that the wager was saved but could not be
// shown.
QString fieldText(CWager &wager, const char *name)
{
    const CField *field = wager.Fields().Item(QVariant(QLatin1String(name)));
    if (!field)
        throw CorbaltError(9, QStringLiteral("Fields"), QStringLiteral("Item cannot be found: %1").arg(QLatin1String(name)));
    return field->Value().isNull() ? QString() : field->Value().toString();
}

QString money(const QString &text, const QString &format)
{
    return Conv::Format(QVariant(Conv::Val(text.trimmed())), format);
}

} // namespace

// Checks the right to save first, then hands over to the batch or works out the check flags and
// calls Save. The busy pointer is not set here but in oWager_BeforeRecordSave, once nothing more
// has to be asked about the order of the picks.
void PicksCommands::SaveWagerCommand()
{
    WagerBoard::frmPicks &f = m_form;
    WagerBoard::PicksState &st = f.State();
    // Whatever way the save ends, the pointer is normal afterwards.
    struct BusyEnd
    {
        // A reference to the member, so the destructor empties m_busy itself, also on an early
        // return or an exception the catch below does not take.
        std::optional<ScreenKit::BusyCursor> &busy;
        ~BusyEnd() { busy.reset(); }
    } busyEnd{m_busy};
    try {
        // The right to save does not need the download program, so it is not looked for yet. The
        // situation is taken again with true once the save is allowed and is known not to be a
        // batch.
        SaveSituation in = saveSituation(false);
        const SaveRight right = SaveRightOf(
            in, [this](const QString &functions) { return hasPermission(functions); },
            [&f] {
                // Passed as a function, so the games are looked up only if SaveRightOf calls it.
                // Without a current wager the answer is false.
                CWager *wager = f.currentWager();
                return wager && f.oWager().WagerContainsInProgressGames(wager, wager->Picks().WagerID());
            });
        if (right != SaveRight::Allowed) {
            accessDenied(right == SaveRight::Denied
                             ? QString()
                             : ScreenKit::kCrLf
                                 + QStringLiteral("You are not allowed to modify wagers that contain games that have begun."));
            return;
        }
        if (f.m_cboData[0]->currentText() == QLatin1String("Multiple Straight Wagers")) {
            m_busy.reset(); // the batch keeps its own pointer
            SaveMultipleStraightWagers();
            return;
        }
        in = saveSituation(true);
        const SaveFlags flags = SaveCheckFlags(in);
        f.oWager().Save(st.lSeasonID, st.sDateOrWeek, false, qint16(st.iPeriod), false, flags.verifyLines,
                        flags.ignoreInactive, flags.preventInProgressGames);
    } catch (const CorbaltError &e) {
        // The guard above would empty this only after ShowError returns, and the message would
        // stand under a busy pointer.
        m_busy.reset();
        ShowWagerStatus(QString()); // nothing is being saved any more
        ShowError(e);
    }
}

// Gathers what SaveRightOf and SaveCheckFlags decide on. A multiUser or fullAccess function that
// is not set counts as false.
SaveSituation PicksCommands::saveSituation(bool lookForDownloadProgram) const
{
    const WagerBoard::frmPicks &f = m_form;
    const WagerBoard::PicksState &st = m_form.State();
    SaveSituation in;
    in.savedWager = f.WagerNumber() > 0;
    in.iPeriod = st.iPeriod;
    in.multiUser = m_env.multiUser && m_env.multiUser();
    in.fullAccess = m_env.fullAccess && m_env.fullAccess();
    in.allGames = f.m_optDisplay[1]->isChecked();
    in.autoInactivate = st.bAutoInactivate;
    // The download program is looked for only where it counts.
    if (lookForDownloadProgram && !in.multiUser) {
        // A local copy, so that the fallback to the disk check can be filled in without touching
        // m_env in this const method.
        std::function<bool(const QString &)> fileExists = m_env.fileExists;
        if (!fileExists)
            fileExists = [](const QString &path) { return CCommon().FileExists(path); };
        in.downloadProgramRuns = DownloadProgramRuns(m_env.programFolder ? m_env.programFolder() : QString(),
                                                     fileExists, m_env.processRunning);
    }
    return in;
}

// Setting Cancel to 1 refuses the save. The picks of an if-wager are ordered first, while the
// pointer is still normal, and only then do the busy pointer and the saving text appear.
void PicksCommands::oWager_BeforeRecordSave(short &Cancel)
{
    if (WagerBoard::BetTypeName(m_form.State().sCustomBetType).IfWager()) {
        // Starts as false, so an ordering that ends without setting it refuses the save.
        bool ordered = false;
        OrderPicks(ordered);
        if (!ordered) {
            Prompts().Show(QStringLiteral("Picks must be ordered for the wager to be saved."), MsgBox::Exclamation,
                           QStringLiteral("Order Picks"));
            Cancel = 1;
            return;
        }
    }
    // The save stores the wager only while its player key still names the player shown here.
    if (CWager *wager = m_form.currentWager())
        wager->SetPlayerAlias(m_form.m_luPlayer->Valid() ? m_form.m_luPlayer->Text() : QString());
    // A pointer that is already busy is kept, since emplace on a filled optional would destroy it
    // and build another.
    if (!m_busy)
        m_busy.emplace();
    ShowWagerStatus(kSaving);
}

// Returns whether to go on with the save, and with no finished games it does so without asking.
// severalWagers changes only the closing question: two games and one wager give "These games
// already have their final scores:" and "Save the wager anyway?".
bool PicksCommands::SaveOnFinishedGames(const QStringList &games, bool severalWagers)
{
    if (games.isEmpty())
        return true;
    QString list;
    for (const QString &game : games)
        list += QStringLiteral("   ") + game + ScreenKit::kCrLf;
    const QString text = (games.size() == 1 ? QStringLiteral("This game already has its final score:")
                                            : QStringLiteral("These games already have their final scores:"))
        + ScreenKit::kCrLf + ScreenKit::kCrLf + list + ScreenKit::kCrLf
        + (severalWagers ? QStringLiteral("Save the wagers anyway?") : QStringLiteral("Save the wager anyway?"));
    // Remembered because the pointer must be normal for the question. It comes back only on Yes
    // and only if it was busy before; on No it stays normal.
    const bool busy = m_busy.has_value();
    m_busy.reset();
    // The second button, No, is the default, so pressing Enter without reading does not save.
    const bool save = Prompts().Show(text, MsgBox::YesNo | MsgBox::Question | MsgBox::DefaultButton2,
                                     QStringLiteral("Game Already Final"))
        == MsgBox::Yes;
    if (save && busy)
        m_busy.emplace();
    return save;
}

void PicksCommands::oWager_GamesFinished(const QStringList &games, short &Cancel)
{
    if (SaveOnFinishedGames(games, false))
        return;
    Cancel = 1;
    m_busy.reset();
    // An empty prompt brings back the standing text, "Modify this wager." for a wager with a
    // number and "Add a new wager." otherwise.
    ShowWagerStatus(QString());
}

void PicksCommands::oWager_ConfirmWager(short &Cancel)
{
    const WagerBoard::PicksState &st = m_form.State();
    // An if-wager's picks were reviewed while they were put in order.
    if (WagerBoard::BetTypeName(st.sCustomBetType).IfWager() || !st.bConfirmWager)
        return;
    m_busy.reset();
    ShowWagerStatus(QStringLiteral("Confirm the wager."));
    // Only a review that sets this to true lets the save go on; one left without an answer cancels
    // it.
    bool confirmed = false;
    ReviewWager(0, confirmed);
    if (confirmed) {
        // Puts back the pointer and the text that oWager_BeforeRecordSave had set, as the save now
        // continues.
        m_busy.emplace();
        ShowWagerStatus(kSaving);
    } else {
        Cancel = 1;
        m_busy.reset();
        ShowWagerStatus(QString());
    }
}

// Runs when the wager is already written, so no failure here may look like a failed save. An error
// in the first part is reported as a problem of showing the wager, and the second part runs its
// steps through Quietly.
void PicksCommands::oWager_RecordSaveComplete()
{
    // A paid amount the save took off the wager went to a debit/credit: the clerk hears of it.
    QStringList moved;
    // A save can have several outcomes; their texts are gathered into one message, a line for
    // each.
    for (const CWagers::SaveOutcome &outcome : m_form.oWager().SaveOutcomes())
        if (!outcome.moved.isEmpty())
            moved << outcome.moved;
    if (!moved.isEmpty()) {
        m_busy.reset();
        Prompts().Show(moved.join(ScreenKit::kCrLf), MsgBox::Information, QStringLiteral("Paid Amount Moved"));
    }
    // Declared outside the try and filled by reference, so the message in the catch can name the
    // wager even when a later step of the first part fails. It is still 0 if the wager could not
    // be read back.
    qint32 wagerID = 0;
    try {
        saveCompleteFirstPart(wagerID);
    } catch (const CorbaltError &e) {
        // The wager is written: the clerk is told so, never that the save failed, or he would
        // enter it again.
        m_busy.reset();
        const QString number = wagerID > 0 ? QString::number(wagerID) : QString();
        Prompts().Show(QStringLiteral("Wager %1 was saved, but the screen could not show it:").arg(number)
                           + ScreenKit::kCrLf + ScreenKit::kCrLf + e.Description(),
                       MsgBox::Exclamation, ErrorTitle(e));
        // The second part is left out, so the screen does not go on to a copy or a new wager after
        // a display that failed.
        return;
    }
    saveCompleteSecondPart(wagerID);
}

// Fills the screen from the saved record. The number is read before anything else that can fail,
// because the caller needs it for its error message.
void PicksCommands::saveCompleteFirstPart(qint32 &lWagerID)
{
    WagerBoard::frmPicks &f = m_form;
    WagerBoard::PicksState &st = f.State();
    CWager *wager = f.currentWager();
    if (!wager)
        throw CorbaltError(91, QStringLiteral("RecordSaveComplete"), QStringLiteral("The saved wager was not read back."));
    lWagerID = Conv::CLng(QVariant(Conv::Val(fieldText(*wager, "WagerID"))));
    if (BeforeShowingSavedWager)
        BeforeShowingSavedWager();
    st.bCheckEntries = false;
    // Season, date or week, and period are locked once the wager is saved.
    for (QWidget *w : {static_cast<QWidget *>(f.m_cboData[0]), static_cast<QWidget *>(f.m_cboData[1]),
                       static_cast<QWidget *>(f.m_cmdGameDate), static_cast<QWidget *>(f.m_cboPeriod)})
        w->setEnabled(false);
    f.m_chkShow1HGames->hide();
    st.dWagerDate = Conv::CDate(QVariant(fieldText(*wager, "AddDate")));
    f.m_txtPayout->setText(money(fieldText(*wager, "PayOut"), kBoxMoney));
    f.m_txtOrigWagerAmt->setText(money(fieldText(*wager, "OrigWagerAmt"), kBoxMoney));
    f.m_panWagerID->setText(QStringLiteral("Wager ID") + ScreenKit::kCrLf + QString::number(lWagerID));
    // PrintSelectedPicks puts this Tag in its title, so it holds the bare number without the
    // panel's caption.
    f.m_panWagerID->setProperty("Tag", QString::number(lWagerID));
    f.m_panWagerID->show();
    for (QWidget *w : {static_cast<QWidget *>(f.m_lblPayout), static_cast<QWidget *>(f.m_lblPayoutDollar),
                       static_cast<QWidget *>(f.m_txtPayout)})
        w->show();
    f.m_txtComputePayout->hide(); // the saved payout stands where the preview stood
    const bool pending = wager->Result() == QLatin1String("Pending");
    if (pending) {
        f.m_txtTotalPaid->clear();
        f.m_txtTotalPaid->hide();
        f.m_lblEqual->hide();
    } else {
        f.m_txtTotalPaid->setText(money(fieldText(*wager, "TotalPayout"), QStringLiteral("$###,###0.#0")));
        f.m_txtTotalPaid->show();
        f.m_lblEqual->show();
    }
    ShowWagerStatus(QString());
    f.SetPayoutLabels();
    if (pending) {
        // After the payout layout, which shows the total for every kind: a pending wager has none.
        f.m_lblEqual->hide();
        f.m_txtTotalPaid->hide();
    }
    const WagerBoard::BetTypeName kind(st.sCustomBetType);
    // For these four kinds the amount box takes the stored WagerAmt; for the others it keeps what
    // it shows.
    if (kind.Reverse() || kind.RoundRobin() || kind.Parlay() || kind.IfWager())
        f.m_txtWager->SetValue(money(fieldText(*wager, "WagerAmt"), kBoxMoney));
    if (st.sSeasonBetStyle == QLatin1String("Future"))
        f.LoadWagerOnOddsBoard();
    else
        f.LoadWagerOnLinesBoard();
    m_search->RefreshAfterSave();
    f.update();
    if (st.bShowWagerResult) {
        m_busy.reset();
        m_result->DisplayWagerResult(lWagerID, true);
        // The result window can switch the setting off.
        f.oManager().GetManager();
        // GetManager has just loaded the record again, so this is the setting as the result window
        // left it. A value that cannot be read counts as off, and the next save then opens no
        // result window.
        st.bShowWagerResult = Platform::StoredFlagOn(f.oManager().rstData().Value(QStringLiteral("ShowWagerResult")),
                                                     Platform::UnreadableFlag::CountsAsOff);
        f.update();
    }
}

// Each step has its own Quietly, so one that fails does not keep the next from running. With auto
// copy off the saved wager stays on the screen; with it on, the screen goes on to a copy with the
// picks or to a new wager.
void PicksCommands::saveCompleteSecondPart(qint32 lWagerID)
{
    WagerBoard::frmPicks &f = m_form;
    WagerBoard::PicksState &st = f.State();
    Quietly([&] {
        // The board number is used as an index, so any value but 0 and 1 gives no board the focus.
        if (st.iBoard == 0 || st.iBoard == 1)
            f.m_picInner[st.iBoard]->setFocus();
        m_busy.reset();
    });
    Quietly([&] {
        for (const char *key : {"New", "Copy", "Delete"})
            setTool(key, true);
    });
    Quietly([&] { PositionResultButton(); });
    // Worked out before CopyWager or NewWager can change the season box or the bet type it is read
    // from.
    const bool teaserToday = f.m_cboData[0]->currentText() == QLatin1String("Todays Games")
        && WagerBoard::BetTypeName(f.State().sCustomBetType).Teaser();
    if (f.m_chkAutoCopy->checkState() != Qt::Checked) {
        Quietly([&] { SetComputePayout(); });
        // The saved wager stays, and counts against the player's credit now.
        Quietly([&] { f.ShowPlayerBalance(); });
        if (teaserToday)
            Quietly([&] { f.GetWager(lWagerID, st.iPeriod); });
        return;
    }
    // The question comes only when copying picks is switched on. Without it, or on No, NewWager
    // below is called instead.
    if (st.bCopyPicks
        && Prompts().Show(QStringLiteral("Do you want to copy the picks along with the wager?"),
                          MsgBox::YesNo | MsgBox::Question, QStringLiteral("Copy Picks"))
            == MsgBox::Yes) {
        Quietly([&] { CopyWager(true); });
        return;
    }
    st.bCheckEntries = !teaserToday;
    Quietly([&] { NewWager(true, QString()); });
}

// Can be called again after every save: depending on the season's bet style the button stands
// beside the board's frame or in the header row, and it is moved between the two when the style
// has changed.
void PicksCommands::PositionResultButton()
{
    WagerBoard::frmPicks &f = m_form;
    const QString style = f.State().sSeasonBetStyle;
    QPushButton *button = f.m_cmdResult;
    if (style == QLatin1String("Future") || style == QLatin1String("Money Line")) {
        // Beside the board's frame, which leaves room at its right.
        QGroupBox *frame = f.m_fra[style == QLatin1String("Future") ? 1 : 0];
        // Out of the row first, so that the layout no longer places the button and the move below
        // holds.
        f.m_amountsRow->removeWidget(button);
        button->setParent(f.m_boardHost);
        button->adjustSize();
        // right() is the last pixel inside the frame, hence the 1. For a frame at x 10 and 200
        // wide it gives 209, so the gap starts at 210; at 96 dpi, 75 twips are 5 pixels and the
        // button stands at 215, 6 pixels below the frame's top.
        button->move(frame->geometry().right() + 1 + Widgets::TwipsToPixelsX(75, &f),
                     frame->y() + Widgets::TwipsToPixelsY(90, &f));
    } else if (button->parentWidget() != f.m_lblResult->parentWidget()) {
        // At the right end of the header, just above the board.
        button->setParent(f.m_lblResult->parentWidget());
        // Reached only when the button comes from another parent, so it is not added to the row
        // twice.
        f.m_amountsRow->addWidget(button);
    }
    // Qt hides a widget that is given a new parent, so it has to be shown again; raise keeps it
    // above its siblings.
    button->show();
    button->raise();
}

// The deleted wager gives way to a new one, with false where the save's auto copy passes true.
void PicksCommands::oWager_RecordDeleteComplete()
{
    NewWager(false, QString());
}

} // namespace Corbalt::WagerCommands
