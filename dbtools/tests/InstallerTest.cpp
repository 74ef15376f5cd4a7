#include "dbtools/install/Installer.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using namespace Corbalt;

TEST(Installer, CreatesBothDatabasesOfATreeAndLeavesThemOnASecondRun)
{
    QTemporaryDir root;
    const Install::LocalTree tree{root.path()};
    const Install::Outcome maker = Install::InstallLocal(tree.MakerDatabaseFile(), Schema::Database::Maker);
    const Install::Outcome product = Install::InstallLocal(tree.ProductDatabaseFile(), Schema::Database::Product);
    EXPECT_TRUE(maker.created);
    EXPECT_TRUE(product.created);
    EXPECT_EQ(product.toVersion, Schema::LatestVersion(Schema::Database::Product));
    EXPECT_TRUE(QFile::exists(root.filePath(QStringLiteral("Corbalt/Data/Corbalt.db"))));
    EXPECT_TRUE(QFile::exists(root.filePath(QStringLiteral("Data/QZV.db"))));

    const Install::Outcome again = Install::InstallLocal(tree.ProductDatabaseFile(), Schema::Database::Product);
    EXPECT_FALSE(again.created);
    EXPECT_EQ(again.fromVersion, again.toVersion);
    EXPECT_TRUE(Install::Describe(again).contains(QStringLiteral("up to date")));
}

TEST(Installer, LeavesAFileThatIsNoDatabaseUntouched)
{
    QTemporaryDir root;
    const QString file = root.filePath(QStringLiteral("Corbalt.db"));
    const QByteArray garbage("this is a letter, not a database\n");
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(garbage);
    }
    EXPECT_THROW(Install::InstallLocal(file, Schema::Database::Product), CorbaltError);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), garbage);
}

TEST(Installer, ProductDatabaseOfTheMakerIsRefused)
{
    QTemporaryDir root;
    const Install::LocalTree tree{root.path()};
    Install::InstallLocal(tree.MakerDatabaseFile(), Schema::Database::Maker);
    EXPECT_THROW(Install::InstallLocal(tree.MakerDatabaseFile(), Schema::Database::Product), CorbaltError);
}
