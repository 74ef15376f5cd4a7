// The windows of app/reference: the sports and teams screen on a sport with teams and on one
// without, the sport editor for a new and a fixed sport, the team editor for a new, an edited and
// a read-only team, and the copy dialog for a sport and for a season; the seasons and schedule
// screen on a season of each kind, on a book of its own just after its first season is saved, and
// its question before deleting a game with a paid wager on it.

#include "testing/gallery/Gallery.h"

#include "app/reference/frmCopy.h"
#include "app/reference/frmImport.h"
#include "app/reference/frmSchedule.h"
#include "app/reference/frmScheduleMaint.h"
#include "app/reference/frmSeasonMaint.h"
#include "business/reference/CSeason.h"
#include "business/wagerbook/CWagers.h"
#include "common/PromptService.h"
#include "common/Variant.h"
#include "business/webscores/CWebSchedule.h"
#include "dbtools/install/Installer.h"
#include "app/reference/frmSportMaint.h"
#include "app/reference/frmSportsTeams.h"
#include "app/reference/frmTeamMaint.h"
#include "platform/grid/DataGrid.h"
#include "platform/recordset/Command.h"
#include "platform/recordset/Recordset.h"
#include "platform/recordset/TransactionGuard.h"
#include "testing/SmallBook.h"

#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QLocale>
#include <QToolButton>

