// The installer as a setup package starts it: its command line, and the databases it installs
// from their backups.

#include "dbtools/install/InstallerCommandLine.h"
#include "dbtools/loader/tests/InstallerFixture.h"
#include "platform/recordset/Command.h"
#include "testing/PromptRecorder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace Corbalt::Testing {
namespace {

// Each row runs through the parser on its own. The fields are compared for refused lines too, so
// what had been read before the refusal counts: without a backup folder the databases are still
// "QZV*".
TEST(InstallerCommandLine, TheSwitchesOfTheFirstTenArgumentsInTheirExactCase)
{
    struct Row
    {
        const char *name;
        const char *line;
        bool ok;
        const char *databases;
        const char *bak;
        const char *instance;
        bool splash;
        const char *title; // of the box, when refused
    };
    // A folder ends in one slash after parsing: "/srv/bak" becomes "/srv/bak/", "/srv/sql/" stays
    // as it is, and "." becomes "/inst/", the folder handed to the parser. In the fourth row the
    // letters a to h are eight arguments, /DB is the ninth and /BAK_PATH the tenth, so
    // /SHOW_SPLASH is the eleventh and the splash stays off.
    const Row rows[] = {
        {"all four", "/DB=Corbalt*QZV* /BAK_PATH=/srv/bak /SQL_INSTANCE_PATH=/srv/sql/ /SHOW_SPLASH", true,
         "Corbalt*QZV*", "/srv/bak/", "/srv/sql/", true, ""},
        {"a quoted folder with blanks", "/DB=QZV* \"/BAK_PATH=/srv/my backups\" \"/SQL_INSTANCE_PATH=/srv/my sql\"", true,
         "QZV*", "/srv/my backups/", "/srv/my sql/", false, ""},
        {"quotes inside the value", "/DB=QZV* /BAK_PATH=. /SQL_INSTANCE_PATH=\"/srv/my sql/\"", true, "QZV*",
         "/inst/", "/srv/my sql/", false, ""},
        {"an eleventh argument", "a b c d e f g h /DB=QZV* /BAK_PATH=/b /SHOW_SPLASH", true, "QZV*", "/b/", "", false, ""},
        {"lower-case switches", "/db=QZV* /bak_path=/b", false, "", "", "", false, "Database Info Not Found"},
        {"no backup folder", "/DB=QZV*", false, "QZV*", "", "", false, "BAK Files Not Found"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // A new recorder for each row, so that the boxes counted below belong to this row alone.
        PromptRecorder prompts;
        Install::InstallerCommandLine line;
        EXPECT_EQ(Install::ParseInstallerCommandLine(QString::fromUtf8(row.line), QStringLiteral("/inst"), line), row.ok);
        EXPECT_EQ(line.sDatabases, row.databases);
        EXPECT_EQ(line.sBakPath, row.bak);
        EXPECT_EQ(line.sSQLInstancePath, row.instance);
        EXPECT_EQ(line.bShowSplash, row.splash);
        if (row.ok) {
            EXPECT_TRUE(prompts.empty());
        } else {
            // Fatal, because last() needs a recorded box; it also ends the test, and the remaining
            // rows are not run.
            ASSERT_EQ(prompts.prompts().size(), 1);
            EXPECT_EQ(prompts.last().title, row.title);
            EXPECT_EQ(prompts.last().style, MsgBox::Critical);
        }
    }
    // A tab separates as a blank does, two blanks make no empty argument, and the quotes go while
    // the blank inside them stays.
    EXPECT_EQ(Install::SplitInstallerArguments(QStringLiteral("a\t\"b c\"  d")), (QStringList{"a", "b c", "d"}));
    EXPECT_FALSE(Install::GetComputerNameText().isEmpty());
}

TEST(InstallerCommandLine, OnlyTheKnownDatabasesAreNamed)
{
    // Case does not matter, the result keeps the order of the line, and "rest" is dropped because
    // no "*" ends it.
    EXPECT_EQ(Install::NamedDatabases(QStringLiteral("qzv*CORBALT*rest")),
              (QList<Schema::Database>{Schema::Database::Maker, Schema::Database::Product}));
    EXPECT_EQ(Install::NamedDatabases(QStringLiteral("Corbalt")), QList<Schema::Database>{}) << "no \"*\", no name";
    // An ended name that is not known raises an error, although the known "Corbalt" stands before
    // it.
    EXPECT_THROW(Install::NamedDatabases(QStringLiteral("Corbalt*master*")), CorbaltError);
}

// The backups are complete databases made by the local installer in a folder outside the tree, so
// each test starts with a tree that has none yet.
class InstallFromBackups : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Install::InstallLocal(bak.filePath(QStringLiteral("QZV.bak")), Schema::Database::Maker);
        Install::InstallLocal(bak.filePath(QStringLiteral("Corbalt.bak")), Schema::Database::Product);
        // Set by hand and not by the parser, so the closing slash must be added here.
        line.sBakPath = bak.path() + QLatin1Char('/');
    }
    QStringList leftovers() const
    {
        // Looks for the installer's working files in both data folders. A folder that does not
        // exist lists nothing.
        QStringList found;
        for (const QString &folder : {tree.root + QStringLiteral("/Data"), tree.root + QStringLiteral("/Corbalt/Data")})
            found << QDir(folder).entryList({QStringLiteral("*.installing-*")}, QDir::Files);
        return found;
    }

