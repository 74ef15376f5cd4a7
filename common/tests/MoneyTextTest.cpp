/*
 * Runs the money text readers over one table of texts, so that a difference between two of them
 * shows as two unlike cells in a row. Each read goes through a helper that turns an amount, a
 * refusal or a thrown overflow into a word that can be compared. Further tables cover stored
 * values that arrive as numbers, bytes or nulls, and the printing of an amount for the clerk.
 * Amounts keep four decimals, so the expected texts also fix how a fifth one rounds.
 */
#include "testing/TestSupport.h"

#include "common/CorbaltError.h"
#include "common/MoneyText.h"
#include "common/RuntimeErrors.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

using namespace Corbalt;

namespace {

// An outcome as text: the amount, "none" for a refusal, "overflow" for the error past the range.
QString outcome(const std::function<std::optional<Currency>()> &read)
{
    // Only a CorbaltError becomes text; another exception passes through and fails the test. An
    // error with a different number gives its description, which then appears in the failed
    // comparison.
    try {
        const std::optional<Currency> amount = read();
        return amount ? amount->ToString() : QStringLiteral("none");
    } catch (const CorbaltError &e) {
        return e.Number() == RuntimeError::Overflow ? QStringLiteral("overflow") : e.Description();
    }
}

} // namespace

TEST(MoneyText, EachReaderOnTheSameTexts)
{
    struct Row
    {
        const char *text;
        const char *leading;      // LeadingMoney(text)
        const char *leadingShown; // LeadingMoney(text, u"$,"), as a box shown with "$" and separators
        const char *inRange;      // LeadingMoneyInRange(text, u",")
        const char *whole;        // WholeMoney(text)
        const char *stored;       // StoredMoney(text)
    };
    // The comma rows show where the readers part: with nothing skipped, -999,999,999,999,999 ends
    // at its first comma as -999, while skipping the commas gives a number past the range. A fifth
    // decimal of exactly 5 goes to the even neighbour, so 0.00015 and 0.00025 both give 0.0002.
    const Row rows[] = {
        {"1,234.50", "1", "1234.5", "1234.5", "1234.5", "1234.5"},
        {"12abc", "12", "12", "12", "none", "12"},
        {"-5", "-5", "-5", "-5", "-5", "-5"},
        {"$1,000", "0", "1000", "0", "1000", "1000"},
        {"(5)", "0", "0", "0", "-5", "-5"},
        {"5-", "5", "5", "5", "-5", "-5"},
        {"1 000", "1000", "1000", "1000", "none", "1000"},
        {" - 1 2.5 ", "-12.5", "-12.5", "-12.5", "none", "-12.5"},
        {"1.2.3", "1.2", "1.2", "1.2", "none", "1.2"},
        {"", "0", "0", "0", "none", "0"},
        {"abc", "0", "0", "0", "none", "0"},
        {"0.00015", "0.0002", "0.0002", "0.0002", "0.0002", "0.0002"},
        {"0.00025", "0.0002", "0.0002", "0.0002", "0.0002", "0.0002"},
        {"922337203685477", "922337203685477", "922337203685477", "922337203685477", "922337203685477",
         "922337203685477"},
        {"999999999999999", "overflow", "overflow", "none", "none", "overflow"},
        {"-999,999,999,999,999", "-999", "overflow", "none", "none", "overflow"},
        {"922337203685477.5808", "overflow", "overflow", "none", "none", "overflow"},
        {"1e400", "overflow", "overflow", "none", "none", "overflow"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.text);
        const QString text = QString::fromLatin1(row.text);
        EXPECT_EQ(outcome([&] { return LeadingMoney(text); }), QLatin1String(row.leading));
        EXPECT_EQ(outcome([&] { return LeadingMoney(text, u"$,"); }), QLatin1String(row.leadingShown));
        EXPECT_EQ(outcome([&] { return LeadingMoneyInRange(text, u","); }), QLatin1String(row.inRange));
        EXPECT_EQ(outcome([&] { return WholeMoney(text); }), QLatin1String(row.whole));
        EXPECT_EQ(outcome([&] { return StoredMoney(text); }), QLatin1String(row.stored));
    }
}

TEST(MoneyText, StoredValuesThatAreNotText)
{
    struct Row
    {
        const char *name;
        QVariant value;
        const char *expected;
    };
    // FromRaw counts ten-thousandths, so -12345 is -1.2345. As doubles, 0.1 + 0.2 is slightly more
    // than 0.3, and the excess goes when the sum is rounded to four decimals.
    const Row rows[] = {
        {"empty", QVariant(), "0"},
        {"null", QVariant(QMetaType::fromType<QString>()), "0"},
        {"money", QVariant::fromValue(Currency::FromRaw(-12345)), "-1.2345"},
        {"double rounded half to even", QVariant(0.00025), "0.0002"},
        {"sum noise", QVariant(0.1 + 0.2), "0.3"},
        {"whole number", QVariant(qlonglong(250)), "250"},
        {"text bytes", QVariant(QByteArray("1,234.5")), "1234.5"},
        {"text with blanks around", QVariant(QStringLiteral(" 12.5 ")), "12.5"},
        {"number past the range", QVariant(qlonglong(1000000000000000)), "overflow"},
        {"double past the range", QVariant(1e300), "overflow"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(outcome([&] { return StoredMoney(row.value); }), QLatin1String(row.expected));
    }
}

// An amount as the clerk reads it: unsigned, thousands' commas, two decimals rounded.
TEST(MoneyText, ClerkAmountAsTheClerkReadsIt)
{
    // A half cent rounds up here, unlike the readers' half to even: 0.125 gives 0.13, not 0.12.
    // The largest amount ends in .5807 and must still print without overflowing.
    const struct
    {
        const char *amount, *text;
    } rows[] = {
        {"0", "0.00"},
        {"0.5", "0.50"},
        {"1234.5", "1,234.50"},
        {"-1234.5", "1,234.50"},
        {"999.995", "1,000.00"},
        {"-0.004", "0.00"},
        {"0.125", "0.13"},
        {"1234567.891", "1,234,567.89"},
        {"922337203685477.5807", "922,337,203,685,477.58"},
    };
    // The parsed amount is dereferenced unchecked, so each text in the table must be one that
    // FromText accepts.
    for (const auto &row : rows)
        EXPECT_EQ(ClerkAmount(*Currency::FromText(QLatin1String(row.amount))), QLatin1String(row.text)) << row.amount;
}
