/*
 * Exercises CDataObject through small subclasses over the Sport table, against the back-ends the
 * fixtures supply. A test gives its object a connection, calls Get to open a row (-1 starts a new
 * one), edits it through rstData() and then calls Save or Delete. The fixture's record() turns the
 * object's signals into entries of a shared list, so that outcomes and event order can be compared
 * in one line. Counts and lookups go to the tables themselves and show what really reached the
 * database. A second fixture at the end checks how FillBox moves a recordset into a list box.
 */
#include "business/datacore/CDataObject.h"
#include "business/datacore/ListBox.h"
#include "testing/ListBoxRecorder.h"
#include "platform/recordset/Command.h"
#include "testing/DbFixture.h"

using namespace Corbalt;

namespace {

// The least data class there can be: the sports table with the common rules only.
class TestSport : public CDataObject
{
public:
    TestSport()
        : CDataObject(QStringLiteral("Sport"))
    {
    }
    // The id goes in twice: as the key OpenRows works with, and as the value bound to the single ?
    // of the statement. A replacement statement therefore has to keep exactly one placeholder.
    bool Get(qint64 id) { return OpenRows(id, statement, QVariantList{id}, true); }
    bool Save() { return SaveRow(QStringLiteral("Save Sport")); }
    // The teams come before the sport they point to. In the opposite order, a schema that enforces
    // the reference would refuse to delete a sport that still has teams.
    bool Delete(qint32 id)
    {
        return DeleteRows({{QStringLiteral("DELETE FROM Team WHERE SportID = ?"), QVariantList{id}},
                           {QStringLiteral("DELETE FROM Sport WHERE SportID = ?"), QVariantList{id}}},
                          QStringLiteral("Delete Sport"));
    }

    // Public and not const, so that a test or a derived constructor can swap the query before the
    // next Get.
    QString statement = QStringLiteral("SELECT * FROM Sport WHERE SportID = ?");
    // The keys Reload was called with, in call order. An empty list after a save means the row was
    // not read a second time.
    QList<qint64> reloads;

protected:
    // In the asterisk form that InSkipList reads, this names SportID alone. The Sport column is
    // not caught, although its name is the beginning of the entry.
    QString SkipList() const override { return QStringLiteral("*SportID*"); }
    // Logs the key before reading, so the call is on record even if Get fails. The read goes
    // through Get and so uses whatever statement holds at that moment.
    void Reload(qint64 id) override
    {
        reloads << id;
        Get(id);
    }
};

// A class whose rows carry a column the table does not have.
class TestSportWithTeams : public TestSport
{
public:
    TestSportWithTeams()
    {
        // TeamCount is computed by the subquery and is no column of Sport, so the row an insert
        // hands back cannot supply it. S.* still brings in the table's own columns.
        statement = QStringLiteral("SELECT S.*, (SELECT COUNT(*) FROM Team T WHERE T.SportID = S.SportID) AS TeamCount "
                                   "FROM Sport S WHERE S.SportID = ?");
    }

protected:
    // With this answer, saving a new row ends in one call of Reload; the plain TestSport saves
    // without any.
    bool ReadsColumnsBeyondTable() const override { return true; }
};

// A class that names the duplicate of its unique key.
class TestUniqueSport : public TestSport
{
protected:
    QString DuplicateMessage() const override { return QStringLiteral("Sport already exists"); }
};

// A class whose own rule asks the database, which refuses the question.
class TestSportWithFailingRule : public TestSport
{
protected:
    // The check on the name limits the failing query to one column. Nothing is caught here, so the
    // database error leaves the rule and has to be dealt with by the save that called it.
    void ValidateColumn(const Platform::Field &column) override
    {
        if (column.Name() == QLatin1String("Sport"))
            Platform::Command(ActiveConnection())
                .ExecuteScalar(QStringLiteral("SELECT COUNT(*) FROM NoSuchTable"), {}, QStringLiteral("Sport Exists"));
    }
};

// Holds what the handlers wrote down and the one answer they give. The members outlive the sport
// objects, which are locals of the test bodies, so the handlers can write to them through this.
class DataObjectTest : public Testing::BackendTest
{
protected:
    // Connects the handlers that fill events and invalid. It has to run before the calls whose
    // signals a test wants to see; signals raised earlier are lost.
    void record(TestSport &sport)
    {
        QObject::connect(&sport, &CDataEvents::BeforeRecordAdd, [this](short &) { events << "BeforeRecordAdd"; });
        // The argument is a reference, so the value written here travels back to the object that
        // is saving. cancelSave is read when the signal arrives, which lets a test set it after
        // record().
        QObject::connect(&sport, &CDataEvents::BeforeRecordSave, [this](short &cancel) {
            events << "BeforeRecordSave";
            cancel = cancelSave;
        });
        QObject::connect(&sport, &CDataEvents::RecordSaveComplete, [this] { events << "RecordSaveComplete"; });
        QObject::connect(&sport, &CDataEvents::RecordAddComplete, [this] { events << "RecordAddComplete"; });
        QObject::connect(&sport, &CDataEvents::RecordInvalid, [this](QStringList &errors) {
            events << "RecordInvalid";
            invalid = errors;
        });
        QObject::connect(&sport, &CDataEvents::BeforeRecordDelete, [this](short &) { events << "BeforeRecordDelete"; });
        QObject::connect(&sport, &CDataEvents::RecordDeleteComplete, [this] { events << "RecordDeleteComplete"; });
    }
    // Asks the table and not the object's recordset, so a row that is still pending is not
    // counted.
    int sportCount()
    {
        return Platform::Command(db()).ExecuteScalar(QStringLiteral("SELECT COUNT(*) FROM Sport")).toInt();
    }

