/*
 * Drives CConsole through two temporary files, one as the keyboard and one as the screen. Input
 * has to be typed in full before the first Read, and Read returns nothing until Init has run.
 * Written collects the whole output since the start of the test, including the line that Init
 * writes.
 */
#include "common/CConsole.h"

#include <gtest/gtest.h>

#include <QByteArray>

#include <cstdio>

using namespace Corbalt;

namespace {

// Standard streams stood in for by temporary files.
class Console : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_in = std::tmpfile();
        m_out = std::tmpfile();
        ASSERT_TRUE(m_in && m_out);
    }
    void TearDown() override
    {
        std::fclose(m_in);
        std::fclose(m_out);
    }
    void Type(const QByteArray &text)
    {
        std::fwrite(text.constData(), 1, static_cast<size_t>(text.size()), m_in);
        // Rewinding puts the first Read at the start of the text; C also requires a repositioning
        // between writing to a stream and reading from it.
        std::rewind(m_in);
    }
    QByteArray Written()
    {
        std::fflush(m_out);
        std::rewind(m_out);
        QByteArray all;
        char buffer[512];
        size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, m_out)) > 0)
            all.append(buffer, static_cast<qsizetype>(n));
        return all;
    }

    std::FILE *m_in = nullptr;
    std::FILE *m_out = nullptr;
};

TEST_F(Console, DisplayEndsEveryLineOnce)
{
    CConsole console(m_in, m_out, stderr);
    console.Init(); // no title: one empty line
    struct Row
    {
        const char *name;
        QString given;
        QString after;
    };
    // Only a carriage return with line feed counts as an ending, even with blanks after it. A lone
    // line feed gets a full ending added.
    const Row rows[] = {
        {"plain", "Hello", "Hello\r\n"},
        {"already ended", "Hello\r\n", "Hello\r\n"},
        {"ended then blanks", "Hello\r\n  ", "Hello\r\n  "},
        {"line feed alone", "Hello\n", "Hello\n\r\n"},
    };
    QByteArray expected = "\r\n";
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        QString text = row.given;
        console.Display(text);
        EXPECT_EQ(text, row.after); // the caller's text receives the ending
        expected += row.after.toUtf8();
    }
    EXPECT_EQ(Written(), expected);
}

TEST_F(Console, ReadTakesOneLine)
{
    // 253 characters still fit. A line of 254 is dropped whole, so the Read after it starts
    // cleanly at "last".
    const QByteArray longest(253, 'x');
    const QByteArray tooLong(254, 'y');
    Type("Bet 100 on the Bears\r\n\n" + longest + "\n" + tooLong + "\nlast");
    CConsole console(m_in, m_out, stderr);
    EXPECT_EQ(console.Read(), QString()); // before Init nothing is read
    console.Init(QStringLiteral("Book"));
    EXPECT_EQ(console.Read(), QStringLiteral("Bet 100 on the Bears"));
    EXPECT_EQ(console.Read(), QString());
    EXPECT_EQ(console.Read(), QString::fromLatin1(longest));
    EXPECT_EQ(console.Read(), QString()); // a line longer than the buffer is dropped
    EXPECT_EQ(console.Read(), QStringLiteral("last"));
    EXPECT_EQ(console.Read(), QString());

    console.Destroy();
    console.Display(QStringLiteral("after"));
    // The title is all there is: Display after Destroy writes nothing.
    EXPECT_EQ(Written(), "Book\r\n");
}

} // namespace
