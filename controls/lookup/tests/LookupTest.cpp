/*
 * Checks the lookup box, the text handling of its queries and its search window. The LookupText
 * tests call the static parsing functions and need no database. The LookupBox tests run on a
 * backend: the fixture refills the Player table with six known players, puts a box set up for them
 * in an active window, and the tests then mostly type and click as a user would. Messages go to a
 * PromptRecorder, so a test can count them or require that there were none. Expected rows follow
 * from the six names and their alphabetical order.
 */
#include "controls/lookup/Lookup.h"
#include "controls/lookup/LookupQuery.h"
#include "controls/lookup/frmLookup.h"

#include "platform/grid/DataGrid.h"
#include "platform/recordset/Command.h"
#include "platform/recordset/Recordset.h"

#include "common/CorbaltError.h"
#include "testing/DbFixture.h"
#include "testing/PromptRecorder.h"

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>

// GoogleTest uses this to print a QString readably in a failure. It is found through the namespace
// of QString, so it has to stay outside the anonymous namespace below.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

using namespace Corbalt;
using namespace Corbalt::Controls;
using Platform::Command;

namespace {

TEST(LookupText, TypedTextBecomesABoundLikePattern)
{
    struct Row
    {
        const char *typed;
        const char *pattern;
    };
    // Backslashes are doubled in C++ source. For 50% the pattern is really 50\%%: the first
    // percent sign is escaped and matches itself, the second is the wildcard added to match any
    // ending. The apostrophe stays single because the pattern is bound, not written into the SQL.
    const Row rows[] = {
        {"ba", "ba%"},
        {"o'br", "o'br%"},
        {"b*s", "b%s%"},
        {"b?k", "b_k%"},
        {"50%", "50\\%%"},
        {"a_b", "a\\_b%"},
        {"c:\\x", "c:\\\\x%"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.typed);
        EXPECT_EQ(LookupQuery::LikePattern(QString::fromLatin1(row.typed)), QString::fromLatin1(row.pattern));
    }
}

TEST(LookupText, ResultListEntriesAreColumnsWithAliases)
{
    // The entries mix the accepted forms: AS in either case, spaces around a comma, a bracketed
    // column, and a quoted alias without AS. The comma within that last alias must not split the
    // entry, hence five entries and not six.
    const QList<LookupListEntry> entries = LookupQuery::ParseResultList(
        QStringLiteral("Alias,FirstName AS [First Name], LastName As [Last Name] ,[Phone],Email \"E-mail, home\""));
    ASSERT_EQ(entries.size(), 5);
    const QStringList expected[] = {{"Alias", ""},
                                    {"FirstName", "First Name"},
                                    {"LastName", "Last Name"},
                                    {"Phone", ""},
                                    {"Email", "E-mail, home"}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(entries[i].column, expected[i][0]);
        EXPECT_EQ(entries[i].alias, expected[i][1]);
    }
    // A blank list is valid and gives no entries, whereas an empty entry after a comma is an
    // error, as the first bad case shows.
    EXPECT_TRUE(LookupQuery::ParseResultList(QStringLiteral("  ")).isEmpty());
    // The rest are an operator, a function call, an AS without an alias and a bracket left open.
    // Only plain column names are accepted.
    for (const char *bad : {"Alias,", "FirstName || LastName", "upper(Alias) AS A", "Alias AS", "[Alias"})
        EXPECT_THROW(LookupQuery::ParseResultList(QString::fromLatin1(bad)), CorbaltError) << bad;
}

// Runs act on the search window once the box has opened it (the box's click waits for it to close).
void WhenSearchWindowOpens(std::function<void(frmLookup *)> act, int triesLeft = 200)
{
    // Looks every 5 ms and gives up after the first look and 200 more, about a second. It must be
    // called before the click that opens the window, because that click does not return until the
    // window closes; the timer fires inside the window's own event loop.
    QTimer::singleShot(5, [act = std::move(act), triesLeft]() mutable {
        if (frmLookup *open = Lookup::OpenSearchWindow(); open && open->isVisible()) {
            if (!QTest::qWaitForWindowExposed(open))
                ADD_FAILURE() << "the search window is not shown";
            // What is run here has to close the window, or the click that opened it never returns.
            act(open);
        }
        else if (triesLeft > 0)
            WhenSearchWindowOpens(std::move(act), triesLeft - 1);
        else
            ADD_FAILURE() << "the search window did not open";
    });
}

// A player box on a window with one more text box to move the focus to.
class LookupBox : public Testing::BackendTest
{
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        // The base class may skip the test in its own SetUp. That does not end this function, so
        // it must return before it uses the database.
        if (IsSkipped())
            return;
        Command run(db());
        run.Execute(QStringLiteral("DELETE FROM Player"));
        // The aliases are chosen to collide. Baker, Barnes and Bartlett share their first letters,
        // and Bartlett alone is inactive. Bo1c differs from Bo_c only where an underscore taken as
        // a wildcard would match both.
        baker = AddPlayer("Baker", "Ann", "Smith", 1);
        barnes = AddPlayer("Barnes", "Bob", "Jones", 1);
        bartlett = AddPlayer("Bartlett", "Carl", "Jones", 0);
        obrien = AddPlayer("O'Brien", "Pat", "Obi", 1);
        bo1c = AddPlayer("Bo1c", "Dee", "Ray", 1);
        boc = AddPlayer("Bo_c", "Eve", "Ray", 1);

