// The dialogs of app/wagercommands, each as the wager entry screen opens it modally: the review
// and confirmation of a wager (confirm mode, review of multiple straight wagers, a future's
// one-line rows), buying points (a spread, a total that would fall below 0), the team search
// (the board's teams with a typed start, and with sport and game date), the print choices (one,
// and the three of a graded wager) and the if-wager order; and the wager entry screen's Copy menu
// as its toolbar drops it down (both entries, and the board of multiple straight wagers with the first alone),
// and a new parlay with its payout box; the question before a wager on a game already over is
// saved, and the confirmation of a teaser at its teased lines;
// and the wager entry screen's reports in the shared message window: an invalid wager's problems
// at every level, the problems of a board of multiple straight wagers, and the straight wagers
// such a board created.

#include "testing/gallery/Gallery.h"

#include "app/wagercommands/frmBuyPoints.h"
#include "app/wagercommands/frmConfirmWager.h"
#include "app/wagercommands/frmIfWager.h"
#include "app/wagercommands/frmPrintOptions.h"
#include "app/wagercommands/frmTeamSearch.h"
#include "app/wagercommands/picks/AtRiskText.h"
#include "app/wagercommands/picks/WagerReports.h"
#include "app/screenkit/frmMessage.h"
#include "app/shell/ProgramScreens.h"
#include "app/wagerboard/frmPicks.h"
#include "business/games/CLineOdd.h"
#include "business/games/CLinesOdds.h"
#include "common/Conversion.h"
#include "controls/lookup/Lookup.h"
#include "platform/pickcontrols/XBLinesPick.h"
#include "platform/pickcontrols/XBWagrex.h"
#include "testing/SmallBook.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QMenu>
#include <QPair>
#include <QString>
#include <QToolButton>

#include <functional>
#include <stdexcept>
#include <utility>

