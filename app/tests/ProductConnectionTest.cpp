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
    EXPECT_EQ(Shell::CompanyDataPath(program, QStringLiteral("[Corbalt]")), QString());
    const QString ini = root.filePath(QStringLiteral("QZVSystems.ini"));
    writeFile(ini, "[QZV Systems]\r\nDataPath=maker-host\r\n\r\n[Corbalt]\r\nDataPath= book-host:5433 \r\n\r\n");
    EXPECT_EQ(Shell::CompanyIniFile(program), ini);
    EXPECT_EQ(Shell::CompanyDataPath(program, QStringLiteral("[Corbalt]")), QStringLiteral("book-host:5433"));
    EXPECT_EQ(Shell::CompanyDataPath(program, QStringLiteral("[QZV Systems]")), QStringLiteral("maker-host"));
}

TEST(ProductConnection, OpensTheEmbeddedDatabaseOfTheTree)
{
    QTemporaryDir root;
    writeFile(root.filePath(QStringLiteral("QZVSystems.ini")), "[Corbalt]\r\nDataPath=\r\n");
    const QString program = root.filePath(QStringLiteral("Corbalt"));
    EXPECT_THROW(Shell::OpenProductDatabase(program), Platform::DatabaseError);
    EXPECT_FALSE(QFile::exists(root.filePath(QStringLiteral("Corbalt/Data/Corbalt.db"))));

    Install::InstallLocal(Install::LocalTree{root.path()}.ProductDatabaseFile(), Schema::Database::Product);
    Platform::Connection connection = Shell::OpenProductDatabase(program);
    EXPECT_TRUE(connection.IsOpen());
    EXPECT_EQ(connection.backend(), Platform::Backend::SQLite);
}