    QStringList events;
    QStringList invalid;
    short cancelSave = 0;
};

} // namespace

TEST_P(DataObjectTest, SavingANewRowRaisesSaveThenAddWithTheKeyTheInsertReturned)
{
    TestSport sport;
    sport.SetActiveConnection(db());
    record(sport);
    // The new row takes its columns from the table: the class's statement is not run for it.
    sport.statement = QStringLiteral("SELECT * FROM NoSuchTable WHERE SportID = ?");
    ASSERT_TRUE(sport.Get(-1));
    // Active is filled in on the pending row, before anything is saved. Editable is checked
    // further down, after the insert has returned the row.
    EXPECT_EQ(sport.rstData().Value(QStringLiteral("Active")).toInt(), 1);
    Platform::Recordset table;
    // The condition is true for no row, so this yields the table's columns without data. Equal
    // field counts then show that the new row has as many columns as its table.
    table.Open(QStringLiteral("SELECT * FROM Sport WHERE 1 = 0"), db());
    EXPECT_EQ(sport.rstData().FieldCount(), table.FieldCount());
    sport.rstData().SetValue(QStringLiteral("Sport"), QStringLiteral("Curling"));
    ASSERT_TRUE(sport.Save());
    EXPECT_EQ(events, (QStringList{"BeforeRecordAdd", "BeforeRecordSave", "RecordSaveComplete", "RecordAddComplete"}));
    EXPECT_TRUE(sport.reloads.isEmpty()) << "the insert handed back all there is";
    // The key held by the object is compared with one looked up by name, so a wrong key in the
    // recordset cannot confirm itself.
    const qint64 id = sport.rstData().Value(QStringLiteral("SportID")).toLongLong();
    EXPECT_EQ(id, Platform::Command(db())
                      .ExecuteScalar(QStringLiteral("SELECT SportID FROM Sport WHERE Sport = 'Curling'"))
                      .toLongLong());
    EXPECT_EQ(sport.rstData().Value(QStringLiteral("Sport")).toString(), QStringLiteral("Curling"));
    EXPECT_EQ(sport.rstData().Value(QStringLiteral("Editable")).toInt(), 1) << "a default the table filled in";
    EXPECT_FALSE(sport.DataChanged());

    // Clearing the list leaves the second save on its own. The working statement is put back so
    // that a read of the row from here on has a query that can run. The row now exists, so neither
    // of the two Add events may appear.
    events.clear();
    sport.statement = QStringLiteral("SELECT * FROM Sport WHERE SportID = ?");
    sport.rstData().SetValue(QStringLiteral("Sport"), QStringLiteral("Curling Men"));
    EXPECT_TRUE(sport.DataChanged());
    ASSERT_TRUE(sport.Save());
    EXPECT_EQ(events, (QStringList{"BeforeRecordSave", "RecordSaveComplete"}));
}

TEST_P(DataObjectTest, ANewRowWithColumnsBeyondItsTableIsReadAgainUnderItsKey)
{
    // Keys beyond 32 bits where the back-end's key column holds them: the program never writes such
    // a key itself, so the key generator is moved on.
    const qint64 last = backend() == Platform::Backend::SQLite ? Q_INT64_C(5000000000) : Q_INT64_C(2000000000);
    // Both branches set the last key handed out, so the next insert receives last + 1. In SQLite
    // that is the table's row in sqlite_sequence; in PostgreSQL it is the sequence behind the
    // column, whose name must be given in lower case because unquoted names are folded that way.
    Platform::Command command(db());
    if (backend() == Platform::Backend::SQLite)
        command.Execute(QStringLiteral("UPDATE sqlite_sequence SET seq = ? WHERE name = 'Sport'"), QVariantList{last});
    else
        command.Execute(QStringLiteral("SELECT setval(pg_get_serial_sequence('sport', 'sportid'), ?)"),
                        QVariantList{last});

    TestSportWithTeams sport;
    sport.SetActiveConnection(db());
    ASSERT_TRUE(sport.Get(-1));
    // TeamCount can come from nowhere but the class's statement, so a class of this kind gets the
    // columns of its new row from there and not from the table.
    EXPECT_NO_THROW(sport.rstData().Field(QStringLiteral("TeamCount")));
    sport.rstData().SetValue(QStringLiteral("Sport"), QStringLiteral("Hurling"));
    ASSERT_TRUE(sport.Save());
    // One reload, under the full key. On SQLite that key is 5000000001; cut to 32 bits it would
    // arrive as 705032705 and the comparison would fail.
    EXPECT_EQ(sport.reloads, QList<qint64>{last + 1});
    EXPECT_EQ(sport.rstData().Value(QStringLiteral("SportID")).toLongLong(), last + 1);
    EXPECT_EQ(sport.rstData().Value(QStringLiteral("TeamCount")).toInt(), 0);
    EXPECT_EQ(sport.rstData().EditMode(), Platform::kEditNone);
}

