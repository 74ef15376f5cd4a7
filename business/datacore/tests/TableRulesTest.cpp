/*
 * Tests the per-table rules: which columns must be filled in, how a column name becomes a caption,
 * and which defaults a new row gets. The first two work on names alone. The defaults are written
 * into new rows of real tables, so that part runs on each back-end.
 */
#include "business/datacore/TableRules.h"
#include "common/Variant.h"
#include "testing/DbFixture.h"

using namespace Corbalt;
using namespace Corbalt::modCorbalt;

// Names must match exactly, case and brackets included: "sport" isn't "Sport", and the user table
// is known only as "[User]". A table without rules requires nothing.
TEST(TableRules, RequiredColumnsByExactNames)
{
    struct Row
    {
        const char *column;
        const char *table;
        bool required;
    };
    const Row rows[] = {
        {"Sport", "Sport", true},       {"sport", "Sport", false},     {"SportID", "Team", true},
        {"UserName", "[User]", true},   {"UserName", "User", false},   {"Key", "AppConfig", true},
        {"Alias", "Player", true},      {"Notes", "Player", false},    {"Alias", "Unknown", false},
        {"Translation", "TeamTranslate", true},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(std::string(row.table) + "." + row.column);
        EXPECT_EQ(IsRequiredField(QString::fromLatin1(row.column), QString::fromLatin1(row.table)), row.required);
    }
}

// Most captions come from dropping a final "ID" and putting a blank before each inner capital:
// BetStyleID gives "Bet Style". Some names have their own caption instead; by the general rule
// CustomBetOddsID would give "Custom Bet Odds", not "Odds".
TEST(TableRules, Captions)
{
    const std::pair<const char *, const char *> rows[] = {
        {"Teams", "Number of Teams"},     {"OverUnder", "Over/Under"},        {"CustomBetOddsID", "Odds"},
        {"SportID", "Sport"},             {"BetStyleID", "Bet Style"},        {"UserName", "User Name"},
        {"CustomBetID", "Custom Bet"},    {"BuyPointsPrice", "Buy Points Price"}, {"A", "A"},
        {"", ""},                         {"PasswordRequired", "Password Required"},
    };
    for (const auto &[name, caption] : rows)
        EXPECT_EQ(FieldCaption(QString::fromLatin1(name)), QString::fromLatin1(caption)) << name;
}

namespace {
class SetFieldDefaultsTest : public Testing::BackendTest
{
};
} // namespace

TEST_P(SetFieldDefaultsTest, WritesTheListedColumnsOfANewRowOnly)
{
    Platform::Recordset sport;
    // The key -1 is there to match no row: the query supplies the table's columns, and AddNew
    // supplies the row to fill.
    sport.Open(QStringLiteral("SELECT * FROM Sport WHERE SportID = -1"), db());
    sport.AddNew();
    SetFieldDefaults(sport, QStringLiteral("Sport"));
    EXPECT_EQ(sport.Value(QStringLiteral("Active")).toInt(), 1);
    EXPECT_EQ(sport.Value(QStringLiteral("Editable")).toInt(), 1);
    // The name is a required column without a default, so it stays null for the user to fill in.
    EXPECT_TRUE(Variant::IsNull(sport.Value(QStringLiteral("Sport"))));

    Platform::Recordset manager;
    manager.Open(QStringLiteral("SELECT * FROM Manager WHERE ManagerID = -1"), db());
    manager.AddNew();
    SetFieldDefaults(manager, QStringLiteral("Manager"));
    EXPECT_EQ(manager.Value(QStringLiteral("CurrencyUnit")).toString(), QStringLiteral("Unit"));
    EXPECT_EQ(manager.Value(QStringLiteral("PasswordRequired")).toInt(), 0);
    EXPECT_EQ(manager.Value(QStringLiteral("ShowWagerResult")).toInt(), 1);
    // Columns without a listed default must stay null, not become 0 or empty text.
    EXPECT_TRUE(Variant::IsNull(manager.Value(QStringLiteral("VigAmt"))));
    EXPECT_TRUE(Variant::IsNull(manager.Value(QStringLiteral("ConfirmWager"))));

    Platform::Recordset translate;
    translate.Open(QStringLiteral("SELECT * FROM TeamTranslate WHERE TranslateID = -1"), db());
    translate.AddNew();
    // No defaults are listed for this table, so the call must leave all its columns null and raise
    // no error.
    SetFieldDefaults(translate, QStringLiteral("TeamTranslate"));
    for (const Platform::Field &column : translate.Fields())
        EXPECT_TRUE(Variant::IsNull(column.Value())) << column.Name().toStdString();
}

CORBALT_INSTANTIATE_BACKENDS(SetFieldDefaultsTest);
