/*
 * Opens the entry screen with its real commands over a small test database and stands in for what
 * surrounds it: permissions, user name, navigation, clock and dialogs. A test sets the fixture's
 * fields and then calls openScreen, which ties the screen's callbacks back to those fields and
 * keeps a pointer to the commands made for it. A dialog raised by a command arrives in answer,
 * which notes what the known ones showed and closes them as the fields say. The data helpers share
 * fields too: season leaves the last game's key behind, and enterWager takes its player from the
 * fixture.
 */
#pragma once

// The wager entry screen with its command half on a small book of both back-ends, the dialogs
// answered as the clerk would: what the tests of the commands share.

#include "app/screenkit/Navigation.h"
#include "app/search/frmFindPicks.h"
#include "app/wagercommands/frmConfirmWager.h"
#include "app/wagercommands/frmIfWager.h"
#include "app/wagercommands/frmTeamSearch.h"
#include "app/wagercommands/picks/PicksCommands.h"
#include "app/wagerboard/frmPicks.h"
#include "business/wagerbook/CPick.h"
#include "business/wagerbook/CWager.h"
#include "controls/lookup/Lookup.h"
#include "platform/grid/ArrayRows.h"
#include "platform/grid/DataGrid.h"
#include "platform/pickcontrols/XBLinesPick.h"
#include "platform/pickcontrols/XBWagrex.h"
#include "platform/recordset/Command.h"
#include "testing/DbFixture.h"
#include "testing/PromptRecorder.h"
#include "testing/SmallBook.h"
#include "testing/TestClock.h"
#include "testing/QuietNavigation.h"
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace Corbalt;
using namespace Corbalt::Testing;
using namespace Corbalt::WagerBoard;
using namespace Corbalt::WagerCommands;

namespace PicksScreenTests {


// Shared by the clock, the games of season and the expected dates in the tests, so that they move
// together.
const QDate kGameDay(2026, 12, 14);

// The program's navigation as far as the wager search: it makes the search screen once, as the
// program's factory does, and runs the entry screen's set-up on it.
class SearchNavigation final : public Testing::QuietNavigation
{
public:
    explicit SearchNavigation(const Platform::Connection &connection) : m_connection(connection) {}
    bool CanShowScreen(Screen screen) const override { return screen == Screen::WagerSearch; }
    // Form_Load runs before setUp, so the set-up works on a loaded screen, and showing comes last.
    // onClosed is only stored: a test that wants the caller's resume has to invoke closed itself.
    // A second call replaces search and destroys the earlier screen.
    bool ShowScreen(Screen screen, ScreenSetUp setUp, std::function<void()> onClosed) override
    {
        if (screen != Screen::WagerSearch)
            return false;
        ++shown;
        search = std::make_unique<Search::frmFindPicks>(Search::SearchContext{m_connection, {}, {}, nullptr});
        search->Form_Load();
        if (setUp)
            setUp(*search);
        closed = std::move(onClosed);
        search->show();
        return true;
    }
    int shown = 0;
    std::unique_ptr<Search::frmFindPicks> search;
    std::function<void()> closed;

private:
    Platform::Connection m_connection;
};

class PicksCommandsTest : public BackendTest
{
protected:
    std::unique_ptr<frmPicks> openScreen() { return openScreenWith(navigation.get()); }
    // The callbacks capture the fixture and read its fields when they are called, so rights,
    // multiUser or confirm can still be changed while the screen is open. For the same reason the
    // screen must not outlive the fixture.
    std::unique_ptr<frmPicks> openScreenWith(ScreenKit::Navigation *screens)
    {
        PicksContext context;
        context.connection = db();
        context.permissions = [this](const QString &functions) {
            // One matching name is enough: with the default rights "Add Wagers*Other" is granted
            // through its first part. An empty list grants nothing.
            for (const QString &name : functions.split(QLatin1Char('*'), Qt::SkipEmptyParts))
                if (rights.contains(name))
                    return true;
            return false;
        };
        context.loading = &loading;
        context.userName = [] { return QStringLiteral("clerk"); };
        context.navigation = screens;
        context.showAccessDenied = [this](const QString &extra) { denied << extra; };
        context.runDialog = [this](QDialog &dialog) { return answer(dialog); };
        context.makeCommands = [this](frmPicks &screen) -> std::unique_ptr<IPicksCommands> {
            PicksEnvironment environment;
            environment.multiUser = [this] { return multiUser; };
            environment.userMatchesPlayer = [this](qint32 current, qint32 original) {
                // An unset userMatches means no match; it is tested first because calling an empty
                // std::function throws.
                return userMatches && userMatches(current, original);
            };
            environment.fullAccess = [] { return false; };
            environment.productName = QStringLiteral("Corbalt");
            auto made = std::make_unique<PicksCommands>(screen, std::move(environment));
            // Ownership leaves with the returned pointer; this one is borrowed and points at the
            // commands made last, so opening a second screen redirects it.
            commands = made.get();
            return made;
        };
        auto window = std::make_unique<frmPicks>(std::move(context));
        window->Form_Load();
        // Set after Form_Load, so that nothing the load does can overwrite it.
        window->State().bConfirmWager = true;
        return window;
    }

