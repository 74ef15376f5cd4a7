#include "reports/tests/ReportTestSupport.h"
#include "reports/tests/SeasonEndBook.h"

#include "platform/recordset/Command.h"
#include "reports/wagerticket/WagerTicketQuery.h"
#include "reports/wagerticket/WagerTicketReport.h"

namespace Corbalt::Reports::Testing {
namespace {

using namespace WagerTicket;

TEST(WagerTicketText, TeaserNotes)
{
    EXPECT_EQ(TeaserNote(7, 7), QStringLiteral("* Note: The Line & Over/Under have been adjusted by 7 points."));
    EXPECT_EQ(TeaserNote(6, 4),
              QStringLiteral("* Note: The Line & Over/Under have been adjusted by 6 & 4 points respectively."));
    EXPECT_EQ(TeaserNote(6.5, 6.5), QStringLiteral("* Note: The Line & Over/Under have been adjusted by 6.5 points."));
}

class WagerTicketWriterTest : public SummaryReportTest
{
protected:
    void SetUp() override
    {
        SummaryReportTest::SetUp();
        RegisterWagerTicketReport();
        m_season = book().Season().Sport(SmallBookKeys::kNFL).Year(2026).Add();
    }
    ReportControl &tickets(const QString &format, const QString &grouping = QStringLiteral("Player"))
    {
        ReportControl &report = control(kWagerTicketIdentifier, QStringLiteral("Wager Tickets"), format);
        report.SetParameter(0, grouping);
        return report;
    }
    int game(int season, const char *away, const char *home, const QDate &day)
    {
        const int id = book().Game().Season(season).Teams(QLatin1String(away), QLatin1String(home)).On(day)
                           .At(QStringLiteral("01:00 PM")).Add();
        book().Line().Game(id).Add();
        return id;
    }
    static QDateTime taken(int day) { return QDateTime(QDate(2026, 12, day), QTime(10, 0)); }
    int m_season = 0;
};

// A player's balance as the player screens keep it: owed to him, owed by him, nothing graded, and
// an alias with an apostrophe, which is bound rather than spliced into the statement.
TEST_P(WagerTicketWriterTest, CurrentBalance)
{
    const int g = game(m_season, "Dallas", "Miami", QDate(2026, 12, 13));
    const int owed = book().Player().Alias(QStringLiteral("O'Neil")).Add();
    const int owes = book().Player().Alias(QStringLiteral("Ann")).Add();
    const int pending = book().Player().Alias(QStringLiteral("Bob")).Add();
    book().Wager().Player(owed).Amount(QStringLiteral("11")).Pick(g).Spread(Side::Home).Won(QStringLiteral("10")).Add();
    book().Wager().Player(owes).Amount(QStringLiteral("10")).Pick(g).Spread(Side::Home).Lost().Add();
    book().Wager().Player(pending).Amount(QStringLiteral("10")).Pick(g).Spread(Side::Home).Add();
    const std::pair<const char *, const char *> cases[] = {
        {"O'Neil", "$10.00 To Player"}, {"Ann", "$10.00 To Manager"}, {"Bob", "N/A"}, {"Nobody", "N/A"},
    };
    for (const auto &[alias, text] : cases)
        EXPECT_EQ(GetCurrentBalanceText(db(), QLatin1String(alias)), QLatin1String(text)) << alias;
}

// A player with a debit/credit and no ticket listed counts in the balance as the account summary
// counts him: listed with no tickets under a filter of players alone, left out when wagers are chosen.
TEST_P(WagerTicketWriterTest, APlayerWithADebitCreditAndNoTicketIsListedAndCounted)
{
    const DebitCreditPlayers players =
        DebitCreditPlayers::Add(book(), game(m_season, "Dallas", "Miami", QDate(2026, 12, 13)));
    struct Case
    {
        const char *name;
        short parameter;
        QString value;
        QStringList lines;
    };
    const Case cases[] = {
        {"every player", 1, QString(), DebitCreditPlayers::EveryPlayerLines()},
        {"a wager chosen", 7, QString::number(players.won),
         {QStringLiteral("Player: Ann"), QStringLiteral("Totals For: Ann (1 wagers) = $90.00 To Player"),
          QStringLiteral("Grand Total For 1 Wagers = $90.00 To Player")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ReportControl &report = tickets(QStringLiteral("EXCEL"));
        if (!c.value.isEmpty())
            report.SetParameter(c.parameter, c.value);
        const WorkbookReader sheet = runWorkbook(report);
        ASSERT_TRUE(sheet.Error().isEmpty()) << sheet.Error().toStdString();
        EXPECT_EQ(BalanceLines(sheet), c.lines);
    }
    const QString text = runText(tickets(QStringLiteral("TEXT")));
    EXPECT_TRUE(text.contains(QStringLiteral("Player: Al (Current Balance: "))) << qPrintable(text);
    EXPECT_TRUE(text.contains(QStringLiteral("$135.00 To Manager *"))) << qPrintable(text);
}

// A season deleted at its end leaves no ticket: the players with a balance are listed and counted.
TEST_P(WagerTicketWriterTest, AfterASeasonDeleteThePlayersWithABalanceAreListed)
{
    EndSeason(book(), db());
    const WorkbookReader sheet = runWorkbook(tickets(QStringLiteral("EXCEL")));
    ASSERT_TRUE(sheet.Error().isEmpty()) << sheet.Error().toStdString();
    EXPECT_EQ(BalanceLines(sheet), SeasonEndLines());
    const QString text = runText(tickets(QStringLiteral("TEXT")));
    EXPECT_TRUE(text.contains(QStringLiteral("Player: Bob (Current Balance: "))) << qPrintable(text);
    EXPECT_TRUE(text.contains(QStringLiteral("$150.00 To Manager *"))) << qPrintable(text);
}

// One player: a won straight wager, a wager whose pick record holds no pick, and a lost teaser
// with its note; the group and grand totals under their columns.
TEST_P(WagerTicketWriterTest, TextFile)
{
    const int g = game(m_season, "Dallas", "Miami", QDate(2026, 12, 13));
    Platform::Command(db()).Execute(QStringLiteral("UPDATE Schedule SET AwayScore = 20, HomeScore = 23 WHERE ScheduleID = ?"),
                                    QVariantList{g});
    const int ann = book().Player().Alias(QStringLiteral("Ann")).Add();
    const int teaser = book().CustomBet().Teaser(2, 7).Add();
    book().Wager().Player(ann).Amount(QStringLiteral("110")).Pick(g).Spread(Side::Home, QStringLiteral("-3")).Won(QStringLiteral("100"))
        .TakenAt(taken(1)).Add();
    book().Wager().Player(ann).Amount(QStringLiteral("5")).Pick(g).TakenAt(taken(2)).Add();
    book().Wager().Player(ann).Bet(teaser).Amount(QStringLiteral("20")).Pick(g).Spread(Side::Away, QStringLiteral("-3.5"))
        .Pick(g).Total(TotalSide::Over, QStringLiteral("45.5")).Lost().Paid(QStringLiteral("20")).TakenAt(taken(3)).Add();
    const QString text = runText(tickets(QStringLiteral("TEXT")));
    const QString path = QStringLiteral(CORBALT_WAGERTICKET_GOLDEN "/PlayerTickets.txt");
    if (qEnvironmentVariableIsSet("CORBALT_WRITE_GOLDEN")) {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(text.toUtf8());
    }
    QFile golden(path);
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    EXPECT_EQ(linesOf(text), linesOf(QString::fromUtf8(golden.readAll())));
}

// Under "Season" a wager with picks in two sports is one ticket under a season of its own, so the
// seasons add up to the grand total; tickets take their result's colour.
TEST_P(WagerTicketWriterTest, WorkbookListsAWagerOfTwoSportsOnce)
{
    const int nba = book().Season().Sport(SmallBookKeys::kNBA).Year(2026).Add();
    const int football = game(m_season, "Dallas", "Miami", QDate(2026, 12, 13));
    const int basketball = game(nba, "Boston", "Denver", QDate(2026, 12, 14));
    const int ann = book().Player().Alias(QStringLiteral("Ann")).Add();
    const int parlay = book().CustomBet().Parlay(2).Add();
    book().Wager().Player(ann).Bet(parlay).Amount(QStringLiteral("10")).Pick(football).Spread(Side::Home)
        .Pick(basketball).Spread(Side::Away).Lost().TakenAt(taken(1)).Add();
    book().Wager().Player(ann).Amount(QStringLiteral("11")).Pick(football).Spread(Side::Away).Won(QStringLiteral("10"))
        .TakenAt(taken(2)).Add();
    book().Wager().Player(ann).Amount(QStringLiteral("7")).Pick(basketball).Spread(Side::Home).TakenAt(taken(3)).Add();
    const WorkbookReader sheet = runWorkbook(tickets(QStringLiteral("EXCEL"), QStringLiteral("Season")));
    ASSERT_TRUE(sheet.Error().isEmpty()) << sheet.Error().toStdString();
    EXPECT_EQ(sheet.SheetName(), QStringLiteral("Wager Tickets"));

    QMap<QString, QString> column1;
    for (const QString &address : sheet.Addresses())
        if (address.startsWith(QLatin1Char('A')) && address.size() > 1 && address.at(1).isDigit())
            column1.insert(sheet.Cell(address).value, address);
    ASSERT_TRUE(column1.contains(QStringLiteral("Grand Total For 3 Wagers"))) << QStringList(column1.keys()).join(QLatin1Char('|')).toStdString();
    for (const char *total : {"Totals For: 2026 Mixed (1 wagers)", "Totals For: 2026 NBA Basketball (1 wagers)",
                              "Totals For: 2026 NFL Football (1 wagers)"})
        EXPECT_TRUE(column1.contains(QLatin1String(total)))
            << total << ": " << QStringList(column1.keys()).join(QLatin1Char('|')).toStdString();
    const QString grand = column1.value(QStringLiteral("Grand Total For 3 Wagers"));
    const QString row = grand.mid(1);
    // Wager Amt in the Season grouping is column F: the parlay's 10 once, then 11 and 7.
    EXPECT_EQ(sheet.Cell(QStringLiteral("F") + row).value, QStringLiteral("28"));
    EXPECT_EQ(sheet.Cell(grand).fillColour.isEmpty(), false);

    // The first ticket's header row (row 9) is the lost parlay: red; the pending one blue, the won one green.
    EXPECT_EQ(sheet.Cell(QStringLiteral("A9")).fontColour, QStringLiteral("FFFF0000"));
    QStringList colours;
    for (const QString &address : sheet.Addresses())
        if (address.startsWith(QLatin1Char('A')) && (sheet.Cell(address).value == QLatin1String("2")
                                                      || sheet.Cell(address).value == QLatin1String("3")))
            colours << sheet.Cell(address).value + QLatin1Char('=') + sheet.Cell(address).fontColour;
    colours.sort();
    EXPECT_EQ(colours, QStringList({"2=FF008000", "3=FF0000FF"}));
}

CORBALT_INSTANTIATE_BACKENDS(WagerTicketWriterTest);

} // namespace
} // namespace Corbalt::Reports::Testing