// Fails until the data layer reports a unique-index violation as DatabaseError::UniqueViolation.
TEST_P(DataObjectTest, ARepeatedUniqueKeyIsTheClassesValidationMessage)
{
    // The index the schema keeps on the case-folded name, made here so the test stands alone.
    Platform::Command(db()).Execute(QStringLiteral("CREATE UNIQUE INDEX ux_TestSportName ON Sport (lower(Sport))"));
    const int before = sportCount();

    TestUniqueSport sport;
    sport.SetActiveConnection(db());
    record(sport);
    ASSERT_TRUE(sport.Get(-1));
    // Differs from the stored NFL Football in case alone. The index is built on lower(Sport), so
    // the two names collide.
    sport.rstData().SetValue(QStringLiteral("Sport"), QStringLiteral("nfl football"));
    EXPECT_FALSE(sport.Save());
    EXPECT_EQ(sport.Errors(), QStringList{QStringLiteral("Sport already exists")});
    EXPECT_EQ(invalid, sport.Errors());
    EXPECT_FALSE(events.contains(QStringLiteral("RecordSaveComplete")));
    EXPECT_EQ(sport.rstData().EditMode(), Platform::kEditAdd) << "the row stays for another try";
    sport.rstData().SetValue(QStringLiteral("Sport"), QStringLiteral("Lacrosse"));
    // No Get comes between the two attempts: the corrected name goes into the same pending row,
    // which is why the count rises by one.
    EXPECT_TRUE(sport.Save());
    EXPECT_EQ(sportCount(), before + 1);

    // A class with no message for it hears of the failure as an error of its save.
    TestSport plain;
    plain.SetActiveConnection(db());
    ASSERT_TRUE(plain.Get(-1));
    // Folds to the same text as the Lacrosse saved a moment ago.
    plain.rstData().SetValue(QStringLiteral("Sport"), QStringLiteral("LACROSSE"));
    try {
        plain.Save();
        // Reached when Save returns at all, even with false: without a message of its own the
        // class must throw here.
        ADD_FAILURE() << "the repeated name was saved";
    } catch (const CorbaltError &e) {
        EXPECT_EQ(e.Source(), QStringLiteral("Save Sport"));
    }
    EXPECT_EQ(sportCount(), before + 1);
}

TEST_P(DataObjectTest, AHandlerThatCancelsStopsTheSave)
{
    const int before = sportCount();
    TestSport sport;
    sport.SetActiveConnection(db());
    record(sport);
    cancelSave = 1;
    ASSERT_TRUE(sport.Get(-1));
    sport.rstData().SetValue(QStringLiteral("Sport"), QStringLiteral("Darts"));
    // Cancelling is an ordinary outcome: Save answers false, throws nothing, and the table keeps
    // its count.
    EXPECT_FALSE(sport.Save());
    EXPECT_FALSE(events.contains(QStringLiteral("RecordSaveComplete")));
    EXPECT_EQ(sportCount(), before);
}

TEST_P(DataObjectTest, ABlankRequiredColumnIsReportedByItsCaption)
{
    TestSport sport;
    sport.SetActiveConnection(db());
    record(sport);
    ASSERT_TRUE(sport.Get(-1));
    // Three blanks stand for a missing value, so a required column cannot be satisfied with
    // spaces.
    sport.rstData().SetValue(QStringLiteral("Sport"), QStringLiteral("   "));
    const int before = sportCount();
    EXPECT_FALSE(sport.Save());
    EXPECT_EQ(sport.Errors(), QStringList{QStringLiteral("Sport is required")});
    EXPECT_EQ(invalid, sport.Errors());
    EXPECT_EQ(sportCount(), before);
    // The failed save keeps the pending row; a corrected one goes through.
    sport.rstData().SetValue(QStringLiteral("Sport"), QStringLiteral("Bowls"));
    EXPECT_TRUE(sport.Save());
    EXPECT_EQ(sportCount(), before + 1);
}

