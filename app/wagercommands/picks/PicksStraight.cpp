// The board of multiple straight wagers: the checks of its picked choices with their one report,
// and the save of one straight wager per choice.

#include "app/wagercommands/picks/PicksCommands.h"
#include "app/wagercommands/picks/SaveChecks.h"
#include "app/wagercommands/picks/WagerReports.h"

#include "app/screenkit/BoardPaging.h"
#include "app/screenkit/MessageTexts.h"
#include "app/screenkit/frmMessage.h"
#include "app/wagerboard/HeaderMoney.h"
#include "app/wagerboard/frmPicks.h"
#include "business/accounts/CPlayer.h"
#include "business/datacore/CField.h"
#include "business/games/CLinesOdds.h"
#include "business/games/CSchedules.h"
#include "business/wagerbook/CPick.h"
#include "business/wagerbook/CWager.h"
#include "common/Conversion.h"
#include "common/PromptService.h"
#include "common/Variant.h"
#include "common/widgets/Twips.h"
#include "controls/lookup/Lookup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>

namespace Corbalt::WagerCommands {

namespace {

// One kind of choice a pick can carry: the field that marks it picked, the fields its straight
// wager takes over, the field of its amount, and its label's ending. The line check reads the
// kind's line and vig fields.
struct ChoiceKind
{
    // A non-empty text here means the choice is picked. The check, the save and SavedChoiceCount
    // all go by this field, and the save sets it to Null once the choice is written, which takes
    // it off the board.
    QString idField;
    // These are copied name for name onto the new wager's pick, the ID field among them. The
    // amount is kept apart because it lands on the wager itself, in WagerAmt.
    QStringList fields;
    QString amountField;
    QString ending;
    QString pickType;
    QString lineField;
    // Empty for a kind without a vig; the line check is then handed an empty text.
    QString vigField;
};

// The kind is built on the first call and the same object is returned from then on, so callers can
// tell kinds apart by address, as the check does with &moneyKind().
const ChoiceKind &spreadKind()
{
    static const ChoiceKind kind{QStringLiteral("LineTeamID"),
                                 {QStringLiteral("LineTeamID"), QStringLiteral("Line"), QStringLiteral("LineVigAmt"),
                                  QStringLiteral("LineBuyPoints"), QStringLiteral("LineBuyPointsPrice"),
                                  QStringLiteral("PlayerSpecificLine")},
                                 QStringLiteral("LineWagerAmt"),
                                 QStringLiteral(" (ATS pick)"),
                                 QStringLiteral("ATS"),
                                 QStringLiteral("Line"),
                                 QStringLiteral("LineVigAmt")};
    return kind;
}

const ChoiceKind &moneyKind()
{
    // MoneyLineTie has to travel with the team ID and the price: without it the saved wager would
    // lose the mark that tells a tie choice from a team choice.
    static const ChoiceKind kind{QStringLiteral("MoneyLineTeamID"),
                                 {QStringLiteral("MoneyLineTeamID"), QStringLiteral("MoneyLine"),
                                  QStringLiteral("MoneyLineTie"), QStringLiteral("PlayerSpecificLine")},
                                 QStringLiteral("MoneyWagerAmt"),
                                 QStringLiteral(" (Money pick)"),
                                 QStringLiteral("ML"),
                                 QStringLiteral("MoneyLine"),
                                 QString()};
    return kind;
}

const ChoiceKind &totalKind()
{
    static const ChoiceKind kind{QStringLiteral("OverUnderID"),
                                 {QStringLiteral("OverUnderID"), QStringLiteral("OUAmt"), QStringLiteral("OUVigAmt"),
                                  QStringLiteral("OUBuyPoints"), QStringLiteral("OUBuyPointsPrice"),
                                  QStringLiteral("PlayerSpecificLine")},
                                 QStringLiteral("OUWagerAmt"),
                                 QStringLiteral(" (O/U pick)"),
                                 QStringLiteral("OU"),
                                 QStringLiteral("OUAmt"),
                                 QStringLiteral("OUVigAmt")};
    return kind;
}

qint32 choiceIdOf(const QString &text)
{
    return Conv::CLng(QVariant(Conv::Val(text)));
}

QString gameOf(const CPick &pick)
{
    return pick.Text(QStringLiteral("Away Team")) + QStringLiteral(" @ ") + pick.Text(QStringLiteral("Home Team"));
}

// A missing field raises error 9 with its name instead of ending in a null pointer. During a batch
// that error stops the remaining choices, since SaveMultipleStraightWagers catches it outside its
// loops.
void setField(CFields &fields, const QString &name, const QVariant &value)
{
    CField *field = fields.Item(QVariant(name));
    if (!field)
        throw CorbaltError(9, QStringLiteral("Fields"), QStringLiteral("Item cannot be found: %1").arg(name));
    field->SetValue(value);
}

// What a refused straight wager was refused for: its own messages, its picks' and its save's.
QStringList refusalReasons(CWagers &wagers)
{
    // Messages are gathered from the outside in: the collection, its first wager, that wager's
    // picks as a group, then each pick. Item 1 is enough because NewWagerCollection adds a single
    // wager.
    QStringList reasons = wagers.Errors();
    if (CWager *wager = wagers.Item(QVariant(1))) {
        reasons += wager->Errors();
        reasons += wager->Picks().Errors();
        for (auto &pick : wager->Picks())
            reasons += pick->Errors();
    }
    for (const CWagers::SaveOutcome &outcome : wagers.SaveOutcomes())
        if (!outcome.message.trimmed().isEmpty() && !reasons.contains(outcome.message))
            reasons += outcome.message;
    // The same message can sit at more than one level, so repeats are dropped. The fallback below
    // then makes sure that a refused choice is listed with at least one reason.
    reasons.removeDuplicates();
    if (reasons.isEmpty())
        reasons << QStringLiteral("The wager was not saved.");
    return reasons;
}

} // namespace

// Drops the failure text. The caller sees three zeros both for a failed read and for no player, so
// ReadPlayerCredit is the one to use where that difference matters.
void PicksCommands::CheckPlayerCredit(Currency &creditLimit, Currency &wagerLimit, Currency &balance)
{
    QString unread;
    ReadPlayerCredit(creditLimit, wagerLimit, balance, unread);
}

// Returns false only when the read failed, with sError filled. No chosen player counts as success
// with three zeros. The amounts are assigned together at the end, so a failure halfway leaves
// zeros rather than a mix of old and new.
bool PicksCommands::ReadPlayerCredit(Currency &creditLimit, Currency &wagerLimit, Currency &balance, QString &sError)
{
    creditLimit = wagerLimit = balance = Currency();
    sError.clear();
    const qint32 playerID = m_form.m_luPlayer->Value();
    if (playerID <= 0)
        return true;
    try {
        CPlayer player;
        player.SetActiveConnection(m_form.m_context.connection);
        player.GetPlayers(playerID, nullptr, false);
        if (player.rstData().IsEOF())
            throw CorbaltError(91, QStringLiteral("Check Player Credit"), QStringLiteral("The player %1 was not found.").arg(playerID));
        // Reads the player's current row at each call. The balance comes from the row its own
        // later query leaves, so the two limits have to be taken before that query runs.
        const auto money = [&player](const char *column) {
            return WagerBoard::HeaderAmount(Variant::Text(player.rstData().Value(QLatin1String(column))));
        };
        const Currency credit = money("CreditLimit");
        const Currency limit = money("WagerLimit");
        Currency due;
        // With no credit limit the balance does not count.
        if (credit > Currency()) {
            player.GetPlayerBalanceIncludingPending(playerID);
            if (!player.rstData().IsEOF())
                due = money("Balance Due");
        }
        creditLimit = credit;
        wagerLimit = limit;
        balance = due;
        return true;
    } catch (const CorbaltError &e) {
        // A blank description gets a general text, so a false return never comes with an empty
        // message.
        sError = e.Description().trimmed().isEmpty() ? QStringLiteral("The player's limits could not be read.")
                                                     : e.Description();
        return false;
    }
}

// True means the choice cannot go through as it stands: its line changed, was not found or could
// not be read. sMessage is empty exactly when the answer is false, so a failed lookup is never
// taken for an unchanged line.
bool PicksCommands::CheckLineChanged(bool bIgnoreInactive, qint32 lScheduleID, qint32 lPickedID, const QString &sVigAmt,
                                     const QString &sPickType, const QString &sLine, qint16 iMoneyLineTie,
                                     QString &sMessage)
{
    sMessage.clear();
    // Without a line text or a schedule ID of at least 1 there is nothing to compare, so the
    // answer is "not changed" and no lookup is made.
    if (sLine.trimmed().isEmpty() || lScheduleID < 1)
        return false;
    try {
        CLinesOdds lines;
        lines.SetActiveConnection(m_form.m_context.connection);
        // The board's period is part of the lookup, so a pick is measured against the line of the
        // same period and not against another one of that game.
        lines.GetLinesOddsByScheduleID(lScheduleID, qint16(m_form.State().iPeriod));
        Platform::Recordset &row = lines.rstData();
        // No line to compare with is no proof that nothing changed.
        if (row.IsEOF()) {
            sMessage = QStringLiteral("The current line of the game could not be found.");
            return true;
        }
        const auto text = [&row](const char *column) { return Variant::TrimmedText(row.Value(QLatin1String(column))); };
        // The row is copied into plain values, so LineChangeReason compares without touching the
        // recordset. Lines and prices stay texts; only the inactive mark and the away team's ID
        // are converted.
        CurrentLine current;
        current.inactive = Conv::Val(text("Inactive")) == 1;
        current.awayTeamID = choiceIdOf(text("AwayTeamID"));
        current.line = text("Line");
        current.vigLineAway = text("VigLineAway");
        current.vigLineHome = text("VigLineHome");
        current.moneyLineAway = text("MoneyLineAway");
        current.moneyLineHome = text("MoneyLineHome");
        current.moneyLineTie = text("MoneyLineTie");
        current.overUnder = text("OverUnder");
        current.vigOver = text("VigOver");
        current.vigUnder = text("VigUnder");
        sMessage = LineChangeReason(current, {sPickType, lPickedID, sLine, sVigAmt, iMoneyLineTie},
                                    m_form.State().iOverID, bIgnoreInactive);
    } catch (const CorbaltError &e) {
        sMessage = QStringLiteral("The current line could not be read: ") + e.Description();
    }
    return !sMessage.isEmpty();
}

// True blocks the wager, with the reason in sMessage. An error thrown in here is not caught; it
// reaches the handler of the check that called.
bool PicksCommands::IsGameStarted(qint32 lScheduleID, QString &sMessage)
{
    sMessage.clear();
    CSchedules schedules;
    schedules.SetActiveConnection(m_form.m_context.connection);
    QString failure;
    // A definite answer that the game has started comes first; the failure text is looked at only
    // when the answer was no.
    if (schedules.GameInProgress(lScheduleID, &failure)) {
        sMessage = QStringLiteral("Game in-progress or completed");
        return true;
    }
    if (!failure.isEmpty()) {
        // Not known to be before the start is no leave to take the wager.
        sMessage = QStringLiteral("The game's start could not be checked: ") + failure;
        return true;
    }
    return false;
}

// Returns true only when at least one choice is picked and the report comes back empty. The player
// checks stop at once with a prompt, while the problems of the choices are gathered over the whole
// wager first, so that one window can show them together.
bool PicksCommands::ValidateMultipleStraightWagers()
{
    WagerBoard::frmPicks &f = m_form;
    const WagerBoard::PicksState &st = f.State();
    bool answer = true;
    try {
        const SaveFlags flags = SaveCheckFlags(saveSituation(true));
        const qint32 playerID = f.m_luPlayer->Value();
        if (playerID <= 0) {
            m_busy.reset();
            Prompts().Show(QStringLiteral("A valid player alias is required."), MsgBox::Exclamation, productName());
            return false;
        }
        if (st.bUserMustMatchPlayer && !userMatchesPlayer(playerID, -99)) {
            m_busy.reset();
            const QString user = f.m_context.userName ? f.m_context.userName() : QString();
            Prompts().Show(QStringLiteral("You can only manage players whose alias matches your login ID (") + user
                               + QStringLiteral(")"),
                           MsgBox::Exclamation, productName());
            return false;
        }
        StraightProblems problems;
        QString unread;
        // When the limits cannot be read, wagerLimit stays zero, which turns off the limit test of
        // each choice below. The failure is therefore handed to the report in limitsUnreadable.
        if (!ReadPlayerCredit(problems.creditLimit, problems.wagerLimit, problems.balance, unread))
            problems.limitsUnreadable = unread;
        bool picked = false;
        if (CWager *wager = f.currentWager()) {
            for (auto &item : wager->Picks()) {
                const CPick &pick = *item;
                // This order only sets the order of the report's entries; the save takes the
                // spread first.
                for (const ChoiceKind *kind : {&moneyKind(), &spreadKind(), &totalKind()}) {
                    if (pick.Text(kind->idField).isEmpty())
                        continue;
                    picked = true;
                    const QString bare = QStringLiteral("  * ") + gameOf(pick);
                    const QString label = bare + kind->ending;
                    const Currency amount = WagerBoard::HeaderAmount(pick.Text(kind->amountField));
                    // A negative amount is no amount either.
                    if (amount <= Currency())
                        problems.missingAmounts << label;
                    // A zero limit means no test. Otherwise each choice is measured alone: with a
                    // limit of 500, an amount of 500 passes and 501 is listed, while two choices
                    // of 300 both pass here although they add up to 600.
                    if (problems.wagerLimit > Currency() && amount > problems.wagerLimit)
                        problems.overLimit << label + QStringLiteral(" - ") + MoneyText(amount);
                    const qint32 game = choiceIdOf(pick.Text(QStringLiteral("ScheduleID")));
                    QString reason;
                    // CheckLineChanged stands last in the condition, so its lookup is not made for
                    // a pick with a PlayerSpecificLine or when the flags leave lines unverified.
                    if (Conv::Val(pick.Text(QStringLiteral("PlayerSpecificLine"))) == 0 && flags.verifyLines
                        && CheckLineChanged(flags.ignoreInactive, game, choiceIdOf(pick.Text(kind->idField)),
                                            kind->vigField.isEmpty() ? QString() : pick.Text(kind->vigField),
                                            kind->pickType, pick.Text(kind->lineField),
                                            kind == &moneyKind() ? qint16(Conv::Val(pick.Text(QStringLiteral("MoneyLineTie"))))
                                                                 : qint16(0),
                                            reason))
                        problems.lines << bare + QStringLiteral(" - ") + reason;
                    // This test also covers picks with a PlayerSpecificLine. Both checks clear
                    // reason before they fill it, so one choice can add two separate entries.
                    if (flags.preventInProgressGames && IsGameStarted(game, reason))
                        problems.lines << bare + QStringLiteral(" - ") + reason;
                    // Only positive amounts count: 100, -50 and 25 give 125, and the -50 has
                    // already been listed as missing.
                    if (amount > Currency())
                        problems.total = problems.total + amount;
                }
            }
        }
        // There is no return here: whatever the report holds is still shown, and answer carries
        // the refusal when the report is empty.
        if (!picked) {
            m_busy.reset();
            Prompts().Show(QStringLiteral("A least one pick must be made."), MsgBox::Exclamation, productName());
            answer = false;
        }
        const QString report = StraightWagersReport(problems);
        if (report.isEmpty())
            return answer;
        // The window is shared with the ticket and the list of refusals in the save, so its text,
        // caption and wrapping are set anew before each showing.
        ScreenKit::frmMessage &window = ScreenKit::frmMessage::Shared();
        window.SetText(report);
        window.SetMessageFontName(QStringLiteral("Courier New"));
        window.SetWordWrap(false); // the rule lines and labels keep to their lines
        window.SetCaption(QStringLiteral("Invalid Wager Information"));
        window.SetMessageStyle(MsgBox::Exclamation);
        window.SetFormWidth(9200);
        window.SetFormHeight(9000);
        ShowWagerStatus(QString());
        m_busy.reset();
        showMessageWindow(window);
        return false;
    } catch (const CorbaltError &e) {
        m_busy.reset();
        Prompts().Show(e.Description(), MsgBox::Critical, productName());
        return false;
    }
}

// Fills oWagers with a collection of one new wager for the screen's player, bet type and period,
// and for the given game if there is one. A collection already held is replaced. After an error
// oWagers can be left half filled, so a caller must not go on with it.
void PicksCommands::NewWagerCollection(std::unique_ptr<CWagers> &oWagers, std::optional<qint32> lScheduleID)
{
    WagerBoard::frmPicks &f = m_form;
    const WagerBoard::PicksState &st = f.State();
    // Without a selected bet type the method throws before oWagers is touched.
    const int chosen = f.m_cboCustomBet->currentIndex();
    if (chosen < 0)
        throw CorbaltError(381, QStringLiteral("NewWagerCollection"), QStringLiteral("A bet type is required."));
    const qint32 betType = f.m_cboCustomBet->itemData(chosen).toInt();
    oWagers = std::make_unique<CWagers>();
    oWagers->SetActiveConnection(f.m_context.connection);
    // A collection of one save stands on what the screen read: its mark, its player.
    oWagers->SetReadMark(f.oWager().ReadMark());
    // The date the list stands for, never its "mmmm dd, yyyy" text.
    const QString dateOrWeek = ScreenKit::DateOrWeekOf(*f.m_cboData[1], f.m_cboData[1]->currentIndex());
    oWagers->AddNew(st.lSeasonID, dateOrWeek, 0, false, lScheduleID.value_or(0));
    CWager *wager = oWagers->Item(QVariant(1));
    if (!wager)
        throw CorbaltError(91, QStringLiteral("NewWagerCollection"), QStringLiteral("The new wager was not added."));
    setField(wager->Fields(), QStringLiteral("PlayerID"), f.m_luPlayer->Value());
    // The alias is taken only from a valid lookup and is otherwise emptied; the PlayerID is set
    // either way.
    wager->SetPlayerAlias(f.m_luPlayer->Valid() ? f.m_luPlayer->Text() : QString());
    wager->SetCustomBetID(betType);
    setField(wager->Fields(), QStringLiteral("CustomBetID"), betType);
    // Period 0 is stored as Null, while another period keeps its number, so 1 is stored as 1.
    setField(wager->Fields(), QStringLiteral("Period"), st.iPeriod == 0 ? Variant::Null() : QVariant(st.iPeriod));
}

// Counts choices, not picks: a pick whose spread and total were both saved counts as two. The save
// adds to m_savedChoices without clearing it, so choices written by an earlier attempt that had
// refusals are counted as well.
qint32 PicksCommands::SavedChoiceCount() const
{
    qint32 count = 0;
    for (const auto &fields : m_savedChoices)
        for (const ChoiceKind *kind : {&spreadKind(), &moneyKind(), &totalKind()})
            if (!fields.value(kind->idField).toString().trimmed().isEmpty())
                ++count;
    return count;
}

// Checks, the question on finished games and the confirmation come before the first write, and a
// stop in one of them returns false. A refused choice does not hold up the others, but a thrown
// error ends the batch; in both cases the choices already written stay written. The result can be
// true although some choices were refused.
bool PicksCommands::SaveMultipleStraightWagers()
{
    WagerBoard::frmPicks &f = m_form;
    WagerBoard::PicksState &st = f.State();
    m_busy.emplace();
    ShowWagerStatus(QStringLiteral("Saving wagers..."));
    // However the batch ends: the prompt back and the normal pointer.
    struct End
    {
        // Covers the early returns. On the paths that have already dropped the busy mark and the
        // status text, doing it a second time changes nothing.
        PicksCommands &commands;
        ~End()
        {
            commands.m_busy.reset();
            commands.ShowWagerStatus(QString());
        }
    } end{*this};
    const QString rule = QString(50, QLatin1Char('=')) + ScreenKit::kCrLf;
    QString created = rule;
    QStringList refused;
    // Counts the choices tried, refused ones included, so BeforeSavingChoice gets 1 for the first.
    int choice = 0;
    int saved = 0;
    QString current; // the choice being saved, for a failure's message
    try {
        if (!ValidateMultipleStraightWagers())
            return false;
        // Each choice is saved by a collection of its own, which asks nobody: the batch asks once.
        if (CWager *working = f.currentWager(); working && !SaveOnFinishedGames(f.oWager().FinishedGames(*working), true))
            return false;
        // The confirmation is asked once for the whole batch; a value other than zero ends the
        // save before anything is written.
        short cancel = 0;
        oWager_ConfirmWager(cancel);
        if (cancel != 0)
            return false;
        m_busy.emplace();
        // Fetched anew after the confirmation instead of relying on a pointer taken before it.
        CWager *working = f.currentWager();
        if (!working)
            return false;
        for (auto &item : working->Picks()) {
            CPick &pick = *item;
            for (const ChoiceKind *kind : {&spreadKind(), &moneyKind(), &totalKind()}) {
                // A choice written earlier has a Null ID and is passed over here, so after a
                // partly refused batch the next Save deals only with what is left.
                if (pick.Text(kind->idField).isEmpty())
                    continue;
                ++choice;
                current = gameOf(pick) + kind->ending;
                if (BeforeSavingChoice)
                    BeforeSavingChoice(choice);
                const QString game = pick.Text(QStringLiteral("ScheduleID"));
                std::unique_ptr<CWagers> one;
                // The game is handed over as the wager's schedule, and the row to fill is then
                // found by the same ScheduleID text. Only the first matching row takes the choice.
                NewWagerCollection(one, choiceIdOf(game));
                CWager *wager = one->Item(QVariant(1));
                wager->Picks().ClearPicks();
                for (auto &target : wager->Picks()) {
                    if (target->Text(QStringLiteral("ScheduleID")) != game)
                        continue;
                    for (const QString &name : kind->fields)
                        setField(target->Fields(), name, pick.Text(name));
                    // The amount moves from the choice's own field to the wager: a total with 50
                    // in OUWagerAmt becomes a wager with 50 in WagerAmt.
                    setField(wager->Fields(), QStringLiteral("WagerAmt"), pick.Text(kind->amountField));
                    break;
                }
                const bool written = one->Save(choiceIdOf(pick.Text(QStringLiteral("SeasonID"))), st.sDateOrWeek, false,
                                               qint16(st.iPeriod), false, false, false, false);
                CWager *stored = one->Item(QVariant(1));
                const qint32 wagerID =
                    stored ? choiceIdOf(Variant::TrimmedText(stored->Fields().Item(QVariant(QStringLiteral("WagerID")))->Value())) : 0;
                // Saved means both a true answer from Save and a WagerID of at least 1. Otherwise
                // the reasons are noted and the choice keeps its fields on the board, with nothing
                // added to m_savedChoices.
                if (!written || wagerID < 1) {
                    refused << QStringLiteral("  * ") + current + ScreenKit::kCrLf
                            + ScreenKit::CollectionToList(refusalReasons(*one), true, false);
                    continue;
                }
                ++saved;
                // The choice leaves the board with its amount, so a second Save cannot write it again.
                QHash<QString, QVariant> &kept = m_savedChoices[pick.Text(QStringLiteral("PickID"))];
                // PlayerSpecificLine belongs to the game's row and stays for its other choices.
                for (const QString &name : kind->fields + QStringList{kind->amountField}) {
                    // The value is kept before the field is blanked. Choices of one pick share the
                    // entry under its PickID, so a spread and a total saved one after the other
                    // end up side by side in it.
                    kept.insert(name, pick.Text(name));
                    if (name != QLatin1String("PlayerSpecificLine"))
                        setField(pick.Fields(), name, name == kind->idField ? Variant::Null() : QVariant(QString()));
                }
                // The result text is fetched by the new wager's ID, so it can only be asked for
                // after the save. Each one is closed by the rule line that created also starts
                // with.
                if (st.bShowWagerResult) {
                    QString result;
                    one->ResultInfo(wagerID, &result);
                    result.remove(QChar(0x00AF));
                    created += result + ScreenKit::kCrLf + rule;
                }
            }
        }
        // The saved choices were blanked only in the picks, so the board is drawn again to match
        // them.
        f.ShowWagerPicks(working->Picks(), false);
        m_busy.reset();
        ShowWagerStatus(QString());
    } catch (const CorbaltError &e) {
        // Choices written before the error are already blanked, so the board has to be redrawn on
        // this path too.
        if (CWager *working = f.currentWager())
            f.ShowWagerPicks(working->Picks(), false);
        m_busy.reset();
        ShowWagerStatus(QString());
        // The name stays empty until the first choice is reached, so an error during the checks or
        // the confirmation is shown with its description alone.
        const QString which = current.isEmpty() ? QString()
                                                : QStringLiteral("The wager on ") + current
                + QStringLiteral(" could not be saved; the choices after it were not saved either.") + ScreenKit::kCrLf + ScreenKit::kCrLf;
        Prompts().Show(which + e.Description(), MsgBox::Critical, productName());
        return false;
    }

    bool combine = false;
    const bool everyChoice = refused.isEmpty();
    try {
        // In a batch with both saved and refused choices two windows follow each other, the
        // tickets first.
        if (st.bShowWagerResult && saved > 0) {
            ScreenKit::frmMessage &window = ScreenKit::frmMessage::Shared();
            window.SetText(QStringLiteral("The following wagers have been created:") + ScreenKit::kCrLf + ScreenKit::kCrLf + created);
            window.SetCaption(QStringLiteral("Wagers Saved"));
            window.SetMessageKind(ScreenKit::frmMessage::kWagerTicket);
            window.SetWordWrap(false);
            // The player is read again only for the e-mail address; if no row is found the address
            // is empty and the ticket is still shown.
            CPlayer player;
            player.SetActiveConnection(f.m_context.connection);
            player.GetPlayers(f.m_luPlayer->Value(), nullptr, false);
            window.SetEmailAddress(player.rstData().IsEOF() ? QString()
                                                            : Variant::TrimmedText(player.rstData().Value(QStringLiteral("Email"))));
            window.SetEmailSubject(QStringLiteral("Wager Ticket"));
            window.SetFormWidth(7200);
            window.SetFormHeight(f.PicOutterHeight(0));
            showMessageWindow(window);
        }
        // This branch returns before the locking below, so the Save tool is not switched off here
        // and the refused choices can be tried again.
        if (!everyChoice) {
            ScreenKit::frmMessage &window = ScreenKit::frmMessage::Shared();
            window.SetText(QStringLiteral("The following wagers were not saved:") + ScreenKit::kCrLf + ScreenKit::kCrLf + refused.join(ScreenKit::kCrLf));
            window.SetCaption(QStringLiteral("Wagers Not Saved"));
            window.SetWordWrap(true);
            window.SetMessageStyle(MsgBox::Exclamation);
            window.SetFormWidth(7200);
            showMessageWindow(window);
            return true; // the refused choices stay on the board for the clerk
        }
        // Combining needs at least two saved choices, counted over the earlier attempts as well:
        // one saved now and one before a correction are enough.
        const bool several = SavedChoiceCount() > 1;
        if (st.bShowWagerResult) {
            // The ticket window has already told of the save, so only the question is asked here;
            // the branches without tickets say in their prompts that the wagers were saved.
            if (several && st.bAskToCombine)
                combine = Prompts().Show(QStringLiteral("Do you want to combine these wagers into a parlay, teaser, etc.?"),
                                         MsgBox::YesNo | MsgBox::Question, QStringLiteral("Combine Together"))
                    == MsgBox::Yes;
        } else if (several) {
            if (st.bAskToCombine)
                combine = Prompts().Show(QStringLiteral("Wagers have been saved.") + ScreenKit::kCrLf + ScreenKit::kCrLf
                                             + QStringLiteral("Do you want to combine these wagers into a parlay, teaser, etc.?"),
                                         MsgBox::YesNo | MsgBox::Question, QStringLiteral("Wagers Saved"))
                    == MsgBox::Yes;
        } else {
            Prompts().Show(QStringLiteral("Wagers have been saved."), MsgBox::OKOnly | MsgBox::Question,
                           QStringLiteral("Wagers Saved"));
        }
    } catch (const CorbaltError &e) {
        Prompts().Show(e.Description(), MsgBox::Critical, productName());
        return false;
    }

    // The saved board, locked; each step may fail without stopping the others.
    Quietly([&] {
        // iBoard is used as an index into m_picInner, so another value leaves the focus where it
        // is.
        if (st.iBoard == 0 || st.iBoard == 1)
            f.m_picInner[st.iBoard]->setFocus();
    });
    Quietly([&] {
        for (const char *key : {"New", "Copy", "Delete"})
            setTool(key, true);
        setTool("Save", false);
    });
    Quietly([&] {
        // The casts give the list a single element type, which the differing widget classes would
        // not do by themselves.
        for (QWidget *w : {static_cast<QWidget *>(f.m_cboData[0]), static_cast<QWidget *>(f.m_cboData[1]),
                           static_cast<QWidget *>(f.m_cmdGameDate), static_cast<QWidget *>(f.m_cboCustomBet),
                           static_cast<QWidget *>(f.m_cboPeriod)})
            w->setEnabled(false);
        f.m_chkShow1HGames->hide();
    });
    // Cleared before the waiting events are processed, so that their handlers already see it off.
    st.bCheckEntries = false;
    QCoreApplication::processEvents();
    // A yes to combining goes before the automatic copy, so at most one of the two runs.
    if (combine)
        Quietly([&] { CopyWager(false); });
    else if (f.m_chkAutoCopy->checkState() == Qt::Checked)
        Quietly([&] { NewWager(true, QString()); });
    return true;
}

} // namespace Corbalt::WagerCommands
