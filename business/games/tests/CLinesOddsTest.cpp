/*
 * Runs the lines board against a test database: reading it for a date or week, editing, saving,
 * exporting, copying first halves and taking started games off. Tests insert games and lines with
 * plain SQL, read a board, type into its items and save, then look at the tables, where LinesOddsH
 * holds the versions of a line. The helpers work on whatever season seasonID holds at that moment.
 * A save compares the stored rows with what its board last read, so tests with two computers read
 * both boards before either one writes.
 */
#include "business/datacore/CAppConfig.h"
#include "business/datacore/FieldLoader.h"
#include "business/games/CLinesOdds.h"
#include "business/games/CSchedules.h"
#include "business/games/LineHistoryGrid.h"
#include "business/reference/CSeason.h"
#include "common/CCommon.h"
#include "common/CorbaltError.h"
#include "common/Variant.h"
#include "platform/recordset/Command.h"
#include "platform/recordset/StatementChecks.h"
#include "testing/DbFixture.h"
#include "testing/TestClock.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>

#include <map>

namespace Corbalt::Testing {
namespace {

// A grid that keeps what the history asks of it.
class RecordingGrid : public LineHistoryGrid
{
public:
    void SetDataSource(const Platform::Recordset &rst) override
    {
        // The captions are replaced with each data source, but widths, formats and hidden columns
        // pile up, so each history that is checked gets a grid of its own.
        captions.clear();
        for (const Platform::Field &field : rst.Fields())
            captions << field.Name();
        rows = rst.RecordCount();
    }
    void SetHeadLines(int lines) override { headLines = lines; }
    int ColumnCount() const override { return static_cast<int>(captions.size()); }
    // value() gives an empty text for a column out of range, where an index would fail.
    QString Caption(int column) const override { return captions.value(column); }
    // -1 marks a column sized to its content, which no width in twips can be mistaken for.
    void AutoSize(int column) override { widths[Caption(column)] = -1; }
    void SetWidth(int column, int twips) override { widths[Caption(column)] = twips; }
    void SetAlignment(int, Alignment) override {}
    void SetHeadAlignment(int, Alignment) override {}
    void SetNumberFormat(int column, const QString &format) override { formats[Caption(column)] = format; }
    // Notes the columns being hidden, in the order of the calls. Showing a column again does not
    // take it off the list.
    void SetVisible(int column, bool visible) override
    {
        if (!visible)
            hidden << Caption(column);
    }

    QStringList captions;
    QStringList hidden;
    std::map<QString, int> widths;
    std::map<QString, QString> formats;
    int rows = 0;
    // Stays 0 as long as the history has not set up the grid, which is how a test sees that a
    // refused history left it alone.
    int headLines = 0;
};

class LinesOddsTest : public BackendTest
{
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        // Without this return the inserts below would run on a connection the base SetUp did not
        // provide.
        if (IsSkipped() || HasFatalFailure())
            return;
        board.SetActiveConnection(db());
        const int sport = key(QStringLiteral("INSERT INTO Sport (Sport) VALUES ('Lines Test Darts') RETURNING SportID"));
        arrows = team(sport, QStringLiteral("Arrows"));
        bulls = team(sport, QStringLiteral("Bulls"));
        comets = team(sport, QStringLiteral("Comets"));
        ducks = team(sport, QStringLiteral("Ducks"));
        // Bet style 3 is "Point Spread & Money Line", so on this season's boards the spread, the
        // total and the money lines are all validated.
        seasonID = key(QStringLiteral("INSERT INTO Season (Year, SportID, BetStyleID) VALUES (2026, ?, 3) RETURNING SeasonID"),
                       {sport});
    }

    // Gives the single value of a statement. With RETURNING that is the key of the row just
    // inserted.
    QVariant scalar(const QString &sql, const QVariantList &values = {})
    {
        return Platform::Command(db()).ExecuteScalar(sql, values);
    }
    // Serves for keys, counts and flags alike; toInt gives 0 for a value that is no number.
    int key(const QString &sql, const QVariantList &values = {}) { return scalar(sql, values).toInt(); }
    // A Null column comes back as an empty text, which is how tests check a blanked vig.
    QString text(const QString &sql, const QVariantList &values = {}) { return Variant::Text(scalar(sql, values)); }
    void run(const QString &sql, const QVariantList &values = {}) { Platform::Command(db()).Execute(sql, values); }
    int team(int sport, const QString &name)
    {
        return key(QStringLiteral("INSERT INTO Team (Team, SportID) VALUES (?, ?) RETURNING TeamID"), {name, sport});
    }
    // An empty time and week 0 are stored as Null, so a game can be without a time or a week.
    int game(int away, int home, const QDate &date, const QString &time = QString(), int week = 0)
    {
        return key(QStringLiteral("INSERT INTO Schedule (SeasonID, AwayTeamID, HomeTeamID, GameDate, GameTime, WeekID) "
                                  "VALUES (?, ?, ?, ?, ?, ?) RETURNING ScheduleID"),
                   {seasonID, away, home, date, time.isEmpty() ? Variant::Null() : QVariant(time),
                    week == 0 ? Variant::Null() : QVariant(week)});
    }
    // A stored line of the game, stamped as of that moment.
    int line(int scheduleID, const QString &spread, const QDateTime &stamp, const QVariant &period = QVariant())
    {
        return key(QStringLiteral("INSERT INTO LinesOdds (SeasonID, ScheduleID, Period, Line, MoneyLineAway, "
                                  "MoneyLineHome, VigLineAway, RotAway, ModifiedDate) "
                                  "VALUES (?, ?, ?, ?, '+150', '-170', '-115', '101', ?) RETURNING LinesOddsID"),
                   {seasonID, scheduleID, period.isValid() ? period : Variant::Null(), spread, stamp});
    }
    // A plain UPDATE past the board's code. The tests of past boards and of the history expect the
    // old and the new version after it, so versions are kept for any writer of the table and not
    // just for the board.
    void respread(int lineID, const QString &spread, const QDateTime &stamp)
    {
        run(QStringLiteral("UPDATE LinesOdds SET Line = ?, ModifiedDate = ? WHERE LinesOddsID = ?"), {spread, stamp, lineID});
    }
    // With the defaults this is the current full-game board for no player, the kind that can be
    // saved. An invalid asOf means the present.
    bool read(const QString &dateOrWeek, const QDateTime &asOf = QDateTime(), qint16 period = 0, int player = 0)
    {
        // Of the fixed arguments, the sixth sorts by rotation number and the last keeps first-half
        // games on the board; tests that need either call GetLinesOdds themselves.
        return board.GetLinesOdds(seasonID, dateOrWeek, false, asOf, period, false, false, player, 0, false);
    }
    // Each item's key and one of its fields, in board order.
    QStringList items(const char *field)
    {
        // A game without a line shows up under a negative key, for example "-99=-110" for its vig.
        QStringList out;
        for (const auto &item : board)
            out << item->Text(QStringLiteral("LinesOddsID")) + QLatin1Char('=') + item->Text(QLatin1String(field));
        return out;
    }
    // The table's name is put into the text because a parameter can stand for a value but not for
    // a name.
    int count(const QString &table) { return key(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)); }

    CLinesOdds board;
    // One test puts the key of a second season into seasonID, and from then on the helpers read
    // and write that one.
    int arrows = 0, bulls = 0, comets = 0, ducks = 0, seasonID = 0;
    const QDate day{2026, 12, 14};
    // A QDateTime without a zone is local time, so tests that depend on the zone set it first.
    const QDateTime ten{day, QTime(10, 0)};
};

