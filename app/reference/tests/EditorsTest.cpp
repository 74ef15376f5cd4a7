// The editor frame on the team editor, and the sport editor's own rules.

#include "app/reference/frmSportMaint.h"
#include "app/reference/frmTeamMaint.h"
#include "app/screenkit/tests/WindowChecks.h"
#include "common/Variant.h"
#include "common/widgets/Twips.h"
#include "app/reference/tests/ReferenceFixture.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QToolButton>

using namespace Corbalt;
using namespace Corbalt::Testing;
using Reference::frmSportMaint;
using Reference::frmTeamMaint;
using Testing::SmallBookKeys::kNFL;

namespace {

// Drives the team and sport editors as a user would, against a real database and with message
// boxes answered from a script. A test seeds its rows through book(), opens an editor with
// openTeam or openSport, and shows it active so that moving the focus writes a field. It then acts
// through keys, toolbar buttons or the close box and compares the editor with what a separate
// query finds stored. The prompts recorder is shared by both halves of a test and keeps adding up,
// so a test that counts again clears it first. The cases are parameterised by back-end through the
// two lines at the end.
class TeamEditorTest : public ReferenceScreenTest
{
protected:
    // A team ID of 0 opens the editor on a new row, and another value loads that row. The loading
    // flag and the sport are set before the row is asked for. The window keeps a pointer to the
    // fixture's flag, which outlives it because the test owns the window as a local.
    std::unique_ptr<frmTeamMaint> openTeam(qint32 teamID, qint32 sportID = kNFL)
    {
        auto window = std::make_unique<frmTeamMaint>(db());
        window->SetLoadingFlag(&loading);
        window->SetlSportID(sportID);
        if (teamID == 0)
            window->AddTeam();
        else
            window->GetTeam(teamID);
        return window;
    }
    // Reads the name from the table and not from the editor, so a test can tell a saved name from
    // one that is merely typed.
    QString teamName(int teamID)
    {
        return Variant::Text(scalar(QStringLiteral("SELECT Team FROM Team WHERE TeamID = ?"), {teamID}));
    }
};

TEST_P(TeamEditorTest, SnapsBackToItsOpeningSizeAndOpensAtItsLayoutsSize)
{
    auto window = openTeam(0);
    showActive(*window);
    EXPECT_TRUE(FitsItsLayout(*window));
    EXPECT_EQ(QApplication::focusWidget(), window->txtData(0)) << "a new team starts in its name";
    const QSize opened = window->size();
    // Both sides are halved, and the size is compared straight after the call with no event
    // processing between, so the window has to be back at its opening size by then.
    window->resize(opened.width() / 2, opened.height() / 2);
    EXPECT_EQ(window->size(), opened);
}

TEST_P(TeamEditorTest, EnterSavesFromAnyFieldAndCtrlShiftSDoesNothing)
{
    auto window = openTeam(0);
    showActive(*window);
    window->txtData(0)->setText(QStringLiteral("Gamma"));
    // The name typed above is a valid one, as the later save shows, so neither a stored row nor a
    // complaint can come from anything but the shortcut being taken as a save. Shift is what must
    // keep it from acting.
    QTest::keyClick(window->txtData(0), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Team WHERE Team = 'Gamma'")).toInt(), 0);
    EXPECT_TRUE(prompts.empty());

    // Return is pressed in the combo box, not in the name field, so the save has to gather a value
    // from a field other than the one that got the key.
    window->cboData(0)->setFocus();
    QTest::keyClick(window->cboData(0), Qt::Key_Return);
    const int team = window->RecordKey();
    // A key of 0 means the row is still unsaved, and the checks below would then look up a team
    // that does not exist.
    ASSERT_NE(team, 0);
    EXPECT_EQ(teamName(team), QStringLiteral("Gamma"));
    EXPECT_EQ(window->StatusPrompt(), QStringLiteral("Update team information."));
    EXPECT_TRUE(window->ToolButton(QStringLiteral("Delete"))->isEnabled());

    window->txtData(0)->setText(QStringLiteral("Delta"));
    // Qt reports the keypad's Enter as a different key from Return, so it is pressed separately.
    // The name is looked up under the same key as before, which shows that the second save updated
    // the row.
    QTest::keyClick(window->txtData(0), Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(teamName(team), QStringLiteral("Delta"));
    EXPECT_TRUE(prompts.empty());
}

TEST_P(TeamEditorTest, ToolbarSaveKeepsTheValueBeingTyped)
{
    const int team = book().Team().Name("Eagles").Add();
    auto window = openTeam(team);
    showActive(*window);
    // click() on a button does not take the focus, so the name field is never left before the
    // save. The toolbar has to write the pending text itself. Selecting the old name first makes
    // the keys replace it: Eagles becomes Hawks, not EaglesHawks.
    window->txtData(0)->setFocus();
    window->txtData(0)->selectAll();
    QTest::keyClicks(window->txtData(0), QStringLiteral("Hawks"));
    window->ToolButton(QStringLiteral("Save"))->click();
    EXPECT_EQ(teamName(team), QStringLiteral("Hawks"));
}

TEST_P(TeamEditorTest, UndoOnANewRowHasNothingToUndoAndAfterNewBringsTheRowBack)
{
    auto fresh = openTeam(0);
    showActive(*fresh);
    fresh->txtData(0)->setText(QStringLiteral("Typed"));
    QTest::keyClick(fresh->txtData(0), Qt::Key_Z, Qt::ControlModifier);
    // The text set above is not counted as something to undo on a new row: one notice appears and
    // the text stays.
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_EQ(prompts.last().text, QStringLiteral("Nothing to undo."));
    EXPECT_EQ(prompts.last().title, QStringLiteral("Nothing To Undo"));
    EXPECT_EQ(fresh->txtData(0)->text(), QStringLiteral("Typed"));
    // Destroyed before the recorder is cleared, so a prompt raised while it goes away cannot be
    // counted in the second half.
    fresh.reset();
    prompts.clear();

    const int team = book().Team().Name("Falcons").Add();
    auto window = openTeam(team);
    showActive(*window);
    // New on a saved row leaves a row to go back to. That is the difference from the first half:
    // the same Ctrl+Z now reloads Falcons without a notice.
    window->ToolButton(QStringLiteral("New"))->click();
    EXPECT_TRUE(window->txtData(0)->text().isEmpty());
    EXPECT_FALSE(window->ToolButton(QStringLiteral("New"))->isEnabled());
    EXPECT_FALSE(window->ToolButton(QStringLiteral("Delete"))->isEnabled());
    EXPECT_EQ(window->StatusPrompt(), QStringLiteral("Add new team information."));
    QTest::keyClick(window->txtData(0), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(window->txtData(0)->text(), QStringLiteral("Falcons"));
    EXPECT_TRUE(window->ToolButton(QStringLiteral("New"))->isEnabled());
    EXPECT_EQ(window->StatusPrompt(), QStringLiteral("Update team information."));
    EXPECT_TRUE(prompts.empty());
}

TEST_P(TeamEditorTest, TheCloseBoxRightAfterTypingAsksAndYesWithInvalidDataStaysOpen)
{
    const int team = book().Team().Name("Giants").Add();
    auto window = openTeam(team);
    showActive(*window);
    window->txtData(0)->setText(QStringLiteral("Jets"));
    // The answer has to be queued before close(), because the question is asked and answered while
    // close() is still running. The name field still has the focus here, so its change must be
    // noticed without the field being left.
    prompts.Answer(MsgBox::No);
    window->close();
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_EQ(prompts.last().title, QStringLiteral("Team Information Changed"));
    EXPECT_EQ(prompts.last().text, QStringLiteral("The team information has changed.\r\n\r\nDo you want to save your changes?"));
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(teamName(team), QStringLiteral("Giants"));

    prompts.clear();
    // The new editor reads the row again, so it starts from Giants, the name the No above left in
    // place.
    window = openTeam(team);
    showActive(*window);
    window->txtData(0)->clear();
    prompts.Answer(MsgBox::Yes);
    window->close();
    // The first prompt is the question and the second is the list of problems. Yes starts a save,
    // the blank name stops it, and the failed save also cancels the close, so the window stays and
    // the row keeps its name.
    ASSERT_EQ(prompts.prompts().size(), 2);
    EXPECT_EQ(prompts.last().title, QStringLiteral("Problem Saving Team Information"));
    EXPECT_EQ(prompts.last().text, QStringLiteral("The following issues need to be corrected:\r\n\r\n   * Team is required\r\n"
                                                  "\r\nThese problems must be corrected before you can proceed."));
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(teamName(team), QStringLiteral("Giants"));
}

TEST_P(TeamEditorTest, AFixedTeamIsReadOnlyAndNeverAsked)
{
    // A null in Editable counts as 0 does: both make the team read-only.
    const struct
    {
        const char *name;
        QVariant editable;
    } rows[] = {{"zero", 0}, {"null", Variant::Null()}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        prompts.clear();
        const int team = book().Team().Add();
        // Set after the team is added and before the editor opens, since the editor takes its
        // state from the row it loads.
        run(QStringLiteral("UPDATE Team SET Editable = ? WHERE TeamID = ?"), {row.editable, team});
        auto window = openTeam(team);
        showActive(*window);
        for (const char *key : {"Save", "Undo", "Delete"})
            EXPECT_FALSE(window->ToolButton(QLatin1String(key))->isEnabled()) << key;
        EXPECT_TRUE(window->ToolButton(QStringLiteral("New"))->isEnabled());
        EXPECT_EQ(window->StatusPrompt(), QStringLiteral("Changes are not permitted."));
        // setText still works on a field the user cannot edit, so the box now differs from the
        // row. Closing must go by the team being fixed and not by that difference.
        window->txtData(0)->setText(QStringLiteral("Renamed"));
        window->close();
        EXPECT_TRUE(prompts.empty());
        EXPECT_FALSE(window->isVisible());
    }
}

TEST_P(TeamEditorTest, ASportMissingFromTheListShowsNoneAndWritesNothing)
{
    auto window = openTeam(0);
    // A sport added after the list was filled.
    const int sport = book().Sport().Name("Lacrosse").Add();
    const int team = book().Team().Sport(sport).Name("Rough Riders").Add();
    window->SetlSportID(sport);
    window->GetTeam(team);
    showActive(*window);
    EXPECT_EQ(window->cboData(0)->currentIndex(), -1);
    // Moving the focus in and out makes the combo box write its value. With index -1 there is no
    // sport to write, and the sport already in the row must survive without the row being marked
    // as changed.
    window->cboData(0)->setFocus();
    window->txtData(0)->setFocus();
    EXPECT_EQ(window->Team().rstData().Value(QStringLiteral("SportID")).toInt(), sport);
    EXPECT_FALSE(window->Team().DataChanged());
}

// Follows the team tests' pattern for the sport editor, whose rules differ: a fixed sport can
// still be saved, and its boxes filter what is typed.
class SportEditorTest : public ReferenceScreenTest
{
protected:
    // Works as openTeam does, with 0 for a new sport. The flag is again set before the row is
    // loaded or added.
    std::unique_ptr<frmSportMaint> openSport(qint32 sportID)
    {
        auto window = std::make_unique<frmSportMaint>(db());
        window->SetLoadingFlag(&loading);
        if (sportID == 0)
            window->AddSport();
        else
            window->GetSport(sportID);
        return window;
    }
};

TEST_P(SportEditorTest, ANewSportAndAFixedOneEnableTheirOwnFields)
{
    auto added = openSport(0);
    showActive(*added);
    EXPECT_EQ(QApplication::focusWidget(), added->txtData(frmSportMaint::Name));
    EXPECT_TRUE(added->txtData(frmSportMaint::Name)->isEnabled());
    // The two kinds of sport are opposites here: a new one takes a name but no line limit, while
    // the fixed one below takes a limit but no name.
    EXPECT_FALSE(added->txtData(frmSportMaint::LineLimit)->isEnabled());
    EXPECT_TRUE(added->chkData(0)->isChecked());
    EXPECT_FALSE(added->ToolButton(QStringLiteral("Delete"))->isEnabled());
    EXPECT_EQ(added->StatusPrompt(), QStringLiteral("Enter the name of the sport."));
    added->txtData(frmSportMaint::Price)->setFocus();
    EXPECT_EQ(added->StatusPrompt(), QStringLiteral("Enter the price per 1/2 point (e.g. -110, -120, etc)"));
    added.reset();

    auto fixed = openSport(kNFL);
    showActive(*fixed);
    EXPECT_FALSE(fixed->txtData(frmSportMaint::Name)->isEnabled());
    EXPECT_TRUE(fixed->txtData(frmSportMaint::LineLimit)->isEnabled());
    EXPECT_TRUE(fixed->ToolButton(QStringLiteral("Save"))->isEnabled());
    EXPECT_FALSE(fixed->ToolButton(QStringLiteral("Delete"))->isEnabled());
    // It opens in its first open field, the limit, whose prompt shows; a field without a prompt
    // brings back the default.
    EXPECT_EQ(fixed->StatusPrompt(), QStringLiteral("Enter line to force game inactivation."));
    fixed->chkData(0)->setFocus();
    EXPECT_EQ(fixed->StatusPrompt(), QStringLiteral("Update sport information."));
    // Never lower than 5000 twips, never narrower than it opened.
    const QSize opened = fixed->size();
    fixed->resize(opened.width() / 2, 10);
    EXPECT_EQ(fixed->width(), opened.width());
    EXPECT_GE(fixed->height(), Widgets::TwipsToPixelsY(frmSportMaint::kMinimumHeightTwips, fixed.get()));
    // Only the limit changed: the question is asked for a fixed sport too.
    fixed->txtData(frmSportMaint::LineLimit)->setText(QStringLiteral("28"));
    prompts.clear();
    prompts.Answer(MsgBox::Yes);
    fixed->close();
    // A single prompt means that Yes led to a completed save. A refused one would have added its
    // list of problems as a second prompt.
    ASSERT_EQ(prompts.prompts().size(), 1) << qPrintable(prompts.last().text);
    EXPECT_EQ(prompts.prompts().first().title, QStringLiteral("Sport Information Changed"));
    EXPECT_EQ(Variant::Text(scalar(QStringLiteral("SELECT LineInactivateAmt FROM Sport WHERE SportID = ?"), {kNFL})).toDouble(),
              28.0);
}

TEST_P(SportEditorTest, TheBoxesTakeOneSignOrOnePointAndASelectionIsReplaced)
{
    auto window = openSport(kNFL);
    showActive(*window);
    // The price takes one sign and no point: in "-1+1.0-" the plus, the point and the last minus
    // are dropped, leaving -110. The sign need not come first, so "12+5" stays. The points box
    // takes one point and no sign: "1.5.5" loses its second point and becomes 1.55. The name is
    // not filtered.
    const struct
    {
        int box;
        const char *typed;
        const char *shown;
    } rows[] = {
        {frmSportMaint::Price, "-1+1.0-", "-110"},
        {frmSportMaint::Price, "12+5", "12+5"},
        {frmSportMaint::MaxPoints, "1.5.5", "1.55"},
        {frmSportMaint::MaxPoints, "a-+2", "2"},
        {frmSportMaint::LineLimit, "28..5", "28.5"},
        {frmSportMaint::Name, "A.b-1", "A.b-1"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.typed);
        QLineEdit *box = window->txtData(row.box);
        // The name box is disabled for this fixed sport, and a disabled box would not take the
        // keys.
        box->setEnabled(true);
        box->clear();
        box->setFocus();
        QTest::keyClicks(box, QString::fromLatin1(row.typed));
        EXPECT_EQ(box->text(), QString::fromLatin1(row.shown));
    }
    QLineEdit *price = window->txtData(frmSportMaint::Price);
    price->setText(QStringLiteral("-110"));
    price->selectAll();
    QTest::keyClick(price, Qt::Key_Backspace);
    EXPECT_TRUE(price->text().isEmpty());
    QTest::keyClicks(price, QStringLiteral("+105"));
    EXPECT_EQ(price->text(), QStringLiteral("+105"));
    // The box already holds a plus, which would normally shut out a second sign. As the whole text
    // is selected, the minus replaces it and must be accepted, leaving "-" alone.
    price->selectAll();
    QTest::keyClick(price, Qt::Key_Minus);
    EXPECT_EQ(price->text(), QStringLiteral("-"));
}

TEST_P(SportEditorTest, ZeroMostPointsIsRefusedAndBlankIsStoredAsNoLimit)
{
    // The limit of 2 is there so that the refused save below can be seen to leave it unchanged.
    const int sport = book().Sport().Name("Rugby").BuyPoints("-110", 2).Add();
    auto window = openSport(sport);
    showActive(*window);
    window->txtData(frmSportMaint::MaxPoints)->setText(QStringLiteral("0"));
    QTest::keyClick(window->txtData(frmSportMaint::MaxPoints), Qt::Key_S, Qt::ControlModifier);
    // The blank line limit of this sport is written as no limit, not refused by its column.
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_EQ(prompts.last().title, QStringLiteral("Problem Saving Sport Information"));
    EXPECT_TRUE(prompts.last().text.contains(
        QStringLiteral("   * Maximum points to buy cannot be zero. Leave blank if there's no limit.\r\n")));
    EXPECT_EQ(scalar(QStringLiteral("SELECT MaxBuyPoints FROM Sport WHERE SportID = ?"), {sport}).toDouble(), 2.0);

    // Two spaces count as blank and are stored as null. The recorder is not cleared in between, so
    // a count still at 1 means that this save raised nothing new.
    window->txtData(frmSportMaint::MaxPoints)->setText(QStringLiteral("  "));
    QTest::keyClick(window->txtData(frmSportMaint::MaxPoints), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(prompts.prompts().size(), 1) << qPrintable(prompts.last().text);
    EXPECT_TRUE(Variant::IsNull(scalar(QStringLiteral("SELECT MaxBuyPoints FROM Sport WHERE SportID = ?"), {sport})));
}

// A TEST_P suite runs no cases until it is instantiated, so a new fixture class needs its own line
// here.
CORBALT_INSTANTIATE_BACKENDS(TeamEditorTest);
CORBALT_INSTANTIATE_BACKENDS(SportEditorTest);

} // namespace