        // The layout, the box and the second text box belong to the window and are deleted with
        // it.
        auto *layout = new QVBoxLayout(&window);
        box = new Lookup(&window);
        other = new QLineEdit(&window);
        layout->addWidget(box);
        layout->addWidget(other);
        box->SetActiveConnection(db());
        box->SetLookupTable(QStringLiteral("Player"));
        box->SetLookupField(QStringLiteral("Alias"));
        box->SetLookupIDField(QStringLiteral("PlayerID"));
        box->SetLookupResultListFields(QStringLiteral("Alias,FirstName AS [First Name],LastName As [Last Name]"));
        window.show();
        window.activateWindow();
        // Focus moves as it does for a user only in an active window, and the tests that leave the
        // box depend on that.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        box->textBox()->setFocus();
    }

    // Returns the key the database gave the row, so the tests compare with real keys and assume no
    // numbering.
    int AddPlayer(const char *alias, const char *first, const char *last, int active)
    {
        return Command(db())
            .ExecuteScalar(QStringLiteral("INSERT INTO Player (Alias, FirstName, LastName, Active) VALUES (?, ?, ?, ?) "
                                          "RETURNING PlayerID"),
                           QVariantList{QString::fromUtf8(alias), QString::fromUtf8(first), QString::fromUtf8(last), active})
            .toInt();
    }

    void ActiveOnly()
    {
        // Both settings are needed: the filter applies only with a column and a value other than
        // 0.
        box->SetLookupIDFieldFK(QStringLiteral("Active"));
        box->SetLookupIDFieldFKValue(1);
    }

    // The keys go in one by one, so the box reacts to each of them, and a completion made by one
    // key is there when the next arrives.
    void Type(const QString &text) { QTest::keyClicks(box->textBox(), text); }

    Testing::PromptRecorder prompts;
    QWidget window;
    Lookup *box = nullptr;
    QLineEdit *other = nullptr;
    int baker = 0, barnes = 0, bartlett = 0, obrien = 0, bo1c = 0, boc = 0;
};

TEST_P(LookupBox, TypingCompletesWithTheFirstMatchingRow)
{
    QSignalSpy validChanges(box, &Lookup::ValidChange);
    Type(QStringLiteral("ba"));
    EXPECT_EQ(box->Text(), QStringLiteral("Baker"));
    EXPECT_EQ(box->textBox()->selectedText(), QStringLiteral("ker"));
    EXPECT_EQ(box->Value(), baker);
    EXPECT_TRUE(box->Valid());
    // The first key already finds Baker, so Valid turns true once and the second key does not
    // report it again.
    EXPECT_EQ(validChanges.count(), 1);

    // The next key replaces the completed tail.
    Type(QStringLiteral("r"));
    EXPECT_EQ(box->Text(), QStringLiteral("Barnes"));
    EXPECT_EQ(box->textBox()->selectedText(), QStringLiteral("nes"));
    EXPECT_EQ(box->Value(), barnes);
    EXPECT_TRUE(prompts.empty());
}

