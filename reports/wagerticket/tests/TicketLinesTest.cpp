/*
 * Checks the lines a wager ticket prints for its picks, from the small text helpers up to whole
 * tickets. The plain tests call a helper and compare its result. The tests on TicketLinesTest
 * first write a season, games and wagers to a database through book(), then hand the wager ids to
 * linesOf. That builds the report query, lets WritePickLines turn its rows into a text file and
 * returns the file's lines. Games go in before wagers, because a pick needs the game's id.
 */
#include "reports/wagerticket/TicketLines.h"
#include "reports/wagerticket/WagerTicketQuery.h"

#include "business/datacore/modCorbalt.h"
#include "business/tickets/TicketText.h"
#include "common/Variant.h"
#include "platform/recordset/Command.h"
#include "testing/DbFixture.h"
#include "testing/SmallBook.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace Corbalt::Reports::WagerTicket {
namespace {

using namespace Corbalt::Testing;

TEST(TicketLines, PeriodsAndNumbers)
{
    // The ending follows the last digit except for 11 to 13: 21 gives 21st, but 11 gives 11th. The
    // name keeps its own case. Period 0, the name Quarter and an empty name give an empty text.
    const std::tuple<int, const char *, const char *> periods[] = {
        {1, "Half", "1st Half"},   {2, "half", "2nd half"},   {3, "Half", "3rd Half"}, {4, "Half", "4th Half"},
        {11, "Half", "11th Half"}, {12, "Half", "12th Half"}, {13, "Half", "13th Half"}, {21, "Half", "21st Half"},
        {0, "Half", ""},           {1, "Quarter", ""},       {1, "", ""},
    };
    for (const auto &[period, name, text] : periods)
        EXPECT_EQ(PeriodOrdinal(qint16(period), QLatin1String(name)), QLatin1String(text)) << period << name;

    // The ticket texts' numbers: 15 digits at most, no trailing zeros, bought points without
    // their leading zero.
    const std::pair<double, const char *> lines[] = {{-3.5, "-3.5"}, {0.5, "0.5"}, {44, "44"}, {0.1 + 0.2, "0.3"},
                                                     {-0.0, "0"}};
    // As a double, 0.1 + 0.2 is 0.30000000000000004; cut to 15 digits it reads 0.3. Negative zero
    // must lose its sign.
    for (const auto &[value, text] : lines)
        EXPECT_EQ(Tickets::NumberText(value), QLatin1String(text)) << value;
    EXPECT_EQ(Tickets::SignedNumberText(2.5), QStringLiteral("+2.5"));
    EXPECT_EQ(Tickets::BoughtPointsText(0.5), QStringLiteral(".5"));
    EXPECT_EQ(Tickets::BoughtPointsText(1.5), QStringLiteral("1.5"));

    // The business library's money line text gives the ticket's forms.
    EXPECT_EQ(modCorbalt::MoneyLineText(QStringLiteral("-170")), QStringLiteral("-$170"));
    EXPECT_EQ(modCorbalt::MoneyLineText(QStringLiteral("+150")), QStringLiteral("+$150"));
    EXPECT_EQ(modCorbalt::MoneyLineText(QStringLiteral("0")), QStringLiteral("EVEN"));
}

TEST(TicketLines, ASheetLineTakesARowEvenWhenBlank)
{
    ReportSheet sheet(SheetConstants{});
    qint32 row = 7;
    // The row goes from 7 to 8 to 9: the blank second line writes no cell but still uses up row 8,
    // and the PDF call leaves the row alone. Leading spaces stay in the cell, trailing ones go.
    WriteReportLine(QStringLiteral("Excel"), QStringLiteral("  Pick"), QStringLiteral("   "), row, 2, nullptr, &sheet);
    WriteReportLine(QStringLiteral("Excel"), QStringLiteral("   "), QString(), row, 2, nullptr, &sheet);
    WriteReportLine(QStringLiteral("PDF"), QStringLiteral("x"), QString(), row, 2, nullptr, &sheet);
    EXPECT_EQ(row, 9);
    EXPECT_EQ(sheet.Value(7, 2).toString(), QStringLiteral("  Pick"));
    EXPECT_FALSE(sheet.HasCell(8, 2));
}

class TicketLinesTest : public BackendTest
{
protected:
    int game(int season, const char *away, const char *home, const QDate &day, const char *time)
    {
        const int id = book().Game().Season(season).Teams(QLatin1String(away), QLatin1String(home)).On(day)
                           .At(QLatin1String(time)).Add();
        // This line is for the whole game; a test that bets on a period adds that period's line
        // itself.
        book().Line().Game(id).Add();
        return id;
    }
    // The text lines of the wagers' picks, each wager written as a ticket writer would.
    QStringList linesOf(const QList<int> &wagers, double points = 0)
    {
        QStringList ids;
        for (int id : wagers)
            ids << QString::number(id);
        auto control = std::make_unique<GenericReportControl>(
            ReportKindInfo{QStringLiteral("QZXBTicketTestRpt.XBTicketTestRpt"), 8, {}}, ReportVariant{});
        control->SetActiveConnection(db());
        control->SetParameter(0, QStringLiteral("Bet Type"));
        control->SetParameter(7, ids.join(QLatin1Char(',')));
        const ReportQuery query = BuildWagerTicketSQL(*control);
        // The query now holds its SQL, parameters and kinds, so the control can drop the
        // connection; the recordset opens on db() directly.
        control->SetActiveConnection(Platform::Connection());
        Platform::Recordset rows;
        rows.Open(query.sql, db(), query.parameters, query.kinds);

        const QString path = m_dir.filePath(QStringLiteral("t.txt"));
        {
            ReportTextFile file(path);
            QString wager = Variant::TrimmedText(rows.Value(QStringLiteral("Wager ID")));
            // Nothing in this loop moves the rows, so WritePickLines has to advance them or the
            // loop would not end.
            while (!rows.IsEOF()) {
                // A copy, so the id that the call starts from stays fixed even if the call changes
                // wager.
                const QString current = wager;
                qint32 unused = 0;
                // The same points go in twice, for the line and for the over/under. The row
                // counter matters to a sheet only and is ignored here.
                WritePickLines(QStringLiteral("Text"), wager, current, Variant::TrimmedText(rows.Value(QStringLiteral("Bet Type"))),
                               rows, points, points, unused, &file, nullptr);
            }
            // The commit and the end of this block finish the file before it is opened again for
            // reading.
            file.Commit();
        }
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        QStringList lines = QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"));
        // The text ends with a line break, so the split leaves one empty piece after the last
        // line.
        lines.removeLast();
        for (QString &line : lines) {
            // Blank lines carry the 11-space indent too. It is cut off here so that the expected
            // texts stay readable.
            EXPECT_TRUE(line.startsWith(QString(11, QLatin1Char(' ')))) << line.toStdString();
            line = line.mid(11);
        }
        return lines;
    }
    QTemporaryDir m_dir;
};

// One pick row with a money line, a spread and a total prints as three picks, in that order, each
// repeating the score. The numbering runs on into the next row, which becomes pick 4.
TEST_P(TicketLinesTest, MoneyLineSpreadAndTotalOfOneRowInATeaser)
{
    const int season = book().Season().Sport(SmallBookKeys::kNFL).Year(2010).Add();
    const int played = game(season, "Dallas", "Miami", QDate(2026, 12, 13), "01:00 PM");
    const int open = game(season, "Denver", "Boston", QDate(2026, 12, 14), "04:05 PM");
    // Only the first game gets a score, so it prints as FINAL; the other shows team names with
    // nothing after them and a bare date and time.
    Platform::Command(db()).Execute(QStringLiteral("UPDATE Schedule SET AwayScore = 20, HomeScore = 23 WHERE ScheduleID = ?"),
                                    QVariantList{played});
    const int teaser = book().CustomBet().Teaser(2, 6).Add();
    const int wager = book().Wager().Bet(teaser).Pick(played).MoneyLine(Side::Home, QStringLiteral("-170"))
                          .Spread(Side::Away, QStringLiteral("-3.5")).Total(TotalSide::Over, QStringLiteral("45.5"))
                          .Pick(open).Spread(Side::Away, QStringLiteral("-6")).Lost().Add();
    // The 6 teaser points help the player: -3.5 + 6 = +2.5, Over 45.5 - 6 = 39.5, and -6 + 6 = 0,
    // written without a sign. The money line stays as it was.
    EXPECT_EQ(linesOf({wager}, 6), (QStringList{
        QStringLiteral("Pick  1 : -$170 Miami (Player Lost)"),
        QStringLiteral("Score   : Dallas 20"),
        QStringLiteral("          Miami 23"),
        QStringLiteral("          FINAL (12/13/2026 01:00 PM)"),
        QString(),
        QStringLiteral("Pick  2 : +2.5 Dallas (Player Lost)"),
        QStringLiteral("Score   : Dallas 20"),
        QStringLiteral("          Miami 23"),
        QStringLiteral("          FINAL (12/13/2026 01:00 PM)"),
        QString(),
        QStringLiteral("Pick  3 : Over 39.5 (Player Lost)"),
        QStringLiteral("Score   : Dallas 20"),
        QStringLiteral("          Miami 23"),
        QStringLiteral("          FINAL (12/13/2026 01:00 PM)"),
        QString(),
        QStringLiteral("Pick  4 : 0 Denver (Player Lost)"),
        QStringLiteral("Score   : Denver "),
        QStringLiteral("          Boston "),
        QStringLiteral("          12/14/2026 04:05 PM"),
        QString(),
    }));
}

TEST_P(TicketLinesTest, IfWagerOrderBoughtPointsPeriodsAndPostponedGames)
{
    const int season = book().Season().Sport(SmallBookKeys::kNFL).Year(2010).Halves().Add();
    const int a = game(season, "Dallas", "Miami", QDate(2026, 12, 13), "01:00 PM");
    const int b = game(season, "Denver", "Boston", QDate(2026, 12, 13), "04:05 PM");
    const int c = game(season, "Tampa", "Seattle", QDate(2026, 12, 13), "08:20 PM");
    Platform::Command(db()).Execute(QStringLiteral("UPDATE Schedule SET Postponed = 1 WHERE ScheduleID = ?"), QVariantList{c});
    const int ifWin = book().CustomBet().IfWin(3).Add();
    // The legs are added in the order 2, 1, 10 to show that the ticket goes by Order and not by
    // entry. The half point bought on Denver turns -3.5 into -3.
    const int ifWager = book().Wager().Bet(ifWin).Pick(a).Spread(Side::Away, QStringLiteral("3")).Order(2)
                            .Pick(b).Spread(Side::Away, QStringLiteral("-3.5")).BoughtPoints(0.5, QStringLiteral("10")).Order(1)
                            .Pick(c).Total(TotalSide::Under, QStringLiteral("40")).Order(10).Add();
    // A wager whose pick record holds no pick, between two that do.
    const int empty = book().Wager().Pick(a).Add();
    book().Line().Game(a).Period(1).Add();
    // The game itself has no score in this test, so the Dallas 7 checked below can only come from
    // this period score.
    book().PeriodScore().Game(a).Period(1).Score(7, 10).Add();
    const int half = book().Wager().Period(1).Pick(a).Spread(Side::Home, QStringLiteral("-1")).Add();

    const QStringList lines = linesOf({ifWager, empty, half});
    // Only the numbered pick lines are compared in order. The wager without a pick adds none, so
    // the last line follows directly on the if-wager's three.
    const QStringList picks = lines.filter(QRegularExpression(QStringLiteral("^Pick")));
    // The places sort as texts; a pending pick has no result yet.
    EXPECT_EQ(picks, (QStringList{QStringLiteral("Pick  1 : -3 Denver ()"),
                                  QStringLiteral("Pick 10 : Under 40 ()"),
                                  QStringLiteral("Pick  2 : +3 Dallas ()"),
                                  QStringLiteral("Pick  1 : -1 Miami - 1st Half ()")}));
    EXPECT_TRUE(lines.contains(QStringLiteral("          Note: .5 point(s) bought (10 per 1/2 point). Line has been adjusted")));
    EXPECT_TRUE(lines.contains(QStringLiteral("          ** GAME POSTPONED ** (12/13/2026 08:20 PM)")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Score   : Dallas 7")));
}

// The TEST_P cases run only through this instantiation; the plain TEST cases above need none.
CORBALT_INSTANTIATE_BACKENDS(TicketLinesTest);

} // namespace
} // namespace Corbalt::Reports::WagerTicket
