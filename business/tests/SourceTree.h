#pragma once

// The source files the structure tests read: every .h and .cpp under some folders of a tree.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace Corbalt::Testing {

struct SourceFile
{
    QString path; // relative to the tree's top, e.g. "datacore/CCorbalt.cpp"
    QString text;
};

// The files under each folder of top (top itself: "."), by path.
inline QList<SourceFile> SourceFiles(const QString &top, const QStringList &folders)
{
    const QDir base(top);
    QList<SourceFile> files;
    for (const QString &folder : folders) {
        QDirIterator it(base.filePath(folder), {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            if (!file.open(QIODevice::ReadOnly))
                continue;
            files.append({QDir::cleanPath(base.relativeFilePath(file.fileName())), QString::fromUtf8(file.readAll())});
        }
    }
    std::sort(files.begin(), files.end(), [](const SourceFile &a, const SourceFile &b) { return a.path < b.path; });
    return files;
}

// One line of a checker's own test: put second in a file of the path, it is caught once on
// line 2 with a message holding `says`, or (says null) passes.
struct CheckerCase
{
    const char *name;
    const char *path;
    const char *line;
    const char *says;
};

inline void ExpectCheckerFindings(const std::function<QStringList(const SourceFile &)> &check,
                                  const QList<CheckerCase> &cases)
{
    for (const CheckerCase &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = QString::fromLatin1(c.path);
        const QStringList found = check({path, QStringLiteral("#pragma once\n") + QString::fromLatin1(c.line)});
        if (!c.says) {
            EXPECT_TRUE(found.isEmpty()) << found.join(QLatin1Char('\n')).toStdString();
            continue;
        }
        ASSERT_EQ(found.size(), 1) << found.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(found.first().startsWith(path + QStringLiteral(":2: "))) << found.first().toStdString();
        EXPECT_TRUE(found.first().contains(QLatin1String(c.says))) << found.first().toStdString();
    }
}

} // namespace Corbalt::Testing