TEST_P(LookupBox, TypedQuotesWildcardsAndLiterals)
{
    // A value of -1 stands for no row, and the loop then expects Valid to be false.
    const struct
    {
        const char *typed;
        QString shown;
        QString selected;
        int value;
    } rows[] = {
        {"o'br", QStringLiteral("O'Brien"), QStringLiteral("ien"), obrien},
        {"b*s", QStringLiteral("Barnes"), QStringLiteral("nes"), barnes},
        // A typed '_' matches itself, not any one character.
        {"bo_c", QStringLiteral("Bo_c"), QString(), boc},
        // A trailing wildcard waits for the search window. (Typing over a completion keeps
        // the case the completion showed.)
        {"ba*", QStringLiteral("Ba*"), QString(), -1},
        {"zz", QStringLiteral("zz"), QString(), -1},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.typed);
        // Each row starts from an empty box, so no completion is left over from the row before.
        box->textBox()->clear();
        Type(QString::fromLatin1(row.typed));
        EXPECT_EQ(box->Text(), row.shown);
        EXPECT_EQ(box->textBox()->selectedText(), row.selected);
        EXPECT_EQ(box->Value(), row.value);
        EXPECT_EQ(box->Valid(), row.value != -1);
    }
    EXPECT_TRUE(prompts.empty());
}

TEST_P(LookupBox, BackspaceDropsTheCompletionWithoutCompletingAgain)
{
    Type(QStringLiteral("ba"));
    ASSERT_EQ(box->Text(), QStringLiteral("Baker"));
    // Backspace deletes the selected "ker". Completing again at once would put it back, and the
    // user could never shorten the text. Ba alone is no player's alias, so the value goes as well.
    QTest::keyClick(box->textBox(), Qt::Key_Backspace);
    EXPECT_EQ(box->Text(), QStringLiteral("Ba"));
    EXPECT_EQ(box->Value(), -1);
    EXPECT_FALSE(box->Valid());
    // The next other key completes again.
    Type(QStringLiteral("k"));
    EXPECT_EQ(box->Text(), QStringLiteral("Baker"));
    EXPECT_EQ(box->Value(), baker);
}

TEST_P(LookupBox, AnInactivePlayerIsFoundOnlyWithoutTheFilter)
{
    Type(QStringLiteral("bart"));
    EXPECT_EQ(box->Text(), QStringLiteral("Bartlett"));
    EXPECT_EQ(box->Value(), bartlett);

    // The box is emptied first, so that the filtered lookup starts without the player just found.
    box->SetText(QString());
    ActiveOnly();
    Type(QStringLiteral("bart"));
    // The first three keys still complete, the third to Barnes, which is where the capital B comes
    // from. With the t no active player matches, and the text stays as typed.
    EXPECT_EQ(box->Text(), QStringLiteral("Bart"));
    EXPECT_EQ(box->Value(), -1);
    EXPECT_FALSE(box->Valid());
    // The filter holds for a value set by code too: the key exists, but its row is inactive, so
    // the box ends up empty.
    box->SetValue(bartlett);
    EXPECT_EQ(box->Text(), QString());
    EXPECT_EQ(box->Value(), -1);

    // A filter value of 0 ignores the filter column.
    box->SetLookupIDFieldFKValue(0);
    box->SetValue(bartlett);
    EXPECT_EQ(box->Text(), QStringLiteral("Bartlett"));
    EXPECT_TRUE(box->Valid());
}

TEST_P(LookupBox, WithoutAutoCompleteTheTextIsOnlyChecked)
{
    // Without completion the text must equal an alias in full. Case does not count, so baker is
    // valid, and it stays in lower case as typed.
    box->SetAutoComplete(false);
    Type(QStringLiteral("bak"));
    EXPECT_EQ(box->Text(), QStringLiteral("bak"));
    EXPECT_FALSE(box->Valid());
    EXPECT_EQ(box->Value(), -1);
    Type(QStringLiteral("er"));
    EXPECT_EQ(box->Text(), QStringLiteral("baker"));
    EXPECT_TRUE(box->Valid());
    EXPECT_EQ(box->Value(), baker);
}

