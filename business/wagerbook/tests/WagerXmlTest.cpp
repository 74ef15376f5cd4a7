/*
 * Runs wager import and export through real files and a real database, once per back-end. A test
 * builds XML text from the small builders, writes it to a temporary folder, calls XMLImport or
 * XMLExport on the fixture's CWagers, and then compares what came out: the return value, the
 * XMLEvent messages, the log beside the file (in.xml gives in.log) and the stored rows. The
 * fixture seeds the same games, bets and player before each test and fixes the clock, so times and
 * keys can be compared exactly. Expected messages are spelled out in full, so a change of wording
 * in CWagers shows up here.
 */
#include "business/wagerbook/CWagers.h"
#include "business/wagerbook/WagerXmlFile.h"
#include "business/wagerbook/tests/WagerBook.h"
#include "common/CorbaltError.h"
#include "dbtools/schema/Migrations.h"
#include "testing/TestClock.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace Corbalt::Testing {
namespace {

using Platform::Connection;

// A file that cannot be opened reads as an empty string, the same as an empty file. A check that
// some text is absent would therefore pass on a missing log, so it needs a check for present text
// beside it. The file is opened without text translation, which keeps the \r\n the log checks look
// for.
QString readText(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// ASSERT_TRUE needs a function returning void and leaves only this helper, so the calling test
// goes on after a failed open. Truncate lets tests reuse one file name for several contents. The
// QFile closes on return, so the text is on disk before an import opens it.
void writeText(const QString &fileName, const QString &text)
{
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text.toUtf8());
}

// What XMLEvent reported, errors and progress apart.
struct Events
{
    // The lambda writes into this object through its captured this, and several Events may listen
    // to one CWagers at a time. An older one keeps collecting during later runs, so a test must
    // check its lists before it starts the next import or export.
    explicit Events(CWagers &wagers)
        : connection(QObject::connect(&wagers, &CWagers::XMLEvent, [this](const QString &text, bool error) {
            (error ? errors : progress).append(text);
        }))
    {
    }
    // Without the disconnect the signal would still call the lambda after the lists are gone, for
    // instance in loops that make a new Events each round.
    ~Events() { QObject::disconnect(connection); }
    // A copy would share the connection while the lambda kept filling the first object, and
    // whichever was destroyed first would cut off both.
    Events(const Events &) = delete;
    Events &operator=(const Events &) = delete;
    QMetaObject::Connection connection;
    QStringList errors;
    QStringList progress;
};

// A pick as another system writes it: the game by its key, the line as bet.
QString pickXml(int gameID, const QString &kind, int teamID, const QString &side, const QString &line,
                const QString &vig, const QString &buy = QString(), const QString &buyVig = QString())
{
    // The first arg call fills %1 in three places, so game 5 is named "Away 5" and "Home 5"
    // whatever its teams are called in the database; messages about a game are expected with these
    // names. The last call fills %3 to %8 in one pass, in the order side, kind, vig, line, buyVig,
    // buy, which differs from the parameter order. Values are not escaped here. A total is written
    // with team 0 and "Over" as the side.
    return QStringLiteral("<Pick id=\"\"><Season id=\"\">2026 NFL Football</Season><Game id=\"%1\">"
                          "<AwayTeam id=\"\" score=\"\">Away %1</AwayTeam><HomeTeam id=\"\" score=\"\">Home %1</HomeTeam>"
                          "<GameDateTime gameStatus=\"\">12/14/2026 1:00 PM</GameDateTime><Week/></Game>"
                          "<TeamPicked id=\"%2\">%3</TeamPicked><PickType>%4</PickType><PickResult id=\"\">Pending</PickResult>"
                          "<Line vig=\"%5\">%6</Line><BuyPoints vig=\"%7\">%8</BuyPoints></Pick>")
        .arg(gameID)
        .arg(teamID)
        .arg(side, kind, vig, line, buyVig, buy);
}

QString wagerXml(const QString &ext, const QString &player, const QString &betType, const QString &period,
                 const QString &amount, const QString &picks)
{
    // The multi-argument arg replaces the markers in one pass, so a percent sign inside a value or
    // the picks is not taken for a marker. Key, player and bet type are escaped because tests put
    // odd characters in them; amount and period go in as given, and picks must stay raw since it
    // is markup already.
    return QStringLiteral("<Wager><XQBMWagerID/><ExtWagerID>%1</ExtWagerID><Player id=\"\">%2</Player>"
                          "<BetType id=\"\">%3</BetType><WagerDate/><WagerAmt>%4</WagerAmt><PayoutAmt/><TotalPayout/>"
                          "<WagerResult id=\"\">Pending</WagerResult><BalanceDue>N/A</BalanceDue><Period>%5</Period>"
                          "<Picks>%6</Picks></Wager>")
        .arg(ext.toHtmlEscaped(), player.toHtmlEscaped(), betType.toHtmlEscaped(), amount, period, picks);
}

QString fileXml(const QString &wagers, const QString &createdBy = QStringLiteral("Partner"))
{
    // The name in createdBy turns up in the import's messages, as in "(Partner WagerID = 'X-2')".
    // An empty name still writes the attribute, and the messages then say "External Wager ID";
    // leaving the attribute out altogether is a different case that ends the import.
    return QStringLiteral("<Wagers createdBy=\"%1\" createDate=\"2026-12-13T08:00:00\">%2</Wagers>").arg(createdBy, wagers);
}

// A day of NFL games with a straight bet, a six-point teaser and a player whose alias has an
// apostrophe, built the same way in any database so that the keys agree between two fresh
// databases of one back-end.
struct Book
{
    struct Game
    {
        int id = 0, away = 0, home = 0;
    };
    int season = 0, straight = 0, teaser = 0, player = 0;
    Game g1, g2;

