#include "business/datacore/CField.h"
#include "business/datacore/FieldLoader.h"
#include "common/Currency.h"
#include "common/Variant.h"
#include "platform/recordset/Command.h"
#include "testing/DbFixture.h"

using namespace Corbalt;

TEST(CFields, AddKeepsTheFirstFieldOfANameAndIgnoresBlanks)
{
    CFields fields;
    fields.Add(QStringLiteral(""));
    EXPECT_EQ(fields.Count(), 0);
    fields.Add(QStringLiteral("Teams"));
    fields.Add(QStringLiteral("TEAMS"));
    fields.Add(QStringLiteral("Odds"));
    ASSERT_EQ(fields.Count(), 2);
    EXPECT_EQ(fields.Item(QStringLiteral("teams"))->Name(), QStringLiteral("Teams"));
    EXPECT_EQ(fields.Item(1)->Name(), QStringLiteral("Teams"));
    EXPECT_EQ(fields.Item(2)->Name(), QStringLiteral("Odds"));
    EXPECT_EQ(fields.Item(0), nullptr);
    EXPECT_EQ(fields.Item(3), nullptr);
    EXPECT_EQ(fields.Item(QStringLiteral("Sport")), nullptr);
    QStringList order;
    for (const auto &field : fields)
        order << field->Name();
    EXPECT_EQ(order, (QStringList{QStringLiteral("Teams"), QStringLiteral("Odds")}));
}

TEST(FieldsChanged, ComparesTrimmedTextsOutsideTheSkipList)
{
    CFields fields;
    fields.Add(QStringLiteral("CustomBetID"));
    fields.Add(QStringLiteral("Teams"));
    fields.Item(QStringLiteral("CustomBetID"))->SetValue(5);
    fields.Item(QStringLiteral("CustomBetID"))->SetOriginalValue(7);
    fields.Item(QStringLiteral("Teams"))->SetValue(QStringLiteral("3"));
    fields.Item(QStringLiteral("Teams"))->SetOriginalValue(QStringLiteral(" 3 "));
    EXPECT_FALSE(FieldsChanged(fields, QStringLiteral("CustomBetID*")));
    EXPECT_TRUE(FieldsChanged(fields, QString()));
    fields.Item(QStringLiteral("Teams"))->SetValue(QStringLiteral("4"));
    EXPECT_TRUE(FieldsChanged(fields, QStringLiteral("CustomBetID*")));
}

TEST(FieldWriteValue, NumbersFromTheirTextAndBlanksAsTheClassSays)
{
    CField field;
    field.SetDataType(5);
    field.SetValue(QStringLiteral(" 2.5 "));
    EXPECT_DOUBLE_EQ(FieldWriteValue(field, Variant::Null()).toDouble(), 2.5);
    field.SetValue(QStringLiteral(""));
    EXPECT_TRUE(Variant::IsNull(FieldWriteValue(field, Variant::Null())));
    EXPECT_EQ(FieldWriteValue(field, 0).toInt(), 0);
    field.SetDataType(8);
    field.SetValue(QStringLiteral(" x "));
    EXPECT_EQ(FieldWriteValue(field, Variant::Null()).toString(), QStringLiteral(" x "));
}

namespace {
class FieldLoaderTest : public Testing::BackendTest
{
};
} // namespace

TEST_P(FieldLoaderTest, LoadsTrimmedValuesBesideWhatWasRead)
{
    const qint32 id = Platform::Command(db())
                          .ExecuteScalar(QStringLiteral("INSERT INTO Player (Alias, FirstName, Notes, CreditLimit) "
                                                        "VALUES (?, ?, NULL, ?) RETURNING PlayerID"),
                                         QVariantList{QStringLiteral("  Bob  "), QStringLiteral(""),
                                                      QVariant::fromValue(Currency::FromDouble(250.5))})
                          .toInt();
    Platform::Recordset rst;
    rst.Open(QStringLiteral("SELECT PlayerID, Alias, FirstName, Notes, CreditLimit FROM Player WHERE PlayerID = ?"),
             db(), QVariantList{id});
    CFields fields;
    LoadFields(fields, rst, FieldTypeRules{}, QStringLiteral("PlayerID"), id);

    EXPECT_EQ(fields.Item(QStringLiteral("PlayerID"))->Value().toInt(), id);
    EXPECT_EQ(fields.Item(QStringLiteral("PlayerID"))->Length(), 0);
    EXPECT_EQ(fields.Item(QStringLiteral("Alias"))->Value().toString(), QStringLiteral("Bob"));
    EXPECT_EQ(fields.Item(QStringLiteral("Alias"))->OriginalValue().toString(), QStringLiteral("  Bob  "));
    EXPECT_EQ(fields.Item(QStringLiteral("Alias"))->DataType(), 8);
    EXPECT_EQ(fields.Item(QStringLiteral("Alias"))->Length(), 50);
    EXPECT_EQ(fields.Item(QStringLiteral("FirstName"))->Value().toString(), QString());
    EXPECT_FALSE(Variant::IsNull(fields.Item(QStringLiteral("FirstName"))->OriginalValue()));
    EXPECT_EQ(fields.Item(QStringLiteral("Notes"))->Value().toString(), QString());
    EXPECT_TRUE(Variant::IsNull(fields.Item(QStringLiteral("Notes"))->OriginalValue()));
    EXPECT_EQ(fields.Item(QStringLiteral("Notes"))->DataType(), 0);
    EXPECT_EQ(fields.Item(QStringLiteral("CreditLimit"))->Value().toString(), QStringLiteral("250.5"));
    EXPECT_EQ(fields.Item(QStringLiteral("CreditLimit"))->DataType(), 0);
    EXPECT_FALSE(FieldsChanged(fields, QStringLiteral("PlayerID*")));

    CFields wagerStyle;
    LoadFields(wagerStyle, rst, FieldTypeRules{true, false, true});
    EXPECT_EQ(wagerStyle.Item(QStringLiteral("CreditLimit"))->DataType(), 6);
}

CORBALT_INSTANTIATE_BACKENDS(FieldLoaderTest);
