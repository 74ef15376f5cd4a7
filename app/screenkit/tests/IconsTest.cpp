/*
 * Checks that the icon names and the PNG files in the resources match one to one, and that the
 * program's sources take no icon from the desktop theme. The second test searches the source tree
 * under CORBALT_APP_SOURCE, so those files must be on disk when it runs.
 */
#include "app/screenkit/Icons.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QPixmap>
#include <QRegularExpression>

using namespace Corbalt;

TEST(Icons, EveryMeaningHasItsPictureInTheProgram)
{
    const QStringList &names = ScreenKit::IconNames();
    // Adding or dropping a name means changing this count as well.
    ASSERT_EQ(names.size(), 27);
    for (const QString &name : names) {
        SCOPED_TRACE(name.toStdString());
        const QIcon icon = ScreenKit::Icon(name);
        ASSERT_FALSE(icon.isNull());
        EXPECT_EQ(icon.pixmap(32, 32).toImage().size(), QSize(32, 32));
        // A disabled button's picture is greyed.
        EXPECT_NE(icon.pixmap(32, 32, QIcon::Disabled).toImage(), icon.pixmap(32, 32, QIcon::Normal).toImage());
    }
    // No picture ships that no name reaches.
    QStringList shipped = QDir(QStringLiteral(":/icons")).entryList({QStringLiteral("*.png")});
    // File names lose their extension to compare with the bare icon names; both lists are sorted
    // because their order does not matter here.
    shipped.replaceInStrings(QStringLiteral(".png"), QString());
    shipped.sort();
    QStringList sorted = names;
    sorted.sort();
    EXPECT_EQ(shipped, sorted);
    // An unknown name and an empty one both give a null icon.
    EXPECT_TRUE(ScreenKit::Icon(QStringLiteral("floppy")).isNull());
    EXPECT_TRUE(ScreenKit::Icon(QString()).isNull());
}

TEST(Icons, NoWindowTakesAPictureFromTheDesktopTheme)
{
    // Matches plain text, so a mention in a comment fails the test too.
    static const QRegularExpression themed(QStringLiteral("QIcon::fromTheme|standardIcon\\s*\\("));
    QDirIterator sources(QStringLiteral(CORBALT_APP_SOURCE), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                         QDir::Files, QDirIterator::Subdirectories);
    int read = 0;
    while (sources.hasNext()) {
        const QString path = sources.next();
        // This file spells out the pattern and would match itself.
        if (path.contains(QStringLiteral("/tests/")))
            continue;
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        ++read;
        EXPECT_FALSE(themed.match(QString::fromUtf8(file.readAll())).hasMatch()) << path.toStdString();
    }
    // A wrong or empty directory would otherwise pass with nothing read.
    EXPECT_GT(read, 20);
}