TEST_P(LookupBox, SettingValueAndText)
{
    QSignalSpy changes(box, &Lookup::Change);
    QSignalSpy textChanges(box, &Lookup::TextChange);
    box->SetValue(barnes);
    EXPECT_EQ(box->Text(), QStringLiteral("Barnes"));
    EXPECT_EQ(box->EnteredText(), QStringLiteral("Barnes"));
    EXPECT_TRUE(box->Valid());
    EXPECT_EQ(changes.count(), 1);

    // -1 empties the box but leaves Valid alone.
    textChanges.clear();
    box->SetValue(-1);
    EXPECT_EQ(box->Text(), QString());
    EXPECT_TRUE(box->Valid());
    EXPECT_EQ(changes.count(), 2);
    EXPECT_GE(textChanges.count(), 1);

    // A key that no row has. It empties the box as -1 does, but here Valid turns false.
    box->SetValue(barnes + 1000);
    EXPECT_EQ(box->Text(), QString());
    EXPECT_EQ(box->Value(), -1);
    EXPECT_FALSE(box->Valid());
    EXPECT_EQ(changes.count(), 3);

    // Text set by code is trimmed and completed like typed text: o'b finds O'Brien. The whole call
    // counts as one change.
    box->SetText(QStringLiteral("  o'b "));
    EXPECT_EQ(box->Text(), QStringLiteral("O'Brien"));
    EXPECT_EQ(box->EnteredText(), QStringLiteral("O'Brien"));
    EXPECT_EQ(box->Value(), obrien);
    EXPECT_EQ(changes.count(), 4);
}

TEST_P(LookupBox, LeavingTheBoxCompletesEvenAfterAWildcard)
{
    Type(QStringLiteral("bak*"));
    EXPECT_EQ(box->Value(), -1);
    // While typing, the trailing wildcard holds completion back; losing the focus completes the
    // text after all. EnteredText keeps what was typed, and the search window takes its first
    // criterion from there.
    other->setFocus();
    EXPECT_EQ(box->EnteredText(), QStringLiteral("Bak*"));
    EXPECT_EQ(box->Text(), QStringLiteral("Baker"));
    EXPECT_EQ(box->Value(), baker);
    EXPECT_TRUE(box->Valid());
}

TEST_P(LookupBox, PropertiesAndLocking)
{
    // A height below 1300 is raised to 1300; one above it is kept.
    box->SetFormHeight(900);
    EXPECT_EQ(box->FormHeight(), 1300);
    box->SetFormHeight(4000);
    EXPECT_EQ(box->FormHeight(), 4000);
    box->SetDataField(QStringLiteral("  PlayerID "));
    EXPECT_EQ(box->DataField(), QStringLiteral("PlayerID"));
    box->SetLocked(true);
    EXPECT_TRUE(box->textBox()->isReadOnly());
    // Locking hides the button as well as making the text read-only, so the search window cannot
    // be opened by a click either.
    EXPECT_FALSE(box->button()->isVisible());
    box->SetLocked(false);
    EXPECT_TRUE(box->button()->isVisible());
}