// Follows one line through its life: new under a temporary key, refused while invalid, stored
// under its own key, then changed again.
TEST_P(LinesOddsTest, NewLinesAreValidatedSavedAndReadBackUnderTheirKeys)
{
    const int first = game(arrows, bulls, day, QStringLiteral("7:05 PM ET"));
    const int second = game(comets, ducks, day, QStringLiteral("9:35 PM ET"));
    // A game of the next day, which the board for the 14th must leave out.
    game(arrows, ducks, day.addDays(1));
    ASSERT_TRUE(read(QStringLiteral("12/14/2026")));
    ASSERT_EQ(board.Count(), 2);
    // Games without a line get temporary keys counting down from -99 in board order. Stored keys
    // are positive, so the two cannot meet.
    EXPECT_EQ(items("VigOver"), (QStringList{"-99=-110", "-100=-110"})) << "the book's vig for games without a line";
    CLineOdd *edited = board.Item(QStringLiteral("-99"));
    ASSERT_NE(edited, nullptr);
    // State 2 is a line not stored yet; after the save the same game's line has state 1.
    EXPECT_EQ(edited->State(), 2);
    // An item is found by the bare text of its key, and an unknown key gives a null pointer.
    EXPECT_EQ(board.Item(QStringLiteral("ID-99")), nullptr);

    int invalid = 0;
    QObject::connect(&board, &CLinesOdds::RecordInvalid, [&invalid] { ++invalid; });
    edited->Fields().Item(QStringLiteral("MoneyLineAway"))->SetValue(QStringLiteral("abc"));
    // An invalid text makes Save return false, signal RecordInvalid and write nothing. A line that
    // moved on another computer raises an error instead.
    EXPECT_FALSE(board.Save(false));
    EXPECT_EQ(invalid, 1);
    EXPECT_EQ(edited->Errors(), QStringList{QStringLiteral("Invalid Money Line for Arrows")});
    EXPECT_EQ(count(QStringLiteral("LinesOdds")), 0);

    // The same item can be corrected and saved again; the texts are normalised on the way, so
    // "$150" is stored as "+150" and "3.5" as "+3.5".
    edited->Fields().Item(QStringLiteral("MoneyLineAway"))->SetValue(QStringLiteral("$150"));
    edited->Fields().Item(QStringLiteral("MoneyLineHome"))->SetValue(QStringLiteral("-$170"));
    edited->Fields().Item(QStringLiteral("Line"))->SetValue(QStringLiteral("3.5"));
    {
        // The clock is held just for this save, so the stored stamp can be compared with ten
        // exactly.
        FixedClock clock(ten);
        ASSERT_TRUE(board.Save(false));
    }
    // The typed line is stored, stamped with the server's clock; the untouched game gets none.
    EXPECT_EQ(count(QStringLiteral("LinesOdds")), 1);
    // The first save of a line already makes a version, so a line has as many versions as writes
    // that changed it.
    EXPECT_EQ(count(QStringLiteral("LinesOddsH")), 1);
    const int stored = key(QStringLiteral("SELECT LinesOddsID FROM LinesOdds WHERE ScheduleID = ?"), {first});
    // In SQL a Null joined with || makes the whole text Null, so this select names columns that
    // must hold a value. The ones that must be Null are checked by the count below.
    EXPECT_EQ(text(QStringLiteral("SELECT MoneyLineAway || ' ' || MoneyLineHome || ' ' || Line || ' ' || OverUnder || ' ' "
                                  "|| RotAway || ' ' || Inactive || ' ' || IgnoreWeb FROM LinesOdds WHERE LinesOddsID = ?"),
                   {stored}),
              QStringLiteral("+150 -170 +3.5 OFF 9999 0 0"));
    EXPECT_EQ(key(QStringLiteral("SELECT COUNT(*) FROM LinesOdds WHERE Period IS NULL AND VigOver IS NULL "
                                 "AND InfoAway = '' AND ModifiedDate = ?"),
                  {ten}),
              1)
        << "full game as Null, vigs the book does not apply as Null, empty texts as empty texts";
    // The save reads the board again: the untouched game is still on it, and the stored line now
    // sits under its real key. Items are therefore looked up anew and not used through earlier
    // pointers.
    ASSERT_EQ(board.Count(), 2);
    CLineOdd *reread = board.Item(QString::number(stored));
    ASSERT_NE(reread, nullptr);
    EXPECT_EQ(reread->State(), 1);
    EXPECT_EQ(reread->Text(QStringLiteral("Line")), QStringLiteral("+3.5"));
    EXPECT_EQ(key(QStringLiteral("SELECT COUNT(*) FROM LinesOdds WHERE ScheduleID = ?"), {second}), 0);

    // A save that changes nothing writes no version; a change writes one.
    EXPECT_FALSE(board.DataChanged());
    // A save with nothing to write still succeeds, whereas SaveLine returns false in that case.
    ASSERT_TRUE(board.Save(false));
    EXPECT_EQ(count(QStringLiteral("LinesOddsH")), 1);
    reread = board.Item(QString::number(stored));
    reread->Fields().Item(QStringLiteral("Line"))->SetValue(QStringLiteral("4"));
    // The game's time is shown on the board but belongs to Schedule, so this one save has to write
    // two tables.
    reread->Fields().Item(QStringLiteral("GameTime"))->SetValue(QStringLiteral("8:05 PM ET"));
    EXPECT_TRUE(board.DataChanged());
    {
        FixedClock clock(ten.addSecs(60));
        ASSERT_TRUE(board.Save(true));
    }
    // The new spread and the new time together add one version of the line, from 1 to 2.
    EXPECT_EQ(count(QStringLiteral("LinesOddsH")), 2);
    EXPECT_EQ(text(QStringLiteral("SELECT Line FROM LinesOdds WHERE LinesOddsID = ?"), {stored}), QStringLiteral("+4"));
    EXPECT_EQ(text(QStringLiteral("SELECT GameTime FROM Schedule WHERE ScheduleID = ?"), {first}), QStringLiteral("8:05 PM ET"));
}

// Needs no database, so it is a plain TEST and runs once, not once for each back-end.
TEST(GameTimeOrder, BlankThenTimeOfDayThenUnreadableText)
{
    const struct
    {
        const char *earlier, *later;
    } cases[] = {
        {"", "12:00 AM"},           // blank first
        {"   ", "0:05"},            // blanks alone are blank
        {"12:00 AM", "1:00 AM"},    // midnight
        {"11:59 AM", "12:00 PM"},   // noon
        {"8:00 PM", "10:00 PM"},    // not as text
        {"7:30 PM ET", "19:31"},    // every form the book writes
        {" 7:30pm ", "07:31 PM et"},
        {"11:59 PM", "25:00"},      // unreadable after every time
        {"Postponed", "TBA"},       // unreadable by text
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.earlier) + " < " + c.later);
        // Both directions are checked: the order must put the first before the second and must not
        // also put the second before the first, as a sort requires of its comparison.
        EXPECT_TRUE(GameTimeOrderOf(QLatin1String(c.earlier)) < GameTimeOrderOf(QLatin1String(c.later)));
        EXPECT_FALSE(GameTimeOrderOf(QLatin1String(c.later)) < GameTimeOrderOf(QLatin1String(c.earlier)));
    }
    // Two ways to write the same time are equal, so neither comes first and the board can go on to
    // its next criterion, the away team.
    EXPECT_FALSE(GameTimeOrderOf(QStringLiteral("07:30 PM")) < GameTimeOrderOf(QStringLiteral("19:30 ET")));
    EXPECT_FALSE(GameTimeOrderOf(QStringLiteral("19:30 ET")) < GameTimeOrderOf(QStringLiteral("07:30 PM")));
}

// The wager board and the scores board list a date's games by the time of day of their time
// texts (blank first, unreadable last), a tie by the away team; sorted by rotation number, the
// number still comes first. The board's rows and its recordset agree.
TEST_P(LinesOddsTest, GamesComeInTheOrderOfTheirTimeOfDay)
{
    const QDateTime stamp(day, QTime(9, 0));
    std::map<std::string, int> g;
    // The times are written in different forms and inserted out of order. Two games share 8:00 PM,
    // one has no time and two have texts that are no time.
    const struct
    {
        const char *name;
        int away, home;
        const char *time;
    } games[] = {
        {"late", arrows, bulls, "10:00 PM"}, {"eight", comets, ducks, "8:00 PM"}, {"blank", ducks, arrows, ""},
        {"tba", bulls, comets, "TBA"},       {"seven", arrows, ducks, "19:05 ET"}, {"half", comets, bulls, "07:30 pm et"},
        {"eightET", bulls, ducks, "8:00 PM ET"}, {"off", ducks, comets, "Postponed"},
    };
    for (const auto &each : games) {
        g[each.name] = game(each.away, each.home, day, QLatin1String(each.time));
        // Each line has away rotation number 101, so sorting by rotation leaves a tie until the
        // test changes one of them.
        line(g[each.name], QStringLiteral("-1"), stamp);
    }
    // 19:05 ET is 7:05 PM and comes before 7:30. Of the two games at 8:00 PM the Bulls' goes
    // before the Comets', by away team. "Postponed" and "TBA" come last, in the order of their
    // texts.
    const QList<int> byTime{g["blank"], g["seven"], g["half"], g["eightET"], g["eight"], g["late"], g["off"], g["tba"]};

    // One helper walks the board's items and the other its recordset, so a sort applied to just
    // one of them would show.
    const auto boardGames = [this] {
        QList<int> out;
        for (const auto &item : board)
            out << item->Text(QStringLiteral("ScheduleID")).toInt();
        return out;
    };
    const auto recordsetGames = [](Platform::Recordset &rows) {
        QList<int> out;
        // Starts from the first row because the cursor may stand anywhere after the board has been
        // read.
        for (rows.MoveFirst(); !rows.IsEOF(); rows.MoveNext())
            out << Variant::Text(rows.Value(QStringLiteral("ScheduleID"))).toInt();
        return out;
    };
    ASSERT_TRUE(read(QStringLiteral("12/14/2026")));
    EXPECT_EQ(boardGames(), byTime);
    EXPECT_EQ(recordsetGames(board.rstData()), byTime);

    CSchedules schedules;
    schedules.SetActiveConnection(db());
    ASSERT_TRUE(schedules.GetScheduleForDate(seasonID, QStringLiteral("12/14/2026"), false, 0, false, false));
    EXPECT_EQ(recordsetGames(schedules.rstData()), byTime);

    // By rotation number: the late game's lower number puts it first, the rest by time.
    run(QStringLiteral("UPDATE LinesOdds SET RotAway = '99' WHERE ScheduleID = ?"), {g["late"]});
    // Compared as numbers, 99 comes before 101; compared as texts it would come after, since "1"
    // sorts before "9". The expected order therefore also fixes how the numbers are compared.
    QList<int> byRotation{g["late"]};
    byRotation += byTime;
    // The late game is now in the list twice. Removing its last occurrence keeps it in front,
    // while removing the first would give back the order by time.
    byRotation.removeAt(byRotation.lastIndexOf(g["late"]));
    ASSERT_TRUE(board.GetLinesOdds(seasonID, QStringLiteral("12/14/2026"), false, QDateTime(), 0, true, false, 0, 0, false));
    EXPECT_EQ(boardGames(), byRotation);
    ASSERT_TRUE(schedules.GetScheduleForDate(seasonID, QStringLiteral("12/14/2026"), false, 0, true, false));
    EXPECT_EQ(recordsetGames(schedules.rstData()), byRotation);
}