    QTemporaryDir bak;
    QTemporaryDir root;
    // Must stay below root, whose path it is built from.
    Install::LocalTree tree{root.path()};
    Install::InstallerCommandLine line;
};

TEST_F(InstallFromBackups, TwoDatabasesInTheirOrderWithTheStagingDatabase)
{
    line.sDatabases = QStringLiteral("QZV*Corbalt*");
    QStringList messages;
    const QList<Install::Outcome> outcomes =
        Install::InstallFromBackups(line, tree, [&messages](const QString &m) { messages << m; });
    // Two names give three outcomes: the staging database has its own outcome but no message.
    ASSERT_EQ(outcomes.size(), 3);
    EXPECT_EQ(outcomes[0].database, QDir::toNativeSeparators(tree.MakerDatabaseFile()));
    EXPECT_EQ(outcomes[1].database, QDir::toNativeSeparators(tree.ProductDatabaseFile()));
    EXPECT_TRUE(outcomes[0].created && outcomes[1].created && outcomes[2].created);
    EXPECT_TRUE(QFile::exists(tree.StagingDatabaseFile()));
    EXPECT_EQ(messages, (QStringList{"Restoring QZV Database", "Restoring Corbalt Database"}));
    EXPECT_TRUE(leftovers().isEmpty());
}

TEST_F(InstallFromBackups, AnExistingBookIsKeptAndACorruptBackupReplacesNothing)
{
    Install::InstallLocal(tree.ProductDatabaseFile(), Schema::Database::Product);
    AddKeptSport(Platform::Connection::OpenSQLite(tree.ProductDatabaseFile(), nullptr), QStringLiteral("Kept"));
    // The right first bytes mean that a look at the header alone would not refuse this file.
    WriteCorruptBackup(bak.filePath(QStringLiteral("QZV.bak")), "SQLite format 3");

    // The book comes first, so it has been dealt with before the corrupt backup raises the error.
    line.sDatabases = QStringLiteral("Corbalt*QZV*");
    EXPECT_THROW(Install::InstallFromBackups(line, tree), CorbaltError);
    EXPECT_FALSE(QFile::exists(tree.MakerDatabaseFile())) << "nothing made of a corrupt backup";
    EXPECT_TRUE(leftovers().isEmpty());
    Platform::Connection book = Platform::Connection::OpenSQLite(tree.ProductDatabaseFile(), nullptr);
    EXPECT_EQ(Platform::Command(book).ExecuteScalar(QStringLiteral("SELECT COUNT(*) FROM Sport WHERE Sport = 'Kept'")).toInt(),
              1);
    book.Close();
}

} // namespace
} // namespace Corbalt::Testing
