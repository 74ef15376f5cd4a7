/*
 * Checks how a recordset narrows and reorders rows it has already read: text filters, per-column
 * conditions, sort keys and an order given by the caller. The fixture fills the tables and opens
 * one joined query over them, and each test then changes the view of that open recordset and
 * compares the aliases left, in order. Expected lists therefore depend on the order in which the
 * fixture inserts its rows. Refused input is checked as closely as accepted input: the call must
 * fail with a given error number, and several tests also check that the previous view is still in
 * force.
 */
#include "RecordsetTestSupport.h"

#include "testing/DbFixture.h"

namespace Corbalt::Platform {
namespace {

using namespace TestSupport;

// Five players with texts, money, a date and nulls to filter and sort on.
class FilterSortTest : public TestSupport::EmptyTablesTest
{
protected:
    void SetUp() override
    {
        EmptyTablesTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so without
        // this check the inserts below would run with no usable database.
        if (IsSkipped() || HasFatalFailure())
            return;
        struct Player
        {
            const char *alias;
            // A QVariant rather than a C string, so that a row can carry Null, as charlie does.
            QVariant first;
            double credit;
            int active;
        };
        // The order matters: tests name rows by their index here (0 is alpha, 4 is delta), and
        // payment dates follow it. Bravo and O'Neil share 250.5 so that sorting has a tie to
        // resolve.
        const Player players[] = {
            {"alpha", QStringLiteral("Ann"), 100, 1},
            {"Bravo", QStringLiteral("bob"), 250.5, 1},
            {"charlie", Variant::Null(), 50, 0},
            {"O'Neil", QStringLiteral("Pat"), 250.5, 1},
            {"delta", QStringLiteral(""), 0, 0},
        };
        Command run(db());
        int day = 1;
        for (const Player &p : players) {
            // RETURNING hands back the new key, which ties the payment below to its player.
            const int id = Command(db())
                               .ExecuteScalar(QStringLiteral("INSERT INTO Player (Alias, FirstName, CreditLimit, Active) "
                                                             "VALUES (?, ?, ?, ?) RETURNING PlayerID"),
                                              QVariantList{QString::fromLatin1(p.alias), p.first, QVariant::fromValue(Currency::FromDouble(p.credit)), p.active})
                               .toInt();
            // One payment per player keeps the join at five rows. The dates run from 1 July 2024
            // for alpha to 5 July for delta, all at noon, so date filters can be tested on either
            // side of a time of day.
            run.Execute(QStringLiteral("INSERT INTO PaymentHistory (PlayerID, PaymentAmt, PaymentDate) VALUES (?, ?, ?)"),
                        QVariantList{id, QVariant::fromValue(Currency::FromDouble(p.credit)), QDateTime(QDate(2024, 7, day++), QTime(12, 0))});
        }
        // Column positions count from 0: PlayerID is 0, Alias 1, FirstName 2 and the last, "Player
        // Name", 6. ValueAt is tested against these numbers, so a column added or moved here
        // changes those tests. The second name for Alias contains a blank to exercise bracketed
        // names.
        rs.Open(QStringLiteral("SELECT p.PlayerID, p.Alias, p.FirstName, p.CreditLimit, p.Active, h.PaymentDate, "
                               "p.Alias AS \"Player Name\" "
                               "FROM Player p JOIN PaymentHistory h ON h.PlayerID = p.PlayerID ORDER BY p.PlayerID"),
                db());
    }

