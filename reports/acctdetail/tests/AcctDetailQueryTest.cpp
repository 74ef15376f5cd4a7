/*
 * Checks the rows the account detail query returns, on each back end the suite is instantiated
 * with. Each test first adds players, seasons and wagers through book(), then asks rows() for the
 * recordset of one grouping and compares fields with values worked out by hand. The data must be
 * complete before rows() is called. The cases cover balance texts, the column layout of each
 * grouping, refused parameters, sort order, and the choice between a wager's amount and its
 * original amount.
 */
#include "AcctDetailTestSupport.h"

#include "common/MoneyText.h"
#include "common/Variant.h"

#include <functional>
#include "reports/acctdetail/AcctDetailLayout.h"
#include "reports/filters/BalanceDue.h"

namespace Corbalt::Reports::Testing {
namespace {

class AcctDetailQueryTest : public AcctDetailTest
{
};

TEST_P(AcctDetailQueryTest, BalanceDueReadsTheSameOnBothBackEnds)
{
    const int ann = book().Player().Alias(QStringLiteral("Ann")).Add();
    const int g = game(book().DefaultSeason());
    // Each case changes the same basic wager through shape before it is added, so the cases differ
    // only in amount, result and payment.
    const auto wager = [&](auto shape) {
        auto row = book().Wager().Player(ann).Pick(g).Spread(Side::Away);
        shape(row);
        return row.Add();
    };
    const int lostUnpaid = wager([](auto &w) { w.Amount(QStringLiteral("25")).Lost(); });
    // A loss of 20 with 25 paid leaves 20 - 25 = -5. The text keeps the "To Manager" side and
    // shows the minus sign instead of switching to the player.
    const int overpaid = wager([](auto &w) { w.Amount(QStringLiteral("20")).Lost().Paid(QStringLiteral("25")); });
    // A win of 100 with 40 paid leaves 60 owed to the player.
    const int wonPartly = wager([](auto &w) { w.Won(QStringLiteral("100")).Paid(QStringLiteral("40")); });
    const int lostPaid = wager([](auto &w) { w.Amount(QStringLiteral("30")).Lost().Paid(QStringLiteral("30")); });
    const int pending = wager([](auto &) {});
    const int noAction = wager([](auto &w) { w.NoAction(); });

    const struct
    {
        int wager;
        const char *balance, *player, *manager;
    } expected[] = {
        {lostUnpaid, "$25.00 To Manager", "-25", "25"}, {overpaid, "$-5.00 To Manager", "-20", "20"},
        {wonPartly, "$60.00 To Player", "100", "-100"}, {lostPaid, "Paid In Full", "-30", "30"},
        {pending, "N/A", "0", "0"},                     {noAction, "N/A", "0", "0"},
    };
    Platform::Recordset detail = rows(control(QStringLiteral("Player")));
    // Six rows, together with finding all six wager IDs below, means each wager came back exactly
    // once.
    ASSERT_EQ(detail.RecordCount(), 6);
    for (const auto &e : expected) {
        // Every search starts from the first row, because the order of the rows is not what this
        // test checks. A missing wager runs to the end and stops the test at the assertion.
        detail.MoveFirst();
        while (!detail.IsEOF() && detail.Value(QStringLiteral("Wager ID")).toInt() != e.wager)
            detail.MoveNext();
        ASSERT_FALSE(detail.IsEOF());
        EXPECT_EQ(Variant::Text(detail.Value(QStringLiteral("Balance Due"))), QLatin1String(e.balance)) << e.balance;
        // Profits are compared as amounts, so a different spelling of the same number would not
        // matter; the balance must match letter for letter.
        EXPECT_EQ(StoredMoney(detail.Value(QStringLiteral("Player P/L"))), *Currency::FromText(QLatin1String(e.player)));
        EXPECT_EQ(StoredMoney(detail.Value(QStringLiteral("Manager P/L"))), *Currency::FromText(QLatin1String(e.manager)));
    }
}

TEST_P(AcctDetailQueryTest, EachGroupingHasItsColumns)
{
    book().Wager().Pick(game(book().DefaultSeason())).Spread(Side::Away).Add();
    // The Player grouping carries one field more than the others. Manager P/L must come last in
    // all of them.
    const std::pair<const char *, int> counts[] = {{"Player", 18},       {"Season", 17},          {"Wager Result", 17},
                                                   {"Bet Type", 17},     {"Season & Player", 17}, {"None (Raw Data)", 17}};
    for (const auto &[grouping, count] : counts) {
        Platform::Recordset detail = rows(control(QLatin1String(grouping)));
        EXPECT_EQ(detail.FieldCount(), count) << grouping;
        EXPECT_EQ(detail.Field(count - 1).Name(), QStringLiteral("Manager P/L")) << grouping;
    }
    Platform::Recordset player = rows(control(QStringLiteral("Player")));
    EXPECT_EQ(player.Field(4).Name(), QStringLiteral("Overpayment"));
    Platform::Recordset seasonPlayer = rows(control(QStringLiteral("Season & Player")));
    // SeasonPlayerWriter starts printing at field 6, so moving this field would shift its whole
    // layout.
    EXPECT_EQ(seasonPlayer.Field(6).Name(), QStringLiteral("Wager ID"));
    Platform::Recordset raw = rows(control(QStringLiteral("None (Raw Data)")));
    EXPECT_EQ(raw.Value(QStringLiteral("Parlay Card")).toString(), QStringLiteral("No"));

    // Grouping names are matched with regard to case: "player" yields no SQL.
    EXPECT_TRUE(AcctDetail::BuildAcctDetailSQL(control(QStringLiteral("player"))).sql.isEmpty());
    ReportControl &unknown = control(QStringLiteral("Week"));
    unknown.RunReport(0);
    EXPECT_EQ(unknown.ErrorListCount(), 1);
    ReportControl &refused = control(QStringLiteral("Player"));
    // A players parameter carrying SQL syntax must end in a single error that names the parameter.
    refused.SetParameter(1, QStringLiteral("1) OR (1=1"));
    refused.RunReport(0);
    ASSERT_EQ(refused.ErrorListCount(), 1);
    EXPECT_TRUE(refused.ErrorText(1).startsWith(QStringLiteral("The players parameter"))) << refused.ErrorText(1).toStdString();
}

// The wagers are added with the cards first, while the expected list has them last, so the order
// they were added in cannot pass the test. Years run from none through 2010 to 9999, which is what
// the cards carry.
TEST_P(AcctDetailQueryTest, SeasonOrderPutsCardsLastAndReadsAWagerOnce)
{
    const int nfl = book().Season().Sport(SmallBookKeys::kNFL).Year(2010).Add();
    const int nba = book().Season().Sport(SmallBookKeys::kNBA).Year(2009).Add();
    const int football = game(nfl), basketball = game(nba);
    const int parlayCard = book().Wager().Pick(football).Spread(Side::Away).Pick(basketball).Spread(Side::Home).Add();
    makeCard(parlayCard, "ParlayCard");
    const int teaserCard = book().Wager().Pick(football).Spread(Side::Away).Pick(basketball).Spread(Side::Home).Add();
    makeCard(teaserCard, "TeaserCard");
    // The picks are NFL 2010 and NBA 2009, so neither year nor sport is shared: the year is empty
    // and the sport "Mixed".
    const int both = book().Wager().Pick(football).Spread(Side::Away).Pick(basketball).Spread(Side::Home).Add();
    const int sameYear = book().Wager().Pick(football).Spread(Side::Away)
                             .Pick(game(book().Season().Sport(SmallBookKeys::kNBA).Year(2010).Add())).Spread(Side::Home)
                             .Add();
    // Both picks are NFL but of 2010 and 2011, so the sport stays and the year is empty.
    const int twoYears = book().Wager().Pick(football).Spread(Side::Away)
                             .Pick(game(book().Season().Sport(SmallBookKeys::kNFL).Year(2011).Add())).Spread(Side::Home)
                             .Add();

    Platform::Recordset detail = rows(control(QStringLiteral("Season")));
    QStringList seen;
    // One entry is kept per row, so a wager repeated for its second pick would make the list
    // longer than five. An empty year leaves two spaces in a row, an empty sport a space at the
    // end.
    for (; !detail.IsEOF(); detail.MoveNext())
        seen << QStringLiteral("%1 %2 %3").arg(Variant::Text(detail.Value(QStringLiteral("Wager ID"))),
                                               Variant::Text(detail.Value(QStringLiteral("Year"))),
                                               Variant::Text(detail.Value(QStringLiteral("Sport"))));
    // A wager of two seasons is one row, with the year its seasons share (none when they differ)
    // and the sport they share, else "Mixed"; a card is one row whatever its picks.
    EXPECT_EQ(seen, (QStringList{QStringLiteral("%1  Mixed").arg(both), QStringLiteral("%1  NFL Football").arg(twoYears),
                                 QStringLiteral("%1 2010 Mixed").arg(sameYear),
                                 QStringLiteral("%1 9999 ").arg(teaserCard), QStringLiteral("%1 9999 ").arg(parlayCard)}));
}

// Sorting by character code would give Ann, Carl, bob, eve, Émile. The expected order needs both
// case and accent ignored: bob moves before Carl, and Émile before eve because m precedes v.
TEST_P(AcctDetailQueryTest, PlayersSortWithoutRegardToCaseOrAccents)
{
    const int g = game(book().DefaultSeason());
    for (const QString alias : {QStringLiteral("bob"), QStringLiteral("eve"), QStringLiteral("Carl"),
                                QStringLiteral("\u00c9mile"), QStringLiteral("Ann")})
        book().Wager().Player(book().Player().Alias(alias).Add()).Pick(g).Spread(Side::Away).Add();
    const QStringList ordered = {QStringLiteral("Ann"), QStringLiteral("bob"), QStringLiteral("Carl"),
                                 QStringLiteral("\u00c9mile"), QStringLiteral("eve")};
    // All wagers lie in one season, so under the Season grouping the player is what is left to
    // decide the order.
    for (const char *grouping : {"Player", "Season"}) {
        Platform::Recordset detail = rows(control(QLatin1String(grouping)));
        QStringList aliases;
        for (; !detail.IsEOF(); detail.MoveNext())
            aliases << Variant::Text(detail.Value(QStringLiteral("Player")));
        EXPECT_EQ(aliases, ordered) << grouping;
    }
}

// Each wager has an amount of 100 and an original amount of 300, so the figure returned tells
// which one was chosen. Lost reverses, if bets and round robins give 300; a lost parlay does so
// only if its player has a parlay vig, and one made of spaces counts as none. A won reverse and a
// lost straight bet give 100.
TEST_P(AcctDetailQueryTest, LostWagersOfSomeKindsShowTheirOriginalAmount)
{
    const int plain = book().Player().Alias(QStringLiteral("Plain")).Add();
    const int vig = book().Player().Alias(QStringLiteral("Vig")).ParlayVig(QStringLiteral("-105")).Add();
    const int blank = book().Player().Alias(QStringLiteral("Blank")).ParlayVig(QStringLiteral("  ")).Add();
    const int g = game(book().DefaultSeason());
    using Bet = SmallBook::CustomBetRow;
    const struct
    {
        // The lambdas below spell out their return type because otherwise they would return a copy
        // of the bet, which cannot be converted to Bet &.
        std::function<Bet &(Bet &)> bet;
        int player;
        bool lost;
        const char *shown;
    } cases[] = {
        {[](Bet &b) -> Bet & { return b.Reverse(2); }, plain, true, "300"},
        {[](Bet &b) -> Bet & { return b.Reverse(2); }, plain, false, "100"},
        {[](Bet &b) -> Bet & { return b.IfWin(2).Description(QStringLiteral("If Win")); }, plain, true, "300"},
        {[](Bet &b) -> Bet & { return b.IfAction(2).Description(QStringLiteral("if action")); }, plain, true, "300"},
        {[](Bet &b) -> Bet & { return b.RoundRobin(3, 2); }, plain, true, "300"},
        {[](Bet &b) -> Bet & { return b.Parlay(2); }, vig, true, "300"},
        {[](Bet &b) -> Bet & { return b.Parlay(2); }, plain, true, "100"},
        {[](Bet &b) -> Bet & { return b.Parlay(2); }, blank, true, "100"},
        {[](Bet &b) -> Bet & { return b.Straight(); }, vig, true, "100"},
    };
    // Expected amounts are kept by wager ID, since the query does not return rows in the order of
    // the table.
    QHash<int, QString> shown;
    for (const auto &c : cases) {
        Bet row = book().CustomBet();
        const int bet = c.bet(row).Add();
        auto wager = book().Wager().Player(c.player).Bet(bet).Amount(QStringLiteral("100")).OriginalAmount(QStringLiteral("300"));
        wager.Pick(g).Spread(Side::Away);
        if (c.lost)
            wager.Lost();
        else
            wager.Won(QStringLiteral("90"));
        shown.insert(wager.Add(), QLatin1String(c.shown));
    }
    Platform::Recordset detail = rows(control(QStringLiteral("Player")));
    AcctDetail::ParlayVigs vigs(db());
    int checked = 0;
    for (; !detail.IsEOF(); detail.MoveNext(), ++checked) {
        const int id = detail.Value(QStringLiteral("Wager ID")).toInt();
        EXPECT_EQ(StoredMoney(AcctDetail::WagerAmount(detail, vigs)), *Currency::FromText(shown.value(id)))
            << Variant::Text(detail.Value(QStringLiteral("Bet Type"))).toStdString() << " of "
            << Variant::Text(detail.Value(QStringLiteral("Player"))).toStdString();
    }
    // Without this count the loop would also pass on an empty recordset; nine rows match the nine
    // cases.
    EXPECT_EQ(checked, 9);
}

// TEST_P only defines the tests; they run once the suite is instantiated with its parameters.
CORBALT_INSTANTIATE_BACKENDS(AcctDetailQueryTest);

} // namespace
} // namespace Corbalt::Reports::Testing
