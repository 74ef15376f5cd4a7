// The reader of a server point's rows script, on scripts made to look like pg_restore's: it
// takes a line as a row only where COPY would read the same line as one row. No server needed.

#include "dbtools/backup/DbMaintenance.h"
#include "dbtools/backup/PointScript.h"

#include <gtest/gtest.h>

#include <QBuffer>

#include <limits>
#include <optional>

namespace {

using namespace Corbalt;
using namespace Corbalt::Backup;

// The script with its rows between pg_restore's usual head and a second, empty table.
QByteArray script(const QByteArray &rows, const QByteArray &encoding = "UTF8")
{
    return "--\n-- PostgreSQL database dump\n--\n\nSET statement_timeout = 0;\nSET client_encoding = '" + encoding +
           "';\nSELECT pg_catalog.set_config('search_path', '', false);\n\n"
           "COPY public.player (playerid, alias, notes) FROM stdin;\n" +
           rows + "\\.\n\n\nSELECT pg_catalog.setval('public.player_playerid_seq', 9, true);\n\n"
                  "COPY public.wager (wagerid) FROM stdin;\n\\.\n\n";
}

RowsScript readScript(const QByteArray &text)
{
    QByteArray bytes = text;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return ReadRowsScript(
        buffer, [](const QString &why) { return CorbaltError(kRestorePointRefused, kRestoreSource, why); },
        [](CopyBlock &block) {
            if (block.table == QLatin1String("public.player"))
                block.keyColumn = 0;
        });
}

TEST(PointScript, ASoundScriptGivesItsBlocksTheirRowsAndTheHighestKey)
{
    const QByteArray rows = "7\tSAM\t\\N\n12\tBROWN\tpaid \\\\. in full\\tcash\n3\tGREEN\ta \\\\\n";
    const QByteArray text = script(rows, "LATIN1");
    const RowsScript read = readScript(text);
    EXPECT_EQ(read.encoding, "LATIN1");
    ASSERT_EQ(read.blocks.size(), 2);
    const CopyBlock &player = read.blocks[0];
    EXPECT_EQ(player.table, "public.player");
    EXPECT_EQ(player.columns, (QStringList{"playerid", "alias", "notes"}));
    EXPECT_EQ(text.mid(player.begin, player.end - player.begin), rows);
    EXPECT_EQ(player.highestKey, 12);
    EXPECT_EQ(read.blocks[1].table, "public.wager");
    EXPECT_EQ(read.blocks[1].begin, read.blocks[1].end);
    EXPECT_FALSE(read.blocks[1].highestKey) << "no rows, no key";
}

// Each hostile script is refused, and the refusal says why.
TEST(PointScript, AScriptThatCopyWouldReadOtherwiseIsRefused)
{
    struct Case
    {
        const char *what;
        QByteArray text;
        const char *why;
    };
    const Case cases[] = {
        {"a statement between the blocks", script("1\tSAM\tx\n") + "UPDATE public.player SET creditlimit = 1;\n",
         "a statement that is no rows"},
        {"a carriage return in a row", script("1\tSAM\tx\r\n"), "carriage return"},
        {"a row that begins with \\.", script("\\.1\tSAM\tx\n"), "holds \"\\.\""},
        {"a row that ends in \\.", script("1\tSAM\tx\\.\n2\tBROWN\ty\n"), "holds \"\\.\""},
        {"\\. inside a row", script("1\tSAM\tx\\.y\n"), "holds \"\\.\""},
        {"\\. after an escaped backslash", script("1\tSAM\tx\\\\\\.\n"), "holds \"\\.\""},
        {"a backslash that ends a row", script("1\tSAM\tx\\\n\\.\n"), "ends in a backslash"},
        {"too few values", script("1\tSAM\n"), "holds 2 values for its 3 columns"},
        {"too many values", script("1\tSAM\tx\ty\n"), "holds 4 values for its 3 columns"},
        {"rows without their end", "COPY public.player (playerid) FROM stdin;\n1\n", "its rows end midway"},
        {"a last line without its line feed", "COPY public.player (playerid) FROM stdin;\n1", "its rows end midway"},
        {"an encoding whose characters hold a backslash", script("1\tSAM\tx\n", "SJIS"), "may hold a backslash"},
        {"an alias of one", script("1\tSAM\tx\n", "WIN_936"), "may hold a backslash"},
        {"a COPY of another form", "COPY public.player (playerid) FROM '/etc/passwd';\n", "no rows of a table"},
        {"a COPY to a program", "COPY public.player (playerid) FROM PROGRAM 'sh';\n", "no rows of a table"},
        {"a meta-command", "\\! touch /tmp/ran\n", "no rows of a table"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        try {
            readScript(c.text);
            ADD_FAILURE() << "read";
        } catch (const CorbaltError &e) {
            EXPECT_TRUE(e.Description().contains(QLatin1String(c.why))) << e.Description().toStdString();
        }
    }
}

// A key is what COPY will store: its escapes read first, then a plain whole number or refused.
TEST(PointScript, AKeyIsReadAsCopyStoresIt)
{
    struct Case
    {
        const char *written;
        std::optional<qint64> highest; // with a second row keyed 7
        const char *why;               // the refusal, when refused
    };
    const Case cases[] = {
        {"12", 12, nullptr},
        {"\\x32147483647", 2147483647, nullptr},
        {"\\0622", 22, nullptr},            // three octal digits: "2"
        {"\\71", 9, nullptr},               // two: "9"
        {"\\621", std::nullopt, "does not read as a whole number"}, // three read, whatever follows
        {"\\x39", 9, nullptr},
        {"1\\9", 19, nullptr},              // a backslash before another character: the character
        {"\\N", 7, nullptr},                // Null: no key (COPY refuses it for a key column)
        {"-4", 7, nullptr},
        {"99999999999999999999", std::numeric_limits<qint64>::max(), nullptr},
        {"1e3", std::nullopt, "holds the key \"1e3\", which does not read as a whole number"},
        {"\\x31\\t", std::nullopt, "does not read as a whole number"},
        {"1\\2", std::nullopt, "does not read as a whole number"},
        {"\\x", std::nullopt, "does not read as a whole number"},
        {"\\x7", std::nullopt, "does not read as a whole number"}, // one hex digit: a bell
        {"", std::nullopt, "does not read as a whole number"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.written);
        const QByteArray text = script(QByteArray(c.written) + "\tSAM\tx\n7\tBROWN\ty\n");
        try {
            const RowsScript read = readScript(text);
            if (c.why) {
                ADD_FAILURE() << "read";
            } else {
                EXPECT_EQ(read.blocks[0].highestKey, c.highest);
            }
        } catch (const CorbaltError &e) {
            EXPECT_TRUE(c.why && e.Description().contains(QLatin1String(c.why))) << e.Description().toStdString();
        }
    }
}

} // namespace