// Checks typed vigs on a game's line first, then the odds of a proposition in a futures season.
TEST_P(LinesOddsTest, VigsAndAPropositionsOddsAreWrittenAsTyped)
{
    // Both are read through an expression (the book's vig for a new line, the schedule's odds for
    // a new proposition); the save still writes them to their text columns.
    run(QStringLiteral("UPDATE Manager SET ApplyVig = 1"));
    const int stored = line(game(arrows, bulls, day), QStringLiteral("-3"), ten);
    ASSERT_TRUE(read(QStringLiteral("12/14/2026")));
    CLineOdd *edited = board.Item(QString::number(stored));
    ASSERT_NE(edited, nullptr);
    // EVEN and +100 are the same price but are kept as typed; neither is turned into the other.
    const char *vigs[][2] = {{"VigLineAway", "EVEN"}, {"VigLineHome", "-110"}, {"VigOver", "-120"}, {"VigUnder", "+100"}};
    for (const auto &vig : vigs)
        edited->Fields().Item(QLatin1String(vig[0]))->SetValue(QLatin1String(vig[1]));
    ASSERT_TRUE(board.Save(false)) << edited->Errors().join(u';').toStdString();
    EXPECT_EQ(text(QStringLiteral("SELECT VigLineAway || ' ' || VigOver || ' ' || VigUnder FROM LinesOdds "
                                  "WHERE LinesOddsID = ?"),
                   {stored}),
              QStringLiteral("EVEN -120 +100"));

    // Bet style 4 is "Future". Since seasonID is replaced, the read below shows the new season's
    // board and not the one edited above.
    seasonID = key(QStringLiteral("INSERT INTO Season (Year, SportID, BetStyleID) "
                                  "SELECT 2027, SportID, 4 FROM Team WHERE TeamID = ? RETURNING SeasonID"),
                   {arrows});
    // A proposition has an away team and no home team, and its first odds are kept in Schedule.
    const int proposition = key(QStringLiteral("INSERT INTO Schedule (SeasonID, AwayTeamID, GameDate, Odds) "
                                               "VALUES (?, ?, ?, '5/1') RETURNING ScheduleID"),
                                {seasonID, arrows, day});
    ASSERT_TRUE(read(QStringLiteral("12/14/2026")));
    ASSERT_EQ(board.Count(), 1);
    // A number picks an item by position, counted from 1, and a text picks it by key.
    board.Item(1)->Fields().Item(QStringLiteral("Line"))->SetValue(QStringLiteral("6/1"));
    ASSERT_TRUE(board.Save(false)) << board.Item(1)->Errors().join(u';').toStdString();
    // The typed 6/1 goes into the line and not the 5/1 that the schedule still holds.
    EXPECT_EQ(text(QStringLiteral("SELECT Line FROM LinesOdds WHERE ScheduleID = ?"), {proposition}), QStringLiteral("6/1"));
}

// A board read as of a moment shows for each game the version current then, or a blank line when
// it had none yet.
TEST_P(LinesOddsTest, APastBoardShowsTheVersionCurrentThenAndCannotBeSaved)
{
    const int early = game(arrows, bulls, day);
    const int late = game(comets, ducks, day);
    const int earlyLine = line(early, QStringLiteral("-3"), ten);
    respread(earlyLine, QStringLiteral("-3.5"), ten.addSecs(3600));
    // This line begins an hour after the first one, so at 10:30 its game still has none.
    const int lateLine = line(late, QStringLiteral("+1"), ten.addSecs(3600));
    struct Case
    {
        const char *name;
        QDateTime asOf;
        QStringList lines;
    };
    // At 10:30 the first game shows -3 and the second a blank line under -99. At 11:00 they show
    // -3.5 and +1, so a version counts from its own stamp on, that moment included.
    const QString e = QString::number(earlyLine), l = QString::number(lateLine);
    const Case cases[] = {
        {"before any line", ten.addSecs(-1), {"-99=", "-100="}},
        {"at the first stamp", ten, {e + "=-3", "-99="}},
        {"between the versions", ten.addSecs(1800), {e + "=-3", "-99="}},
        {"at the second stamp", ten.addSecs(3600), {e + "=-3.5", l + "=+1"}},
    };
    for (const Case &c : cases) {
        ASSERT_TRUE(read(QStringLiteral("12/14/2026"), c.asOf)) << c.name;
        EXPECT_EQ(items("Line"), c.lines) << c.name;
    }

    // The count is taken after the inserts, which have already left versions of their own.
    const int versions = count(QStringLiteral("LinesOddsH"));
    board.Item(1)->Fields().Item(QStringLiteral("Line"))->SetValue(QStringLiteral("-7"));
    EXPECT_TRUE(board.ReadOnlyBoard());
    // A board of an earlier time raises instead of returning false, and its message is also kept
    // in the board's Errors.
    EXPECT_THROW(board.Save(false), CorbaltError);
    ASSERT_EQ(board.Errors().size(), 1);
    EXPECT_TRUE(board.Errors().first().contains(QStringLiteral("earlier time")));
    EXPECT_EQ(count(QStringLiteral("LinesOddsH")), versions);
    // The last board read showed -3.5 and -7 was typed over it; the stored line must still be
    // -3.5.
    EXPECT_EQ(text(QStringLiteral("SELECT Line FROM LinesOdds WHERE LinesOddsID = ?"), {earlyLine}), QStringLiteral("-3.5"));
}

// A player's own vig takes the place of the line's vigs on the board he is shown. Saving such a
// board would put his price into the book's line, so the save raises.
TEST_P(LinesOddsTest, APlayersBoardShowsHisVigAndCannotBeSaved)
{
    const int priced = game(arrows, bulls, day);
    game(comets, ducks, day);
    const int lineID = line(priced, QStringLiteral("-3"), ten);
    // The vig is stored with blanks around it, and the board must show it without them.
    const int sharp = key(QStringLiteral("INSERT INTO Player (Alias, StraightVig) VALUES ('Sharp', ' -105 ') RETURNING PlayerID"));
    const int plain = key(QStringLiteral("INSERT INTO Player (Alias) VALUES ('Plain') RETURNING PlayerID"));
    const QString l = QString::number(lineID);

    ASSERT_TRUE(read(QStringLiteral("12/14/2026"), QDateTime(), 0, sharp));
    // The -105 replaces both the line's own -115 and the book's -110 for the game without a line.
    EXPECT_EQ(items("VigLineAway"), (QStringList{l + "=-105", "-99=-105"}));
    EXPECT_EQ(items("VigUnder"), (QStringList{l + "=-105", "-99=-105"}));
    EXPECT_TRUE(board.ReadOnlyBoard());
    EXPECT_THROW(board.Save(false), CorbaltError);

    // A player without a vig of his own sees the line's vig, or the book's for a game without one.
    ASSERT_TRUE(read(QStringLiteral("12/14/2026"), QDateTime(), 0, plain));
    // Without a vig of his own, the first game keeps its -115 and the second falls back to -110.
    EXPECT_EQ(items("VigLineAway"), (QStringList{l + "=-115", "-99=-110"}));
    ASSERT_TRUE(read(QStringLiteral("12/14/2026")));
    // Being read-only belongs to the last read: the same board, read again for no player, can be
    // saved.
    EXPECT_FALSE(board.ReadOnlyBoard());
}

// One line saved alone: only its game gets a version in the history; an invalid line or one of a
// player's board writes nothing.
TEST_P(LinesOddsTest, OneLineIsSavedAloneOrNotAtAll)
{
    const int first = game(arrows, bulls, day);
    const int second = game(comets, ducks, day);
    const int firstLine = line(first, QStringLiteral("-3"), ten);
    line(second, QStringLiteral("+2"), ten);
    const auto versions = [this](int ofGame) {
        return key(QStringLiteral("SELECT COUNT(*) FROM LinesOddsH WHERE ScheduleID = ?"), {ofGame});
    };
    // Counted before the save, since inserting the lines has already made versions; the test then
    // looks at the differences.
    const int firstBefore = versions(first), secondBefore = versions(second);
    ASSERT_TRUE(read(QStringLiteral("12/14/2026")));
    const QString firstKey = QString::number(firstLine);
    CLineOdd *changed = board.Item(firstKey);
    ASSERT_NE(changed, nullptr);

    changed->Fields().Item(QStringLiteral("Line"))->SetValue(QStringLiteral("three"));
    EXPECT_FALSE(board.SaveLine(firstKey));
    EXPECT_FALSE(changed->Errors().isEmpty());
    // The refused text leaves the number of versions as it was, so nothing was written on the way
    // to the error.
    EXPECT_EQ(versions(first), firstBefore);

    changed->Fields().Item(QStringLiteral("Line"))->SetValue(QStringLiteral("-4"));
    EXPECT_TRUE(board.SaveLine(firstKey));
    EXPECT_EQ(text(QStringLiteral("SELECT Line FROM LinesOdds WHERE LinesOddsID = ?"), {firstLine}), QStringLiteral("-4"));
    EXPECT_EQ(versions(first), firstBefore + 1);
    // The other game was on the board but not named in the call, and its history does not grow.
    EXPECT_EQ(versions(second), secondBefore);
    EXPECT_FALSE(board.SaveLine(firstKey)) << "as stored now: nothing to write";
    EXPECT_EQ(versions(first), firstBefore + 1);

    const int sharp = key(QStringLiteral("INSERT INTO Player (Alias, StraightVig) VALUES ('Sharp', '-105') RETURNING PlayerID"));
    ASSERT_TRUE(read(QStringLiteral("12/14/2026"), QDateTime(), 0, sharp));
    // The item is looked up again because the board has been read for the player in between.
    board.Item(firstKey)->Fields().Item(QStringLiteral("Line"))->SetValue(QStringLiteral("-6"));
    EXPECT_THROW(board.SaveLine(firstKey), CorbaltError);
    EXPECT_EQ(versions(first), firstBefore + 1);
}

