/*
 * Checks how an SQL script is cut into single statements and how a guard's refusal message is
 * attached to one. The first test runs a table of scripts through SplitSqlScript and compares
 * whole lists, so a missing, extra or wrongly trimmed statement fails its row. The second reads
 * one script with ReadSqlScript, which gives each statement together with its refusal text.
 */
#include "dbtools/schema/SqlScript.h"

#include <gtest/gtest.h>

using Corbalt::Schema::SplitSqlScript;

TEST(SqlScript, SplitsAtStatementEndsOnly)
{
    struct Row
    {
        const char *name;
        const char *script;
        QStringList expected;
    };
    // Expected statements lose their closing semicolon, outer whitespace and leading comments,
    // while everything inside them stays as written. In the nested case row, BEGIN and two CASEs
    // are open when 'end;' appears, which is quoted and closes nothing. Two ENDs close the CASEs,
    // the semicolon after them is still in the body, and only the one after the last END splits.
    const Row rows[] = {
        {"plain", "CREATE TABLE a (x INT);\nCREATE TABLE b (y INT);", {"CREATE TABLE a (x INT)", "CREATE TABLE b (y INT)"}},
        {"no final semicolon", "SELECT 1", {"SELECT 1"}},
        {"semicolon in text", "INSERT INTO a VALUES ('x;y');", {"INSERT INTO a VALUES ('x;y')"}},
        {"doubled quote", "INSERT INTO a VALUES ('it''s; fine');", {"INSERT INTO a VALUES ('it''s; fine')"}},
        {"line comment", "-- a; comment\nSELECT 1;", {"SELECT 1"}},
        {"block comment", "/* x; y */ SELECT 2;", {"SELECT 2"}},
        {"quoted identifier", "SELECT \"a;b\" FROM t;", {"SELECT \"a;b\" FROM t"}},
        {"dollar body", "CREATE FUNCTION f() RETURNS trigger AS $$ BEGIN x; RETURN NEW; END; $$ LANGUAGE plpgsql;",
         {"CREATE FUNCTION f() RETURNS trigger AS $$ BEGIN x; RETURN NEW; END; $$ LANGUAGE plpgsql"}},
        {"sqlite trigger",
         "CREATE TRIGGER t AFTER INSERT ON a BEGIN INSERT INTO b VALUES (1); UPDATE c SET x = 1; END;\nSELECT 3;",
         {"CREATE TRIGGER t AFTER INSERT ON a BEGIN INSERT INTO b VALUES (1); UPDATE c SET x = 1; END", "SELECT 3"}},
        {"case inside a trigger",
         "CREATE TRIGGER t AFTER UPDATE ON a BEGIN INSERT INTO b VALUES (CASE WHEN NEW.x > 0 THEN 1 ELSE 0 END); "
         "UPDATE c SET y = CASE NEW.x WHEN 1 THEN 'a' END; END;\nSELECT 4;",
         {"CREATE TRIGGER t AFTER UPDATE ON a BEGIN INSERT INTO b VALUES (CASE WHEN NEW.x > 0 THEN 1 ELSE 0 END); "
          "UPDATE c SET y = CASE NEW.x WHEN 1 THEN 'a' END; END",
          "SELECT 4"}},
        {"nested case and a case before the body",
         "create trigger t after insert on a when case when new.x then 1 end begin "
         "select case when 1 then case 2 when 2 then 'end;' end end; end;\nSELECT 5;",
         {"create trigger t after insert on a when case when new.x then 1 end begin "
          "select case when 1 then case 2 when 2 then 'end;' end end; end",
          "SELECT 5"}},
        {"words that only contain END or CASE",
         "CREATE TRIGGER t AFTER INSERT ON a BEGIN UPDATE b SET EndDate = NEW.Cases; END;\nSELECT 6;",
         {"CREATE TRIGGER t AFTER INSERT ON a BEGIN UPDATE b SET EndDate = NEW.Cases; END", "SELECT 6"}},
        {"case outside a trigger", "SELECT CASE WHEN 1 THEN 2 END;\nSELECT 7;",
         {"SELECT CASE WHEN 1 THEN 2 END", "SELECT 7"}},
        {"empty statements", " ; ;\n", {}},
    };
    for (const Row &row : rows) {
        // Names the row in a failure; the loop goes on, so one run shows all the rows that break.
        SCOPED_TRACE(row.name);
        EXPECT_EQ(SplitSqlScript(QString::fromUtf8(row.script)), row.expected);
    }
}

// "-- @refuse <message>" just before a statement makes it a guard of the script; anywhere else
// it is a comment like any other.
TEST(SqlScript, ReadsTheRefusalOfAGuard)
{
    const QList<Corbalt::Schema::SqlStatement> statements = Corbalt::Schema::ReadSqlScript(QStringLiteral(
        "-- Names must be unique.\n"
        "-- @refuse Player: aliases twice.\n"
        "SELECT Alias FROM Player;\n"
        "CREATE INDEX x ON Player (Alias);\n"
        "SELECT 1 -- @refuse not a guard\n;"));
    // Stops the test on a wrong count, since the lines below index the list.
    ASSERT_EQ(statements.size(), 3);
    EXPECT_EQ(statements[0].sql, QStringLiteral("SELECT Alias FROM Player"));
    // The ordinary comment above the marker is not part of the message.
    EXPECT_EQ(statements[0].refusal, QStringLiteral("Player: aliases twice."));
    // A refusal belongs to the next statement alone and does not carry over to the one after it.
    EXPECT_TRUE(statements[1].refusal.isEmpty());
    // Here the marker follows SELECT 1 but precedes its semicolon, so it lies inside the statement
    // and sets no refusal.
    EXPECT_TRUE(statements[2].refusal.isEmpty());
}
