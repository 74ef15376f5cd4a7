// The book's schema on both back-ends: the reference rows the code finds by name, the player
// balance views, the delete rules, the line history trigger and the keys the database generates.

#include "common/Currency.h"
#include "dbtools/schema/Migrations.h"
#include "platform/recordset/Command.h"
#include "platform/recordset/Recordset.h"
#include "platform/recordset/SqlStatements.h"
#include "platform/recordset/TransactionGuard.h"
#include "dbtools/tests/SchemaQueries.h"
#include "testing/DbFixture.h"

#include <QDateTime>
#include <QMap>
#include <QSqlError>
#include <QSqlQuery>

#include <functional>

using namespace Corbalt;
using Platform::Backend;
using Platform::ColumnKind;

namespace {

// Runs a statement with bound values and reports a refused one as a test failure.
using SchemaTests::run;

// Whether the database accepts the statement; for the statements a constraint must refuse.
bool accepted(const Platform::Connection &db, const QString &sql, const QVariantList &values = {})
{
    // A failed prepare and a failed exec both give false, and the reason is not kept. A test that
    // expects a refusal therefore gains from a similar statement that is accepted, which shows
    // that the SQL itself is sound.
    QSqlQuery query(db.database());
    if (!query.prepare(sql))
        return false;
    for (const QVariant &value : values)
        query.addBindValue(value);
    return query.exec();
}

using SchemaTests::scalar;

int count(const Platform::Connection &db, const QString &sql, const QVariantList &values = {})
{
    // A null result reads as 0 through toInt, so MAX over an empty table counts as 0 here.
    return scalar(db, sql, values).toInt();
}

// Through the data layer, which binds money as each back-end stores it (SQLite: whole
// ten-thousandths).
void execute(const Platform::Connection &db, const QString &sql, const QVariantList &values = {})
{
    try {
        // The exception becomes a recorded failure that names the statement, and the test runs on;
        // later checks may then fail as a consequence.
        Platform::Command(db).Execute(sql, values);
    } catch (const CorbaltError &e) {
        ADD_FAILURE() << sql.toStdString() << ": " << e.what();
    }
}

// The key of the row an INSERT ... RETURNING wrote.
int insert(const Platform::Connection &db, const QString &sql, const QVariantList &values = {})
{
    // After a failure the key returned is 0, and the test goes on with it. The first failure
    // reported is the one to look at, since later inserts that use this key as a reference may
    // fail because of it.
    try {
        return Platform::Command(db).ExecuteScalar(sql, values).toInt();
    } catch (const CorbaltError &e) {
        ADD_FAILURE() << sql.toStdString() << ": " << e.what();
        return 0;
    }
}

QVariant money(const char *amount)
{
    // Amounts come in as text, so that a value such as 0.3 is not first rounded to a binary double
    // on its way to Currency.
    return QVariant::fromValue(Currency::FromText(QString::fromLatin1(amount)).value());
}

// SQLite gives date-times as text, PostgreSQL as QDateTime.
QDateTime dateTime(const QVariant &value)
{
    if (value.metaType().id() == QMetaType::QDateTime)
        return value.toDateTime();
    // The first 19 characters are exactly "yyyy-MM-dd HH:mm:ss"; a fraction of a second or a zone
    // after them is cut off, which the format would otherwise reject. Text that doesn't fit gives
    // an invalid QDateTime, which the history test checks for.
    return QDateTime::fromString(value.toString().left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// Fixture of the tests that run on each back-end. Its helpers write one row each, and those built
// on insert return the generated key, so a test can chain player, custom bet and wager without
// assuming key values. Where a row needs a reference row, INSERT ... SELECT finds it by name; if
// that name is missing, the SELECT yields nothing and no row is written.
class BookSchemaTest : public Testing::BackendTest
{
protected:
    // The two amounts default to zero, so a test names only what it is about. A negative
    // overPayment is allowed, and the balance test uses one.
    int addPlayer(const QString &alias, const char *overPayment = "0", const char *creditLimit = "0")
    {
        return insert(db(),
                      QStringLiteral("INSERT INTO Player (Alias, OverPayment, CreditLimit) VALUES (?, ?, ?) "
                                     "RETURNING PlayerID"),
                      {alias, money(overPayment), money(creditLimit)});
    }

    // Each call writes another custom bet, even though the values are the same. The delete test
    // uses this to get one bet with wagers and one without.
    int straightWager()
    {
        return insert(db(),
                      QStringLiteral("INSERT INTO CustomBet (Teams, BetTypeID, Odds, Description) "
                                     "SELECT 1, BetTypeID, '1/1', 'Straight Wager' FROM BetType "
                                     "WHERE BetType = 'Straight Wager' RETURNING CustomBetID"));
    }

    // The result is bound last because its placeholder stands in the WHERE clause, after those of
    // the SELECT list. Without amtPaid the column gets NULL rather than zero, so an unpaid wager
    // differs from one paid with 0.
    int addWager(int playerId, int customBetId, const QString &result, const char *wagerAmt,
                 const char *payOut = "0", const char *amtPaid = nullptr)
    {
        return insert(db(),
                      QStringLiteral("INSERT INTO Wager (PlayerID, CustomBetID, WagerResultID, WagerAmt, PayOut, "
                                     "AmtPaid) SELECT ?, ?, WagerResultID, ?, ?, ? FROM WagerResult WHERE Result = ? "
                                     "RETURNING WagerID"),
                      {playerId, customBetId, money(wagerAmt), money(payOut),
                       amtPaid ? money(amtPaid) : QVariant(), result});
    }

    // The join of Sport and BetStyle has no join condition; the two names in the WHERE clause cut
    // it down to one row, so one season is written. Both names are in the list of reference rows
    // tested below.
    int addSeason(int year)
    {
        return insert(db(),
                      QStringLiteral("INSERT INTO Season (Year, SportID, BetStyleID) SELECT ?, S.SportID, B.BetStyleID "
                                     "FROM Sport S, BetStyle B WHERE S.Sport = 'NFL Football' "
                                     "AND B.BetStyle = 'Point Spread & Money Line' RETURNING SeasonID"),
                      {year});
    }

    // Uses the same sport as addSeason, so the teams and the season of a test game belong
    // together.
    int addTeam(const QString &name)
    {
        return insert(db(),
                      QStringLiteral("INSERT INTO Team (Team, SportID) SELECT ?, SportID FROM Sport "
                                     "WHERE Sport = 'NFL Football' RETURNING TeamID"),
                      {name});
    }

    // Date and time are fixed, since no test here depends on them. Two games of the same season
    // differ in which team plays at home.
    int addGame(int seasonId, int awayTeamId, int homeTeamId)
    {
        return insert(db(),
                      QStringLiteral("INSERT INTO Schedule (SeasonID, GameDate, GameTime, AwayTeamID, HomeTeamID) "
                                     "VALUES (?, ?, '07:30 PM ET', ?, ?) RETURNING ScheduleID"),
                      {seasonId, QStringLiteral("2008-09-07"), awayTeamId, homeTeamId});
    }

    // The period is a QVariant so that a null one can be passed, which stands for the full game; 1
    // stands for the first period.
    int addLine(int seasonId, int scheduleId, const QVariant &period, const QString &line)
    {
        return insert(db(),
                      QStringLiteral("INSERT INTO LinesOdds (SeasonID, ScheduleID, Period, Line) VALUES (?, ?, ?, ?) "
                                     "RETURNING LinesOddsID"),
                      {seasonId, scheduleId, period, line});
    }

    // Goes through run instead of insert, as no test needs the key of a pick. The line and its
    // price are fixed text, and the team passed in is the one the line belongs to.
    void addPick(int wagerId, int seasonId, int scheduleId, int teamId)
    {
        run(db(),
            QStringLiteral("INSERT INTO Picks (WagerID, SeasonID, ScheduleID, LineTeamID, Line, LineVigAmt) "
                           "VALUES (?, ?, ?, ?, '-3', '-110')"),
            {wagerId, seasonId, scheduleId, teamId});
    }
};

} // namespace

// The rows the code looks up by their name, and the keys that defaults and enumerations name.
TEST_P(BookSchemaTest, ReferenceRowsTheCodeFindsByNameExistOnce)
{
    // The key column isn't listed, because the query below derives it from the table name:
    // "BetType" gives BetTypeID. A table that breaks this naming rule can't be added to the list
    // as it stands.
    struct Row
    {
        const char *table;
        const char *column;
        const char *name;
        int key; // 0: any key
    };
    // Only WagerResult and Download have their keys pinned. The other rows are looked up by name,
    // so their keys may differ without failing the test.
    const Row rows[] = {
        {"BetType", "BetType", "Straight Wager", 0},
        {"BetType", "BetType", "Parlay", 0},
        {"BetType", "BetType", "Teaser", 0},
        {"BetType", "BetType", "Round Robin", 0},
        {"BetType", "BetType", "Reverse", 0},
        {"BetType", "BetType", "If Win Wager", 0},
        {"BetType", "BetType", "If Action Wager", 0},
        {"BetType", "BetType", "Future", 0},
        {"BetStyle", "BetStyle", "Point Spread", 0},
        {"BetStyle", "BetStyle", "Money Line", 0},
        {"BetStyle", "BetStyle", "Point Spread & Money Line", 0},
        {"BetStyle", "BetStyle", "Future", 0},
        {"OverUnder", "OverUnder", "Over", 0},
        {"OverUnder", "OverUnder", "Under", 0},
        {"WagerResult", "Result", "Pending", 1},
        {"WagerResult", "Result", "Player Won", 2},
        {"WagerResult", "Result", "Player Lost", 3},
        {"WagerResult", "Result", "No Action", 4},
        {"Download", "Download", "Lines", 1},
        {"Download", "Download", "Scores", 2},
        {"Download", "Download", "Schedule", 3},
        {"Download", "Download", "Archive", 5},
        {"Download", "Download", "Translation", 6},
        {"Download", "Download", "DownloadSites", 7},
        {"GameSort", "GameSort", "Rotation #", 0},
        {"PeriodType", "PeriodName", "Half", 0},
        {"Week", "Week", "Week 1", 0},
        {"Week", "Week", "Week 17", 0},
        {"Unit", "Unit", "Unit", 0},
        {"CustomBetOdds", "CustomBetOdds", "-110", 0},
        {"CustomBetOdds", "CustomBetOdds", "EVEN", 0},
        {"Sport", "Sport", "NFL Football", 0},
        {"Sport", "Sport", "NFL Pre-Season", 0},
        {"Sport", "Sport", "NCAA Football", 0},
        {"Sport", "Sport", "NBA Basketball", 0},
        {"Sport", "Sport", "NCAA Basketball", 0},
        {"Sport", "Sport", "WNBA Basketball", 0},
        {"Sport", "Sport", "MLB Baseball", 0},
        {"Sport", "Sport", "NHL Hockey", 0},
        {"Sport", "Sport", "MLS Soccer", 0},
        {"AppFunction", "AppFunction", "Add Wagers", 0},
        {"AppFunction", "AppFunction", "Modify Wagers", 0},
        {"AppFunction", "AppFunction", "Modify Wagers Before Game Start", 0},
        {"AppFunction", "AppFunction", "Delete Wagers", 0},
        {"AppFunction", "AppFunction", "Delete Wagers Before Game Start", 0},
        {"AppFunction", "AppFunction", "View Only Wagers", 0},
        {"AppFunction", "AppFunction", "Modify Lines/Odds", 0},
        {"AppFunction", "AppFunction", "View Only Lines/Odds", 0},
        {"AppFunction", "AppFunction", "Modify Lines On-The-Fly", 0},
        {"AppFunction", "AppFunction", "Display Inactive Games", 0},
        {"AppFunction", "AppFunction", "Update Scores", 0},
        {"AppFunction", "AppFunction", "View Only Scores", 0},
        {"AppFunction", "AppFunction", "Update Payments", 0},
        {"AppFunction", "AppFunction", "View Only Payments", 0},
        {"AppFunction", "AppFunction", "Full Maintenance Access", 0},
        {"AppFunction", "AppFunction", "Limited Maintenance Access", 0},
        {"AppFunction", "AppFunction", "Reporting", 0},
        {"ReverseSetup", "SetupDesc", "Point Spread", 0},
        {"ReverseSetup", "SetupDesc", "Total Points (O/U)", 0},
        {"ReverseSetup", "SetupDesc", "Money Line", 0},
        {"ReverseSetup", "SetupDesc", "Future", 0},
    };
    for (const Row &row : rows) {
        // The trace names table and row, as a failure inside the loop would otherwise not say
        // which of the many rows it concerns.
        SCOPED_TRACE(std::string(row.table) + " " + row.name);
        const QString table = QString::fromLatin1(row.table);
        // Table and column names can't be bound as values, so they are put into the text; the name
        // looked for is bound.
        QSqlQuery query = run(db(),
                              QStringLiteral("SELECT %1ID FROM %1 WHERE %2 = ?").arg(table, QString::fromLatin1(row.column)),
                              {QString::fromUtf8(row.name)});
        // A missing row ends the whole test here, since there is no key to read. A duplicate or a
        // wrong key is recorded, and the loop goes on to the next row.
        ASSERT_TRUE(query.next()) << "missing";
        const int key = query.value(0).toInt();
        // The query has no limit, so a second row would show up here; this is what "once" in the
        // name of the test rests on.
        EXPECT_FALSE(query.next()) << "more than once";
        if (row.key != 0) {
            EXPECT_EQ(key, row.key);
        }
    }
}

TEST_P(BookSchemaTest, ApplicationSettingsStartWithTheDefaultsTheirReadersPass)
{
    // The values are compared as text, the numeric ones too. A setting whose default is empty must
    // still have its row, because the lookup asserts that one is found.
    const std::pair<const char *, const char *> settings[] = {
        {"DaysToShow", "3"},
        {"AutoCopy", "1"},
        {"OnlyTodaysGames", "0"},
        {"PlayerAutoComplete", "1"},
        {"CopyPicks", "0"},
        {"AskToCombineMultiStraightOnSave", "1"},
        {"AutoInactivateInProgressGames", "0"},
        {"AutoInactivateDelayMin", "0"},
        {"RoundingOption", ""},
        {"HTMLAutoRefreshInterval", ""},
        {"CorbaltCode", ""},
        {"CorbaltName", ""},
    };
    for (const auto &[key, value] : settings) {
        SCOPED_TRACE(key);
        // Quoted in lower case: SQLite matches names without case, PostgreSQL folded them.
        QSqlQuery query = run(db(), QStringLiteral("SELECT \"value\" FROM AppConfig WHERE \"key\" = ?"),
                              {QString::fromLatin1(key)});
        ASSERT_TRUE(query.next());
        EXPECT_EQ(query.value(0).toString(), QString::fromLatin1(value));
        // Two rows for one key would leave it to chance which value a reader gets.
        EXPECT_FALSE(query.next());
    }
}

TEST_P(BookSchemaTest, TheBookHasOneManagerWithTheNewRowDefaultsAndNoPassword)
{
    // The count is taken from the table alone. The query after it joins GameSort, so a manager
    // whose GameSortID matches nothing would drop out there and fail the assertion on next().
    EXPECT_EQ(count(db(), QStringLiteral("SELECT COUNT(*) FROM Manager")), 1);
    QSqlQuery query = run(db(), QStringLiteral("SELECT Alias, PasswordRequired, PasswordHash, CurrencyUnit, Balance, "
                                               "ShowWagerResult, ApplyVig, ParlayTiesLose, TeaserTiesPush, "
                                               "NoActionTeaser, ReverseVig, InactivateGames, AllowOverPayments, "
                                               "IgnoreVigOnParlays, G.GameSort FROM Manager M "
                                               "INNER JOIN GameSort G ON G.GameSortID = M.GameSortID"));
    ASSERT_TRUE(query.next());
    EXPECT_FALSE(query.value(0).toString().trimmed().isEmpty());
    EXPECT_EQ(query.value(1).toInt(), 0);
    // PasswordHash must be null, not just empty, while PasswordRequired beside it is 0: a new book
    // opens with no password set.
    EXPECT_TRUE(query.value(2).isNull());
    EXPECT_EQ(query.value(3).toString(), QStringLiteral("Unit"));
    EXPECT_EQ(query.value(4).toDouble(), 0.0);
    EXPECT_EQ(query.value(5).toInt(), 1);
    // Columns 6 to 13 of the SELECT are the eight flags from ApplyVig to IgnoreVigOnParlays. The
    // positions are those of the column list, so a column added in the middle shifts this range
    // and the indexes after it.
    for (int column = 6; column <= 13; ++column)
        EXPECT_EQ(query.value(column).toInt(), 0) << "column " << column;
    EXPECT_FALSE(query.value(14).toString().isEmpty());
}

// Every outcome of a two- or three-team reverse has its Take row and then its Pay row; wager
// entry reads the Take value of the all-losses row as the multiple a player risks.
TEST_P(BookSchemaTest, ReverseSetupHasATakeAndAPayRowForEveryOutcome)
{
    // The digit before the dash is the number of teams, and the three after it add up to that
    // number. That gives 6 outcomes for two teams and 10 for three, so the 16 codes are the
    // complete set. A team that lost counts in the last place: 2-002 is two teams, both lost.
    const char *outcomes[] = {"2-200", "2-110", "2-020", "2-101", "2-011", "2-002", "3-300", "3-210",
                              "3-120", "3-201", "3-030", "3-111", "3-021", "3-102", "3-012", "3-003"};
    for (const char *outcome : outcomes) {
        SCOPED_TRACE(outcome);
        QSqlQuery query = run(db(),
                              QStringLiteral("SELECT ReverseSetupID, SubCategory FROM ReverseSetup WHERE Category = ? "
                                             "ORDER BY ReverseSetupID"),
                              {QString::fromLatin1(outcome)});
        ASSERT_TRUE(query.next());
        // Ordering by key makes the first row the Take row. Pay must have the very next key: if
        // Take is 41, Pay is 42. Equal order with a gap between them would not pass.
        const int take = query.value(0).toInt();
        EXPECT_EQ(query.value(1).toString(), QStringLiteral("Take"));
        ASSERT_TRUE(query.next());
        EXPECT_EQ(query.value(0).toInt(), take + 1);
        EXPECT_EQ(query.value(1).toString(), QStringLiteral("Pay"));
        EXPECT_FALSE(query.next());
    }
    for (const char *allLost : {"2-002", "3-003"}) {
        SCOPED_TRACE(allLost);
        // A null SetupValue reads as 0.0 and fails this check as well, so the test covers a value
        // that is missing as well as one that is zero.
        EXPECT_GT(scalar(db(), QStringLiteral("SELECT SetupValue FROM ReverseSetup WHERE Category = ? AND SubCategory = 'Take'"),
                         {QString::fromLatin1(allLost)})
                      .toDouble(),
                  0.0);
    }
    // Each action list of a reverse custom bet offers at least one active row.
    for (const char *subCategory : {"All", "Win", "Loss"}) {
        SCOPED_TRACE(subCategory);
        // Active is part of the condition: a list whose rows exist but are all switched off would
        // leave the user nothing to choose, and it fails here.
        EXPECT_GE(count(db(),
                        QStringLiteral("SELECT COUNT(*) FROM ReverseSetup WHERE Category = 'ActionType' "
                                       "AND SubCategory = ? AND Active = 1"),
                        {QString::fromLatin1(subCategory)}),
                  1);
    }
}

// The bet calculator's rows pass its own rules: button numbers 1 to 25, exactly one of PW and TL
// on for each functionality, and a first-time instruction flag of 0 or 1.
TEST_P(BookSchemaTest, BetCalculatorCategoriesPassTheirRules)
{
    QSqlQuery buttons = run(db(), QStringLiteral("SELECT Code FROM Wagrex WHERE Category = 'BTN'"));
    // The rows are counted because the loop checks nothing when the query returns none; the check
    // after the loop then fails instead of letting the test pass on an empty category.
    int buttonCount = 0;
    while (buttons.next()) {
        ++buttonCount;
        bool ok = false;
        // Codes are stored as text, so ok separates a code that is no number from a real one. Both
        // ends of the range are allowed: 1 and 25 pass, 0 and 26 fail.
        const int code = buttons.value(0).toString().toInt(&ok);
        EXPECT_TRUE(ok && code >= 1 && code <= 25) << buttons.value(0).toString().toStdString();
    }
    EXPECT_GT(buttonCount, 0);
    for (const char *category : {"SWBF", "AOBF"}) {
        SCOPED_TRACE(category);
        // Finds the two codes PW and TL, one row each if neither is repeated. The second count
        // then looks at the whole category, not just at these two, so exactly one row in it may
        // hold '1'.
        EXPECT_EQ(count(db(), QStringLiteral("SELECT COUNT(*) FROM Wagrex WHERE Category = ? AND Code IN ('PW', 'TL')"),
                        {QString::fromLatin1(category)}),
                  2);
        EXPECT_EQ(count(db(), QStringLiteral("SELECT COUNT(*) FROM Wagrex WHERE Category = ? AND \"value\" = '1'"),
                        {QString::fromLatin1(category)}),
                  1);
    }
    QSqlQuery instruction = run(db(), QStringLiteral("SELECT \"value\" FROM Wagrex WHERE Category = 'INST' AND Code = 'FST'"));
    ASSERT_TRUE(instruction.next());
    // The flag is compared as text, so values such as "true" or " 1" fail although a looser
    // reading might accept them.
    const QString flag = instruction.value(0).toString();
    EXPECT_TRUE(flag == QLatin1String("0") || flag == QLatin1String("1"));
    EXPECT_FALSE(instruction.next());
}

// The balance views: a row for every player, amounts exact to the ten-thousandth (the sums in
// the fixture are not exact in binary floating point), payments in the history not counted.
TEST_P(BookSchemaTest, BalanceViewsGiveEveryPlayerOneRowWithExactAmounts)
{
    // Each player covers a case of his own: Idle has no wagers and no adjustment, Busy has wagers
    // of each result, and Credit has only a negative OverPayment. Idle shows that a view keeps a
    // player with nothing to add up, and Credit that an adjustment counts without any wager: 0 -
    // (-25) = 25.
    const int idle = addPlayer(QStringLiteral("Idle"));
    const int busy = addPlayer(QStringLiteral("Busy"), "0.3", "500");
    const int credit = addPlayer(QStringLiteral("Credit"), "-25");
    const int custom = straightWager();
    addWager(busy, custom, QStringLiteral("Player Won"), "100", "150.1");
    // The lost wager of 100.2 is partly paid: 40.1 in AmtPaid leaves 60.1 owed. Against the 150.1
    // won this gives 90, and the adjustment of 0.3 brings it to 89.7.
    addWager(busy, custom, QStringLiteral("Player Lost"), "100.2", "0", "40.1");
    addWager(busy, custom, QStringLiteral("Pending"), "110.1");
    addWager(busy, custom, QStringLiteral("Pending"), "0.2");
    addWager(busy, custom, QStringLiteral("Pending"), "0.1");
    // A wager with no action must change neither the balance nor the pending sum, so its 55
    // appears in none of the expected amounts.
    addWager(busy, custom, QStringLiteral("No Action"), "55");
    // Another player's wagers stay out of these players' rows.
    addWager(addPlayer(QStringLiteral("Other")), custom, QStringLiteral("Player Won"), "7", "9");
    // The history holds the same 40.1 that AmtPaid already carries. A view that added payments
    // from here would count it twice and miss the expected 89.7 by 40.1.
    execute(db(), QStringLiteral("INSERT INTO PaymentHistory (PlayerID, Recipient, PaymentAmt, PaymentDate) VALUES (?, ?, ?, ?)"),
            {busy, QStringLiteral("Manager"), money("40.1"), QDateTime(QDate(2008, 9, 8), QTime(12, 0))});

    // Signs are those of the player's side: a positive balance is due to the player, a negative
    // one to the manager. A balance of exactly 0 reads "To Manager", as the rows for Idle show.
    struct Expected
    {
        int playerId;
        const char *recipient; // nullptr: the view has no Recipient column
        const char *balanceDue;
    };
    // The select text keeps a %1 for the balance column, whose spelling depends on the back-end.
    // With pending wagers included, Busy goes from 89.7 to 89.7 - 110.4 = -20.7, and so his
    // recipient changes from player to manager.
    struct ViewRow
    {
        const char *view;
        const char *select; // PlayerID, Recipient, Balance Due
        QList<Expected> players;
    };
    // Won 150.1 - (lost 100.2 - paid 40.1) - adjustment 0.3 = 89.7; pending 110.4.
    const ViewRow views[] = {
        {"vPlayerBalance", "PlayerID, Recipient, \"%1\"",
         {{idle, "To Manager", "0"}, {busy, "To Player", "89.7"}, {credit, "To Player", "25"}}},
        {"vPlayerPendingWagerAmount", "PlayerID, NULL AS Recipient, \"%1\"",
         {{idle, nullptr, "0"}, {busy, nullptr, "-110.4"}, {credit, nullptr, "0"}}},
        {"vPlayerBalanceDueIncludingPending", "PlayerID, Recipient, \"%1\"",
         {{idle, "To Manager", "0"}, {busy, "To Manager", "-20.7"}, {credit, "To Player", "25"}}},
        {"vPlayerCredit", "PlayerID, Recipient, \"%1\"",
         {{idle, "To Manager", "0"}, {busy, "To Manager", "-20.7"}, {credit, "To Player", "25"}}},
    };
    // PostgreSQL keeps the quoted alias as the view wrote it, in lower case.
    const QString balanceDue = backend() == Backend::SQLite ? QStringLiteral("Balance Due") : QStringLiteral("balance due");
    for (const ViewRow &view : views) {
        SCOPED_TRACE(view.view);
        const QString name = QString::fromLatin1(view.view);
        // Four rows are the three players of the table and Other. A join that repeated a player
        // for each of his wagers, or left out those with none, would give another number.
        EXPECT_EQ(count(db(), QStringLiteral("SELECT COUNT(*) FROM %1").arg(name)), 4);
        for (const Expected &player : view.players) {
            SCOPED_TRACE(player.playerId);
            Platform::Recordset rs;
            // The inner arg fills the column name into the select list first, and its result
            // becomes %1 of the outer text. The view name goes into %2.
            rs.Open(QStringLiteral("SELECT %1 FROM %2 WHERE PlayerID = ?")
                        .arg(QString::fromLatin1(view.select).arg(balanceDue), name),
                    db(), QVariantList{player.playerId});
            ASSERT_EQ(rs.RecordCount(), 1);
            // The pending view has no recipient, so its select gives a NULL under that name and
            // the check is left out.
            if (player.recipient) {
                EXPECT_EQ(rs.Value(QStringLiteral("Recipient")).toString(), QString::fromLatin1(player.recipient));
            }
            // Read as money, exactly.
            const QVariant due = rs.Value(QStringLiteral("Balance Due"));
            // The type is asserted before the value: a double near 89.7 must not pass as money.
            // With Currency on both sides, the comparison needs no tolerance.
            ASSERT_EQ(due.metaType(), QMetaType::fromType<Currency>()) << due.typeName();
            EXPECT_EQ(due.value<Currency>(), money(player.balanceDue).value<Currency>());
        }
    }
    const QString available = backend() == Backend::SQLite ? QStringLiteral("Available Credit")
                                                            : QStringLiteral("available credit");
    const QString sql = QStringLiteral("SELECT \"%1\" FROM vPlayerCredit WHERE PlayerID = ?").arg(available);
    // Busy has a limit of 500 and a balance of -20.7 with pending wagers included, so 500 - 20.7 =
    // 479.3 is left.
    EXPECT_EQ(Platform::Command(db()).ExecuteScalar(sql, QVariantList{busy}).value<Currency>(),
              money("479.3").value<Currency>());
    // Idle has a CreditLimit of 0, and the view answers with null instead of an available credit
    // of 0. Readers have to tell the two apart: null here means that no limit applies to be used
    // up.
    EXPECT_TRUE(Platform::Command(db()).ExecuteScalar(sql, QVariantList{idle}).isNull());
}

// Rows that belong to a parent go with it, and a wager never goes with its custom bet; each step
// deletes one parent of a small book.
TEST_P(BookSchemaTest, DependentRowsGoWithTheirParent)
{
    // Two players share one custom bet, so that deleting one of them can be checked against what
    // the other keeps. The names of the variables tell which parent a step removes and which row
    // has to survive.
    const int player = addPlayer(QStringLiteral("Sam"));
    const int other = addPlayer(QStringLiteral("Kim"));
    const int custom = straightWager();
    const int season = addSeason(2008);
    const int oldSeason = addSeason(2007);
    const int away = addTeam(QStringLiteral("Away"));
    const int home = addTeam(QStringLiteral("Home"));
    const int spare = addTeam(QStringLiteral("Spare"));
    // Three games for three purposes: game carries the picks, quietGame has lines and scores but
    // no picks, so deleting it tests those alone, and oldGame hangs on the season that is deleted
    // later.
    const int game = addGame(season, away, home);
    const int quietGame = addGame(season, home, away);
    const int oldGame = addGame(oldSeason, away, home);
    // One line for the full game and one for period 1. Each insert also writes a history row,
    // which is where the 2 expected in LinesOddsH after the deletion comes from.
    addLine(season, quietGame, QVariant(), QStringLiteral("-3"));
    addLine(season, quietGame, 1, QStringLiteral("-1.5"));
    addLine(oldSeason, oldGame, QVariant(), QStringLiteral("+2"));
    for (int period : {1, 2})
        run(db(), QStringLiteral("INSERT INTO PeriodScore (ScheduleID, Period, AwayScore, HomeScore) VALUES (?, ?, 7, 3)"),
            {quietGame, period});
    // A second custom bet that no wager uses; it can be deleted, while the first can't as long as
    // a wager refers to it.
    const int unused = straightWager();
    const int first = addWager(player, custom, QStringLiteral("Pending"), "10");
    const int second = addWager(player, custom, QStringLiteral("Pending"), "20");
    const int kept = addWager(other, custom, QStringLiteral("Pending"), "30");
    // The wager first is listed twice and gets two picks, so the step that deletes it shows that
    // several rows go at once. The other two wagers get one each, which must still be there
    // afterwards.
    for (int wager : {first, first, second, kept})
        addPick(wager, season, game, away);
    run(db(), QStringLiteral("INSERT INTO PaymentHistory (PlayerID, Recipient, PaymentAmt) VALUES (?, 'Player', 5)"),
        {player});
    // SportID is copied from the team itself, so the translation can't name a sport other than the
    // team's.
    run(db(), QStringLiteral("INSERT INTO TeamTranslate (SportID, TeamID, Translation) SELECT SportID, TeamID, 'Spares' "
                             "FROM Team WHERE TeamID = ?"),
        {spare});
    // The role gets a grant for each application function there is, and one user. Deleting it must
    // remove the grants but leave the functions they point to.
    const int role = insert(db(), QStringLiteral("INSERT INTO Role (Role) VALUES ('Clerk') RETURNING RoleID"));
    run(db(), QStringLiteral("INSERT INTO RoleAppFunction (RoleID, AppFunctionID) SELECT ?, AppFunctionID FROM AppFunction"),
        {role});
    // User is a reserved word in PostgreSQL and has to be quoted, and quoting makes the case count
    // there: the table is stored as "user". SQLite ignores case even in quotes.
    run(db(), backend() == Backend::SQLite
                  ? QStringLiteral("INSERT INTO \"User\" (UserID, UserName, RoleID) VALUES ('clerk', 'Clerk', ?)")
                  : QStringLiteral("INSERT INTO \"user\" (UserID, UserName, RoleID) VALUES ('clerk', 'Clerk', ?)"),
        {role});
    const QString users = backend() == Backend::SQLite ? QStringLiteral("\"User\"") : QStringLiteral("\"user\"");

    // One count to take after a step. Expected values above 0 are as important as the zeros: they
    // show that a deletion did not reach rows of another parent.
    struct Check
    {
        QString sql;
        QVariantList values;
        int expected;
    };
    // One deletion and the state it must leave. With refused set, the deletion has to fail, and
    // the counts then prove that the failed attempt removed nothing.
    struct Step
    {
        const char *name;
        QString deletion;
        QVariantList values;
        QList<Check> after;
        bool refused = false;
    };
    const QString picksOf = QStringLiteral("SELECT COUNT(*) FROM Picks WHERE WagerID = ?");
    // The steps work on the same book, one after the other, so their order matters. The player's
    // step relies on first being gone already and looks at the picks of second. The refused step
    // expects one wager in all, which is true only after that player's wagers went. The 17
    // functions are the AppFunction names listed in the reference rows.
    const Step steps[] = {
        {"a wager takes its picks",
         QStringLiteral("DELETE FROM Wager WHERE WagerID = ?"),
         {first},
         {{picksOf, {first}, 0}, {picksOf, {second}, 1}, {picksOf, {kept}, 1}}},
        {"a game takes its lines and period scores, not their history",
         QStringLiteral("DELETE FROM Schedule WHERE ScheduleID = ?"),
         {quietGame},
         {{QStringLiteral("SELECT COUNT(*) FROM LinesOdds WHERE ScheduleID = ?"), {quietGame}, 0},
          {QStringLiteral("SELECT COUNT(*) FROM PeriodScore WHERE ScheduleID = ?"), {quietGame}, 0},
          {QStringLiteral("SELECT COUNT(*) FROM LinesOddsH WHERE ScheduleID = ?"), {quietGame}, 2},
          {QStringLiteral("SELECT COUNT(*) FROM LinesOdds WHERE ScheduleID = ?"), {oldGame}, 1}}},
        {"a season takes its games and their lines",
         QStringLiteral("DELETE FROM Season WHERE SeasonID = ?"),
         {oldSeason},
         {{QStringLiteral("SELECT COUNT(*) FROM Schedule WHERE SeasonID = ?"), {oldSeason}, 0},
          {QStringLiteral("SELECT COUNT(*) FROM LinesOdds WHERE ScheduleID = ?"), {oldGame}, 0},
          {QStringLiteral("SELECT COUNT(*) FROM Schedule WHERE SeasonID = ?"), {season}, 1}}},
        {"a team takes its name translations",
         QStringLiteral("DELETE FROM Team WHERE TeamID = ?"),
         {spare},
         {{QStringLiteral("SELECT COUNT(*) FROM TeamTranslate WHERE TeamID = ?"), {spare}, 0}}},
        {"a role takes its grants and its users",
         QStringLiteral("DELETE FROM Role WHERE RoleID = ?"),
         {role},
         {{QStringLiteral("SELECT COUNT(*) FROM RoleAppFunction WHERE RoleID = ?"), {role}, 0},
          {QStringLiteral("SELECT COUNT(*) FROM %1 WHERE RoleID = ?").arg(users), {role}, 0},
          {QStringLiteral("SELECT COUNT(*) FROM AppFunction"), {}, 17}}},
        {"a player takes his wagers, their picks and his payments",
         QStringLiteral("DELETE FROM Player WHERE PlayerID = ?"),
         {player},
         {{QStringLiteral("SELECT COUNT(*) FROM Wager WHERE PlayerID = ?"), {player}, 0},
          {picksOf, {second}, 0},
          {QStringLiteral("SELECT COUNT(*) FROM PaymentHistory WHERE PlayerID = ?"), {player}, 0},
          {picksOf, {kept}, 1}}},
        {"a custom bet that has wagers is kept, and so are they",
         QStringLiteral("DELETE FROM CustomBet WHERE CustomBetID = ?"),
         {custom},
         {{QStringLiteral("SELECT COUNT(*) FROM Wager"), {}, 1},
          {picksOf, {kept}, 1},
          {QStringLiteral("SELECT COUNT(*) FROM CustomBet WHERE CustomBetID = ?"), {custom}, 1}},
         true},
        {"a custom bet without wagers goes",
         QStringLiteral("DELETE FROM CustomBet WHERE CustomBetID = ?"),
         {unused},
         {{QStringLiteral("SELECT COUNT(*) FROM CustomBet WHERE CustomBetID = ?"), {unused}, 0}}},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        // The counts below run in either case. For a refused deletion they check that the custom
        // bet, its remaining wager and the pick of that wager are all still there.
        if (step.refused) {
            EXPECT_FALSE(accepted(db(), step.deletion, step.values));
        } else {
            run(db(), step.deletion, step.values);
        }
        for (const Check &check : step.after) {
            SCOPED_TRACE(check.sql.toStdString());
            EXPECT_EQ(count(db(), check.sql, check.values), check.expected);
        }
    }
}

// Placeholders and references the program never writes are refused.
TEST_P(BookSchemaTest, ReferencesToMissingRowsAreRefused)
{
    // Each statement below has one bad reference and otherwise valid ones, so a refusal points to
    // that reference. A wager with the same columns and valid keys is accepted in the test after
    // this one.
    const int player = addPlayer(QStringLiteral("Sam"));
    const int custom = straightWager();
    // This test adds a single player, so a key 1000 higher belongs to nobody.
    EXPECT_FALSE(accepted(db(), QStringLiteral("INSERT INTO Wager (PlayerID, CustomBetID, WagerAmt) VALUES (?, ?, 10)"),
                          {player + 1000, custom}));
    // The installed results have the keys 1 to 4, so 99 refers to none of them.
    EXPECT_FALSE(accepted(db(),
                          QStringLiteral("INSERT INTO Wager (PlayerID, CustomBetID, WagerResultID, WagerAmt) "
                                         "VALUES (?, ?, 99, 10)"),
                          {player, custom}));
    EXPECT_FALSE(accepted(db(), QStringLiteral("INSERT INTO Picks (WagerID) VALUES (?)"), {999999}));
}

TEST_P(BookSchemaTest, ANewWagerIsPendingOnTheFullGame)
{
    // Result, period and export status are left out of the INSERT, so what is read back are the
    // defaults of the table. This makes the defaults part of what the program may rely on when it
    // stores a wager.
    const int fresh = insert(db(),
                             QStringLiteral("INSERT INTO Wager (PlayerID, CustomBetID, WagerAmt) VALUES (?, ?, 25) "
                                            "RETURNING WagerID"),
                             {addPlayer(QStringLiteral("Sam")), straightWager()});
    // The inner join turns the default key into its name. A default that pointed to no result row
    // would give no row at all, and the assertion on next() would catch it.
    QSqlQuery query = run(db(),
                          QStringLiteral("SELECT WR.Result, W.Period, W.ExportStatus FROM Wager W "
                                         "INNER JOIN WagerResult WR ON WR.WagerResultID = W.WagerResultID "
                                         "WHERE W.WagerID = ?"),
                          {fresh});
    ASSERT_TRUE(query.next());
    EXPECT_EQ(query.value(0).toString(), QStringLiteral("Pending"));
    // A null period means the full game, as with the lines; a default of 0 would not pass isNull.
    EXPECT_TRUE(query.value(1).isNull());
    EXPECT_EQ(query.value(2).toString(), QStringLiteral("R"));
}

TEST_P(BookSchemaTest, AGameHasOneScoreRowPerPeriod)
{
    // The same statement is used for all three inserts, and only the values change. So the third
    // can fail only because the pair of game and period is there already, not because of the SQL.
    const int game = addGame(addSeason(2008), addTeam(QStringLiteral("A")), addTeam(QStringLiteral("B")));
    const QString sql = QStringLiteral("INSERT INTO PeriodScore (ScheduleID, Period) VALUES (?, ?)");
    EXPECT_TRUE(accepted(db(), sql, {game, 1}));
    EXPECT_TRUE(accepted(db(), sql, {game, 2}));
    EXPECT_FALSE(accepted(db(), sql, {game, 1}));
    // Two rows remain, for periods 1 and 2: the refused insert neither added a row nor replaced
    // the one it clashed with.
    EXPECT_EQ(count(db(), QStringLiteral("SELECT COUNT(*) FROM PeriodScore WHERE ScheduleID = ?"), {game}), 2);
}

// One history row per insert and per update, holding the line after the change. A version's
// time is the ModifiedDate its statement wrote, or the server's clock when the statement left it
// unchanged.
TEST_P(BookSchemaTest, TheLineHistoryKeepsEveryVersionOfALine)
{
    // The line goes through insert, two updates and a delete. The three writes before the delete
    // each leave one version, and the delete leaves none, so three rows are expected.
    const int season = addSeason(2008);
    const int game = addGame(season, addTeam(QStringLiteral("A")), addTeam(QStringLiteral("B")));
    // Both stamps lie far in the past. A version stamped by the server's clock is therefore later
    // than either of them, which is how the third version is recognised without knowing the exact
    // time.
    const QDateTime firstStamp(QDate(2008, 9, 1), QTime(10, 0));
    const QDateTime secondStamp(QDate(2008, 9, 1), QTime(11, 30, 15));
    // Text in this form is understood as a date-time by both back-ends, so the test needs no
    // binding of its own for each.
    const auto stamp = [](const QDateTime &t) { return t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); };

    const int line = insert(db(),
                            QStringLiteral("INSERT INTO LinesOdds (SeasonID, ScheduleID, Line, VigLineAway, ModifiedDate) "
                                           "VALUES (?, ?, '-3', -110, ?) RETURNING LinesOddsID"),
                            {season, game, stamp(firstStamp)});
    run(db(), QStringLiteral("UPDATE LinesOdds SET Line = '-3.5', ModifiedDate = ? WHERE LinesOddsID = ?"),
        {stamp(secondStamp), line});
    // Leaves ModifiedDate untouched on purpose: the line still holds 11:30:15, and the history
    // must not repeat that time for a new version.
    run(db(), QStringLiteral("UPDATE LinesOdds SET Inactive = 1 WHERE LinesOddsID = ?"), {line});
    run(db(), QStringLiteral("DELETE FROM LinesOdds WHERE LinesOddsID = ?"), {line});

    // Keys of the history rise with each row, so this order is the order of writing. There is no
    // filter on the line, so a version written for anything else would show up too.
    QSqlQuery query = run(db(),
                          QStringLiteral("SELECT LinesOddsID, SeasonID, ScheduleID, Period, Line, VigLineAway, Inactive, "
                                         "ModifiedDate, HistoryDate FROM LinesOddsH ORDER BY LinesOddsHID"));
    struct Version
    {
        const char *line;
        int inactive;
        QDateTime modified; // invalid: the server's clock
    };
    // The line reads -3, then -3.5, and stays at -3.5 when only Inactive changes to 1. Each
    // version shows the row after its statement, not before it.
    const Version versions[] = {{"-3", 0, firstStamp}, {"-3.5", 0, secondStamp}, {"-3.5", 1, QDateTime()}};
    for (const Version &version : versions) {
        SCOPED_TRACE(version.line);
        ASSERT_TRUE(query.next());
        EXPECT_EQ(query.value(0).toInt(), line);
        EXPECT_EQ(query.value(1).toInt(), season);
        EXPECT_EQ(query.value(2).toInt(), game);
        EXPECT_TRUE(query.value(3).isNull());
        EXPECT_EQ(query.value(4).toString(), QString::fromLatin1(version.line));
        EXPECT_EQ(query.value(5).toInt(), -110);
        EXPECT_EQ(query.value(6).toInt(), version.inactive);
        if (version.modified.isValid()) {
            EXPECT_EQ(dateTime(query.value(7)), version.modified);
        } else {
            // The exact time isn't known, so being later than the last stamp is enough. Had the
            // trigger copied the unchanged stamp, the two would be equal and this would fail.
            EXPECT_GT(dateTime(query.value(7)), secondStamp);
        }
        EXPECT_TRUE(dateTime(query.value(8)).isValid());
    }
    EXPECT_FALSE(query.next()) << "a delete writes no version";
}

// Every insert, update and delete of a table of the book's setup gives that table's mark a new
// value and leaves the others' as they were; a write rolled back leaves them all.
TEST_P(BookSchemaTest, EachWriteToTheSetupChangesItsOwnMark)
{
    // Reads all marks at once into a map by table name, so two moments can be compared as wholes.
    // The names are stored in lower case, as the list below writes them.
    const auto marks = [this] {
        QMap<QString, qint64> read;
        QSqlQuery rows = run(db(), QStringLiteral("SELECT TableName, Mark FROM SetupMark"));
        while (rows.next())
            read.insert(rows.value(0).toString(), rows.value(1).toLongLong());
        return read;
    };
    // The statements build on each other. The DELETE removes the bet type that the first INSERT
    // added, the user borrows the lowest RoleID after a role was added, and the last UPDATE finds
    // at least the custom bet just inserted. Several updates set a column to its own value:
    // writing a row counts as a change even when the data stay the same.
    const struct
    {
        const char *table;
        const char *sql;
    } writes[] = {
        {"bettype", "INSERT INTO BetType (BetType) VALUES ('Marked')"},
        {"bettype", "DELETE FROM BetType WHERE BetType = 'Marked'"},
        {"betstyle", "UPDATE BetStyle SET BetStyle = BetStyle"},
        {"overunder", "UPDATE OverUnder SET SortOrder = SortOrder"},
        {"sport", "UPDATE Sport SET Sport = Sport"},
        {"season", "INSERT INTO Season (Year, SportID) SELECT 2030, MIN(SportID) FROM Sport"},
        {"manager", "UPDATE Manager SET ApplyVig = 1"},
        {"role", "INSERT INTO Role (Role) VALUES ('Marked')"},
        {"user", "INSERT INTO \"user\" (UserID, RoleID) SELECT 'marked', MIN(RoleID) FROM Role"},
        {"reversesetup", "UPDATE ReverseSetup SET SetupValue = SetupValue"},
        {"custombet", "INSERT INTO CustomBet (Teams, Description) VALUES (2, 'Marked')"},
        {"custombet", "UPDATE CustomBet SET Odds = '1/1'"},
    };
    // The count is asserted too, so that a setup table that gets a mark later also has to get its
    // write in the list above.
    QMap<QString, qint64> before = marks();
    // The ten setup tables, and the restore mark, which no write of the setup moves.
    ASSERT_EQ(before.size(), 11);
    ASSERT_TRUE(before.contains(QStringLiteral("restore")));
    for (const auto &write : writes) {
        SCOPED_TRACE(write.sql);
        run(db(), QString::fromLatin1(write.sql));
        const QMap<QString, qint64> after = marks();
        // Goes through all marks after each statement, the restore mark included. One must differ
        // and the rest must be equal, so a trigger attached to the wrong table fails twice: its
        // own mark stands still and another one moves.
        for (auto it = before.cbegin(); it != before.cend(); ++it) {
            if (it.key() == QLatin1String(write.table))
                EXPECT_NE(after.value(it.key()), it.value()) << it.key().toStdString();
            else
                EXPECT_EQ(after.value(it.key()), it.value()) << it.key().toStdString();
        }
        // The state after one write is the starting point for the next. Without this a second
        // write to the same table would be compared with the value from before the first, and a
        // trigger that missed it would go unnoticed.
        before = after;
    }
    {
        // The guard leaves its block without Commit, so the update is rolled back before the marks
        // are read again. The mark changes in the same transaction as the row, and so it has to
        // return to its old value with it.
        Platform::TransactionGuard transaction(db());
        run(db(), QStringLiteral("UPDATE CustomBet SET Odds = Odds"));
    }
    EXPECT_EQ(marks(), before);
}

// A parent's delete and the joins find the dependent rows through an index on both back-ends.
TEST_P(BookSchemaTest, EveryForeignKeyHasAnIndexThatLeadsWithIt)
{
    // Both texts ask the database's own catalogue for its foreign keys. The count must be above 0,
    // or the search below would find nothing missing simply because it looked at nothing.
    const QString foreignKeys = backend() == Backend::SQLite
        ? QStringLiteral("SELECT COUNT(*) FROM sqlite_master m, pragma_foreign_key_list(m.name) f "
                         "WHERE m.type = 'table'")
        : QStringLiteral("SELECT COUNT(*) FROM pg_constraint c "
                         "WHERE c.contype = 'f' AND c.connamespace = current_schema()::regnamespace");
    EXPECT_GT(count(db(), foreignKeys), 0);
    // An index helps only if the key column comes first in it. SQLite numbers index columns from 0
    // in seqno. In PostgreSQL the array conkey starts at 1 but indkey at 0, so conkey[1] and
    // indkey[0] both mean the first column.
    const QString unindexed = backend() == Backend::SQLite
        ? QStringLiteral("SELECT m.name || '.' || f.\"from\" FROM sqlite_master m, pragma_foreign_key_list(m.name) f "
                         "WHERE m.type = 'table' AND NOT EXISTS (SELECT 1 FROM pragma_index_list(m.name) il, "
                         "pragma_index_info(il.name) ii WHERE ii.seqno = 0 AND lower(ii.name) = lower(f.\"from\"))")
        : QStringLiteral("SELECT cl.relname || '.' || a.attname FROM pg_constraint c "
                         "JOIN pg_class cl ON cl.oid = c.conrelid "
                         "JOIN pg_attribute a ON a.attrelid = c.conrelid AND a.attnum = c.conkey[1] "
                         "WHERE c.contype = 'f' AND c.connamespace = current_schema()::regnamespace "
                         "AND NOT EXISTS (SELECT 1 FROM pg_index i WHERE i.indrelid = c.conrelid "
                         "AND i.indkey[0] = c.conkey[1])");
    QSqlQuery query = run(db(), unindexed);
    // Collects table and column of each key without an index, so that one run names all of them
    // and not just the first.
    QStringList missing;
    while (query.next())
        missing << query.value(0).toString();
    EXPECT_TRUE(missing.isEmpty()) << missing.join(QStringLiteral(", ")).toStdString();
}

// The user's login name is his key: a row without one is refused on both back-ends.
TEST_P(BookSchemaTest, AUserIsStoredOnlyWithALoginName)
{
    // A user needs a role, so a valid one is created first; otherwise the missing role could be
    // the reason for the refusal.
    const int role = insert(db(), QStringLiteral("INSERT INTO Role (Role) VALUES ('Clerk') RETURNING RoleID"));
    const QString sql = QStringLiteral("INSERT INTO \"user\" (UserID, UserName, RoleID) VALUES (?, 'Clerk', ?)");
    // An empty QVariant binds NULL. The next line sends the same statement with a name and is
    // accepted, which leaves the missing name as the only reason for the refusal here.
    EXPECT_FALSE(accepted(db(), sql, {QVariant(), role}));
    EXPECT_TRUE(accepted(db(), sql, {QStringLiteral("clerk"), role}));
    EXPECT_EQ(count(db(), QStringLiteral("SELECT COUNT(*) FROM \"user\"")), 1);
}

// The line stamps the database writes itself are whole seconds, as the program's clock gives
// them, so that a version and a wager of the same second compare alike on both back-ends.
TEST_P(BookSchemaTest, StampsTheDatabaseWritesAreWholeSeconds)
{
    // Neither the insert nor the update below names ModifiedDate, so the stamps read afterwards
    // are the database's own: the default for the line, and what the trigger wrote for the
    // history.
    const int season = addSeason(2008);
    const int game = addGame(season, addTeam(QStringLiteral("A")), addTeam(QStringLiteral("B")));
    const int line = addLine(season, game, QVariant(), QStringLiteral("-3")); // ModifiedDate left to the default
    run(db(), QStringLiteral("UPDATE LinesOdds SET Line = '-3.5' WHERE LinesOddsID = ?"), {line});
    // Builds a condition that holds only when cutting a stamp to the second changes nothing:
    // 10:00:00 passes, 10:00:00.25 doesn't. On SQLite the comparison is one of text, so a stamp
    // written in another form than datetime gives fails as well. The single arg call fills both
    // places of %1.
    const auto whole = [this](const char *column) {
        const QString c = QString::fromLatin1(column);
        return backend() == Backend::SQLite ? QStringLiteral("%1 = datetime(%1)").arg(c)
                                            : QStringLiteral("%1 = date_trunc('second', %1)").arg(c);
    };
    EXPECT_EQ(count(db(), QStringLiteral("SELECT COUNT(*) FROM LinesOdds WHERE %1").arg(whole("ModifiedDate"))), 1);
    // Two versions are expected, one for the insert and one for the update, and each must have
    // both stamps whole.
    EXPECT_EQ(count(db(), QStringLiteral("SELECT COUNT(*) FROM LinesOddsH WHERE %1 AND %2")
                              .arg(whole("ModifiedDate"), whole("HistoryDate"))),
              2);
}

// Rows installed with fixed keys do not hold up the keys the database gives new rows.
TEST_P(BookSchemaTest, NewRowsOfSeededTablesGetFreshKeys)
{
    // The column is the one given a value in the new row; the key column follows from the table
    // name, as in the test of the reference rows.
    struct Row
    {
        const char *table;
        const char *column;
    };
    const Row rows[] = {
        {"Sport", "Sport"},       {"Week", "Week"},           {"Unit", "Unit"},
        {"BetType", "BetType"},   {"BetStyle", "BetStyle"},   {"CustomBetOdds", "CustomBetOdds"},
        {"GameSort", "GameSort"}, {"PeriodType", "PeriodName"}, {"Manager", "Alias"},
        {"AppFunction", "AppFunction"}, {"ReverseSetup", "Category"}, {"Wagrex", "Category"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.table);
        const QString table = QString::fromLatin1(row.table);
        // The highest key is read before the insert, so it is the highest of the installed rows.
        const int highest = count(db(), QStringLiteral("SELECT MAX(%1ID) FROM %1").arg(table));
        // Only one column gets a value, so the others must have a default or allow null. RETURNING
        // gives the key the database chose.
        const int key = insert(db(),
                               QStringLiteral("INSERT INTO %1 (%2) VALUES ('X') RETURNING %1ID")
                                   .arg(table, QString::fromLatin1(row.column)));
        // Rows written with explicit keys don't move a PostgreSQL sequence. Unless it was set past
        // them, it would hand out a key that is already taken, and the insert would fail. SQLite
        // goes on from the highest key by itself.
        EXPECT_GT(key, highest);
    }
}

// A player's balance, his wagers by date and a game's lines are read through an index, never by
// reading a whole table: a balance view filtered on one player reads that player's wagers alone,
// through either index that leads with PlayerID. SQLite's scan of a subquery it runs as a
// co-routine or materialises (the player's one grouped row) reads no table.
TEST_P(BookSchemaTest, ReadsOfOnePlayerOrOneGameGoThroughTheirIndexes)
{
    // Three players with one wager of each result make twelve wagers. The queries below ask for
    // player 2 by number, and the plan is wanted, not the rows, so no game or line is needed for
    // the last of them.
    const int custom = straightWager();
    for (const char *alias : {"Ann", "Bob", "Cy"}) {
        const int player = addPlayer(QString::fromLatin1(alias));
        for (const char *result : {"Pending", "Player Won", "Player Lost", "No Action"})
            addWager(player, custom, QString::fromLatin1(result), "10", "5");
    }
    // With enable_seqscan off the planner avoids a whole-table read wherever it has another way.
    // It is a strong preference, not a ban: a Seq Scan that still shows up means that no index
    // fits the query. ANALYZE gives it the statistics for the rows just written.
    if (backend() == Backend::PostgreSQL) {
        run(db(), QStringLiteral("ANALYZE"));
        // Tables this small are cheapest to read whole; the plan must show what the indexes give.
        run(db(), QStringLiteral("SET enable_seqscan = off"));
    }
    // The index is searched for as part of the plan text. "ix_Wager_Player" is also the beginning
    // of "ix_Wager_PlayerAddDate", so a balance read through either index passes, while the query
    // by date needs the longer name.
    struct Row
    {
        const char *name;
        const char *sql;
        const char *index;
    };
    const Row rows[] = {
        {"balance", "SELECT * FROM vPlayerBalance WHERE PlayerID = 2", "ix_Wager_Player"},
        {"pending", "SELECT * FROM vPlayerPendingWagerAmount WHERE PlayerID = 2", "ix_Wager_Player"},
        {"balance with pending", "SELECT * FROM vPlayerBalanceDueIncludingPending WHERE PlayerID = 2",
         "ix_Wager_Player"},
        {"credit", "SELECT * FROM vPlayerCredit WHERE PlayerID = 2", "ix_Wager_Player"},
        {"wagers by date",
         "SELECT WagerID FROM Wager WHERE PlayerID = 2 AND AddDate >= '2008-09-01' ORDER BY AddDate",
         "ix_Wager_PlayerAddDate"},
        {"full-game lines", "SELECT LinesOddsID FROM LinesOdds WHERE ScheduleID = 2 AND COALESCE(Period, 0) = 0",
         "ux_LinesOdds_ScheduleID"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const bool sqlite = backend() == Backend::SQLite;
        // EXPLAIN only plans the statement and doesn't run it. SQLite puts the readable step into
        // its fourth column, number 3 from 0, and PostgreSQL gives each line of text as the only
        // column.
        QSqlQuery query = run(db(), (sqlite ? QStringLiteral("EXPLAIN QUERY PLAN ") : QStringLiteral("EXPLAIN ")) +
                                        QString::fromLatin1(row.sql));
        QStringList plan;
        while (query.next())
            plan << query.value(sqlite ? 3 : 0).toString();
        const QString text = plan.join(QLatin1Char('\n'));
        SCOPED_TRACE(text.toStdString());
        // Case is ignored because PostgreSQL stores unquoted index names in lower case.
        EXPECT_TRUE(text.contains(QString::fromLatin1(row.index), Qt::CaseInsensitive));
        // The names are gathered in a pass of their own before the steps are judged, so it doesn't
        // matter whether a subquery is announced before or after the step that scans it. From
        // "CO-ROUTINE W" the name W is kept.
        QStringList subqueries; // run as a co-routine or materialised, each of his one row
        for (const QString &step : plan) {
            for (const QLatin1String kind : {QLatin1String("CO-ROUTINE "), QLatin1String("MATERIALIZE ")}) {
                if (step.startsWith(kind))
                    subqueries << step.mid(kind.size()).trimmed();
            }
        }
        for (const QString &step : plan) {
            // "SCAN " has five characters, so mid(5) is what is scanned. With W in the list, "SCAN
            // W" is skipped, while "SCAN Wager" is still a read of the whole table and fails. The
            // comparison is with the complete rest of the step.
            if (sqlite && step.startsWith(QLatin1String("SCAN ")) && subqueries.contains(step.mid(5).trimmed()))
                continue;
            // The first row of a pending round robin's count of parlays reads no table.
            if (sqlite && step == QLatin1String("SCAN CONSTANT ROW"))
                continue;
            // A step that goes through an index with a condition starts with SEARCH on SQLite, so
            // any SCAN left at this point counts as a failure. PostgreSQL indents its steps and
            // adds costs, hence contains instead of startsWith.
            EXPECT_FALSE(sqlite ? step.startsWith(QLatin1String("SCAN ")) : step.contains(QLatin1String("Seq Scan")))
                << step.toStdString();
        }
    }
}

// Money sums are exact on both back-ends: 100,000 amounts of 0.10 and 0.20, neither exact in
// binary floating point, add up in SQL to exactly the sum Currency gives.
TEST_P(BookSchemaTest, SumsOfMoneyAreExact)
{
    const int player = addPlayer(QStringLiteral("Sam"));
    // 100,000 amounts at 500 rows a statement make 200 statements, each with 1,000 bound values.
    // The first number must be a multiple of the second, or the loop would write more rows than
    // kAmounts says.
    constexpr int kAmounts = 100000;
    constexpr int kRowsPerStatement = 500;
    QStringList rows;
    for (int i = 0; i < kRowsPerStatement; ++i)
        rows << QStringLiteral("(?, ?)");
    Currency expected;
    {
        // One transaction holds all 200 statements, which spares a commit for each of them. If an
        // assertion leaves the block early, the guard goes without Commit and the rows are rolled
        // back.
        Platform::TransactionGuard transaction(db());
        // This query hides the helper function of the same name until the end of the block. It is
        // prepared once and executed again with new values.
        QSqlQuery insert(db().database());
        ASSERT_TRUE(insert.prepare(QStringLiteral("INSERT INTO PaymentHistory (PlayerID, PaymentAmt) VALUES ") +
                                   rows.join(QStringLiteral(", "))));
        for (int first = 0; first < kAmounts; first += kRowsPerStatement) {
            for (int i = 0; i < kRowsPerStatement; ++i) {
                // Raw values are ten-thousandths: 1000 is 0.10 and 2000 is 0.20. They take turns,
                // so each makes up half of the amounts.
                const Currency amount = Currency::FromRaw((first + i) % 2 == 0 ? 1000 : 2000);
                expected += amount;
                // Row i owns the two placeholders 2i and 2i + 1: row 3 takes 6 for the player and
                // 7 for the amount. Each round sets all of them anew.
                insert.bindValue(2 * i, player);
                // Bound as the data layer binds a Currency.
                insert.bindValue(2 * i + 1, Platform::detail::ToSqlValue(QVariant::fromValue(amount), backend()));
            }
            ASSERT_TRUE(insert.exec()) << insert.lastError().text().toStdString();
        }
        transaction.Commit();
    }
    // 50,000 times 0.10 is 5,000 and 50,000 times 0.20 is 10,000, together 15,000. This checks the
    // sum built up in C++ before the database's sum is measured against it.
    ASSERT_EQ(expected, Currency::FromUnits(15000));
    const QVariant sum = Platform::Command(db()).ExecuteScalar(
        QStringLiteral("SELECT SUM(PaymentAmt) AS PaymentAmt FROM PaymentHistory WHERE PlayerID = ?"), QVariantList{player});
    // As in the balance test, the type comes first: the sum has to arrive as Currency, since a
    // double could look right and still be off in its last digits.
    ASSERT_EQ(sum.metaType(), QMetaType::fromType<Currency>()) << sum.typeName();
    EXPECT_EQ(sum.value<Currency>(), expected);
    // In SQLite one REAL among the values turns the whole sum into floating point. So both are
    // checked: each stored amount is an integer, and the sum is one too.
    if (backend() == Backend::SQLite) {
        EXPECT_EQ(count(db(), QStringLiteral("SELECT COUNT(*) FROM PaymentHistory WHERE typeof(PaymentAmt) <> 'integer'")), 0);
        EXPECT_EQ(scalar(db(), QStringLiteral("SELECT typeof(SUM(PaymentAmt)) FROM PaymentHistory")).toString(),
                  QStringLiteral("integer"));
    }
}

// What PostgreSQL's types refuse, SQLite's checks refuse too, so that a statement that goes past
// the data layer stores nothing on one back-end that the other would not take.
TEST_P(BookSchemaTest, ValuesOutsideTheirTypesAreRefused)
{
    // The statements all update these two rows. An accepted value stays in place for the next row
    // of the table and a refused one changes nothing, so the rows don't depend on one another.
    const int player = addPlayer(QStringLiteral("Sam"));
    const int season = addSeason(2008);
    const QString weeks = QStringLiteral("UPDATE Season SET Weeks = ? WHERE SeasonID = ?");
    const QString alias = QStringLiteral("UPDATE Player SET Alias = ? WHERE PlayerID = ?");
    const QString active = QStringLiteral("UPDATE Player SET Active = ? WHERE PlayerID = ?");
    const QString limit = QStringLiteral("UPDATE Player SET CreditLimit = ? WHERE PlayerID = ?");
    // Two expectations, because the back-ends may differ: the money given as a fraction is the one
    // row where they do. SQLite refuses 0.5 there, and PostgreSQL takes it as half a unit.
    struct Row
    {
        const char *name;
        QString sql;
        QVariantList values;
        bool acceptedOnSQLite;
        bool acceptedOnPostgres;
    };
    // Limits are tested in pairs, the last value allowed and the first one beyond it: 32767 and
    // 32768, -32768 and -32769, 50 and 51 characters. The accented text has 50 characters but 100
    // bytes in UTF-8, so it passes only if length is counted in characters. For money, 5000000
    // ten-thousandths are the same 500 that PostgreSQL gets as text.
    const Row rows[] = {
        {"smallint at its top", weeks, {32767, season}, true, true},
        {"smallint above its top", weeks, {32768, season}, false, false},
        {"smallint at its bottom", weeks, {-32768, season}, true, true},
        {"smallint below its bottom", weeks, {-32769, season}, false, false},
        {"text of the column's length", alias, {QString(50, QLatin1Char('x')), player}, true, true},
        {"accented text of the column's length", alias, {QString(50, QChar(0xE9)), player}, true, true},
        {"text longer than the column", alias, {QString(51, QLatin1Char('x')), player}, false, false},
        {"flag 1", active, {1, player}, true, true},
        {"flag 0", active, {0, player}, true, true},
        {"flag empty", active, {QVariant(), player}, true, true},
        {"flag -1, the old true", active, {-1, player}, false, false},
        {"flag 2", active, {2, player}, false, false},
        // SQLite holds whole ten-thousandths; an amount bound in units by mistake is not one.
        {"money as whole ten-thousandths", limit,
         {backend() == Backend::SQLite ? QVariant(qint64(5000000)) : QVariant(QStringLiteral("500")), player}, true, true},
        {"money as a fraction", limit, {0.5, player}, false, true},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Both outcomes go through the same call, so a row that is wrongly accepted fails just as
        // one that is wrongly refused.
        EXPECT_EQ(accepted(db(), row.sql, row.values),
                  backend() == Backend::SQLite ? row.acceptedOnSQLite : row.acceptedOnPostgres);
    }
}

// The names users type are unique without regard to case: a row whose name differs from another
// only in case is refused.
TEST_P(BookSchemaTest, NamesUsersTypeAreUniqueWithoutRegardToCase)
{
    // The role and the player made here are what "clerk" and "SAM" clash with below. The sport and
    // the setting clash with installed rows, "NFL Football" and "DaysToShow".
    const int role = insert(db(), QStringLiteral("INSERT INTO Role (Role) VALUES ('Clerk') RETURNING RoleID"));
    addPlayer(QStringLiteral("Sam"));
    const QString team = QStringLiteral("INSERT INTO Team (Team, SportID) VALUES (?, ?)");
    const QString user = QStringLiteral("INSERT INTO \"user\" (UserID, RoleID) VALUES (?, ?)");
    struct Row
    {
        const char *name;
        QString sql;
        QVariantList values;
        bool accepted;
    };
    // The order matters: an accepted row is what a later one clashes with, as "Giants" is for
    // "GIANTS" and "Boss" for "boss". "giants" is then accepted for sport 2, which shows that a
    // team name has to be unique within its sport only.
    const Row rows[] = {
        {"sport in other capitals", QStringLiteral("INSERT INTO Sport (Sport) VALUES (?)"), {QStringLiteral("nfl FOOTBALL")}, false},
        {"new sport", QStringLiteral("INSERT INTO Sport (Sport) VALUES (?)"), {QStringLiteral("Cricket")}, true},
        {"new team", team, {QStringLiteral("Giants"), 1}, true},
        {"team of the same sport in capitals", team, {QStringLiteral("GIANTS"), 1}, false},
        {"team of the same name in another sport", team, {QStringLiteral("giants"), 2}, true},
        {"setting in lower case", QStringLiteral("INSERT INTO AppConfig (\"key\", \"value\") VALUES (?, '1')"),
         {QStringLiteral("daystoshow")}, false},
        {"player in capitals", QStringLiteral("INSERT INTO Player (Alias) VALUES (?)"), {QStringLiteral("SAM")}, false},
        {"role in lower case", QStringLiteral("INSERT INTO Role (Role) VALUES (?)"), {QStringLiteral("clerk")}, false},
        {"new user", user, {QStringLiteral("Boss"), role}, true},
        {"user in lower case", user, {QStringLiteral("boss"), role}, false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // The accepted rows keep the refusals honest: for teams and users the same statement
        // passes with one name and fails with another, so the name is the cause.
        EXPECT_EQ(accepted(db(), row.sql, row.values), row.accepted);
    }
}

// Gives the TEST_P tests above their back-ends; without it they would be defined but not run. The
// catalogue test below is a plain TEST, since it asks no database.
CORBALT_INSTANTIATE_BACKENDS(BookSchemaTest);

// What the data layer learns from the catalogue: kinds and sizes the loaders rely on, keys, and
// one spelling per column name.
TEST(BookCatalogue, KindsSizesAndKeysAreThoseTheLoadersExpect)
{
    const Platform::SchemaCatalogue &catalogue = Schema::Catalogue();
    // Names one column and what the catalogue must say of it. Sizes matter for text; the other
    // kinds in the list are all expected to have size 0.
    struct Row
    {
        const char *table;
        const char *column;
        ColumnKind kind;
        int size; // -1: at least 8
    };
    // Views are listed beside tables. SQLite knows no declared type for a view column that is
    // computed, so a kind such as Currency for "Balance Due" has to come from a declaration like
    // those BuildCatalogue applies.
    const Row rows[] = {
        {"Wager", "WagerAmt", ColumnKind::Currency, 0},
        {"vPlayerBalance", "OverPayment", ColumnKind::Currency, 0},
        {"vPlayerBalance", "Balance Due", ColumnKind::Currency, 0},
        {"vPlayerPendingWagerAmount", "Balance Due", ColumnKind::Currency, 0},
        {"vPlayerBalanceDueIncludingPending", "Balance Due", ColumnKind::Currency, 0},
        {"vPlayerCredit", "CreditLimit", ColumnKind::Currency, 0},
        {"vPlayerCredit", "Balance Due", ColumnKind::Currency, 0},
        {"vPlayerCredit", "Available Credit", ColumnKind::Currency, 0},
        {"vWagerAtRisk", "AtRisk", ColumnKind::Currency, 0},
        {"Wager", "OrigWagerAmt", ColumnKind::Currency, 0},
        {"Wager", "PayOut", ColumnKind::Currency, 0},
        {"Wager", "TotalPayout", ColumnKind::Currency, 0},
        {"Wager", "AmtPaid", ColumnKind::Currency, 0},
        {"Wager", "Period", ColumnKind::Integer, 0},
        {"Wager", "AddDate", ColumnKind::DateTime, 0},
        {"Wager", "ExportStatus", ColumnKind::Text, 1},
        {"Schedule", "GameTime", ColumnKind::Text, -1},
        {"Schedule", "GameDate", ColumnKind::Date, 0},
        {"LinesOdds", "Line", ColumnKind::Text, 15},
        {"LinesOdds", "VigLineAway", ColumnKind::Text, 10},
        {"LinesOdds", "ModifiedDate", ColumnKind::DateTime, 0},
        {"LinesOddsH", "ModifiedDate", ColumnKind::DateTime, 0},
        {"Picks", "LineBuyPoints", ColumnKind::Numeric, 0},
        {"Picks", "LineVigAmt", ColumnKind::Text, 10},
        {"CustomBet", "Points", ColumnKind::Numeric, 0},
        {"CustomBet", "Inactive", ColumnKind::Integer, 0},
        {"Season", "EndDate", ColumnKind::Date, 0},
        {"Manager", "Balance", ColumnKind::Currency, 0},
        {"User", "UserID", ColumnKind::Text, 50},
        {"PaymentHistory", "Comment", ColumnKind::Text, 1000},
        {"DebitCreditPart", "Amount", ColumnKind::Currency, 0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(std::string(row.table) + "." + row.column);
        const Platform::CatalogueColumn *c = catalogue.Column(QString::fromLatin1(row.table), QString::fromLatin1(row.column));
        // Asserted, because the lines after it read through the pointer.
        ASSERT_NE(c, nullptr);
        // Compares the spelling exactly, so a column that was found but is spelled with other
        // capitals in the scripts fails here.
        EXPECT_EQ(c->name, QString::fromLatin1(row.column));
        EXPECT_EQ(c->kind, row.kind);
        // A negative size asks for a minimum instead of an exact number, so GameTime may become
        // longer without a change to the test.
        if (row.size < 0) {
            EXPECT_GE(c->definedSize, 8);
        } else {
            EXPECT_EQ(c->definedSize, row.size);
        }
    }

    // Generated keys end in "ID"; only these tables have none of their own (the version table
    // of the migrations and the setup's marks, keyed by table name, aside).
    QStringList keyless;
    for (const QString &name : catalogue.TableNames()) {
        SCOPED_TRACE(name.toStdString());
        const Platform::CatalogueTable *table = catalogue.Table(name);
        // The continue also passes over the check of spelling at the end of the loop, so views and
        // these two tables are left out of both.
        if (table->view || name == QLatin1String("SchemaVersion") || name == QLatin1String("SetupMark"))
            continue;
        // A table without a generated key isn't a failure yet. It is noted, and the complete list
        // is compared after the loop, so a table that loses its key or a new one without a key is
        // noticed.
        if (table->keyColumn.isEmpty()) {
            keyless << name;
        } else {
            EXPECT_TRUE(table->keyColumn.endsWith(QLatin1String("ID")));
        }
        // The recordset reports a column under one spelling whatever table it comes from.
        for (const Platform::CatalogueColumn &c : table->columns)
            EXPECT_EQ(catalogue.CanonicalColumnName(c.name.toLower()).value_or(QString()), c.name);
    }
    // The lists are compared in order, so this also expects TableNames to give these three in this
    // sequence. User is among them because its key is the login name, not a number from the
    // database.
    EXPECT_EQ(keyless, (QStringList{QStringLiteral("DebitCreditPart"), QStringLiteral("RoleAppFunction"),
                                    QStringLiteral("User")}));
    // The history has a key of its own, apart from the LinesOddsID it copies from the line; the
    // history test sorts by it.
    EXPECT_EQ(catalogue.Table(QStringLiteral("LinesOddsH"))->keyColumn, QStringLiteral("LinesOddsHID"));

    const Platform::CatalogueTable *due = catalogue.Table(QStringLiteral("vPlayerBalanceDueIncludingPending"));
    ASSERT_NE(due, nullptr);
    QStringList columns;
    for (const Platform::CatalogueColumn &c : due->columns)
        columns << c.name;
    // Compares names and order together: a column added to this view, taken away or moved has to
    // be entered here as well.
    EXPECT_EQ(columns, (QStringList{QStringLiteral("PlayerID"), QStringLiteral("Alias"), QStringLiteral("Recipient"),
                                    QStringLiteral("Balance Due")}));
}
