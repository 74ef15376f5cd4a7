/*
 * Carries out the pick screen's toolbar commands: starting, copying, searching for and showing
 * wagers. Button keys are routed to methods that work on the form's controls and on flags in its
 * shared PicksState, while signals from the wager list come back to handlers here. NewWager is the
 * centre: it empties the board in small steps that may fail separately, and CopyWager takes its
 * snapshot first and refills the new board afterwards. Starting a wager or opening the search
 * first runs WagerHasEntries, and bChoiceRestored afterwards means the current wager must stay.
 */
#include "app/wagercommands/picks/PicksCommands.h"

#include "app/screenkit/MessageTexts.h"
#include "app/screenkit/RecordScreen.h"
#include "app/search/frmFindPicks.h"
#include "app/wagerboard/BetTypeName.h"
#include "app/wagerboard/frmPicks.h"
#include "business/datacore/CField.h"
#include "business/wagerbook/CPick.h"
#include "business/wagerbook/CWager.h"
#include "common/Conversion.h"
#include "common/PromptService.h"
#include "controls/lookup/Lookup.h"
#include "platform/pickcontrols/XBLinesPick.h"
#include "platform/pickcontrols/XBWagrex.h"
#include "printing/print/CPrint.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTimer>
#include <QToolButton>

namespace Corbalt::WagerCommands {

namespace {

// Compared with the text shown in the game choice box, so it must match that entry exactly.
const QString kMultipleStraight = QStringLiteral("Multiple Straight Wagers");
const QString kTodaysGames = QStringLiteral("Todays Games");
constexpr int kHelpPicksWagers = 140;

// One step of NewWager: a failure skips the step and the next one runs.
void step(const std::function<void()> &action)
{
    // CorbaltError alone is swallowed; any other exception leaves NewWager.
    try {
        action();
    } catch (const CorbaltError &) {
    }
}

void commandError(const CorbaltError &e)
{
    Prompts().Show(QStringLiteral("The following error has occurred:") + ScreenKit::kCrLf + ScreenKit::kCrLf
                       + e.Description(),
                   MsgBox::Critical, QStringLiteral("Error: ") + QString::number(static_cast<qint32>(e.Number())));
}

// A pick's fields as CopyWager carries them from the old wager to the new one.
struct FieldCopy
{
    QString name;
    QVariant value, originalValue, defaultValue;
    int dataType = 0;
    QString description;
    int length = 0;
};

struct PickCopy
{
    // Also the key CopyWager uses to find the matching pick on the new board.
    QString key; // the PickID
    QList<FieldCopy> fields;
};

} // namespace

// The two-way link between this screen and the wager search. Calls from the search are passed on
// to the commands and the form; calls towards the search reach its window, and do nothing while
// none is open. It holds a reference to the commands, so it must not outlive them.
class PicksCommands::SearchScreen final : public IWagerSearchLink, public Search::IWagerEntry
{
public:
    explicit SearchScreen(PicksCommands &commands) : m_commands(commands) {}
    ~SearchScreen() override
    {
        // The window was given this object as its wager entry, so it is closed before the link
        // goes away.
        if (window)
            window->close();
    }

    // The open search, gone when its window is.
    QPointer<Search::frmFindPicks> window;

    void AnchorControls(bool bRelease) override
    {
        if (window)
            window->AnchorControls(bRelease);
    }
    void RefreshAfterSave() override
    {
        if (window)
            window->RefreshAfterSave();
    }