// A line's record is built from its row when it is asked for: the same fields, with their texts,
// values as read, types and sizes, as a record loaded from the board's recordset, on every kind of
// board.
TEST_P(LinesOddsTest, ALinesRecordIsTheRecordOfItsRowOnEveryBoard)
{
    const int full = game(arrows, bulls, day, QStringLiteral("7:05 PM ET"), 3);
    game(comets, ducks, day, QString(), 3);
    line(full, QStringLiteral("-3"), ten);
    line(full, QStringLiteral("-1.5"), ten, 1);
    const int sharp = key(QStringLiteral("INSERT INTO Player (Alias, StraightVig) VALUES ('Sharp', '-105') RETURNING PlayerID"));
    // One kind of board: its date or week, its moment (invalid for now), its period, its player (0
    // for none) and the season's bet style.
    struct Case
    {
        const char *name;
        QString dateOrWeek;
        QDateTime asOf;
        qint16 period;
        int player;
        int betStyle;
    };
    const Case cases[] = {
        {"current", QStringLiteral("12/14/2026"), QDateTime(), 0, 0, 3},
        {"a week", QStringLiteral("Week 3"), QDateTime(), 0, 0, 3},
        {"for a player", QStringLiteral("12/14/2026"), QDateTime(), 0, sharp, 3},
        {"as of a past moment", QStringLiteral("12/14/2026"), ten.addSecs(60), 0, 0, 3},
        {"a first half", QStringLiteral("12/14/2026"), QDateTime(), 1, 0, 3},
        {"futures", QStringLiteral("12/14/2026"), QDateTime(), 0, 0, 4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The bet style decides which columns a board has, so it is set before the board is read.
        run(QStringLiteral("UPDATE Season SET BetStyleID = ? WHERE SeasonID = ?"), {c.betStyle, seasonID});
        ASSERT_TRUE(read(c.dateOrWeek, c.asOf, c.period, c.player));
        Platform::Recordset &rows = board.rstData();
        ASSERT_EQ(rows.RecordCount(), board.Count());
        // Items are counted from 1 and kept in step with the recordset's rows.
        int position = 1;
        for (rows.MoveFirst(); !rows.IsEOF(); rows.MoveNext(), ++position) {
            const CLineOdd *line = board.Item(position);
            ASSERT_NE(line, nullptr);
            CFields expected;
            // The expected record is loaded straight from the row the recordset stands on; the
            // board's item at the same position has to match it field by field.
            LoadFields(expected, rows, FieldTypeRules{false, false, true});
            ASSERT_EQ(line->Fields().Count(), expected.Count());
            for (const auto &want : expected) {
                SCOPED_TRACE(want->Name().toStdString());
                const CField *field = line->Fields().Item(want->Name());
                ASSERT_NE(field, nullptr);
                // The key's current value is left out, since a game without a line carries a
                // temporary key there. Its original value must still be the row's.
                if (want->Name() != QLatin1String("LinesOddsID"))
                    EXPECT_EQ(field->Value(), want->Value());
                EXPECT_EQ(field->OriginalValue(), want->OriginalValue());
                // QVariant's == converts between number types, so 3 and 3.0 would pass as equal.
                // The type is therefore compared on its own.
                EXPECT_EQ(field->OriginalValue().typeId(), want->OriginalValue().typeId());
                EXPECT_EQ(field->DataType(), want->DataType());
                EXPECT_EQ(field->Length(), want->Length());
            }
        }
    }
}

// The board remembers its season's bet style between reads; the season saved here, or changed by
// another computer, shows on the next read.
TEST_P(LinesOddsTest, ASeasonsNewBetStyleShowsOnTheNextBoard)
{
    game(arrows, bulls, day);
    ASSERT_TRUE(read(QStringLiteral("12/14/2026")));
    // The columns tell the kind of board: a game board has "Away Team", a futures board "Entity".
    EXPECT_NE(board.Item(1)->Fields().Item(QStringLiteral("Away Team")), nullptr);

    CSeason seasons;
    seasons.SetActiveConnection(db());
    ASSERT_TRUE(seasons.GetSeasons(seasonID));
    // This change goes through CSeason in the same process, while the UPDATE further down goes
    // straight to the table, as another computer's write would. The board must notice both on its
    // next read.
    seasons.rstData().SetValue(QStringLiteral("BetStyleID"), 4);
    ASSERT_TRUE(seasons.Save()) << seasons.Errors().join(u';').toStdString();
    ASSERT_TRUE(read(QStringLiteral("12/14/2026")));
    EXPECT_NE(board.Item(1)->Fields().Item(QStringLiteral("Entity")), nullptr) << "a futures board";

    run(QStringLiteral("UPDATE Season SET BetStyleID = 3 WHERE SeasonID = ?"), {seasonID});
    ASSERT_TRUE(read(QStringLiteral("12/14/2026")));
    EXPECT_NE(board.Item(1)->Fields().Item(QStringLiteral("Away Team")), nullptr) << "changed on another computer";
    EXPECT_EQ(board.Item(1)->Fields().Item(QStringLiteral("Entity")), nullptr);
}

// Reads boards by week and by half, then checks how input that names no board is answered.
TEST_P(LinesOddsTest, WeeksHalvesFirstHalfGamesAndBadInput)
{
    run(QStringLiteral("UPDATE Season SET Weeks = 1 WHERE SeasonID = ?"), {seasonID});
    const int full = game(arrows, bulls, day, QString(), 3);
    // The "(1H) " in front of the team's name is what makes its game a first-half game.
    const int halfTeam = team(key(QStringLiteral("SELECT SportID FROM Team WHERE TeamID = ?"), {arrows}),
                              QStringLiteral("(1H) Arrows"));
    game(halfTeam, bulls, day, QString(), 3);
    game(comets, ducks, day.addDays(7), QString(), 4);
    line(full, QStringLiteral("-3"), ten);
    const int halfLine = line(full, QStringLiteral("-1.5"), ten, 1);

    ASSERT_TRUE(read(QStringLiteral("week 3")));
    // Two games are in week 3, but the (1H) one is left out, so one remains. With the last
    // argument true, as in the next read, both are listed.
    EXPECT_EQ(board.Count(), 1) << "first-half games left out, the week's case aside";
    EXPECT_EQ(board.Item(1)->Text(QStringLiteral("Line")), QStringLiteral("-3"));
    EXPECT_TRUE(board.GetLinesOdds(seasonID, QStringLiteral("Week 3"), false, QDateTime(), 0, false, false, 0, 0, true));
    EXPECT_EQ(board.Count(), 2);

    // A half's board: only that half's lines, and a new line typed there is stored for the half.
    ASSERT_TRUE(read(QStringLiteral("WEEK 4"), QDateTime(), 2));
    ASSERT_EQ(board.Count(), 1);
    // The blank line already carries the board's period, so a line typed there is stored for the
    // second half without the test setting it.
    EXPECT_EQ(board.Item(1)->Text(QStringLiteral("Period")), QStringLiteral("2"));
    board.Item(1)->Fields().Item(QStringLiteral("Line"))->SetValue(QStringLiteral("-1"));
    ASSERT_TRUE(board.Save(false));
    EXPECT_EQ(key(QStringLiteral("SELECT COUNT(*) FROM LinesOdds WHERE Period = 2")), 1);
    ASSERT_TRUE(read(QStringLiteral("Week 3"), QDateTime(), 1));
    // The same game has -3 for the full game and -1.5 for the first half; the board for period 1
    // shows the latter under its own key.
    EXPECT_EQ(items("Line"), QStringList{QString::number(halfLine) + "=-1.5"});

    ASSERT_TRUE(board.GetLinesOddsByScheduleID(full, 1));
    EXPECT_EQ(Variant::Text(board.rstData().Value(QStringLiteral("Line"))), QStringLiteral("-1.5"));
    EXPECT_EQ(board.rstData().Value(QStringLiteral("AwayTeamID")).toInt(), arrows);
    // The game has lines for the full game and the first half. Asking for period 2 gives false and
    // not one of the others.
    EXPECT_FALSE(board.GetLinesOddsByScheduleID(full, 2));

    // A season key of 0 or a blank date gives false and an empty board, but a date that cannot
    // exist raises.
    EXPECT_FALSE(board.GetLinesOdds(0, QStringLiteral("Week 3"), false, QDateTime(), 0, false, false, 0, 0, false));
    EXPECT_EQ(board.Count(), 0);
    EXPECT_FALSE(read(QStringLiteral(" ")));
    EXPECT_THROW(read(QStringLiteral("13/45/2026")), CorbaltError);
}

// A line goes off the board once its game has started and the set delay has passed. Game times are
// Eastern, so the test fixes both the zone and the clock.
TEST_P(LinesOddsTest, StartedGamesGoOffTheBoardByTheGameStatusRule)
{
    ScopedTimeZone zone("America/Chicago");
    const QTimeZone chicago("America/Chicago");
    const int started = game(arrows, bulls, day, QStringLiteral("7:05 PM ET"));   // 6:05 PM in Chicago
    const int later = game(comets, ducks, day, QStringLiteral("9:35 PM ET"));
    const int untimed = game(arrows, ducks, day);                                 // 23:59 ET
    // Two earlier games mark the edge of the window: the line of the game four days back stays as
    // it is, the one three days back is still taken off.
    const int old = game(comets, bulls, day.addDays(-4), QStringLiteral("1:00 PM ET"));
    const int recent = game(bulls, ducks, day.addDays(-3), QStringLiteral("1:00 PM ET"));
    const int full = line(started, QStringLiteral("-3"), ten);
    const int firstHalf = line(started, QStringLiteral("-1.5"), ten, 1);
    const int secondHalf = line(started, QStringLiteral("-1"), ten, 2);
    const int notYet = line(later, QStringLiteral("+2"), ten);
    const int noTime = line(untimed, QStringLiteral("+2"), ten);
    const int tooOld = line(old, QStringLiteral("+2"), ten);
    const int inWindow = line(recent, QStringLiteral("+2"), ten);

    CAppConfig settings;
    settings.SetActiveConnection(db());
    settings.TakeReadMark();
    ASSERT_TRUE(settings.SaveValue(QStringLiteral("AutoInactivateDelayMin"), QStringLiteral("15")));
    {
        // The first game starts at 6:05 PM in Chicago, and with a delay of 15 minutes its lines go
        // off at 6:20 PM. At 6:21 PM that has just passed, while the 9:35 PM ET game has not
        // begun.
        FixedClock clock(QDateTime(day, QTime(18, 21), chicago));
        ASSERT_TRUE(board.InactivateInProgressGames(QStringLiteral("12/14/2026")));
    }
    const auto inactive = [this](int id) {
        return key(QStringLiteral("SELECT Inactive FROM LinesOdds WHERE LinesOddsID = ?"), {id});
    };
    // The second-half line stays on after the start, while the full game's and the first half's go
    // off.
    const std::pair<int, int> expected[] = {{full, 1},  {firstHalf, 1}, {secondHalf, 0}, {notYet, 0},
                                            {noTime, 0}, {tooOld, 0},   {inWindow, 1}};
    for (const auto &[id, flag] : expected)
        EXPECT_EQ(inactive(id), flag) << id;
    // The three are the started game's full and first-half lines and the line of the game three
    // days back.
    EXPECT_EQ(key(QStringLiteral("SELECT COUNT(*) FROM LinesOddsH WHERE Inactive = 1")), 3) << "one version per line taken off";

    FixedClock clock(QDateTime(day, QTime(23, 20), chicago)); // 12:20 AM Eastern, past 23:59 ET and the delay
    // The untimed game has no week at all, yet its line goes off here. The text has to be a
    // readable date or week but does not limit the games to that week.
    ASSERT_TRUE(board.InactivateInProgressGames(QStringLiteral("Week 9")));
    EXPECT_EQ(inactive(noTime), 1);
    // More than four hours after the start the second-half line is still on the board.
    EXPECT_EQ(inactive(secondHalf), 0);
    EXPECT_THROW(board.InactivateInProgressGames(QStringLiteral("someday")), CorbaltError);
}

// A first half can be priced as a game of its own between (1H) teams. The copy puts that line on
// the game of the full teams, as its period 1.
TEST_P(LinesOddsTest, FirstHalfLinesCopyToTheFullGamesHalf)
{
    const int sport = key(QStringLiteral("SELECT SportID FROM Team WHERE TeamID = ?"), {arrows});
    const int halfAway = team(sport, QStringLiteral("(1H) Arrows"));
    const int halfHome = team(sport, QStringLiteral("(1H) Bulls"));
    const int full = game(arrows, bulls, day);
    const int half = game(halfAway, halfHome, day);
    // The source line has no period: on the half's own game it is the full-game line.
    line(half, QStringLiteral("-1.5"), ten);
    FixedClock clock(ten.addSecs(60));
    ASSERT_TRUE(board.Copy1HLinesToFull(seasonID, QStringLiteral("12/14/2026")));
    // The full game had no line before, so the spread, money line, vig and rotation number found
    // here come from the copy.
    EXPECT_EQ(text(QStringLiteral("SELECT Line || ' ' || MoneyLineAway || ' ' || VigLineAway || ' ' || RotAway "
                                  "FROM LinesOdds WHERE ScheduleID = ? AND Period = 1"),
                   {full}),
              QStringLiteral("-1.5 +150 -115 101"));
    const int versions = count(QStringLiteral("LinesOddsH"));
    ASSERT_TRUE(board.Copy1HLinesToFull(seasonID, QStringLiteral("12/14/2026")));
    EXPECT_EQ(count(QStringLiteral("LinesOddsH")), versions) << "the same line again is no new version";
    // The full game holds just the copied line for period 1, and repeating the copy has not added
    // a second one.
    EXPECT_EQ(key(QStringLiteral("SELECT COUNT(*) FROM LinesOdds WHERE ScheduleID = ?"), {full}), 1);
    EXPECT_THROW(board.Copy1HLinesToFull(seasonID, QStringLiteral("14/14/2026")), CorbaltError);
}

// Covers the calls that look back at a line: its history in a grid, its last moves, and whether a
// team has a line on a day.
TEST_P(LinesOddsTest, HistoryNewestFirstInTheGridOfTheBetStyle)
{
    const int id = game(arrows, bulls, day);
    const int lineID = line(id, QStringLiteral("-3"), ten);
    respread(lineID, QStringLiteral("-3.5"), ten.addSecs(60));
    respread(lineID, QStringLiteral("-4"), ten.addSecs(120));

    RecordingGrid grid;
    // Line key 0 gives false before the grid is touched, so headLines is still 0.
    EXPECT_FALSE(board.GetHistory(seasonID, 0, &grid, false));
    EXPECT_EQ(grid.headLines, 0);
    ASSERT_TRUE(board.GetHistory(seasonID, lineID, &grid, false));
    QStringList spreads;
    for (board.rstData().MoveFirst(); !board.rstData().IsEOF(); board.rstData().MoveNext())
        spreads << Variant::Text(board.rstData().Value(QStringLiteral("Line")));
    // Sorted by stamp with the newest first: -4 from two minutes past ten, -3.5 from one minute
    // past, -3 from ten.
    EXPECT_EQ(spreads, (QStringList{"-4", "-3.5", "-3"}));
    EXPECT_EQ(grid.rows, 3);
    EXPECT_EQ(grid.headLines, 2);
    // No vig columns are listed because the book does not apply vigs; they appear below once
    // ApplyVig is 1.
    EXPECT_EQ(grid.captions,
              (QStringList{"Away Team", "Home Team", "Modified Date/Time", "Rot # (Away)", "Rot # (Home)",
                           "Money Line (Away)", "Money Line (Home)", "Money Line (Tie)", "Line", "Over/Under",
                           "Inactive", "Ignore Web"}));
    // The team columns are part of the data but hidden. The tie column is hidden because the last
    // argument of GetHistory was false.
    EXPECT_EQ(grid.hidden, (QStringList{"Away Team", "Home Team", "Money Line (Tie)"}));
    EXPECT_EQ(grid.formats[QStringLiteral("Modified Date/Time")], QStringLiteral("mm/dd/yyyy hh:mm:ss AMPM"));
    EXPECT_EQ(grid.widths[QStringLiteral("Modified Date/Time")], 2200);
    EXPECT_EQ(grid.widths[QStringLiteral("Line")], 950);
    board.rstData().MoveFirst();
    // The flag arrives as a word for the user and not as 0.
    EXPECT_EQ(Variant::Text(board.rstData().Value(QStringLiteral("Inactive"))), QStringLiteral("No"));

    // A spread season with vigs applied shows them; a money-line season keeps ties when it has them.
    run(QStringLiteral("UPDATE Manager SET ApplyVig = 1"));
    run(QStringLiteral("UPDATE Season SET BetStyleID = 1 WHERE SeasonID = ?"), {seasonID});
    RecordingGrid spread;
    ASSERT_TRUE(board.GetHistory(seasonID, lineID, &spread, false));
    EXPECT_TRUE(spread.captions.contains(QStringLiteral("Vig ATS (Away)")));
    EXPECT_EQ(Variant::Text(board.rstData().Value(QStringLiteral("Vig ATS (Away)"))), QStringLiteral("-115"));
    run(QStringLiteral("UPDATE Season SET BetStyleID = 2 WHERE SeasonID = ?"), {seasonID});
    // A new grid, because the recorder would otherwise still list the columns hidden by the
    // histories before.
    RecordingGrid money;
    ASSERT_TRUE(board.GetHistory(seasonID, lineID, &money, true));
    // A money-line season hides the spread and the total. With the last argument true, the tie
    // column is no longer among the hidden ones.
    EXPECT_EQ(money.hidden, (QStringList{"Away Team", "Home Team", "Line", "Over/Under"}));

    // GetLineMoves takes the game's key and a period, where GetHistory takes the line's key. The
    // last number is a limit: 5 gives all three versions, 2 the newest two.
    ASSERT_TRUE(board.GetLineMoves(id, 0, 5));
    EXPECT_EQ(board.rstData().RecordCount(), 3);
    ASSERT_TRUE(board.GetLineMoves(id, 0, 2));
    EXPECT_EQ(Variant::Text(board.rstData().Value(QStringLiteral("Line"))), QStringLiteral("-4"));
    EXPECT_EQ(board.rstData().RecordCount(), 2);

    const int lineless = game(comets, ducks, day);
    // The team may be on either side: the Bulls are the home team of the game with a line. The
    // Ducks play that day too, but their game has none.
    EXPECT_TRUE(board.LinesExist(seasonID, bulls, day, 0));
    EXPECT_FALSE(board.LinesExist(seasonID, ducks, day, 0)) << lineless;
    EXPECT_FALSE(board.LinesExist(seasonID, bulls, day.addDays(1), 0));
}

// Exports the same games several times into one file and compares the XML and the log with their
// full texts, then checks what is reported, what is raised and what happens to the file.
TEST_P(LinesOddsTest, AnExportAddsOneGamesElementToTheFileItAppendsTo)
{
    // Pacific time is three hours behind Eastern, so the game at 7:05 PM ET is exported as 4:05
    // PM.
    ScopedTimeZone zone("America/Los_Angeles");
    QTemporaryDir folder;
    // No fixed difference to Eastern time: the zone database converts.
    struct IniFolder
    {
        // The folder set through CCommon is static and would outlast this test, so the destructor
        // sets it back to empty, also when an ASSERT leaves the test early.
        explicit IniFolder(const QString &path) { use(path); }
        ~IniFolder() { use(QString()); }
        static void use(const QString &path)
        {
            CCommon::SetTimeZoneINIFolder(path);
            // Clears the time zones with each change of folder, so that none loaded under the
            // former folder stay in use.
            CCommon().ClearTimeZones();
        }
    } iniFolder(folder.path());
    const int shown = game(arrows, bulls, day, QStringLiteral("7:05 PM ET"));
    const int bare = game(comets, ducks, day); // no line and no time
    const int off = game(arrows, ducks, day, QStringLiteral("1:00 PM ET"));
    line(shown, QStringLiteral("-3"), ten);
    // This game has a line, but an inactive one, and is missing from the expected XML. The game
    // with no line at all is exported.
    run(QStringLiteral("UPDATE LinesOdds SET Inactive = 1 WHERE LinesOddsID = ?"), {line(off, QStringLiteral("+1"), ten)});

    const QString file = folder.filePath(QStringLiteral("Lines.xml"));
    QStringList events;
    QObject::connect(&board, &CLinesOdds::XMLEvent, [&events](const QString &message) { events << message; });
    FixedClock clock(ten);
    QString date = QStringLiteral("12/14/2026");
    ASSERT_TRUE(board.XMLExport(file, seasonID, date, 0, false, false, true));
    // The second export differs in two flags: with both false the ids come out empty, with both
    // true they hold the keys. Since the last argument appends, both Games elements end up in one
    // file.
    ASSERT_TRUE(board.XMLExport(file, seasonID, date, 0, true, true, true));
    EXPECT_TRUE(events.isEmpty());

    // The game without a time comes first (midnight), with the book's vigs and nothing else.
    const QString games = QStringLiteral(
        "<Games date=\"12/14/2026\" period=\"Full Game\">"
        "<Game id=\"%1\" date=\"12/14/2026\" time=\"12:00 AM\">"
        "<Away id=\"%3\" rot=\"\" moneyLine=\"\">Comets</Away><Home id=\"%4\" rot=\"\" moneyLine=\"\">Ducks</Home>"
        "<Spread awayVig=\"-110\" homeVig=\"-110\"/><OU overVig=\"-110\" underVig=\"-110\"/></Game>"
        "<Game id=\"%2\" date=\"12/14/2026\" time=\"4:05 PM\">"
        "<Away id=\"%5\" rot=\"101\" moneyLine=\"+150\">Arrows</Away><Home id=\"%6\" rot=\"\" moneyLine=\"-170\">Bulls</Home>"
        "<Spread awayVig=\"-115\" homeVig=\"\">-3</Spread><OU overVig=\"\" underVig=\"\"/></Game></Games>");
    const auto n = [](int id) { return QString::number(id); };
    // The same pattern is filled twice, first with empty ids and then with the keys in the order
    // of its markers: the two games, then Comets, Ducks, Arrows and Bulls. The stamp on the root
    // element comes from the fixed clock.
    const QString expected =
        QStringLiteral("<LIN_Lines modifiedDate=\"12/14/2026 10:00:00 AM\" modifiedComputer=\"%1\">")
            .arg(CCommon().GetComputerName())
        + games.arg(QString(), QString(), QString(), QString(), QString(), QString())
        + games.arg(n(bare), n(shown), n(comets), n(ducks), n(arrows), n(bulls)) + QStringLiteral("</LIN_Lines>");
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // Byte for byte, so the order of attributes and the absence of line breaks count too. As
    // std::string a difference prints readably.
    EXPECT_EQ(written.readAll().toStdString(), expected.toStdString());
    // Closed so that the exports below can write the file and the test can open it again from the
    // start.
    written.close();

    QFile log(folder.filePath(QStringLiteral("Lines.log")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly | QIODevice::Text));
    QStringList entries;
    // Cuts each entry at its first ": " and keeps all that follows, so the changing text in front
    // is dropped while "Exporting: ..." stays whole.
    for (const QString &entry : QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        entries << entry.section(QStringLiteral(": "), 1);
    // Two exports have run by now, yet the log is expected to hold the entries of one.
    EXPECT_EQ(entries, (QStringList{"Export Start", "Exporting: 12/14/2026 Lines Test Darts lines (Period: 0)",
                                    "Exported: Comets vs Ducks 12/14/2026 12:00 AM",
                                    "Exported: Arrows vs Bulls 12/14/2026 4:05 PM", "Export Complete"}));

    // Without appending the file starts again; bad input and a file that is not XML are reported.
    ASSERT_TRUE(board.XMLExport(file, seasonID, date, 0, false, false, false));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // The file held two Games elements before; without appending the new export is the only one
    // left.
    EXPECT_EQ(QString::fromUtf8(written.readAll()).count(QStringLiteral("<Games ")), 1);
    written.close();
    QString empty;
    // A missing date is reported through XMLEvent and a false result, with no error raised.
    EXPECT_FALSE(board.XMLExport(file, seasonID, empty, 0, false, false, true));
    QFile broken(folder.filePath(QStringLiteral("Broken.xml")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    // The elements are never closed, so this is no XML document. Appending has to load the file
    // first and meets that.
    broken.write("<LIN_Lines><Games>");
    broken.close();
    EXPECT_FALSE(board.XMLExport(broken.fileName(), seasonID, date, 0, false, false, true));
    EXPECT_EQ(events, (QStringList{QStringLiteral("Invalid information supplied for export: SeasonID=%1 GameDate=").arg(seasonID),
                                   QStringLiteral("Could not load XML file ") + broken.fileName()}));

    // A futures board has nothing of a game to export: the failure is raised, the file kept.
    run(QStringLiteral("UPDATE Season SET BetStyleID = 4 WHERE SeasonID = ?"), {seasonID});
    EXPECT_THROW(board.XMLExport(file, seasonID, date, 0, false, false, true), CorbaltError);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // The file still holds the one element of the last good export, so the failure came before
    // anything was written to it.
    EXPECT_EQ(QString::fromUtf8(written.readAll()).count(QStringLiteral("<Games ")), 1);
}

// Two computers on one board. A field this board did not change is not written, so a line the
// other computer stored stays; a price this board changed that moved since it read it refuses
// the whole save, naming the line and the value stored now, and goes on refusing until the
// board is read again. What the save itself blanks (the vigs the book does not apply) is
// written as before.
TEST_P(LinesOddsTest, ALineChangedOnAnotherComputerIsNeitherUndoneNorOverwritten)
{
    const int first = game(arrows, bulls, day);
    // Both rotation numbers are given, so the save has no blank to replace with 9999, and the ones
    // checked below change just when a board writes them.
    const int lineID = key(QStringLiteral("INSERT INTO LinesOdds (SeasonID, ScheduleID, MoneyLineAway, MoneyLineHome, "
                                          "VigLineAway, RotAway, RotHome, Inactive, IgnoreWeb, ModifiedDate) "
                                          "VALUES (?, ?, '+140', '-150', '-115', '101', '102', 0, 0, ?) RETURNING LinesOddsID"),
                           {seasonID, first, ten});
    const QString lineKey = QString::number(lineID);
    // Reads the table and not the board, because the question is what was stored whatever a board
    // shows.
    const auto stored = [this, lineID](const char *column) {
        return text(QStringLiteral("SELECT %1 FROM LinesOdds WHERE LinesOddsID = ?").arg(QLatin1String(column)), {lineID});
    };
    // A second connection to the same database, with a board of its own, plays the other computer.
    Platform::Connection otherComputer = otherConnection();
    CLinesOdds other;
    other.SetActiveConnection(otherComputer);
    const auto set = [](CLinesOdds &on, const QString &key, const char *field, const QString &value) {
        CLineOdd *line = on.Item(key);
        // A fatal assertion leaves only this lambda and not the test that called it.
        ASSERT_NE(line, nullptr);
        line->Fields().Item(QLatin1String(field))->SetValue(value);
    };
    ASSERT_TRUE(read(QStringLiteral("12/14/2026")));
    // Both boards are read before either writes, so both start from the same original values:
    // +140, -150 and rotation 101.
    ASSERT_TRUE(other.GetLinesOdds(seasonID, QStringLiteral("12/14/2026"), false, QDateTime(), 0, false, false, 0, 0, false));

    // The other computer moves the rotation number; this one, on the board read before, the home
    // line (a price of its own: the sides of a money line move together).
    set(other, lineKey, "RotAway", QStringLiteral("111"));
    ASSERT_TRUE(other.Save(false));
    set(board, lineKey, "MoneyLineHome", QStringLiteral("-160"));
    ASSERT_TRUE(board.Save(false));
    // This board still had 101 from its read. As it was not changed here it was not written, and
    // the 111 survives.
    EXPECT_EQ(stored("RotAway"), QStringLiteral("111"));
    EXPECT_EQ(stored("MoneyLineHome"), QStringLiteral("-160"));
    EXPECT_EQ(stored("VigLineAway"), QString()) << "the vigs the book does not apply are blanked by the save";
    EXPECT_EQ(board.Item(lineKey)->Text(QStringLiteral("RotAway")), QStringLiteral("111")) << "read again";

    // Both change the home line: the later save is refused and writes nothing, twice.
    ASSERT_TRUE(other.GetLinesOdds(seasonID, QStringLiteral("12/14/2026"), false, QDateTime(), 0, false, false, 0, 0, false));
    set(other, lineKey, "MoneyLineHome", QStringLiteral("-155"));
    ASSERT_TRUE(other.Save(false));
    // From here both boards had read -160. The other one has stored -155, and this one is about to
    // write -165.
    const int versions = count(QStringLiteral("LinesOddsH"));
    set(board, lineKey, "MoneyLineHome", QStringLiteral("-165"));
    set(board, lineKey, "MoneyLineAway", QStringLiteral("+180"));
    // A refused save must not take over the stored value as read. If it did, the second attempt
    // would find nothing moved and overwrite the -155.
    for (int attempt = 1; attempt <= 2; ++attempt) {
        SCOPED_TRACE(attempt);
        try {
            board.Save(false);
            ADD_FAILURE() << "saved over the other computer's line";
        } catch (const CorbaltError &e) {
            // The number tells a moved line from any other failure.
            EXPECT_EQ(e.Number(), CLinesOdds::kLineMoved);
            EXPECT_TRUE(e.Description().contains(QStringLiteral("Arrows @ Bulls\r\n   * Home money line is now -155 "
                                                                 "(this screen read -160)\r\n")))
                << e.Description().toStdString();
            // This board changed the away line to +180, but the stored +140 is still what it read,
            // so the refusal names the home line alone.
            EXPECT_FALSE(e.Description().contains(QStringLiteral("Away money line"))) << "the away line did not move";
        }
        EXPECT_EQ(stored("MoneyLineHome"), QStringLiteral("-155"));
        // The away line had not moved, yet it is not written either: a save goes through whole or
        // not at all.
        EXPECT_EQ(stored("MoneyLineAway"), QStringLiteral("+140"));
        EXPECT_EQ(count(QStringLiteral("LinesOddsH")), versions);
    }
    // Read again, the same change saves.
    ASSERT_TRUE(read(QStringLiteral("12/14/2026")));
    set(board, lineKey, "MoneyLineHome", QStringLiteral("-165"));
    ASSERT_TRUE(board.Save(false));
    EXPECT_EQ(stored("MoneyLineHome"), QStringLiteral("-165"));
    // Reading again dropped the +180 typed before, and only the home line was entered once more.
    EXPECT_EQ(stored("MoneyLineAway"), QStringLiteral("+140"));
}

// A game without a line on both boards: the first to save gives it its line, the second is
// refused rather than giving the game a second one. A line removed meanwhile is refused too.
TEST_P(LinesOddsTest, AFirstLineOrARemovedLineIsNotWrittenTwice)
{
    const int first = game(arrows, bulls, day);
    Platform::Connection otherComputer = otherConnection();
    CLinesOdds other;
    other.SetActiveConnection(otherComputer);
    ASSERT_TRUE(read(QStringLiteral("12/14/2026")));
    ASSERT_TRUE(other.GetLinesOdds(seasonID, QStringLiteral("12/14/2026"), false, QDateTime(), 0, false, false, 0, 0, false));
    // Each board numbers its own blank lines, so -99 is the same game on both.
    other.Item(QStringLiteral("-99"))->Fields().Item(QStringLiteral("Line"))->SetValue(QStringLiteral("-3"));
    ASSERT_TRUE(other.Save(false));
    board.Item(QStringLiteral("-99"))->Fields().Item(QStringLiteral("Line"))->SetValue(QStringLiteral("-4"));
    try {
        board.Save(false);
        ADD_FAILURE() << "a second line for the game";
    } catch (const CorbaltError &e) {
        EXPECT_EQ(e.Number(), CLinesOdds::kLineMoved);
        EXPECT_TRUE(e.Description().contains(QStringLiteral("a line was entered for this game on another computer")));
    }
    EXPECT_EQ(key(QStringLiteral("SELECT COUNT(*) FROM LinesOdds WHERE ScheduleID = ?"), {first}), 1);
    // The refusal leaves the line marked as new and not as stored under a key it never got.
    EXPECT_EQ(board.Item(QStringLiteral("-99"))->State(), 2) << "not stored: still new";

    ASSERT_TRUE(read(QStringLiteral("12/14/2026")));
    const QString lineKey = QString::number(key(QStringLiteral("SELECT LinesOddsID FROM LinesOdds WHERE ScheduleID = ?"), {first}));
    run(QStringLiteral("DELETE FROM LinesOdds WHERE ScheduleID = ?"), {first});
    board.Item(lineKey)->Fields().Item(QStringLiteral("Line"))->SetValue(QStringLiteral("-5"));
    // The line was deleted after this board read it. The save raises and does not bring the line
    // back as a new row.
    EXPECT_THROW(board.SaveLine(lineKey), CorbaltError);
    EXPECT_EQ(key(QStringLiteral("SELECT COUNT(*) FROM LinesOdds WHERE ScheduleID = ?"), {first}), 0);
}

// A save writes only the lines a user typed into: one money line changed on a board with a game
// that has a line and one that has none leaves the second without a line (no "OFF" line with
// rotation 9999), also after a refused save and through SaveLine; a line typed into that game is
// written.
TEST_P(LinesOddsTest, OnlyTheLinesTypedIntoAreWritten)
{
    const int priced = game(arrows, bulls, day, QStringLiteral("1:00 PM"));
    const int bare = game(comets, ducks, day, QStringLiteral("4:00 PM"));
    const int lineID = line(priced, QStringLiteral("-3"), ten);
    const QString lineKey = QString::number(lineID);
    const auto linesOf = [this](int scheduleID) {
        return key(QStringLiteral("SELECT COUNT(*) FROM LinesOdds WHERE ScheduleID = ?"), {scheduleID});
    };
    ASSERT_TRUE(read(QStringLiteral("12/14/2026")));
    ASSERT_EQ(board.Count(), 2);
    board.Item(lineKey)->Fields().Item(QStringLiteral("MoneyLineAway"))->SetValue(QStringLiteral("+160"));
    ASSERT_TRUE(board.Save(false));
    EXPECT_EQ(text(QStringLiteral("SELECT MoneyLineAway FROM LinesOdds WHERE LinesOddsID = ?"), {lineID}), QStringLiteral("+160"));
    EXPECT_EQ(linesOf(bare), 0);
    // The history is checked as well, since a line written and removed again would leave its trace
    // there.
    EXPECT_EQ(key(QStringLiteral("SELECT COUNT(*) FROM LinesOddsH WHERE ScheduleID = ?"), {bare}), 0);
    EXPECT_FALSE(board.SaveLine(QStringLiteral("-99"))) << "nothing typed into it";
    EXPECT_EQ(linesOf(bare), 0);

    // A save refused for the other line leaves the untouched game as read, so that the next save
    // does not take it for typed.
    Platform::Connection otherComputer = otherConnection();
    Platform::Command(otherComputer)
        .Execute(QStringLiteral("UPDATE LinesOdds SET MoneyLineHome = '-150' WHERE LinesOddsID = ?"), QVariantList{lineID});
    // This board read -170, the table now holds -150 and -180 is typed, so the save is refused.
    board.Item(lineKey)->Fields().Item(QStringLiteral("MoneyLineHome"))->SetValue(QStringLiteral("-180"));
    EXPECT_THROW(board.Save(false), CorbaltError);
    EXPECT_FALSE(board.Item(QStringLiteral("-99"))->DataChanged());
    // The home line still differs from what was read, but the typed value now equals the stored
    // one. With the away line as read too, nothing is left to overwrite and the save goes through.
    board.Item(lineKey)->Fields().Item(QStringLiteral("MoneyLineHome"))->SetValue(QStringLiteral("-150"));
    ASSERT_TRUE(board.Save(false));
    EXPECT_EQ(linesOf(bare), 0);

    // A line typed into the game without one is written, blanks as "OFF".
    board.Item(QStringLiteral("-99"))->Fields().Item(QStringLiteral("Line"))->SetValue(QStringLiteral("+2"));
    ASSERT_TRUE(board.Save(false));
    // Of the blank fields the money line is looked at here: typing a spread is enough to have the
    // whole line written.
    EXPECT_EQ(text(QStringLiteral("SELECT Line || ' ' || MoneyLineAway FROM LinesOdds WHERE ScheduleID = ?"), {bare}),
              QStringLiteral("+2 OFF"));
}

// What the other computer writes, once, just before this computer's first statement that begins
// with `verb` and names LinesOdds (and not for its own statement).
struct OtherComputerWrite
{
    // Set while a write is waiting to happen and null once it has been tried, which is also how
    // the tests see that the moment came.
    Platform::Connection *connection = nullptr;
    const char *verb = "";
    QString sql;
    QVariantList values;
    QString refusal; // what the server told the other computer, when its write did not go through
};
// A global, because the observer is a plain function and has no other way to reach the test's
// data.
OtherComputerWrite g_otherWrite;
void writeOnTheOtherComputer(const QString &sql)
{
    // Lets pass whatever is not the awaited statement: one that starts with another verb or does
    // not name LinesOdds.
    if (!g_otherWrite.connection || !sql.startsWith(QLatin1String(g_otherWrite.verb), Qt::CaseInsensitive)
        || !sql.contains(QLatin1String("LinesOdds"), Qt::CaseInsensitive))
        return;
    Platform::Connection other = *g_otherWrite.connection;
    // Cleared before the write, because that write is itself a statement the observer is called
    // for. Still set, it would start the same write again without end. The connection has been
    // copied by then.
    g_otherWrite.connection = nullptr;
    try {
        Platform::Command(other).Execute(g_otherWrite.sql, g_otherWrite.values);
    } catch (const CorbaltError &e) {
        // Kept and not passed on: an exception leaving the observer would end up inside this
        // computer's save.
        g_otherWrite.refusal = e.Description();
    }
}

// The other computer writes the line between this save's read of the row and its write: the save
// holds the row from its read, so the other computer's write waits for it (here it gives up after
// a moment; SQLite's writers queue, so only the server's back-end meets this) and this save, which
// compared what it holds, stores its price.
TEST_P(LinesOddsTest, ALineIsHeldFromItsReadToItsWrite)
{
    if (backend() != Platform::Backend::PostgreSQL)
        GTEST_SKIP() << "SQLite's writers queue: no write comes between a save's read and its write";
    const int first = game(arrows, bulls, day);
    const int lineID = line(first, QStringLiteral("-3"), ten);
    ASSERT_TRUE(read(QStringLiteral("12/14/2026")));
    board.Item(QString::number(lineID))->Fields().Item(QStringLiteral("MoneyLineHome"))->SetValue(QStringLiteral("-180"));
    Platform::Connection otherComputer = otherConnection();
    // The other computer runs in the same thread as the save that holds the row, so waiting for it
    // without a limit would never end. The timeout of 100 milliseconds turns the wait into an
    // error; false makes the setting last for the session.
    Platform::Command(otherComputer)
        .ExecuteScalar(QStringLiteral("SELECT pg_catalog.set_config('lock_timeout', '100', false)"));
    // Waits for the save's UPDATE, which comes after the save has read and compared the row.
    g_otherWrite = {&otherComputer, "UPDATE",
                    QStringLiteral("UPDATE LinesOdds SET MoneyLineHome = '-155' WHERE LinesOddsID = ?"), {lineID}, {}};
    const Platform::StatementObserver before = Platform::SetStatementObserver(&writeOnTheOtherComputer);
    EXPECT_NO_THROW(board.Save(false));
    // EXPECT_NO_THROW catches what the save might raise, so the observer before is put back in any
    // case.
    Platform::SetStatementObserver(before);
    EXPECT_EQ(g_otherWrite.connection, nullptr) << "the other computer tried to write";
    // A text here means the write ran into its time limit, so the row was held. An empty one would
    // mean it went through between the read and the write.
    EXPECT_FALSE(g_otherWrite.refusal.isEmpty()) << "the other computer's write did not wait for the save";
    g_otherWrite = {};
    // The save's own -180, and not the -155 of the write that gave up.
    EXPECT_EQ(text(QStringLiteral("SELECT MoneyLineHome FROM LinesOdds WHERE LinesOddsID = ?"), {lineID}), QStringLiteral("-180"));
}

// Two computers give a game its first line at the same instant: each looks and finds none, and
// the server lets both through the look-up until one commits (SQLite's writers queue, so there the
// look-up sees the other's line). The other commits between this save's look-up and its write: the
// one line per game and period refuses this one as the look-up would, and the next new line of
// the same save is still written and undone with it, not cut off by a failed transaction.
TEST_P(LinesOddsTest, TwoFirstLinesOfAGameAtTheSameInstantLeaveOne)
{
    if (backend() != Platform::Backend::PostgreSQL)
        GTEST_SKIP() << "SQLite's writers queue: the look-up before the write sees the other computer's line";
    const int first = game(arrows, bulls, day, QStringLiteral("1:00 PM"));
    const int second = game(comets, ducks, day, QStringLiteral("4:00 PM"));
    ASSERT_TRUE(read(QStringLiteral("12/14/2026")));
    // By time of day the 1:00 PM game is -99 and the 4:00 PM game -100, so the line that will be
    // refused is written before the one that will not.
    board.Item(QStringLiteral("-99"))->Fields().Item(QStringLiteral("Line"))->SetValue(QStringLiteral("-4"));
    board.Item(QStringLiteral("-100"))->Fields().Item(QStringLiteral("Line"))->SetValue(QStringLiteral("+2"));
    Platform::Connection otherComputer = otherConnection();
    // Waits for the first INSERT, which comes after the look-up has found no line for the game.
    // The other computer's row is then committed before this one tries to insert.
    g_otherWrite = {&otherComputer, "INSERT",
                    QStringLiteral("INSERT INTO LinesOdds (SeasonID, ScheduleID, Line, ModifiedDate) VALUES (?, ?, '-3', ?)"),
                    {seasonID, first, ten}, {}};
    const Platform::StatementObserver before = Platform::SetStatementObserver(&writeOnTheOtherComputer);
    try {
        board.Save(false);
        ADD_FAILURE() << "a second line for the game";
    } catch (const CorbaltError &e) {
        EXPECT_EQ(e.Number(), CLinesOdds::kLineMoved) << e.Description().toStdString();
        EXPECT_TRUE(e.Description().contains(QStringLiteral("Arrows @ Bulls\r\n   * a line was entered for this game "
                                                             "on another computer\r\n")))
            << e.Description().toStdString();
        // The second game's line had no conflict, so the list must not name it. In PostgreSQL a
        // failed statement blocks its transaction until a rollback to a savepoint; without one the
        // second insert would fail as well.
        EXPECT_FALSE(e.Description().contains(QStringLiteral("Comets"))) << e.Description().toStdString();
    }
    Platform::SetStatementObserver(before);
    EXPECT_EQ(g_otherWrite.connection, nullptr) << "the other computer wrote";
    // Disarmed even if the write never came, since it points to a connection that ends with this
    // test.
    g_otherWrite.connection = nullptr;
    // The count and the spread in one text: one line, and it is the other computer's -3.
    EXPECT_EQ(text(QStringLiteral("SELECT COUNT(*) || ' ' || MAX(Line) FROM LinesOdds WHERE ScheduleID = ?"), {first}),
              QStringLiteral("1 -3"));
    // The second line was inserted during the save and went away with its rollback.
    EXPECT_EQ(key(QStringLiteral("SELECT COUNT(*) FROM LinesOdds WHERE ScheduleID = ?"), {second}), 0)
        << "nothing of a refused save";

    // Read again, the board shows the other computer's line and saves over it.
    ASSERT_TRUE(read(QStringLiteral("12/14/2026")));
    const QString stored = QString::number(key(QStringLiteral("SELECT LinesOddsID FROM LinesOdds WHERE ScheduleID = ?"), {first}));
    board.Item(stored)->Fields().Item(QStringLiteral("Line"))->SetValue(QStringLiteral("-4"));
    ASSERT_TRUE(board.Save(false));
    // Still one line: this time the board knew its key and changed the row in place.
    EXPECT_EQ(text(QStringLiteral("SELECT COUNT(*) || ' ' || MAX(Line) FROM LinesOdds WHERE ScheduleID = ?"), {first}),
              QStringLiteral("1 -4"));
}

// Whatever writes it, a game holds one line per period on both back-ends; the full game's Period
// Null is period 0.
TEST_P(LinesOddsTest, AGameHoldsOneLinePerPeriod)
{
    const int first = game(arrows, bulls, day);
    line(first, QStringLiteral("-3"), ten);
    line(first, QStringLiteral("-1"), ten, 1);
    Platform::Connection otherComputer = otherConnection();
    // With a full-game and a first-half line stored, Null and 0 both meet the first and 1 meets
    // the second, while 2 is free.
    const struct
    {
        QVariant period;
        bool refused;
    } cases[] = {{QVariant(), true}, {0, true}, {1, true}, {2, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.period.toString().toStdString());
        try {
            // Plain SQL on another connection, past any look-up in the board's code, so the
            // refusal has to come from the database's own unique rule.
            Platform::Command(otherComputer)
                .Execute(QStringLiteral("INSERT INTO LinesOdds (SeasonID, ScheduleID, Period, Line) VALUES (?, ?, ?, '+1')"),
                         QVariantList{seasonID, first, c.period.isValid() ? c.period : Variant::Null()});
            EXPECT_FALSE(c.refused) << "a second line for the period";
        } catch (const Platform::DatabaseError &e) {
            EXPECT_TRUE(c.refused) << e.what();
            // The kind matters: another failure, such as a missing column, would also refuse the
            // row and must not pass for the rule.
            EXPECT_EQ(e.kind(), Platform::DatabaseError::Kind::UniqueViolation) << e.what();
        }
    }
    // The two lines from the start and the one for period 2.
    EXPECT_EQ(key(QStringLiteral("SELECT COUNT(*) FROM LinesOdds WHERE ScheduleID = ?"), {first}), 3);
}

// Runs each TEST_P of this fixture on the back-ends; the two that need a write in the middle of a
// save skip all but PostgreSQL.
CORBALT_INSTANTIATE_BACKENDS(LinesOddsTest);

} // namespace
} // namespace Corbalt::Testing
