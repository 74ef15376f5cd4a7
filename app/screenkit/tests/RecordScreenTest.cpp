// The record-screen base: lookups, dates and child grids bound like its other controls, the
// focus and Tab order a clerk meets, and its status bar.

#include "app/screenkit/GridEditors.h"
#include "app/screenkit/Icons.h"
#include "app/screenkit/RecordScreen.h"
#include "app/screenkit/tests/WindowChecks.h"
#include "common/Variant.h"
#include "controls/datepicker/DatePicker.h"
#include "controls/lookup/Lookup.h"
#include "platform/grid/DataGrid.h"
#include "platform/recordset/Command.h"
#include "testing/DbFixture.h"
#include "testing/ListKeys.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

using namespace Corbalt;
using namespace Corbalt::Testing;

namespace {

// A season with its sport (a lookup), its start (a date) and its games (a child grid). The
// fixture hands it the rows; a save writes the season and reads the games again, as a data
// class's save reads its rows again.
class SeasonScreen final : public ScreenKit::RecordScreen
{
public:
    // Default-constructed recordsets and connection make a screen with no rows, which is enough
    // for the focus, key and status bar tests. That is why the overrides below ask IsOpen before
    // they touch a recordset.
    SeasonScreen(Platform::Recordset season, Platform::Recordset games, const Platform::Connection &connection)
        : RecordScreen(QStringLiteral("Season"))
        , m_season(std::move(season))
        , m_games(std::move(games))
    {
        setObjectName(QStringLiteral("SeasonScreen"));
        AddToolButton(QStringLiteral("Save"), QStringLiteral("Save"), ScreenKit::Icon(QStringLiteral("save")));
        AddToolButton(QStringLiteral("Undo"), QStringLiteral("Undo"), ScreenKit::Icon(QStringLiteral("undo")));
        // Each control is the first of its kind, so the tests reach it with index 0. The controls
        // are made in the order the Tab test expects: year, sport, start date, weeks, active,
        // games.
        auto *layout = new QGridLayout(m_body);
        layout->addWidget(AddText(0, QStringLiteral("Year"), m_body), 0, 0);
        Controls::Lookup *sport = AddLookup(0, QStringLiteral("SportID"), m_body);
        // The box shows the Sport column and its value is the SportID of the same row; that key is
        // what goes into the season.
        sport->SetActiveConnection(connection);
        sport->SetLookupTable(QStringLiteral("Sport"));
        sport->SetLookupField(QStringLiteral("Sport"));
        sport->SetLookupIDField(QStringLiteral("SportID"));
        layout->addWidget(sport, 1, 0);
        layout->addWidget(AddDate(0, QStringLiteral("StartDate"), m_body), 2, 0);
        QComboBox *weeks = AddCombo(0, QStringLiteral("Weeks"), true, false, m_body);
        weeks->addItems({QStringLiteral("0"), QStringLiteral("17")});
        layout->addWidget(weeks, 3, 0);
        layout->addWidget(AddCheck(0, QStringLiteral("Active"), QStringLiteral("Active"), m_body), 4, 0);
        layout->addWidget(AddChildGrid(0, m_body), 5, 0);
        // Grid 0 gets the rows that SaveRecord and Reload read again, so after either of them the
        // grid can show games added elsewhere.
        SetChildRows(0, m_games);
        WatchKeys();
    }