TEST_P(LookupBox, AFailedLookupShowsTheErrorAndTheBoxStaysUsable)
{
    // A default Connection is not open, so the lookup of the one key typed fails and shows one
    // message.
    box->SetActiveConnection(Platform::Connection());
    Type(QStringLiteral("b"));
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_TRUE(prompts.last().text.startsWith(QStringLiteral("Lookup Error\n")));
    EXPECT_EQ(prompts.last().title, QString::fromLatin1(kLookupSource));

    // Host-given names must be the schema's: nothing else reaches the statement.
    box->SetActiveConnection(db());
    box->SetLookupTable(QStringLiteral("Player; DROP TABLE Player"));
    // Emptying the text box from code shows no message of its own, so the count goes up by just
    // one for the key typed after it.
    box->textBox()->clear();
    Type(QStringLiteral("b"));
    ASSERT_EQ(prompts.prompts().size(), 2);
    EXPECT_TRUE(prompts.last().text.contains(QStringLiteral("is not in the database")));

    // The table is accepted in lower case, so the next message is about the column and not the
    // table.
    box->SetLookupTable(QStringLiteral("player"));
    box->SetLookupField(QStringLiteral("Nickname"));
    box->textBox()->clear();
    Type(QStringLiteral("b"));
    ASSERT_EQ(prompts.prompts().size(), 3);
    EXPECT_TRUE(prompts.last().text.contains(QStringLiteral("Nickname")));

    box->SetLookupField(QStringLiteral("alias"));
    box->textBox()->clear();
    Type(QStringLiteral("ba"));
    EXPECT_EQ(box->Text(), QStringLiteral("Baker"));
    // Still three: with valid names back in place, the box works again without a further message.
    EXPECT_EQ(prompts.prompts().size(), 3);
}

// While the server is away every lookup fails: one keystroke, one box. The Return that closes the
// box is released in the text box, and runs no lookup (and no box) again.
TEST_P(LookupBox, TheKeyThatClosesTheErrorBoxLooksNothingUp)
{
    box->SetActiveConnection(Platform::Connection());
    Type(QStringLiteral("b"));
    ASSERT_EQ(prompts.prompts().size(), 1);
    for (int closed = 0; closed < 3; ++closed) {
        // Only the release is sent, since the press went to the message box. If a release ran a
        // lookup, each round would add a message and the count would rise above one.
        QTest::keyRelease(box->textBox(), Qt::Key_Return);
        QTest::keyRelease(box->textBox(), Qt::Key_Space);
    }
    EXPECT_EQ(prompts.prompts().size(), 1);
    // A key typed in the box still looks up (and fails again).
    Type(QStringLiteral("a"));
    EXPECT_EQ(prompts.prompts().size(), 2);
    // Back with the server: typing completes as before.
    box->SetActiveConnection(db());
    box->textBox()->clear();
    Type(QStringLiteral("ba"));
    EXPECT_EQ(box->Text(), QStringLiteral("Baker"));
    EXPECT_EQ(prompts.prompts().size(), 2);
}