    void GetWager(qint32 lWagerID, qint32 iPeriod) override { m_commands.m_form.GetWager(lWagerID, iPeriod); }
    CWagers &oWager() override { return m_commands.m_form.oWager(); }
    void NewWager(bool bCopy, const QString &sGameChoice) override { m_commands.NewWager(bCopy, sGameChoice); }
    QString panWagerID() const override { return m_commands.wagerPanelText(); }
    // The temporary byte array lives until the call returns, long enough for setTool to use the
    // pointer.
    void EnableToolbarButton(const QString &key) override { m_commands.setTool(key.toLatin1().constData(), true); }
    void ShowEntryScreen() override
    {
        m_commands.m_form.show();
        m_commands.m_form.update();
    }

private:
    PicksCommands &m_commands;
};

// Connects the wager list's events to the handlers here and sets the toolbar for a new wager.
// Members initialise in declaration order, so m_searchScreen must stay declared ahead of m_search,
// which takes its pointer. The form is the context of the connections, so they end with it; until
// then they call into this object, which has to be alive whenever the list can signal.
PicksCommands::PicksCommands(WagerBoard::frmPicks &form, PicksEnvironment environment)
    : m_form(form)
    , m_env(std::move(environment))
    , m_searchScreen(std::make_unique<SearchScreen>(*this))
    , m_search(m_searchScreen.get())
    , m_result(&m_noResult)
{
    CWagers &wagers = form.oWager();
    QObject::connect(&wagers, &CWagers::BeforeRecordSave, &form, [this](short &Cancel) { oWager_BeforeRecordSave(Cancel); });
    QObject::connect(&wagers, &CWagers::ConfirmWager, &form, [this](short &Cancel) { oWager_ConfirmWager(Cancel); });
    QObject::connect(&wagers, &CWagers::RecordSaveComplete, &form, [this] { oWager_RecordSaveComplete(); });
    QObject::connect(&wagers, &CWagers::RecordDeleteComplete, &form, [this] { oWager_RecordDeleteComplete(); });
    QObject::connect(&wagers, &CWagers::RecordInvalid, &form, [this] { oWager_RecordInvalid(); });
    QObject::connect(&wagers, &CWagers::GamesFinished, &form,
                     [this](const QStringList &games, short &Cancel) { oWager_GamesFinished(games, Cancel); });
    // The screen opens on a new wager: no number, and nothing to copy or delete.
    for (const char *key : {"New", "Copy", "Delete"})
        setTool(key, false);
    form.m_panWagerID->hide();
    // The search button waits for the wager search screen.
    ScreenKit::Navigation *navigation = form.m_context.navigation;
    // Without a navigation service both buttons stay disabled.
    setTool("Find", navigation && navigation->CanShowScreen(ScreenKit::Navigation::Screen::WagerSearch));
    setTool("LinesOdds", navigation && navigation->CanShowScreen(ScreenKit::Navigation::Screen::LinesOdds));
}

PicksCommands::~PicksCommands() = default;

void PicksCommands::SetSearchLink(IWagerSearchLink *link)
{
    // A null link selects m_noSearch, not the built-in search screen, so callers can use m_search
    // without testing it.
    m_search = link ? link : &m_noSearch;
}

QString PicksCommands::wagerPanelText() const
{
    return m_form.m_panWagerID->text();
}

void PicksCommands::SetResultWindow(IWagerResultWindow *window)
{
    // As with the search link, null selects an object that can still be called, which
    // cmdResult_Click relies on.
    m_result = window ? window : &m_noResult;
}

// Three ways to run a dialog, tried in order: the hook set on this object, the one in the form's
// context, then a plain modal exec. Dialogs opened by these commands should come through here so
// the hooks see them.
int PicksCommands::runDialog(QDialog &dialog)
{
    if (m_runDialog)
        return m_runDialog(dialog);
    if (m_form.m_context.runDialog)
        return m_form.m_context.runDialog(dialog);
    return dialog.exec();
}

bool PicksCommands::hasPermission(const QString &functions) const
{
    // With no permission callback set, the answer is yes for every function.
    return !m_form.m_context.permissions || m_form.m_context.permissions(functions);
}

void PicksCommands::accessDenied(const QString &extraText)
{
    if (m_form.m_context.showAccessDenied)
        m_form.m_context.showAccessDenied(extraText);
}

void PicksCommands::setTool(const char *key, bool enabled)
{
    // A key with no button yields a null pointer and is ignored, so toolbars without some of the
    // buttons work too.
    if (QToolButton *button = m_form.m_tools.value(QLatin1String(key)))
        button->setEnabled(enabled);
}

// Tells whether the multiple straight wagers on the board are already saved. There is no flag for
// it: a disabled Save button is the sign, so changing when Save is enabled also changes this
// answer.
bool PicksCommands::multipleStraightSaved() const
{
    return m_form.m_cboData[0]->currentText() == kMultipleStraight && !m_form.ToolbarButtonEnabled(QStringLiteral("Save"));
}

// Routes a toolbar key to its command; an unknown key does nothing. Corbalt errors that a command
// does not handle itself end here in a message box.
void PicksCommands::tlbSearch_ButtonClick(const QString &key)
{
    WagerBoard::PicksState &st = m_form.State();
    try {
        if (key == QLatin1String("New")) {
            // Straight wagers already saved do not need the question about unsaved entries;
            // anything else on the board does.
            st.bCheckEntries = !multipleStraightSaved();
            NewWager(false, QString());
        } else if (key == QLatin1String("Copy")) {
            copyButton();
        } else if (key == QLatin1String("Save")) {
            SaveWagerCommand();
        } else if (key == QLatin1String("Delete")) {
            DeleteWager();
        } else if (key == QLatin1String("Find")) {
            OpenWagerSearch();
        } else if (key == QLatin1String("Order")) {
            bool ordered = false;
            OrderPicks(ordered);
        } else if (key == QLatin1String("Review")) {
            // Required by the signature; in mode 1 ReviewWager leaves it alone.
            bool confirmed = false;
            ReviewWager(1, confirmed);
        } else if (key == QLatin1String("FindTeam")) {
            LocateTeam(0, 0);
        } else if (key == QLatin1String("Undo")) {
            UndoWagerChanges();
        } else if (key == QLatin1String("Print")) {
            PrintMenu();
        } else if (key == QLatin1String("LinesOdds")) {
            OpenLinesOdds();
        } else if (key == QLatin1String("About")) {
            if (m_env.showAbout)
                m_env.showAbout(m_form);
        } else if (key == QLatin1String("Help")) {
            m_form.ShowHelp(kHelpPicksWagers);
        } else if (key == QLatin1String("Exit")) {
            // Set before closing, so the flag is already up while the close is handled.
            st.bCloseRequested = true;
            m_form.CloseScreen();
        }
    } catch (const CorbaltError &e) {
        commandError(e);
    }
}

// The plain Copy button. It normally starts a new wager with the same player and game choice, but
// after a save of several straight wagers it may offer to combine them into one.
void PicksCommands::copyButton()
{
    WagerBoard::PicksState &st = m_form.State();
    st.bCheckEntries = true;
    // The straight wagers the board saved, not what is left on it.
    if (SavedChoiceCount() > 1 && multipleStraightSaved()) {
        if (st.bAskToCombine
            && Prompts().Show(QStringLiteral("Do you want to combine these wagers into a parlay, teaser, etc.?"),
                              MsgBox::YesNo | MsgBox::Question, QStringLiteral("Combine Together"))
                == MsgBox::Yes) {
            // Combining takes over completely: CopyWager starts the new wager itself. Declining
            // falls through to an ordinary copy, with the entries question switched off because
            // those wagers are saved.
            CopyWager(false);
            return;
        }
        st.bCheckEntries = false;
    }
    NewWager(true, QString());
}

void PicksCommands::tlbSearch_ButtonMenuClick(const QString &key)
{
    try {
        if (key == QLatin1String("CopyMain")) {
            m_form.State().bCheckEntries = m_form.m_cboData[0]->currentText() != kMultipleStraight;
            NewWager(true, QString());
        } else if (key == QLatin1String("CopyAll")) {
            CopyWager(true);
        }
    } catch (const CorbaltError &e) {
        commandError(e);
    }
}

void PicksCommands::tlbSearch_ButtonDropDown()
{
    // The picks of multiple straight wagers are combined through the Copy button itself.
    if (QAction *all = m_form.findChild<QAction *>(QStringLiteral("CopyAll")))
        all->setVisible(m_form.m_cboData[0]->currentText() != kMultipleStraight);
}

void PicksCommands::OpenWagerSearch()
{
    WagerBoard::PicksState &st = m_form.State();
    st.bCheckEntries = !multipleStraightSaved();
    // May raise bChoiceRestored, which is tested straight after and then reset so that it does not
    // affect the next command.
    m_form.WagerHasEntries();
    if (st.bChoiceRestored) {
        // Saving from the question failed: the screen keeps the wager.
        st.bChoiceRestored = false;
        st.bCheckEntries = true;
    } else {
        st.bCheckEntries = false;
        ScreenKit::Navigation *navigation = m_form.m_context.navigation;
        using Screen = ScreenKit::Navigation::Screen;
        // The pointer clears itself when the window is destroyed, so a search that was really
        // closed takes the other branch and a new one is opened.
        if (m_searchScreen->window) {
            // Kept from the first Find: shown again as it was left.
            m_searchScreen->window->ShowFromPicks();
            m_form.hide();
        } else if (navigation && navigation->CanShowScreen(Screen::WagerSearch)) {
            // The closing callback may run after this form has been deleted, so it holds a guarded
            // pointer rather than a reference.
            QPointer<WagerBoard::frmPicks> form(&m_form);
            SearchScreen *link = m_searchScreen.get();
            // The first callback prepares the search screen, the second brings this form back when
            // the search closes. The form is hidden only if the search was shown, so a failed
            // opening does not leave the user without a window.
            const bool shown = navigation->ShowScreen(
                Screen::WagerSearch,
                [link](QWidget &screen) {
                    screen.setProperty("bFromPicksForm", true);
                    if (auto *search = qobject_cast<Search::frmFindPicks *>(&screen)) {
                        link->window = search;
                        search->SetWagerEntry(link);
                        search->bFromPicks = true;
                    }
                },
                [form] {
                    // A search closed with this screen does not bring it back.
                    if (form && !form->m_unloaded) {
                        form->show();
                        form->update();
                    }
                });
            if (shown)
                m_form.hide();
        }
    }
    m_form.update();
}

void PicksCommands::UnloadWagerSearch()
{
    if (m_searchScreen->window)
        m_searchScreen->window->close();
}

void PicksCommands::cmdResult_Click()
{
    try {
        m_search->AnchorControls(true);
        m_result->DisplayWagerResult(m_form.WagerNumber(), false);
        m_search->AnchorControls(false);
    } catch (const CorbaltError &) {
    }
}

// Empties the board for a new wager. With bCopyMain the player, game choice, date and period are
// kept; without it they are reset and sGameChoice, or today's games when that is empty, is
// selected. The order is fixed: entries check, quiet reset of the controls, then the choice that
// builds the new board. Each step catches its own error, so one failing control does not stop the
// rest.
void PicksCommands::NewWager(bool bCopyMain, const QString &sGameChoice)
{
    WagerBoard::frmPicks &f = m_form;
    WagerBoard::PicksState &st = f.State();
    step([&f] { f.WagerHasEntries(); });
    if (st.bChoiceRestored) {
        // The save from the question failed: the wager stays, and the question is armed again.
        st.bChoiceRestored = false;
        st.bCheckEntries = true;
        return;
    }
    st.bCheckEntries = false;
    m_savedChoices.clear(); // a new board: nothing of it saved yet
    {
        // Control changes in this block run with the loading flag raised, so clearing boxes is not
        // taken for a user's choice. The guard must end before the game choice below, which needs
        // the handlers.
        const ScreenKit::FlagGuard quiet(f.Loading());
        step([&] {
            // Save on with New off is more than appearance: ResumePicks and multipleStraightSaved
            // read these buttons to tell whether a wager is still unsaved.
            setTool("Save", true);
            for (const char *key : {"New", "Copy", "Delete"})
                setTool(key, false);
            f.m_cmdResult->hide();
            st.dWagerDate = QDateTime();
        });
        step([&] {
            f.m_txtWager->SetValue(QString());
            f.m_txtPayout->clear();
            f.m_txtTotalPaid->clear();
            f.m_txtComputePayout->clear();
            f.m_lblPayout->setText(QStringLiteral("Payout:"));
            f.m_panWagerID->setText(QStringLiteral("Wager ID"));
            f.m_panWagerID->setProperty("Tag", QString());
            f.m_panWagerID->hide();
            for (QWidget *w : {static_cast<QWidget *>(f.m_txtPayout), static_cast<QWidget *>(f.m_txtTotalPaid),
                               static_cast<QWidget *>(f.m_lblEqual), static_cast<QWidget *>(f.m_lblResult)})
                w->hide();
            f.m_txtComputePayout->show(); // the preview takes the place the saved payout had
        });
        step([&] {
            for (QWidget *w : {static_cast<QWidget *>(f.m_cboData[0]), static_cast<QWidget *>(f.m_cboData[1]),
                               static_cast<QWidget *>(f.m_cmdGameDate), static_cast<QWidget *>(f.m_cboCustomBet)})
                w->setEnabled(true);
            f.m_cboCustomBet->setCurrentIndex(-1);
            f.m_txtWager->SetEditable(true);
            f.m_txtWager->SetButtonVisible(true);
            f.m_txtOrigWagerAmt->hide();
        });
        step([&] {
            f.update();
            st.bWagerOnBoard = false;
            f.oWager().Clear();
        });
        if (!bCopyMain) {
            step([&] {
                // A free player box is emptied and its lookup limited to active players. Where
                // users must match a player, it is set to the player whose alias is the user name.
                if (!st.bUserMustMatchPlayer) {
                    f.m_luPlayer->SetValue(0);
                    f.m_luPlayer->SetText(QString());
                    f.m_luPlayer->SetLookupIDFieldFK(QStringLiteral("Active"));
                    f.m_luPlayer->SetLookupIDFieldFKValue(1);
                } else {
                    f.m_luPlayer->SetValue(f.m_oPlayer->GetPlayerIDByAlias(f.m_context.userName ? f.m_context.userName() : QString()));
                }
            });
            step([&] {
                st.lSeasonID = 0;
                f.m_cboData[0]->clear();
                f.m_cboData[1]->clear();
                f.LoadPeriodList();
                f.LoadScheduleForDate(false);
                f.update();
            });
            step([&] {
                ScreenKit::ComboListBox seasons(*f.m_cboData[0]);
                f.m_oSeason->GetSeasons(0, &seasons, true, true, true, true, true);
                // Filling an empty combo box can select its first entry by itself. Going back to
                // none makes the later selection a real change, even when the wanted entry comes
                // first.
                f.m_cboData[0]->setCurrentIndex(-1);
            });
        }
    }
    if (!bCopyMain) {
        // Chosen with the click handlers listening: the choice builds the board and its wager.
        step([&] {
            WagerBoard::SelectByText(*f.m_cboData[0], sGameChoice.isEmpty() ? kTodaysGames : sGameChoice);
        });
    } else {
        step([&] {
            if (st.bPeriodWagering)
                f.m_cboPeriod->setEnabled(true);
            f.m_luPlayer->setFocus();
        });
        step([&] {
            // The same date or week again: a fresh wager on the board, the period kept.
            const ScreenKit::FlagGuard sameChoice(st.bChoiceEvents, false);
            f.cboData_Click(1);
        });
        {
            const ScreenKit::FlagGuard quiet(f.Loading());
            step([&] {
                // Looked up by the stored period value, not by position; if the list no longer has
                // it, the box is left alone.
                const int period = f.m_cboPeriod->findData(st.iPeriod);
                if (period >= 0)
                    f.m_cboPeriod->setCurrentIndex(period);
                f.m_chkShow1HGames->setVisible(f.m_cboPeriod->currentText() == QLatin1String("Full Game"));
            });
            step([&] {
                if (st.sSeasonBetStyle == QLatin1String("Future"))
                    WagerBoard::SelectByText(*f.m_cboCustomBet, QStringLiteral("Future"));
                else if (f.m_cboCustomBet->count() > 0)
                    f.m_cboCustomBet->setCurrentIndex(0);
            });
            step([&] { f.m_txtComputePayout->clear(); });
        }
        // The selections above were made quietly, so the work that normally follows them is run by
        // hand, once the guard is gone.
        step([&] { f.cboCustomBet_Validate(); });
        step([&] { f.cboPeriod_Validate(); });
    }
    step([&] { ShowWagerStatus(QString()); });
    // The labels follow the player the new wager has (none, or the same one after a save that
    // changed his credit).
    step([&] { f.ShowPlayerBalance(); });
    if (!bCopyMain)
        step([&] { f.m_luPlayer->setFocus(); });
    // In test mode each new wager queues the next, so a save that starts a new wager keeps the
    // cycle going.
    if (!st.sTestPlayer.isEmpty())
        queueTestWager();
}

void PicksCommands::queueTestWager()
{
    // At most one test wager waits at a time, however often NewWager runs.
    if (m_testWagerQueued)
        return;
    // The next test wager waits on a timer, never inside the save that led here.
    QRandomGenerator *random = QRandomGenerator::global();
    // The upper bound is exclusive: 0 to 2000 plus 1000 gives a wait of 1000 to 3000 milliseconds,
    // and the amount below falls between 100 and 500.
    const int delay = int(random->bounded(2001)) + 1000;
    m_testAmount = QString::number(int(random->bounded(401)) + 100);
    m_testWagerQueued = true;
    // Tied to the form, so the timer is dropped if the form is destroyed first. The flag is tested
    // again when it fires, because RunTestWager may have been called in the meantime.
    QTimer::singleShot(delay, &m_form, [this] {
        if (m_testWagerQueued)
            RunTestWager();
    });
}

void PicksCommands::RunTestWager()
{
    // Cleared before the save, so that a new wager started by it can queue the next one.
    m_testWagerQueued = false;
    WagerBoard::PicksState &st = m_form.State();
    if (st.sTestPlayer.isEmpty())
        return; // test mode was switched off meanwhile
    try {
        m_form.m_luPlayer->SetText(st.sTestPlayer);
        m_form.m_txtWager->SetValue(m_testAmount);
        if (Platform::XBLinesPick *row = m_form.LinesPick(1)) {
            // Clicks the first row's away side only when it is not already chosen.
            if (row->AwaySelected() != 1)
                row->ClickAway();
        }
        ValidateHeaderControls();
        m_form.RunValidate(QStringLiteral("luPlayer"));
        m_form.RunValidate(QStringLiteral("txtWager"));
    } catch (const CorbaltError &) {
    }
    SaveWagerCommand();
}

// Copies the current wager's picks onto a new board. With bCopyAll the whole wager is repeated
// under the same game choice and bet type; without it the saved straight wagers are gathered so
// they can be combined. Everything needed is read before NewWager, which clears the old wager and
// the boxes, and is then written to the new picks with matching keys.
void PicksCommands::CopyWager(bool bCopyAll)
{
    WagerBoard::frmPicks &f = m_form;
    WagerBoard::PicksState &st = f.State();
    try {
        CWager *wager = f.currentWager();
        if (!wager)
            return;
        // The picks as they stand; copying all numbers them as a fresh board's rows (-99, -100,
        // ...), so the save writes new picks.
        QList<PickCopy> picks;
        // Must follow the numbering of a fresh board: three picks become -99, -100 and -101 and
        // land on its first three rows.
        qint32 counter = -99;
        // Combining the saved straight wagers: their choices, and none of what is left unsaved.
        const QHash<QString, QHash<QString, QVariant>> saved = bCopyAll ? QHash<QString, QHash<QString, QVariant>>()
                                                                      : m_savedChoices;
        // The fields that make up a choice: spread, money line and total, each with its price,
        // bought points or amount. Fields not named here, such as those identifying the game, are
        // carried over unchanged.
        static const QStringList choiceFields{
            QStringLiteral("LineTeamID"),      QStringLiteral("Line"),         QStringLiteral("LineVigAmt"),
            QStringLiteral("LineBuyPoints"),   QStringLiteral("LineBuyPointsPrice"), QStringLiteral("LineWagerAmt"),
            QStringLiteral("MoneyLineTeamID"), QStringLiteral("MoneyLine"),    QStringLiteral("MoneyLineTie"),
            QStringLiteral("MoneyWagerAmt"),   QStringLiteral("OverUnderID"),  QStringLiteral("OUAmt"),
            QStringLiteral("OUVigAmt"),        QStringLiteral("OUBuyPoints"),  QStringLiteral("OUBuyPointsPrice"),
            QStringLiteral("OUWagerAmt")};
        for (auto &pick : wager->Picks()) {
            PickCopy copy;
            const QString pickID = bCopyAll ? QString::number(counter--) : pick->Text(QStringLiteral("PickID")).trimmed();
            copy.key = pickID; // the pick list keys its picks by their PickID
            CFields &fields = pick->Fields();
            for (int i = 1; i <= fields.Count(); ++i) {
                const CField *field = fields.Item(QVariant(i));
                if (!field)
                    continue;
                FieldCopy one{field->Name(), field->Value(), field->OriginalValue(), field->Default(),
                              field->DataType(), field->Description(), field->Length()};
                // Both values take the new number, so the field agrees with the key the pick is
                // copied under.
                if (bCopyAll && field->Name().compare(QLatin1String("PickID"), Qt::CaseInsensitive) == 0)
                    one.value = one.originalValue = pickID;
                if (!saved.isEmpty() && choiceFields.contains(field->Name(), Qt::CaseInsensitive)) {
                    // A choice field with nothing saved is blanked. If just the spread of a pick
                    // was saved, its total and money line are emptied; a pick with no saved choice
                    // loses all three.
                    const QHash<QString, QVariant> kept = saved.value(pickID);
                    one.value = kept.contains(field->Name()) ? kept.value(field->Name()) : QVariant(QString());
                }
                // The new wager's picks belong to it, not to the wager copied.
                if (field->Name().compare(QLatin1String("WagerID"), Qt::CaseInsensitive) == 0)
                    continue;
                copy.fields.append(one);
            }
            picks.append(copy);
        }
        // The screen's own values, remembered as text or position because NewWager refills the
        // lists behind them.
        const qint32 player = f.m_luPlayer->Value();
        const QString choice = f.m_cboData[0]->currentText();
        const QString dateOrWeek = f.m_cboData[1]->currentText();
        const QString betType = f.m_cboCustomBet->currentText();
        const int period = f.m_cboPeriod->currentIndex();

        st.bCheckEntries = false;
        // When combining, the empty choice lets NewWager pick today's games, the board on which
        // the saved picks are joined.
        NewWager(false, bCopyAll ? choice : QString());
        if (bCopyAll && f.m_cboCustomBet->currentText() != betType) {
            WagerBoard::SelectByText(*f.m_cboCustomBet, betType);
            f.cboCustomBet_Validate();
        }
        if (f.m_cboData[1]->currentText() != dateOrWeek) {
            // A date or week the new list does not offer leaves the one NewWager chose.
            const int entry = f.m_cboData[1]->findText(dateOrWeek);
            if (entry >= 0) {
                const ScreenKit::FlagGuard sameChoice(st.bChoiceEvents, false);
                f.m_cboData[1]->setCurrentIndex(entry);
            }
        }
        // Position 0, or no selection at all, is left as NewWager set it.
        if (period > 0) {
            const ScreenKit::FlagGuard noQuestion(st.bCheckEntries, false);
            f.m_cboPeriod->setCurrentIndex(period);
            f.m_chkShow1HGames->setVisible(f.m_cboPeriod->currentText() == QLatin1String("Full Game"));
        }
        // Fetched again: the wager read at the top was cleared by NewWager, and its pointer must
        // not be used any more.
        CWager *copied = f.currentWager();
        if (copied) {
            // A row the new board lacks is passed over.
            for (const PickCopy &pick : std::as_const(picks)) {
                // Looked up by pick number, so the target is right even if the new board holds its
                // picks in another order.
                CPick *target = copied->Picks().Item(QVariant(pick.key));
                if (!target)
                    continue;
                for (const FieldCopy &one : pick.fields) {
                    CField *field = target->Fields().Item(QVariant(one.name));
                    if (!field)
                        continue;
                    field->SetValue(one.value);
                    field->SetOriginalValue(one.originalValue);
                    field->SetDataType(one.dataType);
                    field->SetDefault(one.defaultValue);
                    field->SetDescription(one.description);
                    field->SetLength(one.length);
                }
            }
            // The values were written straight into the fields, so the board has to be told to
            // show them.
            f.ShowWagerPicks(copied->Picks(), false);
        }
        // Comes last because NewWager reset the player box; validating then applies the player to
        // the finished wager.
        f.m_luPlayer->SetValue(player);
        f.luPlayer_Validate();
        // Wrapped as a step so that failing to set the focus does not report a finished copy as an
        // error.
        step([&f] { f.focusBoard(); });
    } catch (const CorbaltError &e) {
        // Drops the busy state before the message box appears, so the user is not shown a question
        // under it.
        m_busy.reset();
        commandError(e);
    }
}

} // namespace Corbalt::WagerCommands