    // Static and given its connection, so that the round-trip test can seed a second database with
    // it. The order of the inserts is part of the contract: adding or moving one shifts the
    // generated keys, which must agree in both databases.
    static Book Make(Connection &c)
    {
        // Runs an insert and gives back the key from its RETURNING clause as an int.
        const auto key = [&c](const QString &sql, const QVariantList &values = {}) {
            return Platform::Command(c).ExecuteScalar(sql, values).toInt();
        };
        Book b;
        b.season = key(QStringLiteral("INSERT INTO Season (Year, SportID, BetStyleID) VALUES (2026, 1, 3) RETURNING SeasonID"));
        const auto game = [&](const QString &away, const QString &home, const QString &time) {
            Game g;
            g.away = key(QStringLiteral("INSERT INTO Team (Team, SportID) VALUES (?, 1) RETURNING TeamID"), {away});
            g.home = key(QStringLiteral("INSERT INTO Team (Team, SportID) VALUES (?, 1) RETURNING TeamID"), {home});
            g.id = key(QStringLiteral("INSERT INTO Schedule (SeasonID, AwayTeamID, HomeTeamID, GameDate, GameTime) "
                                      "VALUES (?, ?, ?, ?, ?) RETURNING ScheduleID"),
                       {b.season, g.away, g.home, QDate(2026, 12, 14), time});
            // The line is stored once per game as -3.5. The tests take the away team at +3.5 and
            // the home team at -3.5 against it. The returned key is not needed; the lambda just
            // runs the statement.
            key(QStringLiteral("INSERT INTO LinesOdds (SeasonID, ScheduleID, Line, VigLineAway, VigLineHome, MoneyLineAway, "
                               "MoneyLineHome, MoneyLineTie, OverUnder, VigOver, VigUnder) VALUES (?, ?, '-3.5', '-110', "
                               "'-110', '+150', '-170', '+250', '45.5', '-110', '-105') RETURNING LinesOddsID"),
                {b.season, g.id});
            return g;
        };
        // Two games, because the teaser needs two teams or totals and because tests want one game
        // changed, finished or postponed, while the other stays as it was.
        b.g1 = game(QStringLiteral("Bears"), QStringLiteral("Lions"), QStringLiteral("01:00 PM"));
        b.g2 = game(QStringLiteral("Packers"), QStringLiteral("Vikings"), QStringLiteral("02:00 PM"));
        b.straight = key(QStringLiteral("INSERT INTO CustomBet (Teams, BetTypeID, Description, Odds) "
                                        "VALUES (1, 1, 'Straight', '1/1') RETURNING CustomBetID"));
        // OUPoints is 0, yet the tests expect totals to move by the six points as well: Over 39.5
        // as bet is stored as 45.5.
        b.teaser = key(QStringLiteral("INSERT INTO CustomBet (Teams, BetTypeID, SportID, Description, Odds, Points, OUPoints) "
                                      "VALUES (2, 3, 1, '6 Point Teaser', '-110', 6, 0) RETURNING CustomBetID"));
        // The alias goes in as a bound value, so its apostrophe needs no quoting. Imports then
        // have to find this player by the name in the file, which puts the same apostrophe through
        // the look-up.
        b.player = key(QStringLiteral("INSERT INTO Player (Alias) VALUES (?) RETURNING PlayerID"), {QStringLiteral("O'Brien")});
        return b;
    }
};

class WagerXmlTest : public WagerBook
{
protected:
    // The base class goes first because the seeding and the connection below work on db(). A
    // failed ASSERT in SetUp keeps the test body from running, so no test writes into a folder
    // that was not created. The wagers object gets its connection last, when the book is already
    // filled.
    void SetUp() override
    {
        WagerBook::SetUp();
        ASSERT_TRUE(folder.isValid());
        book = Book::Make(db());
        wagers.SetActiveConnection(db());
    }
    QString path(const QString &name) const { return QDir(folder.path()).filePath(name); }

    // A stored wager written straight to the table, as the book holds it after grading and payments.
    int storedWager(int customBetID, int resultID, const QString &amount, const QString &payout, const QVariant &paid,
                    const QVariant &period, const QString &ext, const QString &status = QStringLiteral("R"))
    {
        // The parsed result is dereferenced without a look, so callers must pass text that is a
        // plain amount.
        const auto money = [](const QString &text) { return QVariant::fromValue(*Currency::FromText(text)); };
        // The amount fills both WagerAmt and OrigWagerAmt, and TotalPayout is zero. An invalid
        // paid or period becomes a database null, a null period standing for the full game.
        // AddDate is fixed so that exported text can be compared. Status R puts the wager on the
        // waiting list and E marks it as exported. Going around CWagers permits states an import
        // would not produce, such as a graded and partly paid wager.
        return key(QStringLiteral("INSERT INTO Wager (PlayerID, CustomBetID, WagerResultID, WagerAmt, OrigWagerAmt, PayOut, "
                                  "TotalPayout, AmtPaid, Period, AddDate, ExtWagerID, ExportStatus) "
                                  "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) RETURNING WagerID"),
                   {book.player, customBetID, resultID, money(amount), money(amount), money(payout), money(QStringLiteral("0")),
                    paid.isValid() ? money(paid.toString()) : Variant::Null(), period.isValid() ? period : Variant::Null(),
                    QDateTime(QDate(2026, 12, 13), QTime(10, 15)), ext, status});
    }
    // The wagers of a database with their picks, one line each part, for comparing two books.
    static QStringList bookRows(Connection &c)
    {
        // WagerID is left out and the order comes from the external key and the game, so two books
        // compare equal even if their wagers were numbered differently. The left join keeps a
        // wager without picks as one row, which would show up as a difference. COALESCE makes a
        // null period and 0 the same.
        Platform::Recordset rows;
        rows.Open(QStringLiteral(
                      "SELECT W.ExtWagerID, PL.Alias, CB.Description, W.WagerAmt, COALESCE(W.Period, 0), W.ExportStatus, "
                      "P.ScheduleID, P.LineTeamID, P.Line, P.LineVigAmt, P.LineBuyPoints, P.LineBuyPointsPrice, "
                      "P.MoneyLineTeamID, P.MoneyLine, P.OverUnderID, P.OUAmt, P.OUVigAmt, P.PlayerSpecificLine "
                      "FROM Wager W INNER JOIN Player PL ON PL.PlayerID = W.PlayerID "
                      "INNER JOIN CustomBet CB ON CB.CustomBetID = W.CustomBetID "
                      "LEFT JOIN Picks P ON P.WagerID = W.WagerID ORDER BY W.ExtWagerID, P.ScheduleID"),
                  c);
        QStringList result;
        // The bar between the values matters to the round-trip test, which swaps the export status
        // by looking for "|E|" in the joined line.
        for (; !rows.IsEOF(); rows.MoveNext()) {
            QStringList values;
            for (int i = 0; i < rows.Fields().size(); ++i)
                values << Variant::TrimmedText(rows.Field(i).Value());
            result << values.join(u'|');
        }
        return result;
    }