TEST_P(LookupBox, SearchWindowListsTheCriteriaMatches)
{
    // Leaves out Bartlett, so the list below shows that the search window applies the box's filter
    // too.
    ActiveOnly();
    box->SetFilterBar(true);
    box->SetFullLookup(true);
    Type(QStringLiteral("b*"));
    // Leaving the box completes its text, but the entered text remains B*, and that is what the
    // window must start from.
    other->setFocus();
    ASSERT_EQ(box->EnteredText(), QStringLiteral("B*"));

    // Created directly and shown without waiting, not opened through the button, so the test can
    // go on while the window is open.
    frmLookup window(box);
    window.show();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Lookup Alias"));
    // One criterion per result-list column, the display field's first; each labelled by its alias.
    ASSERT_EQ(window.CriterionCount(), 3);
    EXPECT_EQ(window.lblField(0)->text(), QStringLiteral("Alias"));
    EXPECT_EQ(window.lblField(1)->text(), QStringLiteral("First Name"));
    EXPECT_EQ(window.lblField(2)->text(), QStringLiteral("Last Name"));
    EXPECT_EQ(window.txtField(0)->text(), QStringLiteral("B*"));
    EXPECT_TRUE(window.cmdClear()->isVisible());
    // Every caption is seen whole, and the boxes stand in one column right of the widest.
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const QLabel *label = window.lblField(i);
        EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text()));
        EXPECT_GT(window.txtField(i)->x(), label->x() + label->width());
        EXPECT_EQ(window.txtField(i)->x(), window.txtField(0)->x());
    }
    // The window opens in the first criterion; Tab walks the criteria, then Find and Clear.
    const auto nextStop = [](QWidget *from) {
        // The focus chain also holds widgets that Tab passes over, such as labels. The loop skips
        // them and stops when it is back where it began.
        QWidget *next = from->nextInFocusChain();
        while (next != from && !(next->focusPolicy() & Qt::TabFocus))
            next = next->nextInFocusChain();
        return next;
    };
    EXPECT_EQ(window.focusWidget(), window.txtField(0));
    EXPECT_EQ(nextStop(window.txtField(0)), window.txtField(1));
    EXPECT_EQ(nextStop(window.txtField(1)), window.txtField(2));
    EXPECT_EQ(nextStop(window.txtField(2)), window.cmdFind());
    EXPECT_EQ(nextStop(window.cmdFind()), window.cmdClear());
    EXPECT_EQ(nextStop(window.cmdClear())->objectName(), QStringLiteral("filter0"));

    // Opened with a criterion, it has searched at once: active players whose alias begins with b.
    Platform::DataGrid *grid = window.grdMain();
    const auto shown = [&] {
        QStringList aliases;
        for (int r = 0; r < grid->RowCount(); ++r)
            aliases << grid->model()->index(r, 1).data().toString();
        return aliases;
    };
    // Sorted by alias, the first listed column. Bartlett is missing as inactive, O'Brien because
    // it does not begin with b.
    EXPECT_EQ(shown(), (QStringList{"Baker", "Barnes", "Bo1c", "Bo_c"}));
    EXPECT_TRUE(grid->view()->isColumnHidden(0));
    EXPECT_EQ(grid->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("First Name"));
    EXPECT_EQ(grid->model()->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Last Name"));
    // Each column shows its whole caption, and three short columns need no sideways scrolling.
    const QHeaderView *header = grid->view()->horizontalHeader();
    for (int c = 1; c < grid->ColumnCount(); ++c) {
        SCOPED_TRACE(c);
        const QString caption = grid->model()->headerData(c, Qt::Horizontal).toString();
        EXPECT_GE(header->sectionSize(c), header->fontMetrics().horizontalAdvance(caption));
    }
    EXPECT_FALSE(grid->view()->horizontalScrollBar()->isVisible());

    // Every criterion must match the beginning of its column.
    QTest::keyClicks(window.txtField(2), QStringLiteral("r"));
    // Return reaches Find as the default button. The last name must begin with r and the alias
    // still with b, which leaves the two players named Ray.
    QTest::keyClick(window.txtField(2), Qt::Key_Return);
    EXPECT_EQ(shown(), (QStringList{"Bo1c", "Bo_c"}));
    window.txtField(2)->clear();
    // The last name was emptied first, so only the alias and the first name narrow the search: Bob
    // is Barnes.
    QTest::keyClicks(window.txtField(1), QStringLiteral("b"));
    QTest::mouseClick(window.cmdFind(), Qt::LeftButton);
    EXPECT_EQ(shown(), (QStringList{"Barnes"}));

    window.Clear();
    EXPECT_EQ(window.txtField(0)->text(), QString());
    EXPECT_EQ(window.txtField(1)->text(), QString());
    // Clear drops the rows and runs no search; empty criteria would otherwise list players again.
    EXPECT_EQ(grid->RowCount(), 0);
    EXPECT_TRUE(prompts.empty());
}

TEST_P(LookupBox, FilterRowNarrowsTheRows)
{
    box->SetFilterBar(true);
    frmLookup window(box);
    window.show();
    // The window opened with an empty criterion and has no rows yet, so the test types one and
    // searches itself.
    QTest::keyClicks(window.txtField(0), QStringLiteral("b"));
    window.RunSearch();
    Platform::DataGrid *grid = window.grdMain();
    // All but O'Brien: the active filter is not set here, so Bartlett counts.
    ASSERT_EQ(grid->RowCount(), 5);
    ASSERT_TRUE(grid->FilterBarVisible());

    // Column 3 is Last Name, after the key, the alias and the first name.
    auto *lastNames = grid->findChild<QLineEdit *>(QStringLiteral("filter3"));
    ASSERT_NE(lastNames, nullptr);
    lastNames->setFocus();
    QTest::keyClicks(lastNames, QStringLiteral("jo"));
    EXPECT_EQ(window.BuildFilterClause(), QStringLiteral("[Last Name] LIKE 'jo%'"));
    EXPECT_EQ(grid->RowCount(), 2); // Barnes and Bartlett
    // The apostrophe is doubled within the literal. The filter stays valid and matches no row, so
    // the grid is empty rather than the text being refused.
    QTest::keyClicks(lastNames, QStringLiteral("'"));
    EXPECT_EQ(window.BuildFilterClause(), QStringLiteral("[Last Name] LIKE 'jo''%'"));
    EXPECT_EQ(grid->RowCount(), 0);
    lastNames->clear();
    // The filter narrows the rows already fetched. A new text starts again from all five, and R
    // leaves the two named Ray.
    QTest::keyClicks(lastNames, QStringLiteral("R"));
    EXPECT_EQ(grid->RowCount(), 2);
    // The texts of the other rows still stand.
    EXPECT_EQ(window.txtField(0)->text(), QStringLiteral("b"));

    window.Clear();
    EXPECT_EQ(grid->FilterText(3), QString());
    EXPECT_EQ(grid->RowCount(), 0);
}

