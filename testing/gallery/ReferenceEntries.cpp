// The windows of app/reference: the sports and teams screen on a sport with teams and on one
// without, the sport editor for a new and a fixed sport, the team editor for a new, an edited and
// a read-only team, and the copy dialog for a sport and for a season.

#include "testing/gallery/Gallery.h"

#include "app/reference/frmCopy.h"
#include "app/reference/frmSportMaint.h"
#include "app/reference/frmSportsTeams.h"
#include "app/reference/frmTeamMaint.h"
#include "platform/recordset/Recordset.h"
#include "testing/SmallBook.h"

#include <QDialog>

namespace Corbalt::Gallery {

namespace {

using Testing::SmallBookKeys::kNBA;
using Testing::SmallBookKeys::kNFL;

void openCopy(QWidget &window)
{
    static_cast<QDialog &>(window).exec();
}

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
    rst.Open(QStringLiteral("SELECT TeamID FROM Team WHERE SportID = ? AND Editable = ? ORDER BY TeamID"),
             demo.connection(), QVariantList{kNFL, editable ? 1 : 0});
    if (!rst.IsEOF())
        return rst.Value(QStringLiteral("TeamID")).toInt();
    return demo.book().Team().Sport(kNFL).Name(editable ? "Arizona Cardinals" : "Atlanta Falcons").Editable(editable).Add();
}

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

} // namespace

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
    table.Add(
        QStringLiteral("frmCopy-Sport"),
        [](Demo &demo) {
            auto window = std::make_unique<Reference::frmCopy>(demo.connection());
            window->SetupSportCopy(kNFL, QStringLiteral("NFL Football"));
            return window;
        },
        openCopy);
    table.Add(
        QStringLiteral("frmCopy-Season"),
        [](Demo &demo) {
            auto window = std::make_unique<Reference::frmCopy>(demo.connection());
            window->SetupSeasonCopy(demo.season, kNFL, QStringLiteral("2026"), QStringLiteral("NFL Football"));
            return window;
        },
        openCopy);
}

} // namespace Corbalt::Gallery
