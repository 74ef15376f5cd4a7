// The windows of app/wagerboard and platform/pickcontrols: the wager entry screen as it opens,
// with the lines board's no-schedule message, on the odds board without odds, with a day's games
// on the first of two lines pages, with the futures on the odds board, with a saved wager on its
// board and with a lost round robin's "Owes:" layout, with a won and a pending saved wager opened
// by their numbers, another player's wager opened over AnnL's with his own limit and credit, the
// question before deleting a won wager paid on, and with the game date calendar open; each pick
// control in a window of its own,
// and the window a row's button opens to change its lines.

#include "testing/gallery/Gallery.h"

#include "app/shell/ProgramScreens.h"
#include "app/wagerboard/frmPicks.h"
#include "common/PromptService.h"
#include "controls/lookup/Lookup.h"
#include "platform/pickcontrols/LineChangeDialog.h"
#include "platform/pickcontrols/XBLinesPick.h"
#include "platform/pickcontrols/XBOddsPick.h"
#include "platform/pickcontrols/XBWagrex.h"
#include "platform/recordset/Command.h"
#include "platform/recordset/TransactionGuard.h"
#include "testing/SmallBook.h"

#include <QCalendarWidget>

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include <functional>
#include <stdexcept>

namespace Corbalt::Gallery {

namespace {

std::unique_ptr<WagerBoard::frmPicks> picks(Demo &demo)
{
    auto window = std::make_unique<WagerBoard::frmPicks>(Shell::PicksContextOf(demo.application(), demo.navigation()));
    window->Form_Load();
    window->Form_Activate();
    return window;
}

// A game as the lines board shows it: a spread with its vigs, a total and the money lines.
void fillGame(Platform::XBLinesPick &row)
{
    row.SetGameDate(QStringLiteral("12/14/2026"));
    row.SetGameTime(QStringLiteral("1:00 PM"));
    row.SetRotAway(QStringLiteral("101"));
    row.SetAwayTeam(QStringLiteral("Dallas"));
    row.SetRotHome(QStringLiteral("102"));
    row.SetHomeTeam(QStringLiteral("Miami"));
    row.SetApplyVig(true);
    row.SetAwayLine(QStringLiteral("+3.5"));
    row.SetHomeLine(QStringLiteral("-3.5"));
    row.SetVigLineAway(QStringLiteral("-110"));
    row.SetVigLineHome(QStringLiteral("-110"));
    row.SetMoneyLineAway(QStringLiteral("+150"));
    row.SetMoneyLineHome(QStringLiteral("-170"));
    row.SetOverAmt(QStringLiteral("44.5"));
    row.SetUnderAmt(QStringLiteral("44.5"));
    row.SetVigOver(QStringLiteral("-110"));
    row.SetVigUnder(QStringLiteral("-110"));
}

// A game's row alone in a window, set as the entry says.
std::unique_ptr<QWidget> gameRow(const QString &name, int height, const std::function<void(Platform::XBLinesPick &)> &set)
{
    auto *row = new Platform::XBLinesPick(1);
    fillGame(*row);
    set(*row);
    row->setMinimumSize(row->sizeHint());
    return ControlWindow(name, row, QSize(row->sizeHint().width() + 24, height));
}

// Chooses a season in the game choice, as the clerk does: its date list fills, a date is chosen and
// its board loads.
void choose(WagerBoard::frmPicks &window, int season)
{
    auto *games = window.findChild<QComboBox *>(QStringLiteral("cboData_0"));
    games->setCurrentIndex(games->findData(season));
}

// A saved wager of the demo player on a day of three games in a season of its own, shown on the
// lines board as the wager loader leaves it: its number, player, amount and wager type.
std::unique_ptr<WagerBoard::frmPicks> savedWager(Demo &demo, int year, int bet, const QString &amount,
                                                 Testing::Result result)
{
    Testing::SmallBook &book = demo.book();
    const int season = book.Season().Year(year).Add();
    const char *teams[][2] = {{"Dallas Cowboys", "New York Giants"},
                              {"Seattle Seahawks", "San Francisco 49ers"},
                              {"Tennessee Titans", "Houston Texans"}};
    QList<int> games;
    for (const auto &pair : teams) {
        games << book.Game().Season(season).Teams(QLatin1String(pair[0]), QLatin1String(pair[1])).On(book.Day()).Add();
        book.Line().Game(games.last()).Spread(QStringLiteral("-3")).Total(QStringLiteral("47.5")).Add();
    }
    auto wager = book.Wager().Player(demo.ann).Bet(bet).Amount(amount);
    wager.Pick(games[0]).Spread(Testing::Side::Home).Pick(games[1]).Total(Testing::TotalSide::Under);
    if (result == Testing::Result::Lost)
        wager.Lost();
    const int wagerID = wager.Add();

    auto window = picks(demo);
    window->oWager().Clear();
    auto *number = window->findChild<QLabel *>(QStringLiteral("panWagerID"));
    number->setProperty("Tag", QString::number(wagerID));
    number->setText(QStringLiteral("Wager ID\r\n%1").arg(wagerID)); // as a save writes it
    number->show(); // the panel of a saved wager
    window->findChild<Controls::Lookup *>(QStringLiteral("luPlayer"))->SetValue(demo.ann);
    window->findChild<Platform::XBWagrex *>(QStringLiteral("txtWager"))->SetValue(amount);
    choose(*window, season);
    auto *types = window->findChild<QComboBox *>(QStringLiteral("cboCustomBet"));
    types->setCurrentIndex(types->findData(bet));
    window->RunValidate(QStringLiteral("cboCustomBet"));
    window->luPlayer_Validate();
    return window;
}

// The game's lines held in their history from the book day's morning on, so that a board read as
// of a wager taken that day shows them.
void keepLinesFromMorning(Demo &demo, int game)
{
    const QDateTime morning(demo.book().Day(), QTime(8, 0));
    Platform::Command(demo.connection())
        .Execute(QStringLiteral("INSERT INTO LinesOddsH (LinesOddsID, SeasonID, ScheduleID, Period, MoneyLineAway, "
                                "MoneyLineHome, MoneyLineTie, Line, OverUnder, VigLineAway, VigLineHome, VigOver, "
                                "VigUnder, Inactive, ModifiedDate, HistoryDate) SELECT LinesOddsID, SeasonID, "
                                "ScheduleID, Period, MoneyLineAway, MoneyLineHome, MoneyLineTie, Line, OverUnder, "
                                "VigLineAway, VigLineHome, VigOver, VigUnder, Inactive, ?, ? FROM LinesOdds "
                                "WHERE ScheduleID = ?"),
                 QVariantList{morning, morning, game});
}

// A straight wager of AnnL, won or still pending, opened as the wager search opens it, on a board
// read as of the moment it was taken (the lines' history holds them from the morning on).
std::unique_ptr<WagerBoard::frmPicks> openedWager(Demo &demo, int year, bool won)
{
    Testing::SmallBook &book = demo.book();
    const int season = book.Season().Year(year).Add();
    const int game = book.Game().Season(season).Teams(QStringLiteral("Chicago Bears"), QStringLiteral("Green Bay Packers")).On(book.Day()).Add();
    book.Line().Game(game).Spread(QStringLiteral("-6.5")).Total(QStringLiteral("41.5")).Add();
    keepLinesFromMorning(demo, game);
    auto row = book.Wager().Player(demo.ann).Amount(QStringLiteral("1250")).Pick(game).Spread(Testing::Side::Away);
    if (won)
        row.Won(QStringLiteral("1136.36"));
    else
        row.Payout(QStringLiteral("1136.36"));
    const int wager = row.Add();
    auto window = picks(demo);
    window->GetWager(wager, 0);
    return window;
}

// QuinnR's pending wager opened from the search while AnnL's figures stood under the player box:
// his own wager limit and available credit (his 1,000.00 less the 100.00 pending) at once.
std::unique_ptr<WagerBoard::frmPicks> otherPlayersWager(Demo &demo)
{
    Testing::SmallBook &book = demo.book();
    const int bob = book.Player().Alias(QStringLiteral("QuinnR")).CreditLimit(QStringLiteral("1000"))
                        .WagerLimit(QStringLiteral("300")).Add();
    const int season = book.Season().Year(2073).Add();
    const int game = book.Game().Season(season).Teams(QStringLiteral("Denver Broncos"), QStringLiteral("Las Vegas Raiders")).On(book.Day()).Add();
    book.Line().Game(game).Spread(QStringLiteral("-2.5")).Total(QStringLiteral("43.5")).Add();
    keepLinesFromMorning(demo, game);
    const int wager = book.Wager().Player(bob).Amount(QStringLiteral("100")).Pick(game).Spread(Testing::Side::Away)
                          .Payout(QStringLiteral("90.91")).Add();
    auto window = picks(demo);
    choose(*window, season);
    window->findChild<Controls::Lookup *>(QStringLiteral("luPlayer"))->SetValue(demo.ann);
    window->luPlayer_Validate();
    window->GetWager(wager, 0);
    return window;
}

} // namespace

void AddWagerBoardEntries(Table &table)
{
    // As it opens: today's games chosen, the lines board with all three column headers.
    table.Add(QStringLiteral("frmPicks"), [](Demo &demo) { return picks(demo); });
    // A season without games: "No Schedule Available" and the calendar button disabled.
    table.Add(QStringLiteral("frmPicks-NoSchedule"), [](Demo &demo) {
        const int season = demo.book().Season().Year(2032).Add();
        auto window = picks(demo);
        choose(*window, season);
        return window;
    });
    // The odds board in the lines board's place, with no odds set.
    table.Add(QStringLiteral("frmPicks-OddsNotSet"), [](Demo &demo) {
        auto window = picks(demo);
        window->findChild<QGroupBox *>(QStringLiteral("fraLines"))->hide();
        window->findChild<QGroupBox *>(QStringLiteral("fraOdds"))->show();
        window->State().iBoard = 1;
        window->SetColumnHeaders(2);
        window->ShowNoLinesMessage();
        return window;
    });

    // A day of 40 games in a season of its own: the first of two pages, "<-- Prev" grey.
    table.Add(QStringLiteral("frmPicks-LinesPage"), [](Demo &demo) {
        Testing::SmallBook &book = demo.book();
        const int season = book.Season().Year(2030).Add();
        for (int g = 1; g <= 40; ++g) {
            const int game = book.Game()
                                 .Season(season)
                                 .Teams(QStringLiteral("Visitors %1").arg(g), QStringLiteral("Hosts %1").arg(g))
                                 .At(QStringLiteral("7:05 PM"))
                                 .On(book.Day())
                                 .Add();
            book.Line()
                .Game(game)
                .Rotation(QString::number(300 + 2 * g - 1), QString::number(300 + 2 * g))
                .Spread(QStringLiteral("-2.5"))
                .MoneyLines(QStringLiteral("+115"), QStringLiteral("-135"))
                .Total(QStringLiteral("8.5"))
                .Add();
        }
        auto window = picks(demo);
        choose(*window, season);
        return window;
    });
    // The futures of the demo book on the odds board.
    table.Add(QStringLiteral("frmPicks-OddsPage"), [](Demo &demo) {
        Testing::SmallBook &book = demo.book();
        const int season = book.Season().Futures().Year(2031).Add();
        const char *teams[] = {"Houston Texans", "Seattle Seahawks", "Detroit Lions", "Baltimore Ravens",
                               "Philadelphia Eagles"};
        int odds = 4;
        for (const char *team : teams) {
            // A future's odds are set on its line.
            const QString price = QStringLiteral("%1/1").arg(odds++);
            book.Line()
                .Game(book.Game()
                          .Season(season)
                          .Proposition(book.Team().Name(QLatin1String(team)).Add(), price)
                          .On(QDate(2031, 2, 2))
                          .Add())
                .Spread(price)
                .Add();
        }
        auto window = picks(demo);
        choose(*window, season);
        return window;
    });

    // A saved parlay of AnnL on its day's board: her picks chosen, her figures under the player.
    table.Add(QStringLiteral("frmPicks-SavedWager"), [](Demo &demo) {
        return savedWager(demo, 2033, demo.book().CustomBet().Parlay(2).Add(), QStringLiteral("50"),
                          Testing::Result::Pending);
    });
    // A lost round robin: the amount staked in the wager's place and what the player owes.
    table.Add(QStringLiteral("frmPicks-Owes"), [](Demo &demo) {
        auto window = savedWager(demo, 2034, demo.book().CustomBet().RoundRobin(3, 2).Add(), QStringLiteral("30"),
                                 Testing::Result::Lost);
        window->findChild<QLineEdit *>(QStringLiteral("txtOrigWagerAmt"))->setText(QStringLiteral("30.00"));
        window->findChild<QLabel *>(QStringLiteral("lblResult"))->setText(QStringLiteral("Player Lost"));
        window->SetPayoutLabels();
        return window;
    });

    // A saved wager opened by its number: the choice locked, the total paid shown, "Player Won"
    // in green beside the amounts.
    table.Add(QStringLiteral("frmPicks-OpenedWager"), [](Demo &demo) { return openedWager(demo, 2035, true); });
    // A pending one: no total, the wager's date and "Result Pending" in the status bar.
    table.Add(QStringLiteral("frmPicks-PendingWager"), [](Demo &demo) { return openedWager(demo, 2037, false); });
    // Another player's wager opened over AnnL's: the labels under the player box are his.
    table.Add(QStringLiteral("frmPicks-OtherPlayersWager"), [](Demo &demo) { return otherPlayersWager(demo); });
    // The calendar under the date list, on the chosen date of the demo season.
    // Delete on a won wager paid to the player: the question names its result and the amount.
    table.Add(QStringLiteral("frmPicks-DeletePaidWager"), [](Demo &demo) {
        Platform::TransactionGuard undone(demo.connection());
        auto window = openedWager(demo, 2039, true);
        Platform::Command(demo.connection())
            .Execute(QStringLiteral("UPDATE Wager SET AmtPaid = PayOut WHERE WagerID = ?"),
                     QVariantList{window->WagerNumber()});
        auto *remove = window->findChild<QToolButton *>(QStringLiteral("tlbDelete"));
        if (!remove)
            throw std::runtime_error("no Delete button");
        return AskedBox([remove] { remove->click(); }, 0, {MsgBox::No});
    });
    table.Add(QStringLiteral("frmPicks-Calendar"), [](Demo &demo) {
        auto window = picks(demo);
        choose(*window, demo.season);
        window->show();
        window->cmdGameDate_Click();
        QCalendarWidget *calendar = window->Calendar();
        return Window(std::unique_ptr<QObject>(window.release()), calendar);
    });

    // A row with the away spread and the over chosen, the home side found by the team search.
    table.Add(QStringLiteral("XBLinesPick"), [](Demo &) {
        return gameRow(QStringLiteral("XBLinesPick"), 90, [](Platform::XBLinesPick &row) {
            row.SetAwaySelected(1);
            row.SetOverSelected(1);
            row.SetHomeBackColor(Platform::kFoundColour);
        });
    });
    // A soccer row: three money cells, an amount with its payout, and the button to change the
    // lines; and a row buying points on both parts with order boxes.
    table.Add(QStringLiteral("XBLinesPick-Ties"), [](Demo &) {
        return gameRow(QStringLiteral("XBLinesPick-Ties"), 120, [](Platform::XBLinesPick &row) {
            row.SetTiesAllowed(true);
            row.SetMoneyLineTie(QStringLiteral("+240"));
            row.SetTieMoneySelected(1);
            row.SetAllowOnTheFlyLineChange(true);
            row.SetAmountsVisible(true);
            row.SetMoneyWagerAmt(QStringLiteral("100"));
            row.SetMoneyPayout(QStringLiteral("240.00"));
        });
    });
    table.Add(QStringLiteral("XBLinesPick-BuyPoints"), [](Demo &) {
        return gameRow(QStringLiteral("XBLinesPick-BuyPoints"), 90, [](Platform::XBLinesPick &row) {
            row.SetAllowLineBuyPoints(true);
            row.SetAllowOUBuyPoints(true);
            row.SetLinePointsBought(true);
            row.SetOrdersVisible(true);
            row.SetHomeSelected(1);
            row.SetLineOrder(1);
        });
    });
    // A soccer game's lines changed by hand: the draw's money line open to change.
    table.Add(QStringLiteral("LineChangeDialog"), [](Demo &) {
        const Platform::XBLinesPick::Lines lines{QStringLiteral("+0.5"), QStringLiteral("-0.5"), QStringLiteral("-115"),
                                                 QStringLiteral("-105"), QStringLiteral("+180"), QStringLiteral("+150"),
                                                 QStringLiteral("+240"), QStringLiteral("2.5"), QStringLiteral("2.5"),
                                                 QStringLiteral("-110"), QStringLiteral("-110")};
        auto dialog = std::make_unique<Platform::LineChangeDialog>(lines, true);
        dialog->setWindowTitle(QStringLiteral("Chicago Fire at Seattle Sounders"));
        return dialog;
    }, [](QWidget &window) { static_cast<QDialog &>(window).exec(); });
    table.Add(QStringLiteral("XBOddsPick"), [](Demo &) {
        auto *row = new Platform::XBOddsPick(1);
        row->SetGameDate(QStringLiteral("02/07/2027"));
        row->SetEntity(QStringLiteral("Kansas City"));
        row->SetLine(QStringLiteral("5/2"));
        row->SetSelected(1);
        row->setMinimumSize(row->sizeHint());
        return ControlWindow(QStringLiteral("XBOddsPick"), row, QSize(row->sizeHint().width() + 24, 70));
    });
    table.Add(QStringLiteral("XBWagrex"), [](Demo &) {
        auto *box = new Platform::XBWagrex;
        box->setObjectName(QStringLiteral("txtWager"));
        box->SetValue(QStringLiteral("1,234.50"));
        return ControlWindow(QStringLiteral("XBWagrex"), box, QSize(220, 60));
    });
}

} // namespace Corbalt::Gallery