    // The record and its games read again, then shown, as a screen's Get routine does.
    void Reload()
    {
        // Both recordsets are read again before LoadControls, so that the controls are filled from
        // the new rows and not from the old ones.
        m_season.Requery();
        m_games.Requery();
        LoadControls();
    }

protected:
    // Handed out by reference, so what a control writes when it is left lands in the same row that
    // SaveRecord updates and UndoChanges cancels.
    Platform::Recordset &Row() override { return m_season; }
    bool SaveRecord() override
    {
        // Counted before the checks, so a save attempted on a screen without rows shows up as
        // well. The open-list test relies on this.
        ++saves;
        if (m_season.IsOpen() && !m_season.IsEOF())
            m_season.Update();
        if (m_games.IsOpen())
            m_games.Requery();
        return true;
    }
    void UndoChanges() override
    {
        // The pending edits are dropped first and the controls filled afterwards; the other way
        // round the boxes would show the very values being undone.
        if (m_season.IsOpen() && !m_season.IsEOF())
            m_season.CancelUpdate();
        LoadControls();
    }
    bool RecordChanged() const override { return false; }

public:
    int saves = 0;

private:
    Platform::Recordset m_season;
    Platform::Recordset m_games;
};

// Key clicks and focusWidget() depend on an active window, so this waits until the window really
// is active. A failed ASSERT leaves just this helper, and the failure is recorded against the
// calling test.
void ShowActive(QWidget &window)
{
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
}

// The widgets Tab reaches from the focus, once round.
QList<QWidget *> TabChain(QWidget &window)
{
    // The starting widget is not part of the result. The walk ends when the focus is lost, returns
    // to the start or leaves the window; the limit of 20 presses ends it if the Tab order runs in
    // a ring that misses the start.
    QList<QWidget *> chain;
    QWidget *start = QApplication::focusWidget();
    for (int i = 0; i < 20 && start; ++i) {
        // The focus widget is asked for anew at each press, because the press before has moved it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget *now = QApplication::focusWidget();
        if (!now || now == start || !window.isAncestorOf(now))
            break;
        chain << now;
    }
    return chain;
}

TEST(RecordScreenWindow, OpensInItsFirstFieldAndTabWalksTheFieldsNotTheToolbar)
{
    SeasonScreen screen{Platform::Recordset(), Platform::Recordset(), Platform::Connection()};
    ShowActive(screen);
    EXPECT_EQ(QApplication::focusWidget(), screen.txtData(0));
    // The year box already has the focus, so the list starts with the lookup. The lookup and date
    // controls take the focus in their inner text boxes, and the grid takes it in its view.
    const QList<QWidget *> expected{screen.luData(0)->textBox(), screen.dtData(0)->textBox(), screen.cboData(0),
                                    screen.chkData(0), screen.grdData(0)->view()};
    const QList<QWidget *> chain = TabChain(screen);
    // The grid's filter row may take Tab stops of its own after the fields; the toolbar none.
    ASSERT_GE(chain.size(), expected.size());
    // Four fields are compared in strict order. The grid's view, the fifth, need only turn up
    // somewhere, as filter boxes may come before it.
    EXPECT_EQ(chain.mid(0, 4), expected.mid(0, 4));
    EXPECT_TRUE(chain.contains(screen.grdData(0)->view()));
    for (QWidget *widget : chain)
        EXPECT_FALSE(qobject_cast<QToolButton *>(widget)) << qPrintable(widget->objectName());
    // Without a focus policy the button does not take the focus when clicked either, so a click on
    // Save leaves it in the field being edited.
    EXPECT_EQ(screen.ToolButton(QStringLiteral("Save"))->focusPolicy(), Qt::NoFocus);
    EXPECT_TRUE(FitsItsLayout(screen));
}

// An open drop-down list takes its own Esc and Enter: the list closes or chooses, the screen
// neither closes nor saves.
TEST(RecordScreenWindow, AnOpenListTakesItsOwnEscAndEnter)
{
    SeasonScreen screen{Platform::Recordset(), Platform::Recordset(), Platform::Connection()};
    ShowActive(screen);
    QComboBox *weeks = screen.cboData(0);
    // Starts on "0", so the "17" read at the end must have come from a key given to the open list.
    weeks->setCurrentIndex(0);
    for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Return}) {
        EXPECT_TRUE(Testing::KeyInOpenList(*weeks, key)) << key;
        EXPECT_TRUE(screen.isVisible()) << key;
        EXPECT_EQ(screen.saves, 0) << key;
    }
    EXPECT_EQ(weeks->currentText(), QStringLiteral("17")) << "Enter chose in the list";
}

TEST(RecordScreenWindow, TheStatusBarKeepsItsPromptAndDatePanels)
{
    SeasonScreen screen{Platform::Recordset(), Platform::Recordset(), Platform::Connection()};
    ScreenKit::KeyedStatusBar &bar = screen.StatusBar();
    EXPECT_EQ(bar.Keys(), (QStringList{QStringLiteral("Prompt"), QStringLiteral("Date")}));
    EXPECT_TRUE(bar.Centred(QStringLiteral("Date")));
    // The panel was made as "Date" and is asked for as "date": panel keys are matched without
    // regard to case.
    EXPECT_EQ(screen.StatusDate(), bar.Text(QStringLiteral("date")));
    // Just the year at the end is compared, which leaves the rest of the date's format open.
    EXPECT_TRUE(screen.StatusDate().trimmed().endsWith(QString::number(QDate::currentDate().year())));
    bar.SetText(QStringLiteral("Prompt"), QStringLiteral("Update season information."));
    EXPECT_EQ(screen.StatusPrompt(), QStringLiteral("Update season information."));
    // A screen adds its own panels beside them.
    bar.AddPanel(QStringLiteral("Games"), QStringLiteral("3 games"));
    EXPECT_EQ(bar.PanelCount(), 3);
}