    // The dialogs as the clerk answers them.
    int answer(QDialog &dialog)
    {
        if (auto *review = qobject_cast<frmConfirmWager *>(&dialog)) {
            ++reviews;
            reviewTitle = review->windowTitle();
            reviewRows.clear();
            for (int row = 0; row < review->TeamArray->RowCount(); ++row)
                reviewRows << review->TeamArray->Value(row, 2);
            // A chosen row wins over confirm, which therefore counts only while chooseReviewRow is
            // negative.
            if (chooseReviewRow >= 0) {
                review->grdTeam()->SetRow(chooseReviewRow);
                review->grdTeam_DblClick();
            } else if (confirm) {
                review->cmdOK_Click();
            } else {
                review->cmdCancel_Click();
            }
            return review->result();
        }
        if (auto *order = qobject_cast<frmIfWager *>(&dialog)) {
            orderMessage = order->lblMessage()->text();
            orderRows.clear();
            for (int row = 0; row < order->TeamArray.RowCount(); ++row)
                orderRows << order->TeamArray.Value(row, frmIfWager::kPick);
            // arrangeOrder has to end the dialog itself, because the result is read straight after
            // it returns.
            if (arrangeOrder)
                arrangeOrder(*order);
            else
                order->cmdCancel_Click();
            return order->result();
        }
        if (auto *search = qobject_cast<frmTeamSearch *>(&dialog)) {
            search->cmdCancel_Click();
            return search->result();
        }
        // Any other dialog counts as cancelled and leaves no trace in the fixture's fields.
        return QDialog::Rejected;
    }

    // A season of `games` games on the game day; the last game's key in `game`.
    int season(int games = 1)
    {
        book().CustomBet().Straight().Add();
        const int id = book().Season().Add();
        // Each pass overwrites game, so season(3) leaves the third game's key; season(0) leaves
        // game as it was.
        for (int i = 0; i < games; ++i) {
            game = book().Game().Season(id).On(kGameDay).At(QStringLiteral("7:30 PM")).Add();
            book().Line().Game(game).Spread(QStringLiteral("-6.5")).Total(QStringLiteral("44.5")).Add();
        }
        return id;
    }

    // Player, season, the away side of the first row and $100: a wager ready to save.
    void enterWager(frmPicks &window, int seasonID)
    {
        auto *games = window.findChild<QComboBox *>(QStringLiteral("cboData_0"));
        // findData gives -1 for a season the box does not list, which would clear the selection,
        // so seasonID must be one the open screen offers.
        games->setCurrentIndex(games->findData(seasonID));
        auto *lookup = window.findChild<Controls::Lookup *>(QStringLiteral("luPlayer"));
        lookup->SetValue(player);
        window.RunValidate(QStringLiteral("luPlayer"));
        window.findChild<Platform::XBWagrex *>(QStringLiteral("txtWager"))->SetValue(QStringLiteral("100"));
        // Setting the control's value is not enough; the validation, run here in place of leaving
        // the box, writes it to the wager.
        window.RunValidate(QStringLiteral("txtWager"));
        window.LinesPick(1)->ClickAway();
    }

    // The player's wager saved with auto-copy on and the copy of its picks declined: the screen
    // is left on a blank wager for the same player on the same board.
    std::unique_ptr<frmPicks> saveWithAutoCopy(int seasonID)
    {
        auto window = openScreen();
        window->findChild<QCheckBox *>(QStringLiteral("chkAutoCopy"))->setChecked(true);
        window->State().bCopyPicks = true;
        enterWager(*window, seasonID);
        // Queued before the save, since the question comes up inside SaveWagerCommand and needs
        // its answer waiting.
        prompts.Answer(MsgBox::No);
        commands->SaveWagerCommand();
        return window;
    }

    int count(const QString &sql, const QVariantList &params = {})
    {
        return Platform::Command(db()).ExecuteScalar(sql, params).toInt();
    }

    QStringList promptTitles() const
    {
        QStringList titles;
        for (const auto &prompt : prompts.prompts())
            titles << prompt.title;
        return titles;
    }

    // Noon on the game day, so the 7:30 PM games made by season are still ahead.
    FixedClock clock{QDateTime(kGameDay, QTime(12, 0))};
    PromptRecorder prompts;
    bool loading = false;
    // Matched whole and with case against the names the screen asks for.
    QStringList rights{QStringLiteral("Add Wagers"), QStringLiteral("Modify Wagers")};
    QStringList denied;
    PicksCommands *commands = nullptr;
    // Null unless a test sets it; openScreen passes on the pointer it finds, so it has to be set
    // before the screen is opened.
    std::unique_ptr<SearchNavigation> navigation;
    bool confirm = true;
    int chooseReviewRow = -1;
    int reviews = 0;
    QString reviewTitle;
    QStringList reviewRows;
    // The if-wager order as listed, and the clerk's moves before OK (Cancel when not set).
    QString orderMessage;
    QStringList orderRows;
    std::function<void(frmIfWager &)> arrangeOrder;
    int game = 0;
    // 0 until a test stores a player; enterWager puts this key in the lookup, so it has to be set
    // first.
    int player = 0;
    bool multiUser = false;
    std::function<bool(qint32, qint32)> userMatches;
};

} // namespace PicksScreenTests