    // Fixes the time at 9:00 on the day of the games, before both kick-offs at 1:00 and 2:00 PM.
    // It also supplies the expected createDate and ExportDate; a test that needs another day
    // creates a second FixedClock of its own.
    FixedClock clock{QDateTime(QDate(2026, 12, 14), QTime(9, 0))};
    // Removed with its contents when the fixture goes, so files and logs do not carry over from
    // one test to the next.
    QTemporaryDir folder;
    Book book;
    CWagers wagers;
};

// One file with eight wagers, two good and six refused, shows that a refused wager costs only
// itself: the import goes on, returns false at the end and reports the refusals in file order.
TEST_P(WagerXmlTest, ImportAddsTheGoodWagersAndReportsEveryRefusedOne)
{
    const Book &b = book;
    const QString spread = pickXml(b.g1.id, QStringLiteral("Spread"), b.g1.away, QStringLiteral("Bears"),
                                   QStringLiteral("+3.5"), QStringLiteral("-110"));
    const QString file = path(QStringLiteral("in.xml"));
    // X-7 names the player as "o'brien " and is accepted, so aliases match without regard to case
    // or outer blanks, while X-3 shows that "full game" does not match the period "Full Game". A
    // key of blanks counts as missing. X-5 has quotes and SQL in its bet type, which must come
    // back word for word as an unknown type. The last wager repeats the key X-1 within the same
    // file.
    writeText(file, fileXml(
        wagerXml(QStringLiteral("X-1"), QStringLiteral("O'Brien"), QStringLiteral("Straight"), QStringLiteral("Full Game"),
                 QStringLiteral("1,234.50"), spread)
        + wagerXml(QStringLiteral("X-2"), QStringLiteral("Nobody"), QStringLiteral("Straight"), QStringLiteral("Full Game"),
                   QStringLiteral("10"), spread)
        + wagerXml(QStringLiteral("X-3"), QStringLiteral("O'Brien"), QStringLiteral("Straight"), QStringLiteral("full game"),
                   QStringLiteral("10"), spread)
        + wagerXml(QStringLiteral("  "), QStringLiteral("O'Brien"), QStringLiteral("Straight"), QStringLiteral("Full Game"),
                   QStringLiteral("10"), spread)
        + wagerXml(QStringLiteral("X-5"), QStringLiteral("O'Brien"), QStringLiteral("Straight'); DROP TABLE Wager; --"),
                   QStringLiteral("Full Game"), QStringLiteral("10"), spread)
        + wagerXml(QStringLiteral("X-6"), QStringLiteral("O'Brien"), QStringLiteral("Straight"), QStringLiteral("Full Game"),
                   QStringLiteral("10"),
                   pickXml(9999, QStringLiteral("Spread"), b.g1.away, QString(), QStringLiteral("+3.5"), QStringLiteral("-110")))
        + wagerXml(QStringLiteral("X-7"), QStringLiteral("o'brien "), QStringLiteral("Straight"), QStringLiteral("Full Game"),
                   QStringLiteral("50"),
                   pickXml(b.g2.id, QStringLiteral("OverUnder"), 0, QStringLiteral("Over"), QStringLiteral("45.5"),
                           QStringLiteral("-110")))
        + wagerXml(QStringLiteral("X-1"), QStringLiteral("O'Brien"), QStringLiteral("Straight"), QStringLiteral("Full Game"),
                   QStringLiteral("10"), spread)));

    Events events(wagers);
    EXPECT_FALSE(wagers.XMLImport(file, true));
    // The key is read after the import because two expected messages quote it: the one for loading
    // X-1 and the one refusing its repeat. The ASSERT stops here if X-1 is missing, since the
    // texts below would be meaningless.
    const int x1 = key(QStringLiteral("SELECT WagerID FROM Wager WHERE ExtWagerID = 'X-1'"));
    ASSERT_GT(x1, 0);
    EXPECT_EQ(events.errors,
              (QStringList{QStringLiteral("*** ERROR - (Partner WagerID = 'X-2'): Invalid Player [Nobody]"),
                           QStringLiteral("*** ERROR - (Partner WagerID = 'X-3'): Invalid Period [full game]"),
                           QStringLiteral("*** ERROR - Partner wager ID is missing"),
                           QStringLiteral("*** ERROR - (Partner WagerID = 'X-5'): Invalid Bet Type [Straight'); DROP TABLE Wager; --]"),
                           QStringLiteral("*** ERROR - (Partner WagerID = 'X-6'): Could not find game Away 9999 vs Home 9999 [GameID 9999]"),
                           QStringLiteral("*** ERROR - (Partner WagerID = 'X-1'): Wager already in XQBM (WagerID '%1')").arg(x1)}));
    // X-1 and X-7 were loaded. The trailing blank in the expected text belongs to the message.
    ASSERT_EQ(events.progress.size(), 2);
    EXPECT_EQ(events.progress.first(), QStringLiteral("Loaded Partner Wager ID 'X-1' (XQBM WagerID = %1) ").arg(x1));

    // The amount is read with its thousands separator; the picks store the lines the file names.
    EXPECT_EQ(count(QStringLiteral("Wager")), 2);
    // Currency values are compared, not text, so the way a back-end formats an amount plays no
    // part. It also shows that the repeat of X-1, with an amount of 10, did not overwrite the
    // first.
    Platform::Recordset row;
    row.Open(QStringLiteral("SELECT WagerAmt FROM Wager WHERE WagerID = ?"), db(), QVariantList{x1});
    ASSERT_FALSE(row.IsEOF());
    EXPECT_EQ(row.Value(QStringLiteral("WagerAmt")).value<Currency>(), *Currency::FromText(QStringLiteral("1234.50")));
    // The bet of +3.5 is stored without its plus sign, and PlayerSpecificLine marks the line as
    // the wager's own.
    EXPECT_EQ(count(QStringLiteral("Picks"), QStringLiteral("WagerID = ? AND LineTeamID = ? AND Line = '3.5' AND "
                                                            "LineVigAmt = '-110' AND PlayerSpecificLine = 1"),
                    {x1, b.g1.away}),
              1);
    EXPECT_EQ(count(QStringLiteral("Picks P INNER JOIN Wager W ON W.WagerID = P.WagerID"),
                    QStringLiteral("W.ExtWagerID = 'X-7' AND P.OverUnderID = ? AND P.OUAmt = '45.5' AND P.ScheduleID = ?"),
                    {kOver, b.g2.id}),
              1);

    const QString log = readText(path(QStringLiteral("in.log")));
    EXPECT_TRUE(log.contains(QStringLiteral(": Import Start: ") + file)) << log.toStdString();
    // In the log a refusal is followed by a line end and a rule of 100 equal signs; the event
    // carries the bare message.
    EXPECT_TRUE(log.contains(QStringLiteral("*** ERROR - (Partner WagerID = 'X-2'): Invalid Player [Nobody]\r\n")
                             + QString(100, u'=')));
    EXPECT_TRUE(log.contains(QStringLiteral("Loaded Partner Wager ID 'X-7'")));
    EXPECT_TRUE(log.contains(QStringLiteral(": Import Done: ") + file));

    // The same file again: every wager is already in, or refused as before.
    Events again(wagers);
    EXPECT_FALSE(wagers.XMLImport(file));
    EXPECT_TRUE(again.progress.isEmpty());
    // Three, although two wagers are stored: X-1, X-7 and the second X-1 of the file are each
    // refused as known. The other five fail for the same reasons as in the first run.
    EXPECT_EQ(again.errors.filter(QStringLiteral("Wager already in XQBM")).size(), 3);
    EXPECT_EQ(count(QStringLiteral("Wager")), 2);
}

// An amount of 0.00 is a proper number and passes the reading of the file; the refusal comes
// later, when the wager is to be saved. That path has its own message, without the "(… WagerID =
// …)" prefix, and puts the detailed reasons in the log.
TEST_P(WagerXmlTest, AWagerTheBookRefusesIsLoggedWithItsReasonsAndTheRestGoesIn)
{
    const Book &b = book;
    const QString file = path(QStringLiteral("refused.xml"));
    const QString spread = pickXml(b.g1.id, QStringLiteral("Spread"), b.g1.away, QStringLiteral("Bears"),
                                   QStringLiteral("+3.5"), QStringLiteral("-110"));
    // The empty creator makes the messages speak of an "External Wager ID".
    writeText(file, fileXml(wagerXml(QStringLiteral("R-1"), QStringLiteral("O'Brien"), QStringLiteral("Straight"),
                                     QStringLiteral("Full Game"), QStringLiteral("0.00"), spread)
                                + wagerXml(QStringLiteral("R-2"), QStringLiteral("O'Brien"), QStringLiteral("Straight"),
                                           QStringLiteral("Full Game"), QStringLiteral("25"), spread),
                            QString()));
    Events events(wagers);
    EXPECT_FALSE(wagers.XMLImport(file, true));
    EXPECT_EQ(events.errors, QStringList{QStringLiteral("*** ERROR - Could not import External Wager ID 'R-1' (see log file)")});
    EXPECT_EQ(count(QStringLiteral("Wager"), QStringLiteral("ExtWagerID = 'R-1'")), 0);
    EXPECT_EQ(count(QStringLiteral("Wager"), QStringLiteral("ExtWagerID = 'R-2'")), 1);
    const QString log = readText(path(QStringLiteral("refused.log")));
    // In the log the message ends without "(see log file)" and the reasons follow on lines that
    // start with a star. Only the start of the first one is checked, so the wording of the reason
    // can change without breaking this test.
    const qsizetype at = log.indexOf(QStringLiteral("*** ERROR - Could not import External Wager ID 'R-1'\r\n   * "));
    EXPECT_GE(at, 0) << log.toStdString();
}

// Text that a lenient number parser would take in part or in full must be refused: "45.5 pts" is
// not 45.5 and "1e3" is not 1000. A comma between thousands is still fine in an amount, as X-1
// shows in the first test.
TEST_P(WagerXmlTest, AnAmountOrLineThatIsNoPlainNumberInRangeRefusesItsWagerAndTheFileGoesOn)
{
    const Book &b = book;
    const auto spread = [&b](const QString &line) {
        return pickXml(b.g1.id, QStringLiteral("Spread"), b.g1.away, QStringLiteral("Bears"), line, QStringLiteral("-110"));
    };
    const auto total = [&b](const QString &line) {
        return pickXml(b.g2.id, QStringLiteral("OverUnder"), 0, QStringLiteral("Over"), line, QStringLiteral("-110"));
    };
    const auto wager = [](const QString &ext, const QString &amount, const QString &picks) {
        return wagerXml(ext, QStringLiteral("O'Brien"), QStringLiteral("Straight"), QStringLiteral("Full Game"), amount, picks);
    };
    // 23 digits are more than a 64-bit integer can hold (20 at most), so this is a well-formed
    // number that is out of range. It is used once as an amount and once as a line.
    const QString nines(23, u'9');
    const QString file = path(QStringLiteral("numbers.xml"));
    writeText(file, fileXml(wager(QStringLiteral("N-1"), nines, spread(QStringLiteral("+3.5")))
                            + wager(QStringLiteral("N-2"), QStringLiteral("10"), spread(QStringLiteral("1e308")))
                            + wager(QStringLiteral("N-3"), QStringLiteral("10"), total(QStringLiteral("45.5 pts")))
                            + wager(QStringLiteral("N-4"), QStringLiteral("1e3"), spread(QStringLiteral("+3.5")))
                            + wager(QStringLiteral("N-5"), QStringLiteral("10"), spread(nines))
                            + wager(QStringLiteral("N-6"), QStringLiteral("25"), total(QStringLiteral("45.5")))));
    Events events(wagers);
    EXPECT_FALSE(wagers.XMLImport(file, true));
    // A bad line is reported with its game, since a wager can have several picks; a bad amount
    // belongs to the whole wager and names no game.
    const QString game1 = QStringLiteral(" on game Away %1 vs Home %1 [GameID %1]").arg(b.g1.id);
    EXPECT_EQ(events.errors,
              (QStringList{QStringLiteral("*** ERROR - (Partner WagerID = 'N-1'): Invalid Wager Amount [%1]").arg(nines),
                           QStringLiteral("*** ERROR - (Partner WagerID = 'N-2'): Invalid Line [1e308]") + game1,
                           QStringLiteral("*** ERROR - (Partner WagerID = 'N-3'): Invalid Line [45.5 pts] on game "
                                          "Away %1 vs Home %1 [GameID %1]").arg(b.g2.id),
                           QStringLiteral("*** ERROR - (Partner WagerID = 'N-4'): Invalid Wager Amount [1e3]"),
                           QStringLiteral("*** ERROR - (Partner WagerID = 'N-5'): Invalid Line [%1]").arg(nines) + game1}));
    EXPECT_EQ(events.progress.size(), 1);
    EXPECT_EQ(count(QStringLiteral("Wager")), 1);
    EXPECT_EQ(count(QStringLiteral("Wager"), QStringLiteral("ExtWagerID = 'N-6'")), 1);
    // Just the pick of N-6: wagers refused because of their line leave no pick behind.
    EXPECT_EQ(count(QStringLiteral("Picks")), 1);
    EXPECT_TRUE(readText(path(QStringLiteral("numbers.log")))
                    .contains(QStringLiteral("*** ERROR - (Partner WagerID = 'N-2'): Invalid Line [1e308]") + game1));
}

// A wrong value costs one wager, but a missing element or attribute means the file has another
// structure, and the import stops with an exception. Wagers stored up to then stay: M-1 is kept,
// M-2 breaks the run and M-3 is never reached.
TEST_P(WagerXmlTest, AMissingElementEndsTheImportAndKeepsTheWagersBeforeIt)
{
    const Book &b = book;
    const QString spread = pickXml(b.g1.id, QStringLiteral("Spread"), b.g1.away, QStringLiteral("Bears"),
                                   QStringLiteral("+3.5"), QStringLiteral("-110"));
    QString broken = spread;
    // The pattern is greedy and would cut from the first BuyPoints to the last. That is right here
    // because the text holds a single pick on one line.
    broken.replace(QRegularExpression(QStringLiteral("<BuyPoints.*</BuyPoints>")), QString());
    const struct
    {
        const char *name;
        QString text;
        int stored;
    } cases[] = {
        {"a pick without BuyPoints",
         fileXml(wagerXml(QStringLiteral("M-1"), QStringLiteral("O'Brien"), QStringLiteral("Straight"),
                          QStringLiteral("Full Game"), QStringLiteral("10"), spread)
                 + wagerXml(QStringLiteral("M-2"), QStringLiteral("O'Brien"), QStringLiteral("Straight"),
                            QStringLiteral("Full Game"), QStringLiteral("10"), broken)
                 + wagerXml(QStringLiteral("M-3"), QStringLiteral("O'Brien"), QStringLiteral("Straight"),
                            QStringLiteral("Full Game"), QStringLiteral("10"), spread)),
         1},
        {"a root without createdBy", QStringLiteral("<Wagers>%1</Wagers>").arg(wagerXml(QStringLiteral("M-4"),
             QStringLiteral("O'Brien"), QStringLiteral("Straight"), QStringLiteral("Full Game"), QStringLiteral("10"), spread)),
         0},
        {"another root", QStringLiteral("<Lines createdBy=\"Partner\"/>"), 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one database, and without this the M-1 of the first case would be
        // counted in the next two, which expect none.
        run(QStringLiteral("DELETE FROM Wager"));
        const QString file = path(QStringLiteral("missing.xml"));
        writeText(file, c.text);
        // A try block in place of EXPECT_THROW, because the number and source of the error are
        // checked too.
        try {
            wagers.XMLImport(file, true);
            ADD_FAILURE() << "the import went on";
        } catch (const CorbaltError &e) {
            EXPECT_EQ(e.Number(), CWagers::kXmlFileFailed);
            EXPECT_EQ(e.Source(), QStringLiteral("Import XML file"));
        }
        EXPECT_EQ(count(QStringLiteral("Wager")), c.stored);
        const QString log = readText(path(QStringLiteral("missing.log")));
        EXPECT_TRUE(log.contains(QStringLiteral("*** ERROR - "))) << log.toStdString();
        // A run that ends in the exception must not look finished in the log. The check above it
        // proves that the log was read, so this one cannot pass on an empty string.
        EXPECT_FALSE(log.contains(QStringLiteral("Import Done")));
    }
}

// Unlike a file of the wrong structure, one that is absent or cannot be loaded raises no
// exception: XMLImport returns false, sends one event and still logs both its start and its end.
TEST_P(WagerXmlTest, AFileThatCannotBeReadIsReportedAndNothingIsStored)
{
    // A wager file nested 100,000 deep, enough to exhaust the stack of a recursive walk.
    QByteArray deep = "<Wagers createdBy=\"P\">";
    // The tags are balanced, so the text is well-formed and can be refused only for its depth.
    deep += QByteArray("<Wager>").repeated(100000) + QByteArray("</Wager>").repeated(100000) + "</Wagers>";
    // The text pointer of the second case points into deep, which must outlive the array. The DTD
    // case declares an entity that refers to an outside file; the whole file has to be refused,
    // not loaded with the entity filled in.
    const struct
    {
        const char *name;
        const char *text; // nullptr: no file
        const char *event;
    } cases[] = {
        {"no file", nullptr, "Could not find "},
        {"nested 100,000 deep", deep.constData(), "Could not load XML file "},
        {"not well-formed", "<Wagers createdBy=\"P\"><Wager></Wagers>", "Could not load XML file "},
        {"a DTD", "<!DOCTYPE Wagers [<!ENTITY x SYSTEM \"file:///etc/hostname\">]><Wagers createdBy=\"P\">&x;</Wagers>",
         "Could not load XML file "},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = path(QStringLiteral("bad.xml"));
        // The cases share one name, so a leftover file would spoil the case that expects none,
        // wherever it stands in the list.
        QFile::remove(file);
        if (c.text)
            writeText(file, QString::fromLatin1(c.text));
        Events events(wagers);
        EXPECT_FALSE(wagers.XMLImport(file, true));
        // The event has the message alone, while the log puts "*** ERROR - " before it.
        EXPECT_EQ(events.errors, QStringList{QString::fromLatin1(c.event) + file});
        const QString log = readText(path(QStringLiteral("bad.log")));
        EXPECT_TRUE(log.contains(QStringLiteral("Import Start: ")));
        EXPECT_TRUE(log.contains(QStringLiteral("*** ERROR - ") + QString::fromLatin1(c.event) + file));
        EXPECT_TRUE(log.contains(QStringLiteral("Import Done: ")));
    }
    EXPECT_EQ(count(QStringLiteral("Wager")), 0);
}

// The waiting wagers of a small book, written as the golden file holds them (without keys), and
// marked exported with the time of the export.
TEST_P(WagerXmlTest, TheWaitingListIsWrittenAsTheGoldenFileAndMarkedExported)
{
    const Book &b = book;
    // Puts one game in the finished state, 20 to 24, and the next line puts the other in the
    // postponed state, so that both kinds of game status are in the golden file.
    run(QStringLiteral("UPDATE Schedule SET AwayScore = 20, HomeScore = 24 WHERE ScheduleID = ?"), {b.g1.id});
    run(QStringLiteral("UPDATE Schedule SET Postponed = 1 WHERE ScheduleID = ?"), {b.g2.id});
    // A lost straight, partly paid, with a money line, a spread with a bought half point and a
    // total whose result has no row.
    const int lost = storedWager(b.straight, 3, QStringLiteral("1234.5"), QStringLiteral("1122.27"), QStringLiteral("40"),
                                 QVariant(), QStringLiteral("P-1"));
    // One row carries three bets on the same game: the money line on the home team, the spread on
    // the away team and the Under. The wager's payout fits -110 odds: 1234.50 / 1.1 = 1122.27.
    // Result 9 matches no result row, and the export must still write the pick.
    run(QStringLiteral("INSERT INTO Picks (WagerID, SeasonID, ScheduleID, MoneyLineTeamID, MoneyLine, MoneyLineResultID, "
                       "LineTeamID, Line, LineVigAmt, LineBuyPoints, LineBuyPointsPrice, LineResultID, OverUnderID, OUAmt, "
                       "OUVigAmt, OUResultID) VALUES (?, ?, ?, ?, '-170', 3, ?, '-7', '-110', 0.5, '-130', 3, ?, '45.5', "
                       "'-105', 9)"),
        {lost, b.season, b.g1.id, b.g1.home, b.g1.away, kUnder});
    // A pending first-half teaser: six points on the spread and on the total.
    const int teaser = storedWager(b.teaser, 1, QStringLiteral("100"), QStringLiteral("0"), QVariant(), 1,
                                   QStringLiteral("P-2"));
    // The stored line is the base line, before the teaser's points. Exports write lines as bet, so
    // the six points are added to a spread and taken from an Over, as the round-trip test shows
    // with 3.5 to +9.5 and 45.5 to 39.5.
    run(QStringLiteral("INSERT INTO Picks (WagerID, SeasonID, ScheduleID, LineTeamID, Line, LineVigAmt) "
                       "VALUES (?, ?, ?, ?, '3', '-110')"),
        {teaser, b.season, b.g1.id, b.g1.away});
    run(QStringLiteral("INSERT INTO Picks (WagerID, SeasonID, ScheduleID, OverUnderID, OUAmt, OUVigAmt) "
                       "VALUES (?, ?, ?, ?, '44', '-110')"),
        {teaser, b.season, b.g2.id, kOver});
    // Already exported: not in the list.
    const int done = storedWager(b.straight, 1, QStringLiteral("5"), QStringLiteral("0"), QVariant(), QVariant(),
                                 QStringLiteral("P-3"), QStringLiteral("E"));

    const QString file = path(QStringLiteral("out.xml"));
    Events events(wagers);
    QStringList waiting;
    // With nullptr for the list of keys the export takes the waiting wagers itself and hands their
    // keys back in the last argument. Only this form marks wagers as exported.
    ASSERT_TRUE(wagers.XMLExport(file, nullptr, true, false, false, waiting)) << events.errors.join(u'\n').toStdString();
    EXPECT_EQ(waiting, (QStringList{id(lost), id(teaser)}));
    EXPECT_EQ(events.progress, (QStringList{QStringLiteral("Exported XQBM Wager ID ") + id(lost),
                                            QStringLiteral("Exported XQBM Wager ID ") + id(teaser),
                                            QStringLiteral("Validating wager export..."),
                                            QStringLiteral("Validation complete")}));

    // Generated keys can differ between runs and back-ends, so they are replaced by fixed marks
    // before the comparison. The tag and the closing bracket are part of the search text, so key 1
    // is not found inside 12 or in some other number.
    QString written = readText(file);
    written.replace(QStringLiteral("<XQBMWagerID>%1<").arg(lost), QStringLiteral("<XQBMWagerID>@LOST@<"));
    written.replace(QStringLiteral("<XQBMWagerID>%1<").arg(teaser), QStringLiteral("<XQBMWagerID>@TEASER@<"));
    // Only the golden text is trimmed, which allows it a final line end. Extra blanks around the
    // exported text would still fail.
    const QString golden = readText(QStringLiteral(CORBALT_WAGER_XML_DATA_DIR "/waiting_wagers.xml")).trimmed();
    EXPECT_EQ(written, golden);

    EXPECT_EQ(count(QStringLiteral("Wager"), QStringLiteral("ExportStatus = 'E' AND ExportDate = ?"),
                    {QDateTime(QDate(2026, 12, 14), QTime(9, 0))}),
              2);
    // The wager that was stored as exported has no ExportDate, and it must stay that way; a date
    // would mean that the export had touched it.
    EXPECT_EQ(count(QStringLiteral("Wager"), QStringLiteral("WagerID = ? AND ExportDate IS NULL"), {done}), 1);
    const QString log = readText(path(QStringLiteral("out.log")));
    EXPECT_TRUE(log.contains(QStringLiteral(": Export Start\r\n")));
    EXPECT_TRUE(log.contains(QStringLiteral(": Export Complete\r\n")));
}

// Follows one file through three exports, by key, by key again and from the waiting list, and then
// tries files that cannot be exported to. The steps build on each other: later counts include
// wagers written by the earlier calls.
TEST_P(WagerXmlTest, AListOfKeysMarksNothingAndAnAppendKeepsTheFirstRoot)
{
    const Book &b = book;
    const int w1 = storedWager(b.straight, 1, QStringLiteral("10"), QStringLiteral("0"), QVariant(), QVariant(), QStringLiteral("L-1"));
    const int w2 = storedWager(b.straight, 1, QStringLiteral("20"), QStringLiteral("0"), QVariant(), QVariant(), QStringLiteral("L-2"));
    const QString file = path(QStringLiteral("list.xml"));

    QStringList first{id(w1)};
    Events events(wagers);
    // Naming the keys leaves both wagers in status R, the written one too. This call also runs
    // without validation and without a log, which the checks below pin down.
    EXPECT_TRUE(wagers.XMLExport(file, &first, false, true, false));
    EXPECT_FALSE(events.progress.contains(QStringLiteral("Validation complete")));
    EXPECT_EQ(count(QStringLiteral("Wager"), QStringLiteral("ExportStatus = 'R'")), 2);
    const QString createDate = QStringLiteral("createDate=\"2026-12-14T09:00:00\"");
    EXPECT_TRUE(readText(file).startsWith(QStringLiteral("<Wagers createdBy=\"XQBM\" ") + createDate + u'>'));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("list.log"))));

    // A key that names no wager is logged; the others are written behind the first export.
    FixedClock later(QDateTime(QDate(2026, 12, 15), QTime(8, 0)));
    QStringList more{id(w2), QStringLiteral("9999")};
    // Returns false because key 9999 is unknown, although the other wager was written. A false
    // result therefore does not mean that the file is unchanged.
    EXPECT_FALSE(wagers.XMLExport(file, &more, true, true, true));
    const QString appended = readText(file);
    // The clock now says the 15th, but the root keeps the date of the first export: appending adds
    // wagers and leaves the root's attributes alone.
    EXPECT_TRUE(appended.contains(createDate));
    EXPECT_EQ(appended.count(QStringLiteral("<Wager>")), 2);
    EXPECT_LT(appended.indexOf(QStringLiteral("<ExtWagerID>L-1<")), appended.indexOf(QStringLiteral("<ExtWagerID>L-2<")));
    EXPECT_TRUE(readText(path(QStringLiteral("list.log"))).contains(QStringLiteral(": *** ERROR - Wager ID 9999 does not exist")));

    // The waiting list appended: every wager of the file is marked, the old ones again.
    run(QStringLiteral("UPDATE Wager SET ExportStatus = 'E' WHERE WagerID = ?"), {w2});
    QStringList waiting;
    // Only the first wager is still waiting, as the second was just set to E. It is written again
    // behind the two old entries, giving three in the file for two different wagers.
    EXPECT_TRUE(wagers.XMLExport(file, nullptr, false, true, true, waiting));
    EXPECT_EQ(waiting, QStringList{id(w1)});
    EXPECT_EQ(readText(file).count(QStringLiteral("<Wager>")), 3);
    // Both carry the new date. The second wager was not on the waiting list, but it was in the
    // file already, and marking goes by the content of the file.
    EXPECT_EQ(count(QStringLiteral("Wager"), QStringLiteral("ExportStatus = 'E' AND ExportDate = ?"),
                    {QDateTime(QDate(2026, 12, 15), QTime(8, 0))}),
              2);

    // An empty list is no wagers: the new file keeps its root alone.
    const QString empty = path(QStringLiteral("empty.xml"));
    // An empty list differs from nullptr: it asks for no wagers, where nullptr asks for the
    // waiting ones. The call fails, yet the new file is created with an empty root.
    QStringList none;
    Events nothing(wagers);
    EXPECT_FALSE(wagers.XMLExport(empty, &none, true, false, false));
    EXPECT_EQ(nothing.errors, QStringList{QStringLiteral("No wagers to export")});
    EXPECT_EQ(readText(empty), QStringLiteral("<Wagers createdBy=\"XQBM\" createDate=\"2026-12-15T08:00:00\"/>"));
    EXPECT_TRUE(readText(path(QStringLiteral("empty.log"))).contains(QStringLiteral("*** ERROR - No wagers to export")));

    // A file to append to that is not XML stays as it was.
    const QString broken = path(QStringLiteral("broken.xml"));
    writeText(broken, QStringLiteral("<Wagers><Wager></Wagers>"));
    Events refused(wagers);
    // Text that cannot be loaded gives false and an event; well-formed XML with another root, as
    // tried next, raises the exception. It is the same split as in the import. In both cases the
    // file's old content must survive.
    EXPECT_FALSE(wagers.XMLExport(broken, &first, false, false, true));
    EXPECT_EQ(refused.errors, QStringList{QStringLiteral("Could not load XML file ") + broken});
    EXPECT_EQ(readText(broken), QStringLiteral("<Wagers><Wager></Wagers>"));

    // A file of another kind ends the export through its failure, untouched.
    const QString other = path(QStringLiteral("other.xml"));
    writeText(other, QStringLiteral("<Lines/>"));
    try {
        wagers.XMLExport(other, &first, false, false, true);
        ADD_FAILURE() << "the export went on";
    } catch (const CorbaltError &e) {
        EXPECT_EQ(e.Number(), CWagers::kXmlFileFailed);
        EXPECT_EQ(e.Source(), QStringLiteral("Export XML file"));
    }
    EXPECT_EQ(readText(other), QStringLiteral("<Lines/>"));
}