TEST_P(LookupBox, FilterBarOffHidesClear)
{
    frmLookup window(box);
    window.show();
    EXPECT_FALSE(window.cmdClear()->isVisible());
    EXPECT_FALSE(window.grdMain()->FilterBarVisible());
    EXPECT_EQ(window.txtField(0)->y(), window.cmdFind()->y());
    // With the rows closed up, the grid starts at 120 + 315 + 45 = 480 twips in the design, above
    // the limit of 120 + 2 * 315 = 750.
    EXPECT_LT(window.grdMain()->y(), window.cmdFind()->y() + 2 * window.cmdFind()->height());
    // Opened with an empty box, the grid stays empty until Find.
    EXPECT_EQ(window.grdMain()->RowCount(), 0);
    EXPECT_EQ(window.CriterionCount(), 1);
}

TEST_P(LookupBox, DoubleClickChoosesTheRowAndEscapeLeavesTheBox)
{
    QSignalSpy changes(box, &Lookup::Change);
    QSignalSpy clicks(box, &Lookup::ButtonClick);
    // Finds Barnes and Bartlett. The wildcard keeps the box from completing, so its value can only
    // come from the window.
    Type(QStringLiteral("bar*"));
    WhenSearchWindowOpens([&](frmLookup *open) {
        QTableView *view = open->grdMain()->view();
        // Checked first because the second row is needed below. On a failure the window is closed
        // so that the click which opened it can return.
        if (open->grdMain()->RowCount() != 2) {
            ADD_FAILURE() << "rows: " << open->grdMain()->RowCount();
            open->reject();
            return;
        }
        // Column 1 and not 0, because the hidden key column has no area to click.
        const QRect second = view->visualRect(open->grdMain()->model()->index(1, 1));
        // A real double-click: a click, then the second press that the system reports as
        // a double-click.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, second.center());
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, second.center());
        // If the double-click had no effect, the window is closed here; otherwise the test would
        // wait forever.
        if (open->isVisible()) {
            ADD_FAILURE() << "the double-click did not close the window";
            open->reject();
        }
    });
    QTest::mouseClick(box->button(), Qt::LeftButton);
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(Lookup::OpenSearchWindow(), nullptr);
    EXPECT_EQ(box->Value(), bartlett);
    EXPECT_EQ(box->Text(), QStringLiteral("Bartlett"));
    EXPECT_TRUE(box->Valid());
    EXPECT_GE(changes.count(), 1);

    // The count is taken after the first choice, so it shows that Escape causes no further change.
    const int before = changes.count();
    WhenSearchWindowOpens([](frmLookup *open) { QTest::keyClick(open, Qt::Key_Escape); });
    QTest::mouseClick(box->button(), Qt::LeftButton);
    EXPECT_EQ(Lookup::OpenSearchWindow(), nullptr);
    EXPECT_EQ(box->Value(), bartlett);
    EXPECT_EQ(changes.count(), before);
}

// Supplies the backends as parameters. Without an instantiation the TEST_P tests above would not
// run.
CORBALT_INSTANTIATE_BACKENDS(LookupBox);

} // namespace