TEST_P(DataObjectTest, AFailingRuleIsAFailureOfTheSave)
{
    TestSportWithFailingRule sport;
    sport.SetActiveConnection(db());
    ASSERT_TRUE(sport.Get(-1));
    sport.rstData().SetValue(QStringLiteral("Sport"), QStringLiteral("Curling"));
    const int before = sportCount();
    try {
        sport.Save();
        ADD_FAILURE() << "the save went through";
    } catch (const CorbaltError &e) {
        // The source is the name Save passes to SaveRow, not the "Sport Exists" that the rule gave
        // to its own query.
        EXPECT_EQ(e.Source(), QStringLiteral("Save Sport"));
        EXPECT_EQ(e.Number(), Platform::kDatabaseFailure);
        // PostgreSQL folds the unquoted table name in its message while SQLite repeats it as
        // written, hence the comparison without regard to case.
        EXPECT_TRUE(e.Description().contains(QStringLiteral("nosuchtable"), Qt::CaseInsensitive)) << e.what();
    }
    EXPECT_EQ(sportCount(), before);
    EXPECT_EQ(sport.rstData().EditMode(), Platform::kEditAdd); // the row stays for another try
}

TEST_P(DataObjectTest, GetOfOneRowTrimsItsTextsSoTheyCompareCleanly)
{
    // Written straight to the table, past the data object, so that the trailing blanks are really
    // stored when Get reads the row.
    Platform::Command(db()).Execute(QStringLiteral("UPDATE Sport SET Sport = ? WHERE SportID = 1"),
                                    QVariantList{QStringLiteral("NFL Football   ")});
    TestSport sport;
    sport.SetActiveConnection(db());
    ASSERT_TRUE(sport.Get(1));
    EXPECT_EQ(sport.rstData().Value(QStringLiteral("Sport")).toString(), QStringLiteral("NFL Football"));
    // Trimming on load must not count as an edit, or merely opening such a row would mark it as
    // changed.
    EXPECT_FALSE(sport.DataChanged());
}

TEST_P(DataObjectTest, DeleteRemovesDependantsAndRowInOneTransaction)
{
    auto command = Platform::Command(db());
    // Gives sport 1 a dependant, so that the Team count of zero at the end is the work of Delete.
    command.Execute(QStringLiteral("INSERT INTO Team (Team, SportID) VALUES ('Bears', 1)"));
    TestSport sport;
    sport.SetActiveConnection(db());
    ASSERT_TRUE(sport.Get(1)); // the screen shows the sport it deletes
    record(sport);
    ASSERT_TRUE(sport.Delete(1));
    EXPECT_EQ(events, (QStringList{"BeforeRecordDelete", "RecordDeleteComplete"}));
    EXPECT_EQ(command.ExecuteScalar(QStringLiteral("SELECT COUNT(*) FROM Sport WHERE SportID = 1")).toInt(), 0);
    EXPECT_EQ(command.ExecuteScalar(QStringLiteral("SELECT COUNT(*) FROM Team WHERE SportID = 1")).toInt(), 0);
}

// A TEST_P body does not run until its fixture is instantiated with parameters, so a new fixture
// needs a line like this too.
CORBALT_INSTANTIATE_BACKENDS(DataObjectTest);

namespace {
class FillBoxTest : public Testing::BackendTest
{
};
} // namespace

TEST_P(FillBoxTest, ItemsInRowOrderWithTheirKeys)
{
    Testing::ListBoxRecorder box;
    // Must be gone after FillBox, which shows that the box is emptied before it is filled.
    box.AddItem(QStringLiteral("stale"));
    Platform::Recordset rst;
    // Descending keys make row order differ from key order: 3 comes before 1, and texts and keys
    // must both follow the rows. The first column ends up as the item's data, the second as its
    // text.
    rst.Open(QStringLiteral("SELECT SportID, Sport FROM Sport WHERE SportID IN (1, 3) ORDER BY SportID DESC"), db());
    FillBox(&box, rst);
    EXPECT_EQ(box.items, (QStringList{QStringLiteral("NBA Basketball"), QStringLiteral("NFL Football")}));
    EXPECT_EQ(box.data, (QList<qint32>{3, 1}));

    // A recordset without rows still empties the box. The count of two clears is one for each
    // FillBox call.
    Platform::Recordset none;
    none.Open(QStringLiteral("SELECT SportID, Sport FROM Sport WHERE SportID = -1"), db());
    FillBox(&box, none);
    EXPECT_TRUE(box.items.isEmpty());
    EXPECT_EQ(box.clears, 2);
}

CORBALT_INSTANTIATE_BACKENDS(FillBoxTest);
