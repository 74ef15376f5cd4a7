// The sports and teams screen: its empty states, sorting, deletes that keep the sort and filter,
// the editors refreshing it, and the copy dialog.

#include "app/reference/frmCopy.h"
#include "app/reference/frmSportMaint.h"
#include "app/reference/frmSportsTeams.h"
#include "app/reference/frmTeamMaint.h"
#include "app/reference/tests/ReferenceFixture.h"
#include "app/screenkit/tests/WindowChecks.h"
#include "common/Variant.h"
#include "platform/grid/DataGrid.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

using namespace Corbalt;
using namespace Corbalt::Testing;
using Reference::frmCopy;
using Reference::frmSportMaint;
using Reference::frmSportsTeams;
using Reference::frmTeamMaint;
using Testing::SmallBookKeys::kNBA;
using Testing::SmallBookKeys::kNFL;

namespace {

// Google Test builds a fresh fixture for each test, so the count of deletes starts at 0 every
// time.
class SportsTeamsTest : public ReferenceScreenTest
{
protected:
    std::unique_ptr<frmSportsTeams> openBrowser()
    {
        // The remover, the flag and the callback are set before Form_Load, so the first load
        // already runs under the test's loading flag. The callback holds the fixture, so the
        // window must not outlive the test.
        auto window = std::make_unique<frmSportsTeams>(db());
        window->SetWagerRemover(&wagerBook);
        window->SetLoadingFlag(&loading);
        window->SetOnRecordsDeleted([this] { ++deletes; });
        window->Form_Load();
        return window;
    }
    // The sport's row made current as a click on it would.
    static void clickSport(frmSportsTeams &window, int sportID)
    {
        const Platform::Recordset &rst = window.oSports().rstData();
        // Positions run from 1 to RecordCount inclusive, and the same number serves as the grid's
        // bookmark. Field 0 holds the sport's key.
        for (int position = 1; position <= rst.RecordCount(); ++position) {
            if (rst.ValueAt(position, 0).toInt() == sportID) {
                window.grdSports()->SetBookmark(position);
                return;
            }
        }
        // FAIL leaves only this helper; the calling test carries on with whatever row was current.
        FAIL() << "no row of sport " << sportID;
    }
    static QStringList column(const Platform::Recordset &rst, const QString &name)
    {
        QStringList values;
        // ValueAt takes a field number, so the name is looked up once before the rows are walked.
        // The texts are trimmed, so blanks around a stored name do not matter in comparisons.
        const int index = [&] {
            for (int i = 0; i < rst.FieldCount(); ++i)
                if (rst.Field(i).Name() == name)
                    return i;
            return -1;
        }();
        for (int position = 1; position <= rst.RecordCount(); ++position)
            values << Variant::TrimmedText(rst.ValueAt(position, index));
        return values;
    }