    Recordset rs;
};

TEST_P(FilterSortTest, FilterShowsTheMatchingRows)
{
    struct Case
    {
        const char *filter;
        QStringList aliases;
    };
    const QString alpha = QStringLiteral("alpha"), bravo = QStringLiteral("Bravo"), charlie = QStringLiteral("charlie"),
                  oneil = QStringLiteral("O'Neil"), delta = QStringLiteral("delta");
    // AND binds tighter than OR: without parentheses, Active = 0 alone admits charlie and delta,
    // and Bravo comes in through the other branch; with them, the LIKE applies to both branches
    // and leaves Bravo. Slashed dates are read month first and mean midnight, so charlie's noon
    // payment on 3 July passes >= #7/3/2024#. Bravo's payment falls exactly at 2024-07-02 12:00
    // and fails the strict <.
    const Case cases[] = {
        {"Alias = 'ALPHA'", {alpha}},
        {"[Alias] <> 'alpha'", {bravo, charlie, oneil, delta}},
        {"Alias = 'O''Neil'", {oneil}},
        {"CreditLimit = 250.5", {bravo, oneil}},
        {"CreditLimit > 50", {alpha, bravo, oneil}},
        {"CreditLimit >= '50'", {alpha, bravo, charlie, oneil}},
        {"CreditLimit < 100 AND Active = 0", {charlie, delta}},
        {"Active = 0 OR CreditLimit > 200 AND Alias LIKE 'b%'", {bravo, charlie, delta}},
        {"(Active = 0 OR CreditLimit > 200) AND Alias LIKE 'b%'", {bravo}},
        {"Alias LIKE '*A*'", {alpha, bravo, charlie, delta}},
        {"Alias LIKE 'd%a'", {delta}},
        {"FirstName = Null", {charlie}},
        {"FirstName IS NOT NULL", {alpha, bravo, oneil, delta}},
        {"FirstName <> Null AND FirstName = ''", {delta}},
        {"PaymentDate >= #7/3/2024#", {charlie, oneil, delta}},
        {"PaymentDate < #2024-07-02 12:00#", {alpha}},
        {"[Player Name] = 'bravo'", {bravo}},
        {"alias = 'nobody'", {}},
    };
    // The filter is not cleared between cases, so each one must replace the last and look at all
    // rows again. If filters added up, the second case would find nothing, since the first leaves
    // just alpha.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.filter);
        rs.SetFilter(QString::fromLatin1(c.filter));
        EXPECT_EQ(rs.Filter(), QString::fromLatin1(c.filter));
        EXPECT_EQ(rs.RecordCount(), c.aliases.size());
        EXPECT_EQ(ColumnTexts(rs, QStringLiteral("Alias")), c.aliases);
    }
    rs.SetFilter(QString());
    EXPECT_EQ(rs.RecordCount(), 5);
}

TEST_P(FilterSortTest, FilterMovesToTheFirstMatch)
{
    // Starting from the last row makes position 1 below proof that setting the filter moved the
    // cursor.
    rs.MoveLast();
    rs.SetFilter(QStringLiteral("Active = 1"));
    EXPECT_EQ(rs.AbsolutePosition(), 1);
    EXPECT_EQ(rs.Value(QStringLiteral("Alias")), QVariant(QStringLiteral("alpha")));
    // No row matches, and an empty view reports both ends at once.
    rs.SetFilter(QStringLiteral("Active = 7"));
    EXPECT_TRUE(rs.IsBOF());
    EXPECT_TRUE(rs.IsEOF());
}

TEST_P(FilterSortTest, FilterThatCannotBeReadKeepsTheOldOne)
{
    // Three of five rows pass, so a refused filter that cleared or emptied the view would show in
    // the count.
    rs.SetFilter(QStringLiteral("Active = 1"));
    const char *invalid[] = {
        "Nothing = 1",            // no such column
        "Alias = ",               // no value
        "Alias = 'open",          // unclosed text
        "(Active = 1",            // unclosed parenthesis
        "Active = 1 AND",         // dangling operator
        "CreditLimit = 'lots'",   // not a number for a money column
        "PaymentDate = #13/45/2024#",
        "Alias > Null",
        "Active = 1 Alias = 'x'",
    };
    for (const char *filter : invalid) {
        SCOPED_TRACE(filter);
        // Caught by hand because both the number and the text of the error are checked.
        // ADD_FAILURE is not fatal, so the remaining filters are still tried.
        try {
            rs.SetFilter(QString::fromLatin1(filter));
            ADD_FAILURE() << "accepted";
        } catch (const CorbaltError &e) {
            EXPECT_EQ(e.Number(), kInvalidArgument);
            EXPECT_EQ(e.Description(), QStringLiteral("Arguments are of the wrong type, are out of acceptable range, "
                                                      "or are in conflict with one another."));
        }
        EXPECT_EQ(rs.Filter(), QStringLiteral("Active = 1"));
        EXPECT_EQ(rs.RecordCount(), 3);
    }
}

TEST_P(FilterSortTest, SortOrdersRowsStablyWithNullFirst)
{
    struct Case
    {
        const char *sort;
        QStringList aliases;
    };
    const QString alpha = QStringLiteral("alpha"), bravo = QStringLiteral("Bravo"), charlie = QStringLiteral("charlie"),
                  oneil = QStringLiteral("O'Neil"), delta = QStringLiteral("delta");
    // Ties fall back to the order read, not to the previous sort: the CreditLimit case follows
    // Alias DESC, which had O'Neil ahead of Bravo, yet expects Bravo first. With a second key the
    // tie is settled by it, so CreditLimit DESC, Alias DESC puts O'Neil first. Text compares
    // without case in FirstName too, or Pat would come before bob.
    const Case cases[] = {
        {"Alias", {alpha, bravo, charlie, delta, oneil}}, // without case
        {"Alias DESC", {oneil, delta, charlie, bravo, alpha}},
        {"CreditLimit", {delta, charlie, alpha, bravo, oneil}},          // ties keep their order
        {"CreditLimit DESC, Alias DESC", {oneil, bravo, alpha, charlie, delta}},
        {"FirstName ASC", {charlie, delta, alpha, bravo, oneil}},       // Null, then empty text
        {"Active, [Player Name] DESC", {delta, charlie, oneil, bravo, alpha}},
        {"PaymentDate DESC", {delta, oneil, charlie, bravo, alpha}},
        {"", {alpha, bravo, charlie, oneil, delta}},                   // the order read
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.sort);
        rs.SetSort(QString::fromLatin1(c.sort));
        EXPECT_EQ(ColumnTexts(rs, QStringLiteral("Alias")), c.aliases);
    }
    EXPECT_EQ(ErrorNumber([&] { rs.SetSort(QStringLiteral("Nothing DESC")); }), kInvalidArgument);
    EXPECT_EQ(ErrorNumber([&] { rs.SetSort(QStringLiteral("Alias SIDEWAYS")); }), kInvalidArgument);
}

