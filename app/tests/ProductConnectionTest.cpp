/*
 * Checks how the program finds and opens its database. An ini file beside the program's folder may
 * give a DataPath for each section: a filled one makes the data source a server, while a missing
 * file or an empty value leads to the embedded database in the program's Data folder. Opening that
 * database needs a file that has already been installed.
 */
#include "app/shell/CompanyIni.h"
#include "app/shell/ProductConnection.h"
#include "dbtools/install/Installer.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace Corbalt;

namespace {

void writeFile(const QString &path, const QByteArray &text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

} // namespace

TEST(CompanyIni, NamesTheDataPathOfASection)
{
    QTemporaryDir root;
    const QString program = root.filePath(QStringLiteral("Corbalt"));
    // Without an ini file the answer is an empty path, not an error.
    EXPECT_EQ(Shell::CompanyDataPath(program, QStringLiteral("[Corbalt]")), QString());
    const QString ini = root.filePath(QStringLiteral("QZVSystems.ini"));
    // The blanks around book-host:5433 must be trimmed, and the other section's DataPath, which
    // comes first, must not be taken for this one.
    writeFile(ini, "[QZV Systems]\r\nDataPath=maker-host\r\n\r\n[Corbalt]\r\nDataPath= book-host:5433 \r\n\r\n");
    EXPECT_EQ(Shell::CompanyIniFile(program), ini);
    EXPECT_EQ(Shell::CompanyDataPath(program, QStringLiteral("[Corbalt]")), QStringLiteral("book-host:5433"));
    EXPECT_EQ(Shell::CompanyDataPath(program, QStringLiteral("[QZV Systems]")), QStringLiteral("maker-host"));
}

TEST(ProductConnection, TheCompanyIniFileChoosesTheDataSource)
{
    QTemporaryDir root;
    const QString program = root.filePath(QStringLiteral("Corbalt"));
    Shell::ProductDataSource source = Shell::ProductSource(program);
    EXPECT_FALSE(source.clientServer);
    EXPECT_EQ(source.dataSource, root.filePath(QStringLiteral("Corbalt/Data/")));

    // This value starts with a bracket, as a section line does, yet it has to come through whole
    // with its port.
    writeFile(root.filePath(QStringLiteral("QZVSystems.ini")), "[Corbalt]\r\nDataPath=[::1]:5433\r\n");
    source = Shell::ProductSource(program);
    EXPECT_TRUE(source.clientServer);
    EXPECT_EQ(source.dataSource, QStringLiteral("[::1]:5433"));
}

TEST(ProductConnection, OpensTheEmbeddedDatabaseOfTheTree)
{
    QTemporaryDir root;
    writeFile(root.filePath(QStringLiteral("QZVSystems.ini")), "[Corbalt]\r\nDataPath=\r\n");
    const QString program = root.filePath(QStringLiteral("Corbalt"));
    CCorbalt missing;
    try {
        Shell::OpenProductDatabase(missing, program);
        ADD_FAILURE() << "a missing database was opened";
    } catch (const CorbaltError &e) {
        EXPECT_EQ(e.Number(), kDatabaseNotFound);
    }
    // SQLite can create a missing file on opening. A file left here would make the next start find
    // an empty database instead of reporting that there is none.
    EXPECT_FALSE(QFile::exists(root.filePath(QStringLiteral("Corbalt/Data/Corbalt.db"))));

    // The installer works from the root of the tree and the opening from the program folder inside
    // it; both must arrive at the same file.
    Install::InstallLocal(Install::LocalTree{root.path()}.ProductDatabaseFile(), Schema::Database::Product);
    CCorbalt corbalt;
    Shell::OpenProductDatabase(corbalt, program);
    EXPECT_TRUE(corbalt.ActiveConnection().IsOpen());
    EXPECT_EQ(corbalt.ActiveConnection().backend(), Platform::Backend::SQLite);
}