    // Raised by the records-deleted callback, so it tells a confirmed delete from a refused one.
    int deletes = 0;
};

TEST_P(SportsTeamsTest, AnEmptyBookShowsBothNoRecordsFrames)
{
    run(QStringLiteral("DELETE FROM Sport"));
    auto window = openBrowser();
    // isVisible is true only when the window itself is shown, so the visibility checks below
    // depend on this call.
    window->show();
    EXPECT_TRUE(FitsItsLayout(*window));
    EXPECT_TRUE(window->fraNoSports()->isVisible());
    EXPECT_FALSE(window->grdSports()->isVisible());
    EXPECT_EQ(window->lblNoSports()->text(), QStringLiteral("No Sports Setup"));
    // New is the one way out of an empty book, so it stays on while Edit and Delete, which need a
    // row, are off.
    EXPECT_TRUE(window->SportsButton(QStringLiteral("New"))->isEnabled());
    EXPECT_FALSE(window->SportsButton(QStringLiteral("Edit"))->isEnabled());
    EXPECT_FALSE(window->SportsButton(QStringLiteral("Delete"))->isEnabled());
    EXPECT_TRUE(window->fraNoTeams()->isVisible());
    // With no sport there is no name to add, so the text lacks the "For" line; a team could not
    // belong to anything either, hence even New is off on this side.
    EXPECT_EQ(window->lblNoTeams()->text(), QStringLiteral("No Teams Setup"));
    for (const char *key : {"New", "Edit", "Delete"})
        EXPECT_FALSE(window->TeamsButton(QLatin1String(key))->isEnabled()) << key;
    // The frame covers the grid's place.
    EXPECT_GE(window->fraNoSports()->height(), window->grdSports()->height());
    EXPECT_GT(window->lblNoSports()->width(), 0);
}

TEST_P(SportsTeamsTest, ASportWithoutTeamsNamesItOnTheSecondLine)
{
    // NFL gets a team and Cricket gets none, so moving from one row to the other must swap the
    // teams grid for its frame within the same window.
    const int cricket = book().Sport().Name("Cricket").Add();
    book().Team().Sport(kNFL).Name("Bears").Add();
    auto window = openBrowser();
    window->show();
    clickSport(*window, kNFL);
    EXPECT_TRUE(window->grdTeams()->isVisible());
    EXPECT_TRUE(window->TeamsButton(QStringLiteral("Edit"))->isEnabled());
    // A fixed sport cannot be deleted; a sport of the user's can.
    EXPECT_FALSE(window->SportsButton(QStringLiteral("Delete"))->isEnabled());
    clickSport(*window, cricket);
    EXPECT_TRUE(window->SportsButton(QStringLiteral("Delete"))->isEnabled());
    // The sport's name follows the line break directly. Unlike in the empty book, New is on here
    // because there is a sport to add a team to.
    EXPECT_EQ(window->lblNoTeams()->text(), QStringLiteral("No Teams Setup For \nCricket"));
    EXPECT_TRUE(window->fraNoTeams()->isVisible());
    EXPECT_FALSE(window->grdTeams()->isVisible());
    EXPECT_TRUE(window->TeamsButton(QStringLiteral("New"))->isEnabled());
    EXPECT_FALSE(window->TeamsButton(QStringLiteral("Edit"))->isEnabled());
    EXPECT_FALSE(window->TeamsButton(QStringLiteral("Delete"))->isEnabled());
}

TEST_P(SportsTeamsTest, EachHeaderClickFlipsThePreviousDirection)
{
    auto window = openBrowser();
    Platform::Recordset &rst = window->oSports().rstData();
    const int sportColumn = 2;
    const int priceColumn = 4;
    // The direction is shared by the columns, not kept for each. Clicks on columns 2, 4, 2 give
    // Asc, Desc, Asc: the price starts with Desc although it was never sorted before. With a
    // direction for each column the price would start with Asc and the third click would give
    // Desc.
    window->SportsHeadClick(sportColumn);
    EXPECT_EQ(rst.Sort(), QStringLiteral("[Sport] Asc"));
    window->SportsHeadClick(priceColumn);
    EXPECT_EQ(rst.Sort(), QStringLiteral("[BuyPointsPrice] Desc"));
    window->SportsHeadClick(sportColumn);
    EXPECT_EQ(rst.Sort(), QStringLiteral("[Sport] Asc"));
    EXPECT_FALSE(window->grdSports()->ColumnVisible(0)) << "the key column stays hidden after a sort";
}

TEST_P(SportsTeamsTest, ADeleteKeepsTheSortAndTheFilter)
{
    book().Sport().Name("Aaa").Add();
    book().Sport().Name("Mmm").Add();
    const int last = book().Sport().Name("Zzz").Add();
    auto window = openBrowser();
    Platform::Recordset &rst = window->oSports().rstData();
    // The filter leaves out the fixed sports, so just the three added above remain and the
    // expected lists can be exact.
    rst.SetFilter(QStringLiteral("Editable = 1"));
    window->grdSports()->Refresh();
    // The first click sorts Asc and the second flips to Desc, giving Zzz, Mmm, Aaa. Position 1 is
    // then Zzz, the sport whose key is in last.
    window->SportsHeadClick(2);
    window->SportsHeadClick(2);
    ASSERT_EQ(column(rst, QStringLiteral("Sport")), (QStringList{"Zzz", "Mmm", "Aaa"}));
    window->grdSports()->SetBookmark(1);
    ASSERT_EQ(window->CurrentSportID(), last);

    // Answered No, the command must leave the row in the table and the callback uncalled; the same
    // delete is then repeated with Yes.
    prompts.Answer(MsgBox::No);
    window->DeleteSport();
    EXPECT_EQ(prompts.last().text, QStringLiteral("Are you sure you want to delete Zzz?\r\n\r\n"
                                                  "Note: This will also delete all wagers, teams & seasons for this sport."));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Sport WHERE SportID = ?"), {last}).toInt(), 1);
    EXPECT_EQ(deletes, 0);

    prompts.Answer(MsgBox::Yes);
    window->DeleteSport();
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Sport WHERE SportID = ?"), {last}).toInt(), 0);
    EXPECT_EQ(deletes, 1);
    // The recordset is fetched again so that the checks look at the reloaded rows. Mmm before Aaa
    // shows that the sort was kept, and the absence of the fixed sports shows that the filter was.
    Platform::Recordset &reloaded = window->oSports().rstData();
    EXPECT_EQ(reloaded.Sort(), QStringLiteral("[Sport] Desc"));
    EXPECT_EQ(column(reloaded, QStringLiteral("Sport")), (QStringList{"Mmm", "Aaa"}));
}

TEST_P(SportsTeamsTest, ATeamDeleteReloadsTheSportsTeams)
{
    const int team = book().Team().Sport(kNBA).Name("Celtics").Add();
    auto window = openBrowser();
    clickSport(*window, kNBA);
    // DeleteTeam works on the current row, so the test stops here if that is not the Celtics.
    ASSERT_EQ(window->CurrentTeamID(), team);
    prompts.Answer(MsgBox::Yes);
    window->DeleteTeam();
    EXPECT_EQ(prompts.last().text, QStringLiteral("Are you sure you want to delete Celtics?\r\n\r\n"
                                                  "Note: This will also delete all wagers made on this team & any games "
                                                  "scheduled."));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Team WHERE TeamID = ?"), {team}).toInt(), 0);
    EXPECT_EQ(deletes, 1);
    // Celtics was the sport's one team, so the frame appears. That it names NBA shows the reload
    // stayed with the selected sport.
    EXPECT_EQ(window->lblNoTeams()->text(), QStringLiteral("No Teams Setup For \nNBA Basketball"));
}

TEST_P(SportsTeamsTest, TheEditorsRefreshTheGridsWhileTheScreensKeysAreOff)
{
    auto window = openBrowser();
    clickSport(*window, kNBA);
    // An ASSERT inside the runner leaves only the lambda. The key stays 0 if the runner stops
    // early or nothing is saved, and the check after NewTeam then ends the test.
    int added = 0;
    // The runner takes the place of the modal loop and is called while NewTeam is still under way,
    // so it can see the screen's state as it is during editing.
    window->SetModalRunner([&](QWidget &editor) {
        EXPECT_FALSE(window->KeysOn());
        auto *team = qobject_cast<frmTeamMaint *>(&editor);
        ASSERT_NE(team, nullptr);
        // The flag belongs to the sport editor; a team editor leaves it down.
        EXPECT_FALSE(window->bDisableGridUpdate);
        EXPECT_EQ(team->lSportID(), kNBA);
        EXPECT_EQ(team->cboData(0)->currentData().toInt(), kNBA);
        team->txtData(0)->setText(QStringLiteral("Knicks"));
        // Ctrl+S saves from within the name box, after which RecordKey is the key of the new team.
        QTest::keyClick(team->txtData(0), Qt::Key_S, Qt::ControlModifier);
        added = team->RecordKey();
    });
    window->NewTeam();
    ASSERT_NE(added, 0);
    EXPECT_TRUE(window->KeysOn());
    // This window is never shown, so isVisible would be false; isVisibleTo asks whether the grid
    // would appear if the window did.
    EXPECT_TRUE(window->grdTeams()->isVisibleTo(window.get()));
    EXPECT_EQ(window->CurrentTeamID(), added);

    int sport = 0;
    window->SetModalRunner([&](QWidget &editor) {
        auto *editorOfSport = qobject_cast<frmSportMaint *>(&editor);
        ASSERT_NE(editorOfSport, nullptr);
        // With the flag up, the save below reloads the sports and leaves the teams alone.
        EXPECT_TRUE(window->bDisableGridUpdate);
        editorOfSport->txtData(frmSportMaint::Name)->setText(QStringLiteral("Curling"));
        QTest::keyClick(editorOfSport->txtData(frmSportMaint::Name), Qt::Key_Return);
        sport = editorOfSport->RecordKey();
    });
    window->NewSport();
    ASSERT_NE(sport, 0);
    EXPECT_FALSE(window->bDisableGridUpdate);
    EXPECT_EQ(window->CurrentSportID(), sport);
    // The save itself did not touch the teams, so this text shows that they had caught up with the
    // new sport by the time NewSport returned.
    EXPECT_EQ(window->lblNoTeams()->text(), QStringLiteral("No Teams Setup For \nCurling"));
}

TEST_P(SportsTeamsTest, TheCopyDialogRefusesAndCancelStillReloads)
{
    // Cricket has a team and a 2026 season, so that both a name and a year exist to clash with,
    // and the copy at the end has a team to carry over.
    const int cricket = book().Sport().Name("Cricket").BuyPoints("-110", 1.5).Add();
    book().Team().Sport(cricket).Name("Tigers").Add();
    const int season = book().Season().Sport(cricket).Year(2026).Add();

    // The refused entries sit at the edges: "  cricket " matches Cricket once blanks and case are
    // ignored, 2003 is one below the earliest year allowed, and an empty year is refused with the
    // same message as one too early.
    const struct
    {
        const char *name;
        int what;
        const char *typed;
        const char *message;
        const char *title;
    } refused[] = {
        {"blank name", frmCopy::CopySport, "   ", "A sport name is required.", "Copy Sport"},
        {"existing name with blanks", frmCopy::CopySport, "  cricket ", "This sport already exists.", "Copy Sport"},
        {"year 2003", frmCopy::CopySeason, "2003", "Season year cannot be prior to 2004.", "Copy Season"},
        {"empty year", frmCopy::CopySeason, "", "Season year cannot be prior to 2004.", "Copy Season"},
        {"existing year", frmCopy::CopySeason, "2026", "This season already exists.", "Copy Season"},
    };
    for (const auto &row : refused) {
        SCOPED_TRACE(row.name);
        // Clearing the prompts for each entry makes the size of 1 below mean exactly one message
        // for this entry.
        prompts.clear();
        frmCopy dialog(db());
        if (row.what == frmCopy::CopySport)
            dialog.SetupSportCopy(cricket, QStringLiteral("Cricket"), WriteGuard::ReadMark(db()));
        else
            dialog.SetupSeasonCopy(season, cricket, QStringLiteral("2026"), QStringLiteral("Cricket"), WriteGuard::ReadMark(db()));
        dialog.txtCopyTo()->setText(QString::fromLatin1(row.typed));
        dialog.cmdButton(0)->click();
        ASSERT_EQ(prompts.prompts().size(), 1);
        EXPECT_EQ(prompts.last().text, QString::fromLatin1(row.message));
        EXPECT_EQ(prompts.last().title, QString::fromLatin1(row.title));
        // Rejected is also the result a QDialog starts with, so this shows that the refused Copy
        // click did not accept the dialog.
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Season WHERE SportID = ?"), {cricket}).toInt(), 1);

    frmCopy years(db());
    years.SetupSeasonCopy(season, cricket, QStringLiteral(" 2026 "), QStringLiteral(" Cricket "), WriteGuard::ReadMark(db()));
    EXPECT_EQ(years.windowTitle(), QStringLiteral("Copy 2026 Cricket Season"));
    // The letter, the dash and the dot are dropped, leaving 2, 0, 2, 7, 8; the box holds four
    // characters, so the 8 is lost and 2027 remains.
    QTest::keyClicks(years.txtCopyTo(), QStringLiteral("2a0-2.78"));
    EXPECT_EQ(years.txtCopyTo()->text(), QStringLiteral("2027"));

    // Cancel: nothing copied, the sports read again as they were shown.
    auto window = openBrowser();
    clickSport(*window, cricket);
    // The sort is set on the recordset without a header click, so the reload has to take it from
    // the rows themselves.
    window->oSports().rstData().SetSort(QStringLiteral("[Sport] Desc"));
    window->grdSports()->Refresh();
    // Added behind the window's back: Hurling can appear in the list only if CopySport reads the
    // sports again even after Cancel.
    const int later = book().Sport().Name("Hurling").Add();
    window->SetModalRunner([](QWidget &dialog) {
        auto *copy = qobject_cast<frmCopy *>(&dialog);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->windowTitle(), QStringLiteral("Copy Cricket"));
        EXPECT_EQ(copy->lblCopyFrom()->text(), QStringLiteral("Sport To Copy:"));
        EXPECT_EQ(copy->txtCopyFrom()->text(), QStringLiteral("Cricket"));
        copy->txtCopyTo()->setText(QStringLiteral("Polo"));
        // Button 1 is Cancel. A new name has been typed by then, so finding no Polo in the table
        // shows that Cancel discards it.
        copy->cmdButton(1)->click();
    });
    window->CopySport();
    EXPECT_EQ(window->oSports().rstData().Sort(), QStringLiteral("[Sport] Desc"));
    EXPECT_TRUE(column(window->oSports().rstData(), QStringLiteral("Sport")).contains(QStringLiteral("Hurling")));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Sport WHERE Sport = 'Polo'")).toInt(), 0);
    (void)later;

    // A copy made: confirmed, the new sport with the teams.
    prompts.clear();
    frmCopy copy(db());
    copy.SetupSportCopy(cricket, QStringLiteral("Cricket"), WriteGuard::ReadMark(db()));
    // The blanks must be gone from the stored name, since the query below looks for 'Polo' with no
    // leading blank.
    copy.txtCopyTo()->setText(QStringLiteral(" Polo "));
    copy.cmdButton(0)->click();
    EXPECT_EQ(copy.result(), QDialog::Accepted);
    EXPECT_EQ(prompts.last().text, QStringLiteral("The sport has been copied successfully."));
    EXPECT_EQ(prompts.last().title, QStringLiteral("Sport Copied"));
    // The join gives 1 only if the new sport exists and has its own Tigers row; Cricket's own team
    // is left out by the sport's name.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Team T INNER JOIN Sport S ON S.SportID = T.SportID "
                                    "WHERE S.Sport = 'Polo' AND T.Team = 'Tigers'"))
                  .toInt(),
              1);
}