TEST_P(FilterSortTest, ArrangedRowsTakeTheCallersOrderUnderTheFilter)
{
    const QString alpha = QStringLiteral("alpha"), bravo = QStringLiteral("Bravo"), charlie = QStringLiteral("charlie"),
                  oneil = QStringLiteral("O'Neil"), delta = QStringLiteral("delta");
    // The numbers are row indexes from 0 in the order read, listed in the order wanted, so 4 puts
    // delta first.
    rs.ArrangeRows({4, 3, 2, 1, 0});
    const QStringList arranged{delta, oneil, charlie, bravo, alpha};
    EXPECT_EQ(ColumnTexts(rs, QStringLiteral("Alias")), arranged);
    // The filter hides charlie and delta but leaves the others in the arranged order rather than
    // the order read.
    rs.SetFilter(QStringLiteral("Active = 1"));
    EXPECT_EQ(ColumnTexts(rs, QStringLiteral("Alias")), (QStringList{oneil, bravo, alpha}));
    rs.SetFilter(QString());
    // Not every row once: refused, the order kept.
    for (const std::vector<int> &order : {std::vector<int>{0, 1, 2, 3}, std::vector<int>{0, 0, 1, 2, 3},
                                          std::vector<int>{0, 1, 2, 3, 5}, std::vector<int>{-1, 1, 2, 3, 4}}) {
        // The four lists fail in turn for being one short, for naming 0 twice and leaving out 4,
        // for an index past the end, and for a negative index.
        EXPECT_EQ(ErrorNumber([&] { rs.ArrangeRows(order); }), kInvalidArgument);
        EXPECT_EQ(ColumnTexts(rs, QStringLiteral("Alias")), arranged);
    }
}

TEST_P(FilterSortTest, FilterAndSortWorkTogetherAndSurviveRequery)
{
    rs.SetFilter(QStringLiteral("Active = 1"));
    rs.SetSort(QStringLiteral("CreditLimit DESC"));
    EXPECT_EQ(ColumnTexts(rs, QStringLiteral("Alias")),
              (QStringList{QStringLiteral("Bravo"), QStringLiteral("O'Neil"), QStringLiteral("alpha")}));
    // The change goes straight to the table, past the recordset. After Requery charlie must pass
    // the kept filter and, with 50, sort behind alpha's 100.
    Command(db()).Execute(QStringLiteral("UPDATE Player SET Active = 1 WHERE Alias = ?"),
                          QVariantList{QStringLiteral("charlie")});
    rs.Requery();
    EXPECT_EQ(rs.Filter(), QStringLiteral("Active = 1"));
    EXPECT_EQ(ColumnTexts(rs, QStringLiteral("Alias")),
              (QStringList{QStringLiteral("Bravo"), QStringLiteral("O'Neil"), QStringLiteral("alpha"),
                           QStringLiteral("charlie")}));
}

// A view reads the rows by position in filter and sort order, pending edits included, while the
// screen's cursor stays put.
TEST_P(FilterSortTest, ValueAtReadsTheShownRowsWithoutMovingTheCursor)
{
    rs.SetFilter(QStringLiteral("Active = 1"));
    rs.SetSort(QStringLiteral("Alias DESC"));
    rs.MoveLast();
    // No Update follows, so the new name exists only as an edit in the recordset. Alias DESC puts
    // alpha last, at position 3.
    rs.SetValue(QStringLiteral("FirstName"), QStringLiteral("Al")); // alpha, pending
    QStringList aliases; // column 1
    // Positions count from 1, unlike columns, and run over the three rows shown.
    for (int position = 1; position <= rs.RecordCount(); ++position)
        aliases << rs.ValueAt(position, 1).toString();
    EXPECT_EQ(aliases, (QStringList{QStringLiteral("O'Neil"), QStringLiteral("Bravo"), QStringLiteral("alpha")}));
    EXPECT_EQ(rs.ValueAt(3, 2), QVariant(QStringLiteral("Al")));
    EXPECT_EQ(rs.AbsolutePosition(), 3);
    // Positions 0 and 4 lie just outside 1 to 3. A column past the last one, 6, is reported with a
    // different error number than a bad position.
    EXPECT_EQ(ErrorNumber([&] { rs.ValueAt(0, 1); }), kInvalidArgument);
    EXPECT_EQ(ErrorNumber([&] { rs.ValueAt(4, 1); }), kInvalidArgument);
    EXPECT_EQ(ErrorNumber([&] { rs.ValueAt(1, 7); }), kItemNotFound);
}