namespace Corbalt::Gallery {

namespace {

using Testing::SmallBookKeys::kNBA;
using Testing::SmallBookKeys::kNCAAF;
using Testing::SmallBookKeys::kNFL;
using Testing::SmallBookKeys::kNHL;

// Runs the dialog's own modal loop and returns when it closes. The copy and the import entries
// share it; the cast is unchecked, so it fits only windows that are a QDialog.
void openCopy(QWidget &window)
{
    static_cast<QDialog &>(window).exec();
}

// A sportID of 0 leaves the screen as Form_Load fills it. Any other value goes on to show that
// sport and load its teams, which needs the sports grid filled first.
std::unique_ptr<Reference::frmSportsTeams> sportsTeams(Demo &demo, qint32 sportID)
{
    auto window = std::make_unique<Reference::frmSportsTeams>(demo.connection());
    window->Form_Load();
    if (sportID != 0) {
        window->grdSports()->SetBookmark(1);
        window->ShowSport(sportID);
        window->LoadTeamsGrid(sportID);
    }
    return window;
}

// The first team of the demo book's NFL season: editable, made by the book.
qint32 demoTeam(Demo &demo, bool editable)
{
    Platform::Recordset rst;
    // Takes the lowest TeamID among the sport's teams with the wanted Editable value, so repeated
    // calls give the same team.
    rst.Open(QStringLiteral("SELECT TeamID FROM Team WHERE SportID = ? AND Editable = ? ORDER BY TeamID"),
             demo.connection(), QVariantList{kNFL, editable ? 1 : 0});
    if (!rst.IsEOF())
        return rst.Value(QStringLiteral("TeamID")).toInt();
    // Reached only when the book has no such team. The added one is found by the query next time,
    // so no second copy is made; the two names keep the editable and the read-only team apart.
    return demo.book().Team().Sport(kNFL).Name(editable ? "Arizona Cardinals" : "Atlanta Falcons").Editable(editable).Add();
}

// A teamID of 0 stands for a new team. The sport is set before either branch, so adding and
// editing both start with it known.
std::unique_ptr<Reference::frmTeamMaint> teamEditor(Demo &demo, qint32 teamID)
{
    auto window = std::make_unique<Reference::frmTeamMaint>(demo.connection());
    window->SetlSportID(kNFL);
    if (teamID == 0)
        window->AddTeam();
    else
        window->GetTeam(teamID);
    return window;
}


// A season of the sport in the demo book, made with a few items the first time.
qint32 demoSeason(Demo &demo, int sportID, bool weeks, bool futures)
{
    // An existing season is returned as it is, whatever the weeks and futures flags say. The
    // entries therefore pass the same flags each time for one sport; otherwise the picture would
    // depend on which entry ran first.
    Platform::Recordset rst;
    rst.Open(QStringLiteral("SELECT SeasonID FROM Season WHERE SportID = ? ORDER BY SeasonID"), demo.connection(),
             QVariantList{sportID});
    if (!rst.IsEOF())
        return rst.Value(QStringLiteral("SeasonID")).toInt();
    auto season = demo.book().Season().Sport(sportID).Year(2026);
    if (weeks)
        season.ByWeeks();
    if (futures)
        season.Futures();
    // The season is added before its items because each of them is tied to it by this ID.
    const int seasonID = season.Add();
    const QDate day = demo.book().Day();
    // A futures season gets one item per team, each a proposition with its own odds and all dated
    // 60 days after the book's day.
    if (futures) {
        const char *teams[] = {"Boston Bruins", "Colorado Avalanche", "Dallas Stars", "Florida Panthers"};
        const char *odds[] = {"7/2", "5/1", "8/1", "12/1"};
        for (int i = 0; i < 4; ++i) {
            const int team = demo.book().Team().Sport(sportID).Name(QLatin1String(teams[i])).Add();
            demo.book().Game().Season(seasonID).On(day.addDays(60)).Proposition(team, QLatin1String(odds[i])).Add();
        }
    } else {
        const char *pairs[][2] = {{"Alabama", "Auburn"}, {"Georgia", "Florida"}, {"Ohio State", "Michigan"},
                                  {"Oregon", "Washington"}};
        // Integer division puts two games in each week: i = 0 and 1 give day 0 and week 1, i = 2
        // and 3 give day 7 and week 2.
        for (int i = 0; i < 4; ++i)
            demo.book().Game().Season(seasonID).On(day.addDays(i / 2 * 7)).Week(1 + i / 2)
                .Teams(QLatin1String(pairs[i][0]), QLatin1String(pairs[i][1])).Add();
    }
    return seasonID;
}

// The season is shown and its games loaded only after Form_Load has filled the seasons grid. The
// delete entry below also relies on this before it picks a game.
std::unique_ptr<Reference::frmSchedule> scheduleScreen(Demo &demo, qint32 seasonID)
{
    auto window = std::make_unique<Reference::frmSchedule>(demo.connection());
    window->Form_Load();
    window->grdSeasons()->SetBookmark(1);
    window->ShowSeason(seasonID);
    window->LoadSchedulesGrid(seasonID);
    return window;
}

// The screen opened on a book with no season, shown, and its first season saved through the
// season editor as a clerk saves it: the window as the save leaves it.
class FirstSeasonBook final : public QObject
{
public:
    // Builds a separate database, opens the schedule screen on it and saves a season, all before
    // the constructor returns. The order matters: the runner must be in place before NewSeason
    // opens the editor.
    explicit FirstSeasonBook(Demo &demo)
    {
        const QString file = QDir(demo.folder()).filePath(QStringLiteral("FirstSeason.db"));
        // Files left by an earlier run are removed first, so the book really starts without a
        // season.
        Install::RemoveDatabaseFiles(file);
        Install::InstallLocal(file, Schema::Database::Product);
        m_connection = Platform::Connection::OpenSQLite(file, &Schema::Catalogue());
        screen = std::make_unique<Reference::frmSchedule>(m_connection);
        // Takes the place of the editor's modal loop: it fills in the fields and presses Save at
        // once, so nothing waits for a user. The cast relies on NewSeason opening the season
        // editor and no other window.
        screen->SetModalRunner([](QWidget &opened) {
            auto &editor = static_cast<Reference::frmSeasonMaint &>(opened);
            editor.txtData(0)->setText(QStringLiteral("2026"));
            // Setting the text in code does not move the focus, so the field's validation is
            // called by hand.
            editor.txtData_Validate(0);
            QComboBox *sport = editor.cboData(Reference::frmSeasonMaint::Sport);
            // findText gives -1 when the text is not in the list, and setting that index leaves
            // the box with no choice. The wording here must match the list's entry exactly.
            sport->setCurrentIndex(sport->findText(QStringLiteral("NFL Football")));
            QComboBox *style = editor.cboData(Reference::frmSeasonMaint::BetStyle);
            style->setCurrentIndex(style->findText(QStringLiteral("Point Spread & Money Line")));
            // The controls are validated after the last field is set and before Save is pressed.
            editor.ValidateAllControls();
            editor.ToolButton(QStringLiteral("Save"))->click();
        });
        screen->Form_Load();
        // The screen is visible before the season is made, so the picture has what the save does
        // to an open window.
        screen->show();
        screen->NewSeason();
    }

private:
    // Members are destroyed in reverse order of declaration, so the connection has to stay
    // declared above the screen that uses it.
    Platform::Connection m_connection;

public:
    std::unique_ptr<Reference::frmSchedule> screen; // goes before its book
};

// Hands over the whole book along with the screen to picture, because the screen needs the
// connection that the book holds.
Window firstSeasonSaved(Demo &demo)
{
    auto book = std::make_unique<FirstSeasonBook>(demo);
    // The pointer is taken first, since book is empty once it has been moved from.
    QWidget *screen = book->screen.get();
    return Window(std::move(book), screen);
}

// Opens the season's item with the lowest ScheduleID, or a new one if the season has none. The
// sport's name follows the futures flag and not sportID, so a call must pair futures with NHL and
// the rest with NFL, as both callers do.
std::unique_ptr<Reference::frmScheduleMaint> scheduleEditor(Demo &demo, qint32 seasonID, int sportID, bool futures)
{
    auto window = std::make_unique<Reference::frmScheduleMaint>(demo.connection());
    // The season, sport and kind are set before SetupForm, which is given only the sport's name.
    window->lSeasonID = seasonID;
    window->lSportID = sportID;
    window->bFutures = futures;
    window->SetupForm(futures ? QStringLiteral("NHL Hockey") : QStringLiteral("NFL Football"));
    Platform::Recordset rst;
    rst.Open(QStringLiteral("SELECT ScheduleID FROM Schedule WHERE SeasonID = ? ORDER BY ScheduleID"),
             demo.connection(), QVariantList{seasonID});
    if (rst.IsEOF())
        window->AddSchedule();
    else
        window->GetSchedule(rst.Value(QStringLiteral("ScheduleID")).toInt());
    return window;
}

// Prepares the import window for a season with its download answered on the spot, so the dates
// shown come from the demo book's day.
std::unique_ptr<Reference::frmImport> importDialog(Demo &demo, qint32 seasonID)
{
    auto window = std::make_unique<Reference::frmImport>(demo.connection());
    window->SeasonID = seasonID;
    // The day is captured by value, so the function stays valid if it is called after importDialog
    // has returned.
    window->SetDownload([day = demo.book().Day()](CWebSchedule &web) {
        QStringList dates;
        // Makes three dates a week apart. The C locale keeps the month names English on any
        // machine: for 4 October 2026 the first is "October 04, 2026|C", the next "October 11,
        // 2026|C".
        for (int i = 0; i < 3; ++i)
            dates << QLocale::c().toString(day.addDays(i * 7), QStringLiteral("MMMM dd, yyyy")) + QStringLiteral("|C");
        web.SetGameDates(dates);
        // The signal goes out after the dates are set, so whoever receives it finds them in place.
        Q_EMIT web.DownloadComplete(WebScheduleResultType::GamesDatesFoundNoErrors);
    });
    // The description is read from the book through CSeason, so the season is selected by the text
    // the program itself forms for it.
    CSeason season;
    season.SetActiveConnection(demo.connection());
    window->SelectSeason(season.SeasonDesc(seasonID));
    window->SetupForm();
    return window;
}

} // namespace

// The entries share one demo book. The teams and seasons that the helpers add stay in it for later
// entries, while the paid-game entry undoes its changes and the first-season entry works on a file
// of its own.
void AddReferenceEntries(Table &table)
{
    table.Add(QStringLiteral("frmSportsTeams"), [](Demo &demo) { return sportsTeams(demo, kNFL); });
    table.Add(QStringLiteral("frmSportsTeams-NoTeams"), [](Demo &demo) { return sportsTeams(demo, kNBA); });
    table.Add(QStringLiteral("frmSportMaint"), [](Demo &demo) {
        auto window = std::make_unique<Reference::frmSportMaint>(demo.connection());
        window->AddSport();
        return window;
    });
    table.Add(QStringLiteral("frmSportMaint-Fixed"), [](Demo &demo) {
        auto window = std::make_unique<Reference::frmSportMaint>(demo.connection());
        window->GetSport(kNFL);
        return window;
    });
    table.Add(QStringLiteral("frmTeamMaint"), [](Demo &demo) { return teamEditor(demo, 0); });
    table.Add(QStringLiteral("frmTeamMaint-Edit"), [](Demo &demo) { return teamEditor(demo, demoTeam(demo, true)); });
    table.Add(QStringLiteral("frmTeamMaint-ReadOnly"),
              [](Demo &demo) { return teamEditor(demo, demoTeam(demo, false)); });
    // The copy dialogs are set up by the first function and run by openCopy, since exec would not
    // return to the maker until the dialog closed.
    table.Add(
        QStringLiteral("frmCopy-Sport"),
        [](Demo &demo) {
            auto window = std::make_unique<Reference::frmCopy>(demo.connection());
            // The read mark is taken from the connection as the dialog is set up, so it belongs to
            // the state of the book that the dialog starts from.
            window->SetupSportCopy(kNFL, QStringLiteral("NFL Football"), WriteGuard::ReadMark(demo.connection()));
            return window;
        },
        openCopy);
    table.Add(
        QStringLiteral("frmCopy-Season"),
        [](Demo &demo) {
            auto window = std::make_unique<Reference::frmCopy>(demo.connection());
            window->SetupSeasonCopy(demo.season, kNFL, QStringLiteral("2026"), QStringLiteral("NFL Football"),
                                    WriteGuard::ReadMark(demo.connection()));
            return window;
        },
        openCopy);
    table.Add(QStringLiteral("frmSchedule"), [](Demo &demo) { return scheduleScreen(demo, demo.season); });
    table.Add(QStringLiteral("frmSchedule-Weeks"),
              [](Demo &demo) { return scheduleScreen(demo, demoSeason(demo, kNCAAF, true, false)); });
    table.Add(QStringLiteral("frmSchedule-Futures"),
              [](Demo &demo) { return scheduleScreen(demo, demoSeason(demo, kNHL, false, true)); });
    table.Add(QStringLiteral("frmSchedule-FirstSeason"), firstSeasonSaved);
    // Delete on the game of a won wager paid to the player: the question names the wagers that go,
    // how many are graded and what was paid on them.
    table.Add(QStringLiteral("frmSchedule-DeletePaidGame"), [](Demo &demo) {
        // Declared first so that it goes last: the window and the remover are gone before the
        // payment is undone. The returned box is built from the recorded text, so it does not need
        // the book.
        Platform::TransactionGuard undone(demo.connection());
        const Platform::Command sql(demo.connection());
        // Finds the lowest-numbered game of the demo season on which the demo player has a won
        // wager.
        const qint32 game = Variant::Text(sql.ExecuteScalar(QStringLiteral("SELECT MIN(P.ScheduleID) FROM Picks P "
                                                                           "INNER JOIN Wager W ON W.WagerID = P.WagerID "
                                                                           "WHERE W.PlayerID = ? AND W.WagerResultID = 2 "
                                                                           "AND P.SeasonID = ?"),
                                                            QVariantList{demo.ann, demo.season}))
                                .toInt();
        // Pays in full every won wager with a pick on that game, whichever player made it, so the
        // amount in the question can cover more than the demo player's wagers.
        sql.Execute(QStringLiteral("UPDATE Wager SET AmtPaid = PayOut WHERE WagerResultID = 2 AND WagerID IN "
                                   "(SELECT P.WagerID FROM Picks P WHERE P.ScheduleID = ?)"),
                    QVariantList{game});
        // The window is given only a pointer to the remover, so the remover is declared before it
        // and outlives it.
        CWagers::Remover wagerBook;
        auto window = scheduleScreen(demo, demo.season);
        window->SetWagerRemover(&wagerBook);
        // The game is selected first because the delete acts on the selected one.
        window->ShowScheduleItem(game);
        // The box returned is the first prompt of the delete. It is answered No, and an exception
        // is raised if the command asks nothing.
        return AskedBox([&window] { window->DeleteSelectedGame(); }, 0, {MsgBox::No});
    });
    table.Add(QStringLiteral("frmSeasonMaint"), [](Demo &demo) {
        auto window = std::make_unique<Reference::frmSeasonMaint>(demo.connection());
        window->AddSeason();
        return window;
    });
    table.Add(QStringLiteral("frmSeasonMaint-Edit"), [](Demo &demo) {
        auto window = std::make_unique<Reference::frmSeasonMaint>(demo.connection());
        window->GetSeason(demo.season);
        return window;
    });
    table.Add(QStringLiteral("frmScheduleMaint"), [](Demo &demo) { return scheduleEditor(demo, demo.season, kNFL, false); });
    // Set up by hand because scheduleEditor never sets bWeeks and would open the first of the
    // season's four games, where this picture is of a new item.
    table.Add(QStringLiteral("frmScheduleMaint-Weeks"), [](Demo &demo) {
        auto window = std::make_unique<Reference::frmScheduleMaint>(demo.connection());
        window->lSeasonID = demoSeason(demo, kNCAAF, true, false);
        window->lSportID = kNCAAF;
        window->bWeeks = true;
        window->SetupForm(QStringLiteral("NCAA Football"));
        window->AddSchedule();
        return window;
    });
    table.Add(QStringLiteral("frmScheduleMaint-Proposition"),
              [](Demo &demo) { return scheduleEditor(demo, demoSeason(demo, kNHL, false, true), kNHL, true); });
    // Uses the same season by weeks as the entries above, made here only if none of them has run
    // yet.
    table.Add(
        QStringLiteral("frmImport-Weeks"),
        [](Demo &demo) { return importDialog(demo, demoSeason(demo, kNCAAF, true, false)); }, openCopy);
    table.Add(
        QStringLiteral("frmImport"), [](Demo &demo) { return importDialog(demo, demo.season); }, openCopy);
}

} // namespace Corbalt::Gallery
