// The update's script sections: their order and rules, the transaction around them, and the
// restore point put back after a failure.

#include "dbtools/loader/tests/LoaderFixture.h"

#include "common/Variant.h"
#include "business/wagerbook/KeptSetup.h"
#include "dbtools/loader/ModificationScripts.h"

namespace Corbalt::Testing {
namespace {

using Platform::Backend;

// Each test starts with two small tables in the product database. LoaderProbe has rows for the
// scripts to change, and LoaderNew has one row that is lost only if the table is dropped and made
// again. What a run did is read back with Name and Count.
class LoaderScripts : public LoaderTest
{
protected:
    void SetUp() override
    {
        LoaderTest::SetUp();
        // A skip inside the base SetUp returns from that function only, not from this one. Without
        // this check the statements below would run with no database set up for them.
        if (IsSkipped())
            return;
        Exec(product(), QStringLiteral("CREATE TABLE LoaderProbe (ProbeID INTEGER PRIMARY KEY, Name VARCHAR(40))"));
        Exec(product(), QStringLiteral("INSERT INTO LoaderProbe (ProbeID, Name) VALUES (1, 'old'), (2, 'stale')"));
        Exec(product(), QStringLiteral("CREATE TABLE LoaderNew (NewID INTEGER PRIMARY KEY, Note VARCHAR(40))"));
        Exec(product(), QStringLiteral("INSERT INTO LoaderNew (NewID, Note) VALUES (1, 'to be dropped')"));
    }
    // A row that is not there gives an empty text as well, so the tests use "" to show that a row
    // was deleted or never inserted.
    QString Name(int id) const
    {
        return Variant::Text(Scalar(product(), QStringLiteral("SELECT Name FROM LoaderProbe WHERE ProbeID = %1").arg(id)));
    }
    // Throws CorbaltError when the table does not exist; the rollback tests rely on that to show
    // that a CREATE TABLE was undone. The connection is a parameter because the maker's database
    // is checked too.
    int Count(const Platform::Connection &on, const QString &table) const
    {
        return Scalar(on, QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt();
    }
};

TEST_P(LoaderScripts, EverySectionRunsByItsRuleAndTheChangesStay)
{
    // The sections build on one another: update.sql sets the Extra column that alter.sql adds, on
    // the row 3 that insert.sql puts in, and the view reads what is left. A semicolon separates
    // the files of one section.
    Write(QStringLiteral("Install.ini"),
          "[Restore Point]\r\nComments=\r\n"
          "[Delete Records]\r\nScripts=delete.sql\r\n"
          "[Create Table]\r\nScripts=create.sql;create2.sql\r\n"
          "[Alter Table]\r\nScripts=alter.sql\r\n"
          "[Insert Records]\r\nScripts=insert.sql\r\n"
          "[Update Records]\r\nScripts=update.sql\r\n"
          "[Alter View]\r\nScripts=view.sql\r\n");
    // Comment and blank lines, two statements on one line, a ";" inside a text.
    Write(QStringLiteral("delete.sql"), "-- the stale rows\r\n\r\nDELETE FROM LoaderProbe WHERE ProbeID = 2; "
                                        "DELETE FROM LoaderProbe WHERE Name = 'a;b';\r\n");
    // Marked "*": dropped first, then made again.
    Write(QStringLiteral("create.sql"), "CREATE TABLE *LoaderNew (NewID INTEGER PRIMARY KEY, Note VARCHAR(40));\r\n"
                                        "CREATE INDEX ixLoaderNewNote ON LoaderNew (Note);\r\n");
    // The table is there: the rest of the file is skipped.
    Write(QStringLiteral("create2.sql"), "CREATE TABLE LoaderProbe (ProbeID INTEGER);\r\n"
                                         "INSERT INTO LoaderProbe (ProbeID, Name) VALUES (50, 'never');\r\n");
    // A column that is there already is passed over.
    Write(QStringLiteral("alter.sql"), "ALTER TABLE LoaderProbe ADD Extra INTEGER;\r\n"
                                       "ALTER TABLE LoaderProbe ADD Extra INTEGER;\r\n"
                                       "ALTER TABLE LoaderProbe ADD Other INTEGER;\r\n");
    // The statements are taken in threes, each recognised by its kind and not by its place: the
    // SELECT decides whether the INSERT or the UPDATE runs. An INSERT run by mistake for ProbeID 1
    // would break the primary key and fail the whole load.
    Write(QStringLiteral("insert.sql"),
          // found: the UPDATE runs
          "SELECT ProbeID FROM LoaderProbe WHERE ProbeID = 1;\r\n"
          "INSERT INTO LoaderProbe (ProbeID, Name) VALUES (1, 'twice');\r\n"
          "UPDATE LoaderProbe SET Name = 'updated' WHERE ProbeID = 1;\r\n"
          // not found, in another order: the INSERT runs
          "INSERT INTO LoaderProbe (ProbeID, Name) VALUES (3, 'inserted');\r\n"
          "UPDATE LoaderProbe SET Name = 'not run' WHERE ProbeID = 3;\r\n"
          "SELECT ProbeID FROM LoaderProbe WHERE ProbeID = 3;\r\n"
          // found, and left alone
          "SELECT ProbeID FROM LoaderProbe WHERE ProbeID = 1;\r\n"
          "INSERT INTO LoaderProbe (ProbeID, Name) VALUES (1, 'twice');\r\n"
          "UPDATE N/A;\r\n");
    // Here the statements go in pairs, a SELECT and its UPDATE. The ^ marks a record that must
    // exist, as row 3 does; without it a record that is not found, such as 77, is passed over and
    // the load goes on.
    Write(QStringLiteral("update.sql"), "SELECT ^ProbeID FROM LoaderProbe WHERE ProbeID = 3;\r\n"
                                        "UPDATE LoaderProbe SET Extra = 7 WHERE ProbeID = 3;\r\n"
                                        "SELECT ProbeID FROM LoaderProbe WHERE ProbeID = 77;\r\n"
                                        "UPDATE LoaderProbe SET Extra = 8 WHERE ProbeID = 77;\r\n");
    // The view does not exist yet, and neither back end can give a view a new query by ALTER VIEW,
    // so the statement cannot be sent as it stands: the loader has to create the view from it.
    Write(QStringLiteral("view.sql"), "ALTER VIEW vLoaderProbe AS SELECT ProbeID, Name FROM LoaderProbe "
                                      "WHERE Name <> 'x;y';\r\n");

    Loader::CLoader &l = loader(QStringLiteral("/MODIFY DATABASE /DB CONN=CORBALT"));
    l.ModifyDatabase();

    // Each box is reported with its text, so a failed load says what went wrong and not only that
    // something did.
    for (const auto &p : prompts.prompts())
        ADD_FAILURE() << p.title.toStdString() << ": " << p.text.toStdString();
    EXPECT_FALSE(l.Failed());
    // The order matters: the restore point has to be complete before the first script changes
    // anything.
    EXPECT_EQ(view.messages, QStringList({"Creating Restore Point", "Restructuring Database"}));
    EXPECT_EQ(view.closes, 1);
    EXPECT_EQ(Read(QStringLiteral("Fail.txt")), "(none)");
    EXPECT_EQ(book->service->RestorePoints().size(), 1);

    EXPECT_EQ(Name(1), "updated");
    EXPECT_EQ(Name(2), "");
    EXPECT_EQ(Name(3), "inserted");
    EXPECT_EQ(Name(50), "");
    EXPECT_EQ(Scalar(product(), QStringLiteral("SELECT Extra FROM LoaderProbe WHERE ProbeID = 3")).toInt(), 7);
    // The table started with one row, so zero shows that it was really dropped and made again, not
    // passed over as LoaderProbe was in create2.sql.
    EXPECT_EQ(Count(product(), QStringLiteral("LoaderNew")), 0);
    // Rows 1 and 3 are left: 2 was deleted, 50 was never inserted, and neither remaining name is
    // 'x;y'.
    EXPECT_EQ(Count(product(), QStringLiteral("vLoaderProbe")), 2);

    // A second run finds the view there and makes it again.
    Write(QStringLiteral("Install.ini"), "[Alter View]\r\nScripts=view.sql\r\n");
    // The new query takes row 1 only, so the count falls from 2 to 1 if the view is replaced and
    // stays at 2 if the old one is kept. The last statement of a file needs no semicolon.
    Write(QStringLiteral("view.sql"), "ALTER VIEW vLoaderProbe AS SELECT ProbeID FROM LoaderProbe WHERE ProbeID = 1");
    loader().ModifyDatabase();
    EXPECT_TRUE(prompts.empty());
    EXPECT_EQ(Count(product(), QStringLiteral("vLoaderProbe")), 1);
}

TEST_P(LoaderScripts, AFailingThirdStatementLeavesTheBookAsItWas)
{
    book->SetValue(QStringLiteral("Probe"), QStringLiteral("before"));
    // There is no [Restore Point] section here, and the point is made all the same; the load falls
    // back on it below.
    Write(QStringLiteral("Install.ini"), "[Delete Records]\r\nScripts=delete.sql\r\n"
                                         "[Create Table]\r\nScripts=create.sql\r\n"
                                         "[Alter Table]\r\nScripts=alter.sql\r\n");
    Write(QStringLiteral("delete.sql"), "DELETE FROM LoaderProbe WHERE ProbeID = 2;");
    Write(QStringLiteral("create.sql"), "CREATE TABLE LoaderOther (OtherID INTEGER PRIMARY KEY);");
    // The first two scripts succeed and this one names a table that does not exist, so a deletion
    // and a new table are there to be undone.
    Write(QStringLiteral("alter.sql"), "ALTER TABLE LoaderMissing ADD Extra INTEGER;");

    Loader::CLoader &l = loader();
    l.ModifyDatabase();

    EXPECT_TRUE(l.Failed());
    // The first box gives the database's error, the second tells the user what became of the book.
    ASSERT_EQ(prompts.prompts().size(), 2);
    EXPECT_EQ(prompts.prompts()[0].style, MsgBox::Critical);
    EXPECT_EQ(prompts.prompts()[0].title, "Modify Database (Error: -2147467259)");
    EXPECT_EQ(prompts.last().title, "Problems Encountered");
    EXPECT_EQ(prompts.last().text,
              "Problems were encountered while restructuring your database. No changes have been made.");
    EXPECT_EQ(view.hides, 1);
    EXPECT_EQ(Read(QStringLiteral("Fail.txt")), "Database modifications failed.\r\n");
    // Put back from the restore point, after the transaction had undone every statement.
    EXPECT_EQ(book->link->closes, 1);
    EXPECT_EQ(Name(2), "stale");
    EXPECT_EQ(Count(product(), QStringLiteral("LoaderNew")), 1);
    // The new table is gone as well: both back ends undo a CREATE TABLE together with the rest of
    // its transaction.
    EXPECT_THROW(Count(product(), QStringLiteral("LoaderOther")), CorbaltError);
    // The value was set before the load made its restore point, so putting the point back does not
    // lose it.
    EXPECT_EQ(book->Value(QStringLiteral("Probe")), "before");
}

TEST_P(LoaderScripts, TheMakersDatabaseIsChangedInOneTransactionToo)
{
    Write(QStringLiteral("Install.ini"), "[Create Table]\r\nScripts=create.sql\r\n"
                                         "[Insert Records]\r\nScripts=insert.sql\r\n");
    Write(QStringLiteral("create.sql"), "CREATE TABLE LoaderMaker (MakerID INTEGER PRIMARY KEY);");
    // A lone SELECT without its INSERT and UPDATE: the file ends in the middle of a group, which
    // is reported as EOF Reached. By then create.sql has succeeded, so there is a table to undo.
    Write(QStringLiteral("insert.sql"), "SELECT MakerID FROM LoaderMaker;\r\n");

    loader(QStringLiteral("/modify database /db conn=qzv")).ModifyDatabase();

    ASSERT_EQ(prompts.prompts().size(), 2);
    EXPECT_EQ(prompts.prompts()[0].text, "Invalid script: insert.sql -- EOF Reached");
    EXPECT_EQ(prompts.prompts()[0].title, "Database Modifications Failed");
    EXPECT_EQ(prompts.last().title, "Problems Encountered");
    // The table is left in neither database: undone in the maker's, where conn=qzv sends the
    // scripts, and absent from the product's.
    EXPECT_THROW(Count(maker->connection(), QStringLiteral("LoaderMaker")), CorbaltError);
    EXPECT_THROW(Count(product(), QStringLiteral("LoaderMaker")), CorbaltError);
}

TEST_P(LoaderScripts, ASectionStopsAtAScriptThatBreaksItsRule)
{
    struct Row
    {
        const char *section;
        // A semicolon at the end names one more script with an empty name, whose path is the
        // folder itself; that is why "s.sql;" ends in "Could not find script: <folder>/".
        const char *scripts; // the section's "Scripts"
        const char *file;    // written as s.sql
        const char *message; // empty: the section passes; "<folder>" stands for the loader's folder
        // A broken script rule gives an Exclamation box. Critical is for a statement the database
        // itself refuses, and such a row has an empty message although it does not pass.
        int style = MsgBox::Exclamation;
    };
    // Statement numbers in the messages count from zero: the UPDATE that comes second in the first
    // row is Statement 1, and the second SELECT of the insert script, third in its file, is
    // Statement 2. A file of comments alone passes under Drop Table but not under Alter View,
    // which needs a statement.
    const Row rows[] = {
        {"Delete Records", "s.sql", "DELETE FROM LoaderProbe WHERE ProbeID = 9;\r\nUPDATE LoaderProbe SET Name = 'x'",
         "Invalid script: s.sql -- Statement 1"},
        {"Drop Table", "s.sql", "-- nothing but a comment\r\n", ""},
        {"Create Table", "s.sql", "INSERT INTO LoaderProbe (ProbeID) VALUES (9)", "Invalid script: s.sql"},
        {"Alter View", "s.sql", "-- nothing but a comment\r\n", "Invalid script: s.sql"},
        {"Insert Records", "s.sql",
         "SELECT ProbeID FROM LoaderProbe;\r\nINSERT INTO LoaderProbe (ProbeID) VALUES (9);\r\nSELECT 1;",
         "Invalid script: s.sql -- Statement 2"},
        {"Update Records", "s.sql",
         "SELECT ^ProbeID FROM LoaderProbe WHERE ProbeID = 99;\r\nUPDATE LoaderProbe SET Name = 'x' WHERE ProbeID = 99",
         "Record to update not found.\r\n\r\nScript: s.sql -- Statement 1"},
        {"Update Records", "s.sql", "SELECT ProbeID FROM LoaderProbe", "Invalid script: s.sql -- EOF Reached"},
        {"Delete Records", "missing.sql", "", "Could not find script: <folder>/missing.sql"},
        {"Delete Records", "s.sql;", "DELETE FROM LoaderProbe WHERE ProbeID = 9", "Could not find script: <folder>/"},
        {"Delete Records", "s.sql", "DELETE FROM LoaderMissing", "", MsgBox::Critical},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(std::string(row.section) + ": " + row.file);
        prompts.clear();
        Write(QStringLiteral("Install.ini"), QByteArray("[") + row.section + "]\r\nScripts=" + row.scripts + "\r\n");
        Write(QStringLiteral("s.sql"), row.file);
        // The scripts run here without CLoader, so no restore point stands behind them: what a
        // failing row changed has to be undone by Run's own transaction.
        Loader::ModificationScripts scripts(folder, QDir(folder).filePath("Install.ini"), product());
        const bool passes = QByteArray(row.message).isEmpty() && row.style != MsgBox::Critical;
        // The box comes once the run's transaction has ended: another computer's save would wait on it.
        bool heldWhileShown = false;
        // The depth is read while the box is up. Once Run has returned the transaction is over in
        // any case, so a check made then could not tell whether it was held during the wait for an
        // answer.
        if (!passes)
            prompts.AnswerAfter([&] { heldWhileShown = product().TransactionDepth() > 0; }, MsgBox::OK);
        EXPECT_EQ(scripts.Run(), passes);
        if (passes) {
            EXPECT_TRUE(prompts.empty());
            continue;
        }
        EXPECT_FALSE(heldWhileShown);
        ASSERT_EQ(prompts.prompts().size(), 1);
        EXPECT_EQ(prompts.last().style, row.style);
        // The text of a Critical box comes from the database and differs between back ends, so its
        // style is all that is compared.
        if (row.style == MsgBox::Critical)
            continue;
        EXPECT_EQ(prompts.last().title, "Database Modifications Failed");
        EXPECT_EQ(prompts.last().text, QString::fromLatin1(row.message).replace("<folder>", folder));
    }
    EXPECT_EQ(Name(1), "old");
}

TEST_P(LoaderScripts, ScriptsAreReadFromTheBackEndsFolderAndSplitWhereTheSqlEnds)
{
    const QByteArray own = GetParam() == Backend::PostgreSQL ? "postgres/" : "sqlite/";
    Write(QString::fromLatin1(own + "x.sql"), "DELETE FROM a");
    Write(QStringLiteral("x.sql"), "DELETE FROM b");
    Write(QStringLiteral("y.sql"), "-- two on a line\r\nDELETE FROM a WHERE n = 'p;q'; DELETE FROM b;\r\n"
                                   "\r\n-- a trailing one\r\n;\r\n");
    Loader::ModificationScripts scripts(folder, QDir(folder).filePath("Install.ini"), product());
    // Both places have an x.sql, and the one in the back end's own folder wins.
    EXPECT_EQ(scripts.ScriptPath("x.sql"), QDir(folder).filePath(QString::fromLatin1(own + "x.sql")));
    // The back end's folder has no y.sql, so the path falls back to the loader's folder.
    EXPECT_EQ(scripts.ScriptPath("y.sql"), QDir(folder).filePath("y.sql"));
    QStringList statements;
    QString error;
    ASSERT_TRUE(scripts.ReadScriptFile(scripts.ScriptPath("y.sql"), statements, error));
    // Statements come out without their closing semicolon. The last comment and the lone semicolon
    // after it give no statement, so there are two and not three.
    EXPECT_EQ(statements, QStringList({"DELETE FROM a WHERE n = 'p;q'", "DELETE FROM b"}));
}

TEST_P(LoaderScripts, AProcedureBodyWithSemicolonsIsDeployedWhole)
{
    if (GetParam() == Backend::SQLite)
        GTEST_SKIP() << "SQLite has no stored procedures";
    Write(QStringLiteral("Install.ini"), "[Alter Stored Procedure]\r\nScripts=proc.sql\r\n");
    // The body has semicolons after its statements and one inside a text, all between the $$
    // marks; a split at any of them would send PostgreSQL a fragment. Its ALTER PROCEDURE cannot
    // replace a body either, so the loader has to create the procedure from this text.
    Write(QStringLiteral("postgres/proc.sql"), "ALTER PROCEDURE LoaderMark(p INTEGER) LANGUAGE plpgsql AS $$\r\n"
                                               "BEGIN\r\n"
                                               "  UPDATE LoaderProbe SET Name = 'marked;' WHERE ProbeID = p;\r\n"
                                               "  DELETE FROM LoaderProbe WHERE ProbeID = p + 1;\r\n"
                                               "END;\r\n$$;\r\n");
    // The first run finds no procedure and the second finds the one just made; the same script has
    // to work for both.
    for (int run = 0; run < 2; ++run) {
        Loader::ModificationScripts scripts(folder, QDir(folder).filePath("Install.ini"), product());
        EXPECT_TRUE(scripts.Run()) << run;
    }
    EXPECT_TRUE(prompts.empty());
    // With p = 1 the body renames row 1 and deletes row 1 + 1 = 2, so the two checks below show
    // that both of its statements were deployed.
    Exec(product(), QStringLiteral("CALL LoaderMark(1)"));
    EXPECT_EQ(Name(1), "marked;");
    EXPECT_EQ(Name(2), "");
}

// A setup table the load drops and makes anew keeps its mark's triggers: a clerk's connection
// that kept the setup reads it again after the load, and again after a later change made on
// another connection.
TEST_P(LoaderScripts, ASetupTableMadeAnewKeepsItsMarkAndAKeptSetupGoesStale)
{
    Platform::Connection clerk = book->OtherSession();
    // This entry is put into the kept copy only, never into the database. As long as it is there
    // the clerk still uses the old copy; once it is gone the setup was dropped and must be read
    // again.
    KeptSetup::Checked(clerk).seasonSports.insert(1, QStringLiteral("kept before the load"));
    Write(QStringLiteral("Install.ini"), "[Create Table]\r\nScripts=create.sql\r\n");
    // The * drops OverUnder first, and dropping a table takes its triggers with it on both back
    // ends. The new statement names none, so the load has to put them back itself.
    Write(QStringLiteral("create.sql"),
          "CREATE TABLE *OverUnder (OverUnderID INTEGER PRIMARY KEY, OverUnder VARCHAR(10), SortOrder INTEGER);\r\n");

    Loader::CLoader &l = loader();
    l.ModifyDatabase();

    for (const auto &p : prompts.prompts())
        ADD_FAILURE() << p.title.toStdString() << ": " << p.text.toStdString();
    ASSERT_FALSE(l.Failed());
    // Lists what the latest schema version has and this database lacks. A trigger lost with the
    // old table would appear here by name.
    EXPECT_EQ(Schema::MissingFrom(Schema::ObjectsOfVersion(Schema::Database::Product, GetParam(),
                                                           Schema::LatestVersion(Schema::Database::Product)),
                                  Schema::ObjectsOf(product().database(), GetParam())),
              QStringList());
    EXPECT_TRUE(KeptSetup::Checked(clerk).seasonSports.isEmpty()) << "the load moved the marks";

    // The copy is filled again because it is empty at this point, and the last check would then
    // pass whatever the insert did.
    KeptSetup::Checked(clerk).seasonSports.insert(1, QStringLiteral("kept after the load"));
    // The insert goes through another connection than the clerk's, which learns of it through the
    // mark that the new table's trigger moves.
    Exec(product(), QStringLiteral("INSERT INTO OverUnder (OverUnderID, OverUnder, SortOrder) VALUES (1, 'Over', 1)"));
    EXPECT_TRUE(KeptSetup::Checked(clerk).seasonSports.isEmpty()) << "a change after the load moved its mark";
    clerk.Close();
}

CORBALT_INSTANTIATE_BACKENDS(LoaderScripts);

} // namespace
} // namespace Corbalt::Testing