TEST_P(FilterSortTest, ConditionsMatchTheBeginningOfTheirColumnsLiterally)
{
    const QString alpha = QStringLiteral("alpha"), bravo = QStringLiteral("Bravo"), charlie = QStringLiteral("charlie"),
                  oneil = QStringLiteral("O'Neil"), delta = QStringLiteral("delta");
    struct Case
    {
        const char *name;
        FilterConditions conditions;
        QStringList aliases;
    };
    // The text is matched from the start of the value, with anything allowed after it: "*a" finds
    // Bravo although it ends in o. "[a.]" must find nothing; read as a character class it would
    // match alpha. The money column is compared as text, so "250." is a prefix of 250.5.
    const Case cases[] = {
        {"prefix without case", {{QStringLiteral("Alias"), QStringLiteral("BR")}}, {bravo}},
        {"a quote is a quote", {{QStringLiteral("Alias"), QStringLiteral("o'n")}}, {oneil}},
        {"inside is no prefix", {{QStringLiteral("Alias"), QStringLiteral("lpha")}}, {}},
        {"star is any text", {{QStringLiteral("Alias"), QStringLiteral("*a")}}, {alpha, bravo, charlie, delta}},
        {"percent is any text", {{QStringLiteral("Alias"), QStringLiteral("d%a")}}, {delta}},
        {"a lone star is every row", {{QStringLiteral("Alias"), QStringLiteral("*")}}, {alpha, bravo, charlie, oneil, delta}},
        {"brackets and dots stand for themselves", {{QStringLiteral("Alias"), QStringLiteral("[a.]")}}, {}},
        {"conditions join by AND",
         {{QStringLiteral("Alias"), QStringLiteral("*a")}, {QStringLiteral("FirstName"), QStringLiteral("b")}},
         {bravo}},
        {"a blank cell is no condition",
         {{QStringLiteral("Alias"), QStringLiteral("c")}, {QStringLiteral("FirstName"), QStringLiteral("  ")}},
         {charlie}},
        {"a number column reads as its text", {{QStringLiteral("CreditLimit"), QStringLiteral("250.")}}, {bravo, oneil}},
        {"a name with blanks", {{QStringLiteral("Player Name"), QStringLiteral("DEL")}}, {delta}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        rs.SetFilter(c.conditions);
        EXPECT_EQ(ColumnTexts(rs, QStringLiteral("Alias")), c.aliases);
        // Conditions are not turned into filter text, so Filter() stays empty while they apply.
        EXPECT_TRUE(rs.Filter().isEmpty());
    }
    // A text filter replaces the conditions, and conditions a text filter; Requery keeps them.
    rs.SetFilter(QStringLiteral("Active = 1"));
    EXPECT_TRUE(rs.Conditions().isEmpty());
    // The column is named in lower case on purpose: it still finds Alias, and Conditions() gives
    // the name back as it was passed.
    const FilterConditions bOnly{{QStringLiteral("alias"), QStringLiteral("b")}};
    rs.SetFilter(bOnly);
    EXPECT_TRUE(rs.Filter().isEmpty());
    rs.Requery();
    EXPECT_EQ(rs.Conditions(), bOnly);
    EXPECT_EQ(ColumnTexts(rs, QStringLiteral("Alias")), QStringList{bravo});
    // An unknown column is refused and the conditions before it stay.
    EXPECT_THROW(rs.SetFilter(FilterConditions{{QStringLiteral("Nothing"), QStringLiteral("x")}}), CorbaltError);
    // Bravo alone is still shown, so the refused call left the earlier condition working.
    EXPECT_EQ(rs.RecordCount(), 1);
    // A condition without text is dropped rather than stored, which leaves no conditions and shows
    // all five rows.
    rs.SetFilter(FilterConditions{{QStringLiteral("Alias"), QString()}});
    EXPECT_EQ(rs.RecordCount(), 5);
    EXPECT_TRUE(rs.Conditions().isEmpty());
}

// TEST_P bodies are only patterns until instantiated; without this line none of the tests above
// would run.
CORBALT_INSTANTIATE_BACKENDS(FilterSortTest);

} // namespace
} // namespace Corbalt::Platform
