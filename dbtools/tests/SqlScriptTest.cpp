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
        {"empty statements", " ; ;\n", {}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(SplitSqlScript(QString::fromUtf8(row.script)), row.expected);
    }
}
