// The windows of app/lines and the lines screen's entry rows: the screen as it opens, with the
// demo book's day on the lines page, with a long day on the first of two pages, with a season
// without games, with futures on the odds page and with the calendar open; and each entry row in
// a window of its own; the history of a game's line and of a proposition's odds; a team found;
// a save refused over a line another computer changed.

#include "testing/gallery/Gallery.h"

#include "app/lines/frmHistory.h"
#include "app/lines/frmLinesOdds.h"
#include "app/screenkit/frmMessage.h"
#include "app/shell/Application.h"
#include "app/shell/ProgramScreens.h"
#include "app/wagercommands/frmTeamSearch.h"
#include "business/games/CLineOdd.h"
#include "business/games/CSchedule.h"
#include "common/PromptService.h"
#include "platform/pickcontrols/XBLines.h"
#include "platform/pickcontrols/XBOdds.h"
#include "platform/recordset/Command.h"
#include "testing/SmallBook.h"

#include <QComboBox>
#include <QDialog>

#include <stdexcept>

namespace Corbalt::Gallery {

namespace {

std::unique_ptr<Lines::frmLinesOdds> lines(Demo &demo)
{
    auto window = std::make_unique<Lines::frmLinesOdds>(Shell::LinesContextOf(demo.application()));
    window->Form_Load();
    return window;
}

void choose(Lines::frmLinesOdds &window, int season)
{
    auto *seasons = window.findChild<QComboBox *>(QStringLiteral("cboData_0"));
    seasons->setCurrentIndex(seasons->findData(season));
}

std::unique_ptr<Lines::frmLinesOdds> chosen(Demo &demo, int season)
{
    auto window = lines(demo);
    choose(*window, season);
    return window;
}

// Two later versions of a stored line: the history then holds three.
void twoMoreVersions(Demo &demo, int lineID, const char *column, const QStringList &values)
{
    Platform::Command command(demo.connection());
    for (int v = 0; v < values.size(); ++v)
        command.Execute(QStringLiteral("UPDATE LinesOdds SET %1 = ?, ModifiedDate = ? WHERE LinesOddsID = ?").arg(QLatin1String(column)),
                        QVariantList{values[v], QDateTime(demo.book().Day().addDays(-2 + v), QTime(9 + 3 * v, 15)), lineID});
}

} // namespace

void AddLinesEntries(Table &table)
{
    // As it opens: no season chosen, "Select a season." and the lines page's headers.
    table.Add(QStringLiteral("frmLinesOdds"), [](Demo &demo) { return lines(demo); });
    // The demo book's season on its day: the lines page with the book's games.
    table.Add(QStringLiteral("frmLinesOdds-LinesPage"), [](Demo &demo) { return chosen(demo, demo.season); });
    // The Off popup's spread and total entries applied: every row shows "OFF", unsaved.
    table.Add(QStringLiteral("frmLinesOdds-LinesOff"), [](Demo &demo) {
        auto window = chosen(demo, demo.season);
        window->mnuLineOff_Click();
        window->mnuOverUnderOff_Click();
        return window;
    });
    // A day of 40 games: the first of two pages, the scroll bar and "Page 1 of 2".
    table.Add(QStringLiteral("frmLinesOdds-Paging"), [](Demo &demo) {
        Testing::SmallBook &book = demo.book();
        const int season = book.Season().Year(2041).Add();
        for (int g = 1; g <= 40; ++g) {
            const int game = book.Game()
                                 .Season(season)
                                 .Teams(QStringLiteral("Away Team %1").arg(g), QStringLiteral("Home Team %1").arg(g))
                                 .On(book.Day())
                                 .Add();
            book.Line().Game(game).Spread(QStringLiteral("-3.5")).Total(QStringLiteral("44.5")).Add();
        }
        return chosen(demo, season);
    });
    // A season without games: "No Schedule Available" and the calendar button disabled.
    table.Add(QStringLiteral("frmLinesOdds-NoSchedule"), [](Demo &demo) {
        return chosen(demo, demo.book().Season().Year(2042).Add());
    });
    // Futures on the odds page.
    table.Add(QStringLiteral("frmLinesOdds-OddsPage"), [](Demo &demo) {
        Testing::SmallBook &book = demo.book();
        const int season = book.Season().Futures().Year(2043).Add();
        const char *teams[][2] = {{"Kansas City", "5/2"}, {"Buffalo", "4/1"}, {"Philadelphia", "6/1"}, {"Detroit", "8/1"}};
        for (const auto &team : teams)
            book.Game().Season(season).On(book.Day().addDays(50))
                .Proposition(book.Team().Name(QLatin1String(team[0])).Add(), QLatin1String(team[1])).Add();
        return chosen(demo, season);
    });
    // The calendar dropped under the date list.
    table.Add(QStringLiteral("frmLinesOdds-Calendar"), [](Demo &demo) {
        auto window = chosen(demo, demo.season);
        window->show();
        window->cmdGameDate_Click();
        return window;
    });
    // A game's line in three versions, the newest first.
    table.Add(QStringLiteral("frmHistory"), [](Demo &demo) {
        const int lineID = Platform::Command(demo.connection())
                               .ExecuteScalar(QStringLiteral("SELECT LinesOddsID FROM LinesOdds WHERE ScheduleID = ? "
                                                             "AND COALESCE(Period, 0) = 0"),
                                              QVariantList{demo.games.value(0)})
                               .toInt();
        twoMoreVersions(demo, lineID, "Line", {QStringLiteral("-4"), QStringLiteral("-4.5")});
        auto window = std::make_unique<Lines::frmHistory>(demo.connection());
        window->SeasonID = demo.season;
        window->setWindowTitle(QStringLiteral("Lines History"));
        window->GetHistory(lineID, Lines::frmHistory::kGame);
        return window;
    });
    // A proposition's odds in three versions.
    table.Add(QStringLiteral("frmHistory-Proposition"), [](Demo &demo) {
        Testing::SmallBook &book = demo.book();
        const int season = book.Season().Futures().Year(2044).Add();
        const int game = book.Game().Season(season).On(book.Day().addDays(50))
                             .Proposition(book.Team().Name(QStringLiteral("Tampa Bay Lightning")).Add(), QStringLiteral("5/2")).Add();
        const int lineID = Platform::Command(demo.connection())
                               .ExecuteScalar(QStringLiteral("INSERT INTO LinesOdds (SeasonID, ScheduleID, Line, RotAway, "
                                                             "Inactive, IgnoreWeb, ModifiedDate) VALUES (?, ?, '5/2', '1001', 0, 0, ?) "
                                                             "RETURNING LinesOddsID"),
                                              QVariantList{season, game, QDateTime(book.Day().addDays(-3), QTime(8, 0))})
                               .toInt();
        twoMoreVersions(demo, lineID, "Line", {QStringLiteral("3/1"), QStringLiteral("7/2")});
        auto window = std::make_unique<Lines::frmHistory>(demo.connection());
        window->SeasonID = season;
        window->setWindowTitle(QStringLiteral("Odds History"));
        window->GetHistory(lineID, Lines::frmHistory::kProposition);
        return window;
    });
    // A team found on the second page: the page turned and its side coloured.
    table.Add(QStringLiteral("frmLinesOdds-TeamFound"), [](Demo &demo) {
        Testing::SmallBook &book = demo.book();
        const int season = book.Season().Year(2045).Add();
        QList<int> games;
        for (int g = 1; g <= 30; ++g) {
            games << book.Game()
                         .Season(season)
                         .Teams(QStringLiteral("Away Team %1").arg(g), QStringLiteral("Home Team %1").arg(g))
                         .On(book.Day())
                         .Add();
            book.Line().Game(games.last()).Add();
        }
        Lines::LinesContext context = Shell::LinesContextOf(demo.application());
        // The search answers as the clerk who picked the home side of game 28.
        struct Pick
        {
            QString team;
            qint32 teamID = -99, scheduleID = -99;
        };
        auto pick = std::make_shared<Pick>();
        context.runDialog = [pick](QDialog &dialog) {
            if (auto *search = qobject_cast<WagerCommands::frmTeamSearch *>(&dialog)) {
                search->Team = pick->team;
                search->TeamID = pick->teamID;
                search->ScheduleID = pick->scheduleID;
            }
            return int(QDialog::Accepted);
        };
        auto window = std::make_unique<Lines::frmLinesOdds>(std::move(context));
        window->Form_Load();
        choose(*window, season);
        if (const CSchedule *game = window->oSchedules().Item(28)) {
            pick->team = game->Text(QStringLiteral("Home Team"));
            pick->teamID = qint32(game->Number(QStringLiteral("HomeTeamID")));
            pick->scheduleID = qint32(game->Number(QStringLiteral("ScheduleID")));
        }
        window->LocateTeam();
        return window;
    });
    // A save refused because another computer changed the home money line this screen read and
    // changed: the problems window names the game, the value stored now and the one read.
    table.Add(QStringLiteral("frmMessage-LinesChanged"), [](Demo &demo) {
        Lines::LinesContext context = Shell::LinesContextOf(demo.application());
        auto shown = std::make_shared<std::pair<QString, QString>>();
        context.showMessage = [shown](const QString &caption, const QString &text) { *shown = {caption, text}; };
        {
            Lines::frmLinesOdds window(std::move(context));
            window.Form_Load();
            choose(window, demo.season);
            CLineOdd *line = window.oLinesOdds().Item(1);
            if (!line)
                throw std::runtime_error("the demo day has no line");
            const QVariant lineID = line->Fields().Item(QStringLiteral("LinesOddsID"))->Value();
            const Platform::Command sql(demo.connection());
            const QVariant before = sql.ExecuteScalar(QStringLiteral("SELECT MoneyLineHome FROM LinesOdds WHERE LinesOddsID = ?"),
                                                      QVariantList{lineID});
            sql.Execute(QStringLiteral("UPDATE LinesOdds SET MoneyLineHome = '-145' WHERE LinesOddsID = ?"), QVariantList{lineID});
            line->Fields().Item(QStringLiteral("MoneyLineHome"))->SetValue(QStringLiteral("-175"));
            window.SaveLines();
            sql.Execute(QStringLiteral("UPDATE LinesOdds SET MoneyLineHome = ? WHERE LinesOddsID = ?"), QVariantList{before, lineID});
        }
        if (shown->second.isEmpty())
            throw std::runtime_error("the save was not refused");
        auto message = std::make_unique<ScreenKit::frmMessage>();
        message->SetText(shown->second);
        message->SetCaption(shown->first);
        message->SetMessageStyle(MsgBox::Exclamation);
        return std::unique_ptr<QWidget>(std::move(message));
    }, [](QWidget &window) { static_cast<ScreenKit::frmMessage &>(window).ShowMessage(); });
    table.Add(QStringLiteral("XBLines"), [](Demo &) {
        auto *row = new Platform::XBLines(1);
        row->SetBetStyle(QStringLiteral("Point Spread & Money Line"));
        row->SetApplyVig(true);
        const char *texts[][2] = {{"GameDate", "12/14/2026"}, {"GameTime", "01:00 PM"}, {"RotAway", "101"},
                                  {"RotHome", "102"}, {"AwayTeam", "Dallas Cowboys"}, {"HomeTeam", "New York Giants"},
                                  {"MoneyLineAway", "+150"}, {"MoneyLineHome", "-170"}, {"OverUnder", "44.5"},
                                  {"Line", "-3.5"}, {"VigLineAway", "-110"}, {"VigLineHome", "-110"},
                                  {"VigOver", "-110"}, {"VigUnder", "-110"}};
        for (const auto &text : texts)
            row->SetText(QLatin1String(text[0]), QLatin1String(text[1]));
        row->SetIgnoreWeb(1);
        row->setMinimumSize(row->sizeHint());
        return ControlWindow(QStringLiteral("XBLines"), row, QSize(row->sizeHint().width() + 24, row->sizeHint().height() + 24));
    });
    table.Add(QStringLiteral("XBOdds"), [](Demo &) {
        auto *row = new Platform::XBOdds(1);
        row->SetText(QStringLiteral("GameDate"), QStringLiteral("02/07/2027"));
        row->SetText(QStringLiteral("RotAway"), QStringLiteral("1001"));
        row->SetText(QStringLiteral("Entity"), QStringLiteral("Kansas City Chiefs"));
        row->SetText(QStringLiteral("Line"), QStringLiteral("5/2"));
        row->setMinimumSize(row->sizeHint());
        return ControlWindow(QStringLiteral("XBOdds"), row, QSize(row->sizeHint().width() + 24, row->sizeHint().height() + 24));
    });
}

} // namespace Corbalt::Gallery