// Runs each test on a backend holding two sports, one season of Quoits and one game on September
// 6, with the screen open on that season. The tests look at the data in two places: m_row shows
// the edits still pending in the screen's row, and stored() shows what the database holds.
class RecordScreenBindings : public BackendTest
{
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        // A skip inside the base's SetUp returns from that function alone, so this one has to stop
        // by itself before it runs any SQL.
        if (IsSkipped())
            return;
        // The order of the inserts matters: the season stores a sport's key, and game() stores
        // m_seasonID, which must have been read back by then.
        m_quoits = sport("Quoits");
        m_quidditch = sport("Quidditch");
        run(QStringLiteral("INSERT INTO Season (Year, SportID, StartDate, Weeks, Active) VALUES (?, ?, ?, ?, ?)"),
            {2026, m_quoits, QDate(2026, 9, 1), 17, 1});
        // The sport was just added and has one season, so its key is enough to find the new
        // SeasonID.
        m_seasonID = scalar(QStringLiteral("SELECT SeasonID FROM Season WHERE SportID = ?"), {m_quoits}).toInt();
        game(QDate(2026, 9, 6));

        Platform::Recordset season;
        season.Open(QStringLiteral("SELECT * FROM Season WHERE SeasonID = ?"), db(), QVariantList{m_seasonID});
        Platform::Recordset games;
        games.Open(QStringLiteral("SELECT ScheduleID, GameDate FROM Schedule WHERE SeasonID = ? ORDER BY GameDate"),
                   db(), QVariantList{m_seasonID});
        m_row = season;
        m_screen = std::make_unique<SeasonScreen>(season, games, db());
        m_screen->LoadControls();
        ShowActive(*m_screen);
    }
    void TearDown() override
    {
        // The screen holds recordsets and a lookup on db(), so it goes before the base fixture is
        // torn down. Resetting an empty pointer does nothing, which covers a skipped test and the
        // grid test that drops the screen itself.
        m_screen.reset();
        BackendTest::TearDown();
    }

    void run(const QString &sql, const QVariantList &values = {}) { Platform::Command(db()).Execute(sql, values); }
    QVariant scalar(const QString &sql, const QVariantList &values = {})
    {
        return Platform::Command(db()).ExecuteScalar(sql, values);
    }
    int sport(const char *name)
    {
        // The new key is found again by name, so each name may be added once per test; a second
        // "Quoits" would make the query ambiguous.
        run(QStringLiteral("INSERT INTO Sport (Sport) VALUES (?)"), {QString::fromLatin1(name)});
        return scalar(QStringLiteral("SELECT SportID FROM Sport WHERE Sport = ?"), {QString::fromLatin1(name)}).toInt();
    }
    void game(const QDate &date)
    {
        run(QStringLiteral("INSERT INTO Schedule (SeasonID, GameDate) VALUES (?, ?)"), {m_seasonID, date});
    }
    QVariant stored(const char *column)
    {
        // A placeholder cannot stand for a column name, so the name is put into the SQL text,
        // while the key is still bound. The query reads the table itself, so edits not yet saved
        // from the screen do not show here.
        return scalar(QStringLiteral("SELECT %1 FROM Season WHERE SeasonID = ?").arg(QString::fromLatin1(column)),
                      {m_seasonID});
    }
    // Types into a bound box and leaves it with Tab, as a clerk does.
    void typeAndLeave(QLineEdit *box, const QString &text)
    {
        box->setFocus();
        box->selectAll();
        // Delete removes the selected text, so an empty text leaves an empty box and not the old
        // value.
        QTest::keyClick(box, Qt::Key_Delete);
        if (!text.isEmpty())
            QTest::keyClicks(box, text);
        // Tab takes the focus away, and leaving the box is what writes its value into the row.
        QTest::keyClick(box, Qt::Key_Tab);
    }
    int m_quoits = 0;
    int m_quidditch = 0;
    int m_seasonID = 0;
    Platform::Recordset m_row; // shares the screen's row
    std::unique_ptr<SeasonScreen> m_screen;
};