namespace Corbalt::Gallery {

namespace {

using namespace WagerCommands;

void openModal(QWidget &window)
{
    static_cast<QDialog &>(window).exec();
}

std::unique_ptr<frmConfirmWager> confirmWager(int mode, const QString &betType, bool multiple,
                                              const std::optional<PaymentLedger::AtRisk> &atRisk = std::nullopt)
{
    auto window = std::make_unique<frmConfirmWager>();
    window->Mode = mode;
    if (betType == QLatin1String("Future")) {
        window->InitArray(2);
        window->AddRow(QStringLiteral("02/07 6:30 PM"), QStringLiteral("Super Bowl Winner"),
                       QStringLiteral("Buffalo Bills +450"), 0, 0);
        window->AddRow(QStringLiteral("02/07 6:30 PM"), QStringLiteral("Super Bowl Winner"),
                       QStringLiteral("Green Bay Packers +900"), 0, 0);
    } else {
        window->InitArray(3);
        window->AddRow(QStringLiteral("12/14 1:00 PM"), QStringLiteral("Buffalo Bills @ Miami Dolphins"),
                       QStringLiteral("Buffalo Bills -3 -110"), 1, 2);
        window->AddRow(QStringLiteral("12/14 4:25 PM"), QStringLiteral("Los Angeles Chargers @ Denver Broncos"),
                       QStringLiteral("Over 44.5 -110\r\nBought 1 point at -120"), 3, 4);
        window->AddRow(QStringLiteral("12/14 4:25 PM"), QStringLiteral("Green Bay Packers @ Chicago Bears"),
                       QStringLiteral("Chicago Bears +150"), 5, 6);
    }
    window->txtPlayer()->setText(QStringLiteral("AnnL"));
    window->txtSeason()->setText(QStringLiteral("NFL 2026"));
    window->txtGameDate()->setText(QStringLiteral("December 14, 2026"));
    window->txtBetType()->setText(betType);
    if (atRisk) {
        // A round robin or reverse not yet graded: its stake, no payout yet, and what it risks.
        window->txtWager()->setText(atRisk->amount.Format(QStringLiteral("###,###0.#0")));
        window->SetAtRisk(AtRiskText(atRisk, true));
    } else {
        window->txtWager()->setText(QStringLiteral("100.00"));
        window->txtPayout()->setText(QStringLiteral("596.00"));
    }
    window->FormatGrid();
    window->SetBetTypes({QStringLiteral("Straight Wager - Full Game"), QStringLiteral("Straight Wager - 1st Half"),
                         QStringLiteral("3 team 2 way round robin - Full Game"), QStringLiteral("Parlay - Full Game")});
    window->SetupForm(multiple);
    return window;
}

std::unique_ptr<frmBuyPoints> buyPoints(const QString &pick, const QString &line, const QString &points)
{
    auto window = std::make_unique<frmBuyPoints>();
    window->SetBuyPoints(QString());
    window->SetPrice(QStringLiteral("-120"));
    window->SetBuyPointsMax(QStringLiteral("3"));
    window->SetPick(pick);
    window->SetCurrentLine(line);
    window->SetTitle(QStringLiteral("Buffalo Bills @ Miami Dolphins"));
    window->txtBuyPoints()->setText(points);
    return window;
}

// The teams of the demo book's day, as the lines screen adds them; with the sport and game date
// as the wager entry screen's multi-day boards add them.
std::unique_ptr<frmTeamSearch> teamSearch(Demo &demo, bool showSport)
{
    CLinesOdds board;
    board.SetActiveConnection(demo.connection());
    board.GetLinesOdds(demo.season, demo.book().Day().toString(QStringLiteral("MM/dd/yyyy")), false, QDateTime(), 0,
                       false, false, 0, 0, false);
    auto window = std::make_unique<frmTeamSearch>();
    window->ShowSport = showSport;
    window->InitArray(static_cast<qint16>(2 * board.Count()));
    const QString date = demo.book().Day().toString(QStringLiteral("M/d/yyyy"));
    for (const auto &item : board) {
        const qint32 game = Conv::CLng(item->Text(QStringLiteral("ScheduleID")));
        for (const char *side : {"Away", "Home"}) {
            const QString name = QString::fromLatin1(side);
            window->AddRow(Conv::CLng(item->Text(name + QStringLiteral("TeamID"))), item->Text(name + QStringLiteral(" Team")),
                           game, showSport ? QStringLiteral("Football") : QString(), showSport ? date : QString());
        }
    }
    window->FormatGrid();
    if (!showSport) {
        window->txtTeam()->setText(QStringLiteral("B"));
        window->SearchTeamList();
    }
    return window;
}

// An If Win wager of three parts, two of one game, the total never ordered.
std::unique_ptr<frmIfWager> ifWager()
{
    auto window = std::make_unique<frmIfWager>();
    window->InitArray(3);
    window->AddRow(3, 7, QStringLiteral("12/14/2026"), QStringLiteral("Green Bay Packers @ Chicago Bears"),
                   QStringLiteral("Tie (+$220)"), QStringLiteral("Money"));
    window->AddRow(1, 5, QStringLiteral("12/14/2026"), QStringLiteral("Buffalo Bills @ Miami Dolphins"),
                   QStringLiteral("Buffalo Bills (-2)"), QStringLiteral("Line"));
    window->AddRow(1000, 5, QStringLiteral("12/14/2026"), QStringLiteral("Buffalo Bills @ Miami Dolphins"),
                   QStringLiteral("Over 43.5"), QStringLiteral("OU"));
    window->lblMessage()->setText(window->lblMessage()->text().replace(QStringLiteral("{xxx}"), QStringLiteral("non-winning")));
    window->FormatGrid();
    return window;
}

std::unique_ptr<frmPrintOptions> printOptions(bool graded)
{
    auto window = std::make_unique<frmPrintOptions>();
    window->SetOptionCaption(1, QStringLiteral("Blank Pick Sheet"));
    if (graded) {
        window->SetOptionCaption(2, QStringLiteral("Selected Picks"));
        window->SetOptionCaption(3, QStringLiteral("Wager Result"));
    }
    window->PositionControls();
    return window;
}

// The wager entry screen with its Copy button's menu, for the game choice given.
Window copyMenu(Demo &demo, const QString &choice)
{
    auto screen = std::make_unique<WagerBoard::frmPicks>(Shell::PicksContextOf(demo.application(), demo.navigation()));
    screen->Form_Load();
    screen->Form_Activate();
    auto *games = screen->findChild<QComboBox *>(QStringLiteral("cboData_0"));
    games->setCurrentIndex(games->findText(choice));
    // As once a wager is saved: the Copy button, and with it its menu, enabled.
    screen->findChild<QToolButton *>(QStringLiteral("tlbCopy"))->setEnabled(true);
    screen->show();
    auto *menu = screen->findChild<QMenu *>(QStringLiteral("mnuCopy"));
    return Window(std::unique_ptr<QObject>(screen.release()), menu);
}

// A new three-team parlay of AnnL with its three parts chosen: the payout box shows what it pays.
std::unique_ptr<QWidget> payoutBox(Demo &demo, bool roundRobin = false)
{
    Testing::SmallBook &book = demo.book();
    const int season = book.Season().Year(roundRobin ? 2051 : 2036).Add();
    const char *teams[][2] = {{"Buffalo Bills", "Miami Dolphins"},
                              {"Los Angeles Chargers", "Denver Broncos"},
                              {"Green Bay Packers", "Chicago Bears"}};
    for (const auto &pair : teams) {
        const int game = book.Game().Season(season).Teams(QLatin1String(pair[0]), QLatin1String(pair[1])).On(book.Day()).Add();
        book.Line().Game(game).Spread(QStringLiteral("-3")).Total(QStringLiteral("44.5")).Add();
    }
    const int parlay = roundRobin ? book.CustomBet().RoundRobin(3, 2).Add() : book.CustomBet().Parlay(3).Add();
    auto screen = std::make_unique<WagerBoard::frmPicks>(Shell::PicksContextOf(demo.application(), demo.navigation()));
    screen->Form_Load();
    screen->Form_Activate();
    auto *games = screen->findChild<QComboBox *>(QStringLiteral("cboData_0"));
    games->setCurrentIndex(games->findData(season));
    screen->findChild<Controls::Lookup *>(QStringLiteral("luPlayer"))->SetValue(demo.ann);
    screen->RunValidate(QStringLiteral("luPlayer"));
    screen->findChild<Platform::XBWagrex *>(QStringLiteral("txtWager"))->SetValue(QStringLiteral("205.75"));
    screen->RunValidate(QStringLiteral("txtWager"));
    for (int row = 1; row <= 3; ++row)
        screen->LinesPick(row)->ClickAway();
    auto *types = screen->findChild<QComboBox *>(QStringLiteral("cboCustomBet"));
    types->setCurrentIndex(types->findData(parlay));
    screen->RunValidate(QStringLiteral("cboCustomBet"));
    screen->Controller().Commands().SetComputePayout();
    return screen;
}

using GameTeams = QList<QPair<QString, QString>>; // away, home of each game

const GameTeams &dayTeams()
{
    static const GameTeams teams{{QStringLiteral("Fulton Foxes"), QStringLiteral("Harbor Hawks")},
                                 {QStringLiteral("Granite Bears"), QStringLiteral("Lakeside Lions")}};
    return teams;
}

// A wager screen of AnnL on a day of its own (two games, lines -3 and 44.5), with the away side of
// the first game chosen and an amount: scored games carry their final score.
std::unique_ptr<WagerBoard::frmPicks> wagerOnDay(Demo &demo, WagerBoard::PicksContext context, int year,
                                                 const QList<QPair<int, int>> &scores, int betType,
                                                 const GameTeams &teams = dayTeams())
{
    Testing::SmallBook &book = demo.book();
    const int season = book.Season().Year(year).Add();
    for (int g = 0; g < teams.size(); ++g) {
        auto game = book.Game().Season(season).Teams(teams[g].first, teams[g].second).On(book.Day());
        if (g < scores.size())
            game.Score(scores[g].first, scores[g].second);
        book.Line().Game(game.Add()).Spread(QStringLiteral("-3")).Total(QStringLiteral("44.5")).Add();
    }
    auto screen = std::make_unique<WagerBoard::frmPicks>(std::move(context));
    screen->Form_Load();
    screen->Form_Activate();
    screen->findChild<QCheckBox *>(QStringLiteral("chkAutoCopy"))->setChecked(false);
    auto *games = screen->findChild<QComboBox *>(QStringLiteral("cboData_0"));
    games->setCurrentIndex(games->findData(season));
    screen->findChild<Controls::Lookup *>(QStringLiteral("luPlayer"))->SetValue(demo.ann);
    screen->RunValidate(QStringLiteral("luPlayer"));
    screen->findChild<Platform::XBWagrex *>(QStringLiteral("txtWager"))->SetValue(QStringLiteral("110"));
    screen->RunValidate(QStringLiteral("txtWager"));
    screen->LinesPick(1)->ClickAway();
    auto *types = screen->findChild<QComboBox *>(QStringLiteral("cboCustomBet"));
    types->setCurrentIndex(types->findData(betType));
    screen->RunValidate(QStringLiteral("cboCustomBet"));
    screen->State().bConfirmWager = true;
    return screen;
}

// The question before a wager on a game already over is saved: Dec 2's game still on the board.
std::unique_ptr<QWidget> finishedGameQuestion(Demo &demo)
{
    const int straight = demo.book().CustomBet().Straight().Description(QStringLiteral("Straight")).Add();
    auto screen = wagerOnDay(demo, Shell::PicksContextOf(demo.application(), demo.navigation()), 2071, {{21, 17}}, straight);
    return AskedQuestion(QStringLiteral("Game Already Final"), [&] { screen->Controller().Commands().SaveWagerCommand(); });
}

// The confirmation the save of AnnL's wager on a day of its own asks for, after `pick` adds to the
// first game's away side.
std::unique_ptr<QWidget> confirmationOfSave(Demo &demo, int year, int betType, const GameTeams &teams,
                                            const std::function<void(WagerBoard::frmPicks &)> &pick)
{
    std::unique_ptr<frmConfirmWager> shown;
    WagerBoard::PicksContext context = Shell::PicksContextOf(demo.application(), demo.navigation());
    // The window the save opens lives only while the save waits: its rows and boxes are kept in
    // one of the gallery's own.
    context.runDialog = [&shown](QDialog &dialog) {
        auto *asked = qobject_cast<frmConfirmWager *>(&dialog);
        if (!asked)
            return int(QDialog::Rejected);
        shown = std::make_unique<frmConfirmWager>();
        shown->Mode = asked->Mode;
        shown->InitArray(qint16(asked->TeamArray->RowCount()));
        for (int row = 0; row < asked->TeamArray->RowCount(); ++row)
            shown->AddRow(asked->TeamArray->Value(row, 0), asked->TeamArray->Value(row, 1), asked->TeamArray->Value(row, 2),
                          asked->TeamArray->Value(row, 3).toInt(), asked->TeamArray->Value(row, 4).toInt());
        const std::pair<QLineEdit *, QLineEdit *> boxes[] = {
            {asked->txtPlayer(), shown->txtPlayer()},     {asked->txtSeason(), shown->txtSeason()},
            {asked->txtGameDate(), shown->txtGameDate()}, {asked->txtBetType(), shown->txtBetType()},
            {asked->txtWager(), shown->txtWager()},       {asked->txtPayout(), shown->txtPayout()}};
        for (const auto &[from, to] : boxes)
            to->setText(from->text());
        shown->FormatGrid();
        shown->SetBetTypes({asked->txtBetType()->text()});
        shown->SetupForm(false);
        return int(QDialog::Rejected);
    };
    auto screen = wagerOnDay(demo, std::move(context), year, {}, betType, teams);
    pick(*screen);
    screen->Controller().Commands().SaveWagerCommand();
    if (!shown)
        throw std::runtime_error("the save asked for no confirmation");
    return shown;
}

// The confirmation of a two-team six-point teaser, as the save asks for it: each leg at its teased
// line (+3 becomes +9, the over 44.5 becomes 38.5), no leg's vig.
std::unique_ptr<QWidget> teaserConfirmation(Demo &demo)
{
    const int teaser = demo.book().CustomBet().Teaser(2, 6).Description(QStringLiteral("2 Team 6 Point Teaser")).Add();
    return confirmationOfSave(demo, 2072, teaser, dayTeams(), [](WagerBoard::frmPicks &screen) { screen.LinesPick(2)->ClickOver(); });
}

// A parlay on both games of a day whose teams meet twice: each line names its own game, not the
// first one of the team.
std::unique_ptr<QWidget> rematchConfirmation(Demo &demo)
{
    const int parlay = demo.book().CustomBet().Parlay(2).Description(QStringLiteral("2 Team Parlay")).Add();
    const GameTeams rematch{{QStringLiteral("Fulton Foxes"), QStringLiteral("Harbor Hawks")},
                            {QStringLiteral("Harbor Hawks"), QStringLiteral("Fulton Foxes")}};
    return confirmationOfSave(demo, 2081, parlay, rematch, [](WagerBoard::frmPicks &screen) { screen.LinesPick(2)->ClickHome(); });
}

// Drops the menu down under its button, as a click on the button's arrow does.
void dropDown(QWidget &window)
{
    auto &menu = static_cast<QMenu &>(window);
    auto *button = qobject_cast<QToolButton *>(menu.parentWidget());
    menu.popup(button ? button->mapToGlobal(QPoint(0, button->height())) : QPoint());
}

void showReport(QWidget &window)
{
    static_cast<ScreenKit::frmMessage &>(window).ShowMessage();
}

std::unique_ptr<QWidget> invalidWager()
{
    auto message = std::make_unique<ScreenKit::frmMessage>();
    message->SetText(kInvalidWagerHeading + QStringLiteral("\r\n\r\n")
                     + InvalidWagerReport({}, {QStringLiteral("Amount wagered exceeds the player's wager limit of $500.00")},
                                          {QStringLiteral("A 3 team parlay requires 3 picks.")},
                                          {{QStringLiteral("Buffalo Bills @ Miami Dolphins"),
                                            {QStringLiteral("The Spread has changed."), QStringLiteral("The game has started.")}},
                                           {QStringLiteral("Green Bay Packers @ Chicago Bears"),
                                            {QStringLiteral("The game is no longer active.")}}},
                                          false));
    message->SetCaption(QStringLiteral("Problem Saving Picks"));
    message->SetWordWrap(true);
    message->SetMessageStyle(48);
    message->SetFormWidth(7200);
    return message;
}

std::unique_ptr<QWidget> invalidStraightWagers()
{
    StraightProblems problems;
    problems.missingAmounts << QStringLiteral("  * Buffalo Bills @ Miami Dolphins (Money pick)");
    problems.overLimit << QStringLiteral("  * Los Angeles Chargers @ Denver Broncos (ATS pick) - $750.00")
                       << QStringLiteral("  * Los Angeles Chargers @ Denver Broncos (O/U pick) - $600.00");
    problems.wagerLimit = *Currency::FromText(QStringLiteral("500"));
    problems.creditLimit = *Currency::FromText(QStringLiteral("1000"));
    problems.balance = *Currency::FromText(QStringLiteral("-400"));
    problems.total = *Currency::FromText(QStringLiteral("1350"));
    problems.lines << QStringLiteral("  * Green Bay Packers @ Chicago Bears - Spread has changed.")
                   << QStringLiteral("  * New York Jets @ New England Patriots - Game in-progress or completed");
    auto message = std::make_unique<ScreenKit::frmMessage>();
    message->SetText(StraightWagersReport(problems));
    message->SetMessageFontName(QStringLiteral("Courier New"));
    message->SetCaption(QStringLiteral("Invalid Wager Information"));
    message->SetMessageStyle(48);
    message->SetFormWidth(9200);
    message->SetFormHeight(9000);
    return message;
}

std::unique_ptr<QWidget> wagersCreated()
{
    const QString rule = QString(50, QLatin1Char('=')) + QStringLiteral("\r\n");
    QString list = rule;
    const struct
    {
        int id;
        const char *game, *pick, *amount;
    } wagers[] = {{1041, "Buffalo Bills @ Miami Dolphins", "Buffalo Bills -3 (-110)", "$110.00"},
                  {1042, "Los Angeles Chargers @ Denver Broncos", "Over 44.5 (-110)", "$55.00"},
                  {1043, "Green Bay Packers @ Chicago Bears", "Chicago Bears +150", "$100.00"}};
    for (const auto &w : wagers)
        list += QStringLiteral("Wager ID: %1   Player: AnnL   Straight Wager\r\nRESULT: Pending\r\n\r\n"
                               "12/14/2026  %2\r\n   %3\r\n\r\nRisk %4\r\n")
                    .arg(w.id)
                    .arg(QLatin1String(w.game), QLatin1String(w.pick), QLatin1String(w.amount))
            + rule;
    auto message = std::make_unique<ScreenKit::frmMessage>();
    message->SetText(QStringLiteral("The following wagers have been created:\r\n\r\n") + list);
    message->SetCaption(QStringLiteral("Wagers Saved"));
    message->SetMessageKind(ScreenKit::frmMessage::kWagerTicket);
    message->SetEmailAddress(QStringLiteral("ann@example.com"));
    message->SetEmailSubject(QStringLiteral("Wager Ticket"));
    message->SetFormWidth(7200);
    message->SetFormHeight(6400);
    return message;
}

} // namespace

void AddWagerCommandsEntries(Table &table)
{
    table.Add(QStringLiteral("frmPicks-CopyMenu"), [](Demo &demo) { return copyMenu(demo, QStringLiteral("Todays Games")); },
              dropDown);
    table.Add(QStringLiteral("frmPicks-CopyMenuMultipleStraight"),
              [](Demo &demo) { return copyMenu(demo, QStringLiteral("Multiple Straight Wagers")); }, dropDown);
    table.Add(QStringLiteral("frmPicks-PayoutBox"), [](Demo &demo) { return payoutBox(demo); });
    table.Add(QStringLiteral("frmPicks-PayoutBoxRoundRobin"), [](Demo &demo) { return payoutBox(demo, true); });
    table.Add(QStringLiteral("frmConfirmWager"),
              [](Demo &) { return confirmWager(0, QStringLiteral("Parlay - Full Game"), false); }, openModal);
    table.Add(QStringLiteral("frmConfirmWager-Review"),
              [](Demo &) { return confirmWager(1, QStringLiteral("Straight Wager - Full Game"), true); }, openModal);
    table.Add(QStringLiteral("frmConfirmWager-RoundRobin"),
              [](Demo &) {
                  return confirmWager(0, QStringLiteral("3 team 2 way round robin - Full Game"), false,
                                      PaymentLedger::RoundRobinRisk(Currency::FromUnits(30), 3, 2));
              },
              openModal);
    table.Add(QStringLiteral("frmConfirmWager-Reverse"),
              [](Demo &) {
                  return confirmWager(0, QStringLiteral("2 team reverse - Full Game"), false,
                                      PaymentLedger::ReverseRisk(Currency::FromUnits(30), 2.2));
              },
              openModal);
    table.Add(QStringLiteral("frmConfirmWager-Future"),
              [](Demo &) { return confirmWager(0, QStringLiteral("Future"), false); }, openModal);
    table.Add(QStringLiteral("frmConfirmWager-Teaser"), [](Demo &demo) { return teaserConfirmation(demo); }, openModal);
    table.Add(QStringLiteral("frmConfirmWager-Rematch"), [](Demo &demo) { return rematchConfirmation(demo); }, openModal);
    table.Add(QStringLiteral("frmPicks-GameAlreadyFinal"), [](Demo &demo) { return finishedGameQuestion(demo); },
              OpenQuestion);
    table.Add(QStringLiteral("frmBuyPoints"),
              [](Demo &) { return buyPoints(QStringLiteral("Buffalo Bills"), QStringLiteral("-3"), QStringLiteral("1.5")); },
              openModal);
    table.Add(QStringLiteral("frmBuyPoints-Over"),
              [](Demo &) { return buyPoints(QStringLiteral("Over"), QStringLiteral("0.5"), QStringLiteral("1")); },
              openModal);
    table.Add(QStringLiteral("frmTeamSearch"), [](Demo &demo) { return teamSearch(demo, false); }, openModal);
    table.Add(QStringLiteral("frmTeamSearch-ShowSport"), [](Demo &demo) { return teamSearch(demo, true); }, openModal);
    table.Add(QStringLiteral("frmIfWager"), [](Demo &) { return ifWager(); }, openModal);
    table.Add(QStringLiteral("frmPrintOptions"), [](Demo &) { return printOptions(true); }, openModal);
    table.Add(QStringLiteral("frmPrintOptions-One"), [](Demo &) { return printOptions(false); }, openModal);
    table.Add(QStringLiteral("frmMessage-InvalidWager"), [](Demo &) { return invalidWager(); }, showReport);
    table.Add(QStringLiteral("frmMessage-InvalidStraightWagers"), [](Demo &) { return invalidStraightWagers(); },
              showReport);
    table.Add(QStringLiteral("frmMessage-WagersCreated"), [](Demo &) { return wagersCreated(); }, showReport);
}

} // namespace Corbalt::Gallery
