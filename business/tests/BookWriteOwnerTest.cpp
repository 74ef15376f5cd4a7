// Every write of the book opens through BookWrite (business/datacore/WriteGuard.h), which runs the
// write guard with the mark its object read: no file of the program opens a transaction of its
// own or calls the guard's check beside it, so that no write can be made without the guard.

#include "business/tests/SourceTree.h"

#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

// The owner: the one file that opens a transaction for a write and runs the check in it.
const QString kOwner = QStringLiteral("business/datacore/WriteGuard.cpp");

using ProgramFile = Corbalt::Testing::SourceFile; // its path from the project's top

// What breaks the rule in one file: "<file>:<line>: <why>" per line. Comments do not count; a
// tests/ folder is not the program (a test opens a transaction to stand for another computer's
// work, or to undo its fixture).
QStringList WriteOpeners(const ProgramFile &file)
{
    if (file.path == kOwner || file.path.contains(QLatin1String("/tests/")))
        return {};
    static const QRegularExpression transaction(QStringLiteral("\\bTransactionGuard\\b"));
    static const QRegularExpression check(QStringLiteral("\\bWriteGuard::Check\\s*\\("));
    QStringList found;
    const QStringList lines = file.text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString code = lines.at(i).section(QStringLiteral("//"), 0, 0);
        const QString where = QStringLiteral("%1:%2: ").arg(file.path).arg(i + 1);
        if (transaction.match(code).hasMatch())
            found << where + QStringLiteral("opens a transaction of its own; a write of the book opens through BookWrite");
        else if (check.match(code).hasMatch())
            found << where + QStringLiteral("calls the guard's check beside a write; BookWrite makes it");
    }
    return found;
}

QList<ProgramFile> ProgramFiles()
{
    return Corbalt::Testing::SourceFiles(QStringLiteral(CORBALT_SOURCE_DIR), {QStringLiteral("business"), QStringLiteral("app")});
}

} // namespace

TEST(BookWriteOwner, NoFileOfTheProgramOpensAWriteButThroughBookWrite)
{
    const QList<ProgramFile> files = ProgramFiles();
    // A wrong folder would pass with nothing read.
    ASSERT_GT(files.size(), 300);
    QStringList paths;
    QStringList found;
    for (const ProgramFile &file : files) {
        paths << file.path;
        found << WriteOpeners(file);
    }
    ASSERT_TRUE(paths.contains(kOwner)) << "the owner moved";
    EXPECT_FALSE(WriteOpeners({QStringLiteral("business/datacore/X.cpp"),
                               files.at(int(paths.indexOf(kOwner))).text})
                     .isEmpty())
        << "the owner no longer opens the transaction: the rule reads nothing";
    EXPECT_TRUE(found.isEmpty()) << found.join(QLatin1Char('\n')).toStdString();
}

TEST(BookWriteOwner, TheCheckerCatchesWhatOpensAWriteAndNothingElse)
{
    // says nullptr: allowed
    const QList<Corbalt::Testing::CheckerCase> cases = {
        {"a transaction", "business/accounts/X.cpp", "    Platform::TransactionGuard transaction(connection);",
         "opens a transaction"},
        {"under a using", "app/shell/X.cpp", "TransactionGuard t(m_connection);", "opens a transaction"},
        {"its header", "business/reference/X.cpp", "#include \"platform/recordset/TransactionGuard.h\"",
         "opens a transaction"},
        {"the check beside a write", "business/games/X.cpp", "    WriteGuard::Check(m_connection, source);",
         "calls the guard's check"},
        {"BookWrite", "business/accounts/X.cpp", "    BookWrite transaction(connection, source, ReadMark());", nullptr},
        {"a part of a write", "business/settlement/X.cpp", "    BookWritePart one(m_connection, source);", nullptr},
        {"a comment", "business/accounts/X.cpp", "    // not a Platform::TransactionGuard of its own", nullptr},
        {"a read-only transaction", "business/accounts/X.cpp", "    Platform::ReadOnlyTransaction read(c);", nullptr},
        {"another word", "app/X.cpp", "    MyTransactionGuardian g;", nullptr},
        {"a test", "business/wagerbook/tests/XTest.cpp", "    Platform::TransactionGuard held(other);", nullptr},
        {"the owner", "business/datacore/WriteGuard.cpp", "    Platform::TransactionGuard transaction;", nullptr},
    };
    Corbalt::Testing::ExpectCheckerFindings(WriteOpeners, cases);
}