// Wagers that came in from a file, written out with their keys and read into a second book of
// the same games, are the same wagers with the same picks; teaser lines go out as bet and come
// back as the base lines.
TEST_P(WagerXmlTest, AnExportReadIntoAnotherBookGivesTheSameWagersAndPicks)
{
    const Book &b = book;
    const QString source = path(QStringLiteral("source.xml"));
    // Each wager needs a different way back to the base line. T-1 bought half a point, so -3 as
    // bet is -3.5 in the book. T-2 is teased by six: +9.5 goes back to 3.5 and Over 39.5 to 45.5.
    // T-3 is a money line, with -170 in the line element and no vig.
    writeText(source, fileXml(
        wagerXml(QStringLiteral("T-1"), QStringLiteral("O'Brien"), QStringLiteral("Straight"), QStringLiteral("Full Game"),
                 QStringLiteral("1,234.50"),
                 pickXml(b.g1.id, QStringLiteral("Spread"), b.g1.home, QStringLiteral("Lions"), QStringLiteral("-3"),
                         QStringLiteral("-110"), QStringLiteral("0.5"), QStringLiteral("-130")))
        + wagerXml(QStringLiteral("T-2"), QStringLiteral("O'Brien"), QStringLiteral("6 Point Teaser"),
                   QStringLiteral("Full Game"), QStringLiteral("100"),
                   pickXml(b.g1.id, QStringLiteral("Spread"), b.g1.away, QStringLiteral("Bears"), QStringLiteral("+9.5"),
                           QStringLiteral("-110"))
                       + pickXml(b.g2.id, QStringLiteral("OverUnder"), 0, QStringLiteral("Over"), QStringLiteral("39.5"),
                                 QStringLiteral("-110")))
        + wagerXml(QStringLiteral("T-3"), QStringLiteral("O'Brien"), QStringLiteral("Straight"), QStringLiteral("Full Game"),
                   QStringLiteral("75"),
                   pickXml(b.g2.id, QStringLiteral("MoneyLine"), b.g2.home, QStringLiteral("Vikings"), QStringLiteral("-170"),
                           QString()))));
    Events imported(wagers);
    ASSERT_TRUE(wagers.XMLImport(source)) << imported.errors.join(u'\n').toStdString();

    // The base lines: the teaser's six points and the bought half point taken off again.
    const auto pickOf = [this](const char *ext, const char *column) {
        // A column name cannot be bound as a value, so it is put into the SQL text; the external
        // key is bound. Ordering by game with a limit of 1 picks the first game's row, which for
        // T-2 is the spread. Its total is on the second game and has a query of its own below.
        return Variant::TrimmedText(scalar(QStringLiteral("SELECT P.%1 FROM Picks P INNER JOIN Wager W ON W.WagerID = P.WagerID "
                                                          "WHERE W.ExtWagerID = ? AND (P.LineTeamID IS NOT NULL OR "
                                                          "P.OverUnderID IS NOT NULL) ORDER BY P.ScheduleID LIMIT 1")
                                               .arg(QLatin1String(column)),
                                           {QString::fromLatin1(ext)}));
    };
    EXPECT_EQ(pickOf("T-1", "Line"), QStringLiteral("-3.5"));
    EXPECT_EQ(pickOf("T-2", "Line"), QStringLiteral("3.5"));
    EXPECT_EQ(Variant::TrimmedText(scalar(QStringLiteral("SELECT P.OUAmt FROM Picks P INNER JOIN Wager W ON W.WagerID = P.WagerID "
                                                         "WHERE W.ExtWagerID = 'T-2' AND P.OverUnderID = ?"),
                                          {kOver})),
              QStringLiteral("45.5"));

    const QString exported = path(QStringLiteral("exported.xml"));
    // Taking the waiting list here also shows that imported wagers are put up for export.
    ASSERT_TRUE(wagers.XMLExport(exported, nullptr, false, true, false));
    const QString text = readText(exported);
    // Out again as bet.
    EXPECT_TRUE(text.contains(QStringLiteral("<Line vig=\"-110\">+9.5</Line>"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("<TeamPicked id=\"\">Over</TeamPicked><PickType>OverUnder</PickType>")));
    EXPECT_TRUE(text.contains(QStringLiteral("<Line vig=\"-110\">39.5</Line>")));
    // The half point is applied to the line and also written on its own. A reader has to take it
    // off again, or -3 would be stored in the second book where the first has -3.5.
    EXPECT_TRUE(text.contains(QStringLiteral("<Line vig=\"-110\">-3</Line><BuyPoints vig=\"-130\">0.5</BuyPoints>")));
    EXPECT_TRUE(text.contains(QStringLiteral("<WagerAmt>1,234.50</WagerAmt>")));

    std::unique_ptr<TestDatabase> other = TestDatabase::Create(backend());
    const Book copy = Book::Make(other->connection());
    // The exported file names games by key, so a difference here would attach the picks to the
    // wrong game or to none. The test stops at once in that case.
    ASSERT_EQ(copy.g2.id, b.g2.id);
    // A second CWagers with its own connection, so nothing remembered by the first one can help
    // the reading.
    CWagers reader;
    reader.SetActiveConnection(other->connection());
    Events read(reader);
    ASSERT_TRUE(reader.XMLImport(exported)) << read.errors.join(u'\n').toStdString();

    const QStringList mine = bookRows(db());
    const QStringList theirs = bookRows(other->connection());
    // T-1 and T-3 have one pick each and T-2 has two. The fixed number guards against two empty
    // lists comparing equal.
    EXPECT_EQ(mine.size(), 4);
    // The first book has exported its wagers; the second has them waiting.
    QStringList exportedRows = mine;
    exportedRows.replaceInStrings(QStringLiteral("|E|"), QStringLiteral("|R|"));
    EXPECT_EQ(exportedRows, theirs);
}

// First the rule itself: an external key can be stored once, while wagers with an empty key may be
// many. Then the step from the older schema, where a key could repeat: migration must succeed and
// lose no wager.
TEST_P(WagerXmlTest, ExternalKeysAreUniqueAndABookHoldingTwiceOneKeyStillMigrates)
{
    const Book &b = book;
    storedWager(b.straight, 1, QStringLiteral("1"), QStringLiteral("0"), QVariant(), QVariant(), QStringLiteral(""));
    storedWager(b.straight, 1, QStringLiteral("1"), QStringLiteral("0"), QVariant(), QVariant(), QStringLiteral(""));
    storedWager(b.straight, 1, QStringLiteral("1"), QStringLiteral("0"), QVariant(), QVariant(), QStringLiteral("K-1"));
    try {
        storedWager(b.straight, 1, QStringLiteral("1"), QStringLiteral("0"), QVariant(), QVariant(), QStringLiteral("K-1"));
        ADD_FAILURE() << "a second K-1 was stored";
    } catch (const Platform::DatabaseError &e) {
        EXPECT_EQ(e.kind(), Platform::DatabaseError::Kind::UniqueViolation);
    }
    // The two empty keys become null here, so that the count of nulls at the end is a known sum.
    run(QStringLiteral("UPDATE Wager SET ExtWagerID = NULL WHERE ExtWagerID = ''"));

    // A book of the version before, holding one key on three wagers.
    run(QStringLiteral("DROP INDEX ux_Wager_ExtWagerID"));
    // Puts back the plain index in place of the unique one, which makes the repeated K-1 inserts
    // below possible. Removing the version rows from 9 on makes the migration count as not yet
    // applied.
    run(QStringLiteral("CREATE INDEX ix_Wager_ExtWagerID ON Wager (ExtWagerID)"));
    run(QStringLiteral("DELETE FROM SchemaVersion WHERE Version >= 9"));
    const int first = key(QStringLiteral("SELECT WagerID FROM Wager WHERE ExtWagerID = 'K-1'"));
    storedWager(b.straight, 1, QStringLiteral("1"), QStringLiteral("0"), QVariant(), QVariant(), QStringLiteral("K-1"));
    storedWager(b.straight, 1, QStringLiteral("1"), QStringLiteral("0"), QVariant(), QVariant(), QStringLiteral("K-1"));
    // Scripts newer than 9 are dropped from the list, so exactly one is applied and the expected
    // result stays 1 when further migrations are added to the product.
    QList<Schema::Migration> scripts = Schema::Migrations(Schema::Database::Product, backend());
    while (!scripts.isEmpty() && scripts.last().version > 9)
        scripts.removeLast();
    ASSERT_EQ(Schema::ApplyMigrations(db(), Schema::Database::Product, scripts), 1);
    // Five wagers before and after: two with an empty key, the first K-1 and its two repeats. The
    // oldest keeps the key and the repeats lose theirs, which makes 2 + 2 = 4 nulls.
    EXPECT_EQ(count(QStringLiteral("Wager")), 5);
    EXPECT_EQ(count(QStringLiteral("Wager"), QStringLiteral("ExtWagerID = 'K-1' AND WagerID = ?"), {first}), 1);
    EXPECT_EQ(count(QStringLiteral("Wager"), QStringLiteral("ExtWagerID IS NULL")), 4);
}

// Another system may send a ticket taken before a game that is over by now: the clerk who takes
// the file in is asked about each such wager; without anyone to answer, the import goes on.
TEST_P(WagerXmlTest, AWagerOnAFinishedGameIsTakenInOnlyWhenTheClerkSaysSo)
{
    const Book &b = book;
    // Both scores being set makes the first game count as final; the second has none and must not
    // lead to a question.
    run(QStringLiteral("UPDATE Schedule SET AwayScore = 21, HomeScore = 17 WHERE ScheduleID = ?"), {b.g1.id});
    const auto straight = [&](const QString &ext, const Book::Game &g, const QString &team) {
        return wagerXml(ext, QStringLiteral("O'Brien"), QStringLiteral("Straight"), QStringLiteral("Full Game"),
                        QStringLiteral("110"),
                        pickXml(g.id, QStringLiteral("Spread"), g.away, team, QStringLiteral("+3.5"), QStringLiteral("-110")));
    };
    const QString file = path(QStringLiteral("final.xml"));
    writeText(file, fileXml(straight(QStringLiteral("F-1"), b.g1, QStringLiteral("Bears"))
                            + straight(QStringLiteral("F-2"), b.g2, QStringLiteral("Packers"))));
    QStringList asked;
    short answer = 1;
    // The answer goes back through the signal's reference argument, so the slot has to run before
    // the emit returns. A lambda connected without a receiver object is called directly, which
    // ensures that. Any value other than 0 is passed here as a refusal; the variable is captured
    // by reference, so the test can change the answer without connecting again.
    const auto question = QObject::connect(&wagers, &CWagers::GamesFinished, [&](const QStringList &games, short &cancel) {
        asked << games;
        cancel = answer;
    });
    Events declined(wagers);
    EXPECT_FALSE(wagers.XMLImport(file, true));
    EXPECT_EQ(asked, QStringList{QStringLiteral("Bears 21 @ Lions 17")}) << "the game not yet played is not asked about";
    EXPECT_EQ(count(QStringLiteral("Wager"), QStringLiteral("ExtWagerID = 'F-1'")), 0);
    EXPECT_EQ(count(QStringLiteral("Wager"), QStringLiteral("ExtWagerID = 'F-2'")), 1);
    // A declined question counts as a failed import of that wager: the result is false and an
    // error is sent, while F-2 from the same file is stored.
    ASSERT_EQ(declined.errors.size(), 1);
    EXPECT_TRUE(declined.errors[0].contains(QStringLiteral("Could not import Partner Wager ID 'F-1'")));
    EXPECT_TRUE(readText(path(QStringLiteral("final.log"))).contains(QStringLiteral("Not saved: Bears 21 @ Lions 17 is final.")));

    // Yes takes it in.
    answer = 0;
    asked.clear();
    // F-1 was declined and not stored, so the same key can be sent again without being refused as
    // a duplicate. With F-1 alone in the file, the result can be true.
    writeText(file, fileXml(straight(QStringLiteral("F-1"), b.g1, QStringLiteral("Bears"))));
    EXPECT_TRUE(wagers.XMLImport(file));
    EXPECT_EQ(asked.size(), 1);
    EXPECT_EQ(count(QStringLiteral("Wager"), QStringLiteral("ExtWagerID = 'F-1'")), 1);

    // Nobody to ask: the import goes on as before.
    QObject::disconnect(question);
    // A new key is needed, since F-1 is in the book by now. With no slot connected nothing sets
    // the cancel argument, and the wager goes in.
    writeText(file, fileXml(straight(QStringLiteral("F-3"), b.g1, QStringLiteral("Bears"))));
    EXPECT_TRUE(wagers.XMLImport(file));
    EXPECT_EQ(count(QStringLiteral("Wager"), QStringLiteral("ExtWagerID = 'F-3'")), 1);
}

// TEST_P bodies run only through an instantiation; this one supplies the back-ends. It has to
// follow the tests' class and stay in the same namespace.
CORBALT_INSTANTIATE_BACKENDS(WagerXmlTest);

} // namespace
} // namespace Corbalt::Testing
