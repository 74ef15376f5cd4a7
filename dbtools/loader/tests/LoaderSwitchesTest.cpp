/*
 * Checks how a loader command line is read into switches, which combinations of them are accepted,
 * and which operation an accepted one selects. Each test hands a whole line to ReadSwitches and
 * passes the result on to ValidCombination, OperationOf or ParseDbConnSwitch. The checks work on
 * text alone, with no fixture or database behind them.
 */
#include "dbtools/loader/LoaderSwitches.h"

#include <gtest/gtest.h>

namespace Corbalt::Loader {
namespace {

TEST(LoaderSwitches, CombinationsAndTheOperationTheyChoose)
{
    struct Row
    {
        const char *line;
        bool valid;
        Operation operation; // for a valid line
    };
    const Row rows[] = {
        {"", false, {}},
        {"/LOGO /DELETE STAGING /NO_IMPORT /NO_WEB", false, {}},
        {"/SPORT /TEAMS", false, {}},
        {"/SPORT /WEB", false, {}},
        {"/TEAMS /TEAM TRANSLATE", false, {}},
        {"/MODIFY DATABASE", false, {}},
        {"/DB CONN=CORBALT", false, {}},
        {"/BACKUP DATABASE /VERSION", false, {}},
        {"/BACKUP DATABASE /DB CONN=QZV", false, {}},
        {"/VERSION /SEASON", false, {}},
        {"/VELMAR", true, Operation::LoadData},
        {"/SEASON /TEAMS /DELETE STAGING", true, Operation::LoadData},
        {"/modify database /db conn=qzv", true, Operation::ModifyDatabase},
        {"  /Version /Logo  ", true, Operation::Version},
        {"/BACKUP DATABASE /CONVERT", true, Operation::BackupDatabase},
        {"/CONVERT /SEASON", true, Operation::Convert},
        {"/TEAM TRANSLATE/WEB", true, Operation::LoadData},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.line);
        const LoaderSwitches s = ReadSwitches(QString::fromLatin1(row.line));
        EXPECT_EQ(ValidCombination(s), row.valid);
        // A refused row carries an empty {} as its operation, which means nothing, so OperationOf
        // is asked about valid rows only.
        if (row.valid) {
            EXPECT_EQ(OperationOf(s), row.operation);
        }
    }
}

TEST(LoaderSwitches, TheDatabaseRunsToTheEndOfTheLine)
{
    LoaderSwitches s = ReadSwitches(QStringLiteral("/modify database /db conn=qzv"));
    EXPECT_TRUE(s.bModifyDatabase && s.bDbConn);
    EXPECT_TRUE(ParseDbConnSwitch(s));
    // The value comes back in capitals: conn=qzv gives QZV.
    EXPECT_EQ(s.sDbConn, "QZV");

    // Written before another switch, the value takes that switch in too.
    s = ReadSwitches(QStringLiteral("/DB CONN=QZV /MODIFY DATABASE"));
    // The combination is judged by which switches are present, not by the connection's value, so a
    // line can pass here and still be turned down by ParseDbConnSwitch.
    EXPECT_TRUE(ValidCombination(s));
    EXPECT_FALSE(ParseDbConnSwitch(s));
    EXPECT_EQ(s.sDbConn, "QZV /MODIFY DATABASE");

    s = ReadSwitches(QStringLiteral("/MODIFY DATABASE /DB CONN=MASTER"));
    EXPECT_FALSE(ParseDbConnSwitch(s));
}

TEST(LoaderSwitches, NoWebIsNotTheWebLoad)
{
    const LoaderSwitches s = ReadSwitches(QStringLiteral("/SPORT /NO_WEB"));
    // /NO_WEB contains the letters WEB. Were bWeb set as well, the line would be refused like
    // "/SPORT /WEB" in the table above.
    EXPECT_TRUE(s.bNoWeb);
    EXPECT_FALSE(s.bWeb);
    EXPECT_TRUE(ValidCombination(s));
}

} // namespace
} // namespace Corbalt::Loader