// After Copy the list stays on the sport just worked on: the new copy, or the one copied when the
// dialog was cancelled, never the first row, so that the next Delete aims at it.
TEST_P(SportsTeamsTest, CopyKeepsTheCopyOrTheCopiedSportSelected)
{
    const int rugby = book().Sport().Name("Rugby").Add(); // not the first row
    book().Team().Sport(rugby).Name("Tigers").Add();
    auto window = openBrowser();
    window->show();
    struct Case
    {
        const char *name;
        int button; // 0 Copy, 1 Cancel
        const char *selected;
    };
    const Case cases[] = {{"cancelled", 1, "Rugby"}, {"copied", 0, "Polo"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each pass starts from Rugby again, because the pass before may have left another row
        // selected.
        clickSport(*window, rugby);
        // The case is held by reference, which holds good because the runner is used only by the
        // CopySport call in the same pass.
        window->SetModalRunner([&c](QWidget &dialog) {
            auto *copy = qobject_cast<frmCopy *>(&dialog);
            ASSERT_NE(copy, nullptr);
            copy->txtCopyTo()->setText(QStringLiteral("Polo"));
            copy->cmdButton(c.button)->click();
        });
        window->CopySport();
        // The key is read after the command because the copy's key does not exist before it.
        const qint32 expected =
            scalar(QStringLiteral("SELECT SportID FROM Sport WHERE Sport = ?"), {QLatin1String(c.selected)}).toInt();
        EXPECT_EQ(window->CurrentSportID(), expected);
        // The grid's row and the recordset's current row are checked separately, as both have to
        // stand on the same sport.
        EXPECT_EQ(Variant::TrimmedText(window->oSports().rstData().Value(QStringLiteral("Sport"))), QLatin1String(c.selected));
        // Rugby and its copy are the user's own sports, so Delete is on for either; on a fixed
        // sport it would be off.
        EXPECT_TRUE(window->SportsButton(QStringLiteral("Delete"))->isEnabled());
        // The copy takes the team along, so Tigers is expected in both cases.
        EXPECT_EQ(column(window->oTeams().rstData(), QStringLiteral("Team")), QStringList{QStringLiteral("Tigers")})
            << "the teams of the sport shown";
    }
}

// Tests written with TEST_P run only when instantiated; this line runs each of them against the
// backends.
CORBALT_INSTANTIATE_BACKENDS(SportsTeamsTest);

} // namespace