TEST_P(RecordScreenBindings, ALookupAndADateLoadEditWriteBackAndUndo)
{
    Controls::Lookup *sport = m_screen->luData(0);
    Controls::DatePicker *start = m_screen->dtData(0);
    EXPECT_EQ(sport->Text(), QStringLiteral("Quoits"));
    EXPECT_EQ(sport->Value(), m_quoits);
    EXPECT_EQ(start->Value(), QVariant(QDate(2026, 9, 1)));

    // Leaving a box writes the row; the book keeps its values until the save.
    typeAndLeave(sport->textBox(), QStringLiteral("Quid"));
    // Typed month first with a two-digit year: 10/5/26 is read as October 5, 2026.
    typeAndLeave(start->textBox(), QStringLiteral("10/5/26"));
    // The typed start is completed to a listed sport. Both names begin with "Qu", so it is the
    // third letter that decides between Quidditch and Quoits.
    EXPECT_EQ(sport->Text(), QStringLiteral("Quidditch"));
    EXPECT_EQ(stored("SportID").toInt(), m_quoits);
    // The key goes to the window itself, not to a field, and must still reach SaveRecord.
    QTest::keyClick(m_screen.get(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(stored("SportID").toInt(), m_quidditch);
    EXPECT_EQ(stored("StartDate").toDate(), QDate(2026, 10, 5));

    // Undo puts the row's values back into the boxes.
    typeAndLeave(sport->textBox(), QStringLiteral("Quo"));
    typeAndLeave(start->textBox(), QStringLiteral("1/2/27"));
    // Quoits is pending again in the box and the row, while the database has held Quidditch since
    // the save.
    EXPECT_EQ(sport->Value(), m_quoits);
    QTest::keyClick(m_screen.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(sport->Text(), QStringLiteral("Quidditch"));
    // Undo returns to the last save, not to the values first loaded: October 5 and not September
    // 1. The box also shows the date in full, 10/05/2026, whatever short form was typed.
    EXPECT_EQ(start->Text(), QStringLiteral("10/05/2026"));
}

TEST_P(RecordScreenBindings, AnEmptiedOrUnmatchedLookupAndAnEmptiedDateWriteNull)
{
    const std::pair<const char *, QString> cases[] = {{"emptied", QString()}, {"no such sport", QStringLiteral("Xyz")}};
    for (const auto &[name, sport] : cases) {
        SCOPED_TRACE(name);
        // Each case begins with the stored row: cancelling drops the Nulls that the case before
        // left pending, and loading puts Quoits back into the box.
        m_row.CancelUpdate();
        m_screen->LoadControls();
        ASSERT_EQ(m_row.Value(QStringLiteral("SportID")).toInt(), m_quoits);
        typeAndLeave(m_screen->luData(0)->textBox(), sport);
        typeAndLeave(m_screen->dtData(0)->textBox(), QString());
        // The box keeps the unmatched text "Xyz" as typed, although the row gets Null for it.
        EXPECT_EQ(m_screen->luData(0)->Text(), sport);
        // Nothing is saved in this test, so the Nulls are looked for in the pending row and not
        // with stored().
        EXPECT_TRUE(Variant::IsNull(m_row.Value(QStringLiteral("SportID"))));
        EXPECT_TRUE(Variant::IsNull(m_row.Value(QStringLiteral("StartDate"))));
    }
}

TEST_P(RecordScreenBindings, TheChildGridShowsItsRowsAgainAfterASaveAndALoad)
{
    Platform::DataGrid *games = m_screen->grdData(0);
    EXPECT_EQ(games->RowCount(), 1);
    // Another clerk adds a game; the grid shows it once the record is saved.
    game(QDate(2026, 9, 13));
    // The new game is in the database, but the open recordset keeps the rows it has read until it
    // is queried again.
    EXPECT_EQ(games->RowCount(), 1);
    // The click ends in SaveRecord, which reads m_games again; the count goes from 1 to 2.
    m_screen->ToolButton(QStringLiteral("Save"))->click();
    EXPECT_EQ(games->RowCount(), 2);
    // Rows read again by the screen's own load show without the grid being told.
    game(QDate(2026, 9, 20));
    m_screen->Reload();
    EXPECT_EQ(games->RowCount(), 3);
}

// A grid's cells edited with the lookup box and the date box: the column keeps the key and the
// date, Null for a box left empty.
TEST_P(RecordScreenBindings, GridCellsTakeTheLookupAndTheDateBox)
{
    // This test uses the seeded rows but not the screen, whose window goes first so that the grid
    // can become the active one.
    m_screen.reset();
    Platform::Recordset seasons;
    seasons.Open(QStringLiteral("SELECT SeasonID, SportID, StartDate FROM Season ORDER BY SeasonID"), db());
    Platform::DataGrid grid;
    grid.SetRecordset(seasons);
    grid.SetEditable(true);
    grid.SetLayout({.columns = {{.field = QStringLiteral("SportID"),
                                 .editor = Platform::GridEditor::Custom,
                                 .custom = ScreenKit::LookupCellEditor([this](Controls::Lookup &box) {
                                     // Sets up the lookup box that edits a cell. It captures the
                                     // fixture, which outlives the grid, to reach the connection.
                                     box.SetActiveConnection(db());
                                     box.SetLookupTable(QStringLiteral("Sport"));
                                     box.SetLookupField(QStringLiteral("Sport"));
                                     box.SetLookupIDField(QStringLiteral("SportID"));
                                 })},
                                {.field = QStringLiteral("StartDate"),
                                 .editor = Platform::GridEditor::Custom,
                                 .custom = ScreenKit::DateCellEditor()}}});
    ShowActive(grid);
    // Opens the editor of the first row's cell and hands it back through the reference. Columns
    // are numbered as in the SELECT, so 0 is SeasonID, 1 SportID and 2 StartDate, though the
    // layout names just the last two. An editor of another type comes back as null, which is why
    // the callers assert on it.
    const auto edit = [&grid]<typename Editor>(int column, Editor *&editor) {
        const QModelIndex index = grid.model()->index(0, column);
        grid.view()->setCurrentIndex(index);
        grid.view()->edit(index);
        editor = qobject_cast<Editor *>(grid.view()->indexWidget(index));
    };
    const auto commit = [&grid](QWidget *editor) {
        // Sends by hand the two signals a delegate gives when editing ends: the first has the view
        // write the value, the second has it close the editor. After this the editor pointer must
        // not be used again.
        emit grid.view()->itemDelegate()->commitData(editor);
        emit grid.view()->itemDelegate()->closeEditor(editor);
        QCoreApplication::processEvents();
    };

    Controls::Lookup *sport = nullptr;
    edit(1, sport);
    ASSERT_NE(sport, nullptr);
    EXPECT_EQ(sport->Value(), m_quoits) << "the editor opens on the cell's key";
    sport->SetValue(m_quidditch);
    commit(sport);
    // Committing the cell is enough to change the table; no separate save is called.
    EXPECT_EQ(stored("SportID").toInt(), m_quidditch);

    Controls::DatePicker *start = nullptr;
    edit(2, start);
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->Value(), QVariant(QDate(2026, 9, 1)));
    start->SetValue(QDate(2026, 8, 30));
    commit(start);
    EXPECT_EQ(stored("StartDate").toDate(), QDate(2026, 8, 30));

    // The box from the last edit has been closed, so a new one is opened and the pointer set
    // again.
    edit(2, start);
    ASSERT_NE(start, nullptr);
    start->SetValue(Variant::Null());
    commit(start);
    EXPECT_TRUE(stored("StartDate").isNull());

    // A season must have a sport: a box left on no row is refused and the key stays.
    QSignalSpy refused(&grid, &Platform::DataGrid::EditRefused);
    edit(1, sport);
    ASSERT_NE(sport, nullptr);
    sport->SetValue(-1);
    commit(sport);
    // The spy was made after the three accepted commits, so the one refusal it counts belongs to
    // this commit.
    EXPECT_EQ(refused.count(), 1);
    EXPECT_EQ(stored("SportID").toInt(), m_quidditch);
}

// Gives the TEST_P cases above their backends; without an instantiation they would not run.
CORBALT_INSTANTIATE_BACKENDS(RecordScreenBindings);

} // namespace
