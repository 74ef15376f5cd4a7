// The windows of app/scores and the score rows of platform/pickcontrols: the scores screen as it
// opens, with the demo book's day on the games board, with its first half chosen, with a long day
// on the first of two pages, with a season without games, with an MLB day offering the
// not-a-regulation-game mark, with futures on the propositions board, with a postponed event and
// with the calendar open, with a team found by the search; the question before saving a first half
// above the game's final score; the lists of problems of a save and of a download; and each score
// row in a window of its own.

#include "testing/gallery/Gallery.h"

#include "app/scores/frmScores.h"
#include "app/screenkit/frmMessage.h"
#include "app/wagercommands/frmTeamSearch.h"
#include "app/shell/ProgramScreens.h"
#include "platform/pickcontrols/XBLinesScore.h"
#include "platform/pickcontrols/XBOddsScore.h"
#include "platform/recordset/Command.h"
#include "platform/recordset/TransactionGuard.h"
#include "testing/SmallBook.h"

#include <QComboBox>
#include <QLineEdit>
#include <QStringList>

#include <functional>
#include <stdexcept>

namespace Corbalt::Gallery {

namespace {

std::unique_ptr<Scores::frmScores> scoresScreen(Demo &demo,
                                                std::function<void(Scores::ScoresContext &)> adjust = {})
{
    Scores::ScoresContext context = Shell::ScoresContextOf(demo.application(), demo.navigation());
    if (adjust)
        adjust(context);
    auto window = std::make_unique<Scores::frmScores>(std::move(context));
    window->Form_Load();
    return window;
}

std::unique_ptr<Scores::frmScores> scoresChosen(Demo &demo, int season,
                                                std::function<void(Scores::ScoresContext &)> adjust = {})
{
    auto window = scoresScreen(demo, std::move(adjust));
    auto *seasons = window->findChild<QComboBox *>(QStringLiteral("cboData_0"));
    seasons->setCurrentIndex(seasons->findData(season));
    return window;
}

// The demo season's board whose message boxes are kept in caption and text, for their picture.
std::unique_ptr<Scores::frmScores> scoresKeepingMessages(Demo &demo, QString &caption, QString &text)
{
    return scoresChosen(demo, demo.season, [&caption, &text](Scores::ScoresContext &context) {
        context.showMessage = [&caption, &text](const QString &shownCaption, const QString &shownText, int) {
            caption = shownCaption;
            text = shownText;
        };
    });
}

// The shared message window with a list, as the scores screen fills it.
std::unique_ptr<QWidget> problemList(const QString &caption, const QString &text, int widthTwips)
{
    auto message = std::make_unique<ScreenKit::frmMessage>();
    message->SetText(text);
    message->SetCaption(caption);
    message->SetMessageStyle(48);
    if (widthTwips > 0)
        message->SetFormWidth(widthTwips);
    return message;
}

int futuresSeason(Demo &demo, int year, const QDate &day, const QStringList &entities)
{
    Testing::SmallBook &book = demo.book();
    const int season = book.Season().Futures().Year(year).Add();
    for (const QString &entity : entities)
        book.Game().Season(season).On(day).Proposition(book.Team().Name(entity).Add(), QStringLiteral("4/1")).Add();
    return season;
}

} // namespace

void AddScoresEntries(Table &table)
{
    // As it opens: no season chosen, "Select a season." and the games board's headers.
    table.Add(QStringLiteral("frmScores"), [](Demo &demo) { return scoresScreen(demo); });
    // The demo book's season on its day: played games with their scores, the period list.
    table.Add(QStringLiteral("frmScores-GamesBoard"), [](Demo &demo) { return scoresChosen(demo, demo.season); });
    // The same day's first half: the period scores, no first-half games of their own.
    table.Add(QStringLiteral("frmScores-FirstHalf"), [](Demo &demo) {
        auto window = scoresChosen(demo, demo.season);
        auto *periods = window->findChild<QComboBox *>(QStringLiteral("cboPeriod"));
        periods->setCurrentIndex(periods->findData(1));
        return window;
    });
    // A day of 40 games: the first of two pages, the scroll bar and "Page 1 of 2".
    table.Add(QStringLiteral("frmScores-Paging"), [](Demo &demo) {
        Testing::SmallBook &book = demo.book();
        const int season = book.Season().Year(2064).Add();
        for (int g = 1; g <= 40; ++g)
            book.Game()
                .Season(season)
                .Teams(QStringLiteral("Away Team %1").arg(g), QStringLiteral("Home Team %1").arg(g))
                .On(book.Day())
                .Score(g % 5 * 7, g % 4 * 3)
                .Add();
        return scoresChosen(demo, season);
    });
    // A season without games: "No Schedule Available" and the calendar button disabled.
    table.Add(QStringLiteral("frmScores-NoSchedule"), [](Demo &demo) {
        return scoresChosen(demo, demo.book().Season().Year(2065).Add());
    });
    // An MLB day: the not-a-regulation-game mark is offered; one game postponed, one cut short.
    table.Add(QStringLiteral("frmScores-NotRegulation"), [](Demo &demo) {
        Testing::SmallBook &book = demo.book();
        const int season = book.Season().Sport(Testing::SmallBookKeys::kMLB).Year(2066).Add();
        book.Game().Season(season).Teams(QStringLiteral("New York Yankees"), QStringLiteral("Boston Red Sox")).On(book.Day()).At(QStringLiteral("01:05 PM")).Score(3, 2).NotRegular().Add();
        book.Game().Season(season).Teams(QStringLiteral("Chicago Cubs"), QStringLiteral("St. Louis Cardinals")).On(book.Day()).At(QStringLiteral("02:20 PM")).Postponed().Add();
        book.Game().Season(season).Teams(QStringLiteral("Los Angeles Dodgers"), QStringLiteral("San Francisco Giants")).On(book.Day()).At(QStringLiteral("10:10 PM")).Add();
        return scoresChosen(demo, season);
    });
    // Futures on the propositions board, one marked the winner.
    table.Add(QStringLiteral("frmScores-PropositionsBoard"), [](Demo &demo) {
        const int season = futuresSeason(demo, 2047, demo.book().Day().addDays(60),
                                         {QStringLiteral("Boston Celtics"), QStringLiteral("Denver Nuggets"),
                                          QStringLiteral("Milwaukee Bucks"), QStringLiteral("Phoenix Suns"),
                                          QStringLiteral("Golden State Warriors")});
        Platform::Command(demo.connection())
            .Execute(QStringLiteral("UPDATE Schedule SET PropWinner = 1 WHERE ScheduleID = "
                                    "(SELECT MIN(ScheduleID) FROM Schedule WHERE SeasonID = ?)"),
                     QVariantList{season});
        return scoresChosen(demo, season);
    });
    // A postponed event: "Event Postponed" checked.
    table.Add(QStringLiteral("frmScores-EventPostponed"), [](Demo &demo) {
        const int season = futuresSeason(demo, 2048, demo.book().Day().addDays(70),
                                         {QStringLiteral("Scottie Scheffler"), QStringLiteral("Rory McIlroy"),
                                          QStringLiteral("Jon Rahm")});
        Platform::Command(demo.connection())
            .Execute(QStringLiteral("UPDATE Schedule SET Postponed = 1 WHERE SeasonID = ?"), QVariantList{season});
        return scoresChosen(demo, season);
    });
    // The calendar dropped under the date list.
    table.Add(QStringLiteral("frmScores-Calendar"), [](Demo &demo) {
        auto window = scoresChosen(demo, demo.season);
        window->show();
        window->cmdGameDate_Click();
        return window;
    });
    // A team found by the search: the home team of the second game, its cell light orange.
    table.Add(QStringLiteral("frmScores-FoundTeam"), [](Demo &demo) {
        Scores::ScoresContext context = Shell::ScoresContextOf(demo.application(), demo.navigation());
        Scores::frmScores *screen = nullptr;
        context.runDialog = [&screen](QDialog &dialog) {
            auto &search = static_cast<WagerCommands::frmTeamSearch &>(dialog);
            CSchedule *game = screen->oSchedules().Item(2);
            search.Team = game->Text(QStringLiteral("Home Team"));
            search.TeamID = qint32(game->Number(QStringLiteral("HomeTeamID")));
            search.ScheduleID = qint32(game->Number(QStringLiteral("ScheduleID")));
            return int(QDialog::Accepted);
        };
        auto window = std::make_unique<Scores::frmScores>(std::move(context));
        screen = window.get();
        window->Form_Load();
        auto *seasons = window->findChild<QComboBox *>(QStringLiteral("cboData_0"));
        seasons->setCurrentIndex(seasons->findData(demo.season));
        window->LocateTeam();
        return window;
    });
    // A save refused: the first half of a game with one score, listed under its teams.
    table.Add(QStringLiteral("frmMessage-ProblemSavingScores"), [](Demo &demo) {
        QString caption, text;
        auto window = scoresKeepingMessages(demo, caption, text);
        auto *periods = window->findChild<QComboBox *>(QStringLiteral("cboPeriod"));
        periods->setCurrentIndex(periods->findData(1));
        window->LinesRow(1)->Cell(QStringLiteral("AwayScore"))->setText(QStringLiteral("14"));
        window->LinesRow(1)->Cell(QStringLiteral("HomeScore"))->setText(QString());
        window->ValidateAllControls();
        window->SaveScores();
        window.reset();
        return problemList(caption, text, 0);
    }, [](QWidget &window) { static_cast<ScreenKit::frmMessage &>(window).ShowMessage(); });
    // A score typed on a board read before another computer saved the game's score: the refusal,
    // naming the game, the period and both values. Undone: the demo book stays as it was.
    table.Add(QStringLiteral("frmMessage-ScoresChanged"), [](Demo &demo) {
        Platform::TransactionGuard undone(demo.connection());
        QString caption, text;
        auto window = scoresKeepingMessages(demo, caption, text);
        CSchedule *game = window->oSchedules().Item(1);
        if (!game)
            throw std::runtime_error("the demo day has no game");
        Platform::Command(demo.connection())
            .Execute(QStringLiteral("UPDATE Schedule SET AwayScore = 21, HomeScore = 14 WHERE ScheduleID = ?"),
                     QVariantList{game->Fields().Item(QStringLiteral("ScheduleID"))->Value()});
        window->LinesRow(1)->Cell(QStringLiteral("AwayScore"))->setText(QStringLiteral("10"));
        window->LinesRow(1)->Cell(QStringLiteral("HomeScore"))->setText(QStringLiteral("24"));
        window->ValidateAllControls();
        window->SaveScores();
        window.reset();
        if (text.isEmpty())
            throw std::runtime_error("the save was not refused");
        return problemList(caption, text, 0);
    }, [](QWidget &window) { static_cast<ScreenKit::frmMessage &>(window).ShowMessage(); });
    // A first half typed above the game's final score: the question before the save, No the default.
    table.Add(QStringLiteral("frmScores-ScoreAboveFinal"), [](Demo &demo) {
        Testing::SmallBook &book = demo.book();
        const int season = book.Season().Halves().Year(2074).Add();
        book.Game().Season(season).Teams(QStringLiteral("Fulton Foxes"), QStringLiteral("Harbor Hawks")).On(book.Day())
            .Score(20, 17).Add();
        auto window = scoresChosen(demo, season);
        auto *periods = window->findChild<QComboBox *>(QStringLiteral("cboPeriod"));
        periods->setCurrentIndex(periods->findData(1));
        window->LinesRow(1)->Cell(QStringLiteral("AwayScore"))->setText(QStringLiteral("1010"));
        window->LinesRow(1)->Cell(QStringLiteral("HomeScore"))->setText(QStringLiteral("7"));
        window->ValidateAllControls();
        return AskedQuestion(QStringLiteral("Score Above Final"), [&] { window->SaveScores(); });
    }, OpenQuestion);
    // A download that could not reach the sites.
    table.Add(QStringLiteral("frmMessage-ProblemDownloadingScores"), [](Demo &) {
        return problemList(QStringLiteral("Problem Downloading Scores"),
                           QStringLiteral("The following issues were encountered:\r\n\r\n"
                                          "   * Internet request timed-out. Please try again.\r\n"
                                          "   * Could not find any web sites to download scores from\r\n"),
                           6800);
    }, [](QWidget &window) { static_cast<ScreenKit::frmMessage &>(window).ShowMessage(); });
    table.Add(QStringLiteral("XBLinesScore"), [](Demo &) {
        auto *row = new Platform::XBLinesScore(1);
        const char *texts[][2] = {{"GameDate", "12/14/2026"}, {"GameTime", "01:00 PM"}, {"AwayTeam", "Dallas Cowboys"},
                                  {"HomeTeam", "New York Giants"}, {"AwayScore", "24"}, {"HomeScore", "17"}};
        for (const auto &text : texts)
            row->SetText(QLatin1String(text[0]), QLatin1String(text[1]));
        row->SetAllowNotRegGame(true);
        row->SetIgnoreWeb(1);
        row->setMinimumSize(row->sizeHint());
        return ControlWindow(QStringLiteral("XBLinesScore"), row,
                             QSize(row->sizeHint().width() + 24, row->sizeHint().height() + 24));
    });
    table.Add(QStringLiteral("XBOddsScore"), [](Demo &) {
        auto *row = new Platform::XBOddsScore(1);
        row->SetText(QStringLiteral("GameDate"), QStringLiteral("02/07/2027"));
        row->SetText(QStringLiteral("Entity"), QStringLiteral("Kansas City Chiefs"));
        row->SetPropWinner(1);
        row->setMinimumSize(row->sizeHint());
        return ControlWindow(QStringLiteral("XBOddsScore"), row,
                             QSize(row->sizeHint().width() + 24, row->sizeHint().height() + 24));
    });
}

} // namespace Corbalt::Gallery
