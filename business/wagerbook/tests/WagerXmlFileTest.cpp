/*
 * These tests pin down the text rules of the wager XML helpers: how amounts, lines, periods and
 * log names are written, and which texts are read back or refused. Most are tables of input and
 * expected output, with the input given as the failure message. The strict readers answer with an
 * empty optional, while the lenient ones fall back to 0 or -1. No wager file is opened; the
 * documents are parsed from bytes in memory.
 */
#include "business/wagerbook/WagerXmlFile.h"

#include <gtest/gtest.h>

#include <QDomDocument>
#include <QLocale>

namespace Corbalt {
namespace {

using namespace WagerXml;

TEST(WagerXmlFile, AmountsAreWrittenWithUSSeparatorsAndTwoDecimals)
{
    // A German locale must not turn the separators round.
    const QLocale previous;
    // The default locale is shared by the whole process, so the old one is put back at the end.
    // The loop uses EXPECT, which does not leave the test early and skip that step.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // Rounding can carry into a new group, as 999.995 becomes 1,000.00. An amount that rounds to
    // zero loses its minus sign, so -0.004 reads 0.00.
    const struct
    {
        const char *amount;
        const char *text;
    } cases[] = {{"1234.5", "1,234.50"}, {"0", "0.00"},     {"-12.5", "-12.50"},      {"999.995", "1,000.00"},
                 {"0.004", "0.00"},      {"-0.004", "0.00"}, {"1234567.891", "1,234,567.89"}, {"100", "100.00"}};
    for (const auto &c : cases)
        EXPECT_EQ(AmountText(*Currency::FromText(QString::fromLatin1(c.amount))), QString::fromLatin1(c.text)) << c.amount;
    QLocale::setDefault(previous);
}

TEST(WagerXmlFile, AmountsAreReadBackWithTheirThousandsSeparator)
{
    // Blanks around the text are allowed, but commas must part groups of three: "1,2", "12,34.5"
    // and ",123" are refused. The last entry is the lowest 64-bit integer counted in
    // ten-thousandths, so the bottom edge must still be read.
    const struct
    {
        const char *text;
        const char *amount; // nullptr: not an amount
    } cases[] = {{"1,234.50", "1234.5"}, {" 1234.5 ", "1234.5"}, {"-12.50", "-12.5"}, {"1,234,567.89", "1234567.89"},
                 {"0.00", "0"},          {"1,2", nullptr},       {"12,34.5", nullptr}, {"", nullptr},
                 {"abc", nullptr},       {"1.2.3", nullptr},     {",123", nullptr},
                 {"99999999999999999999999", nullptr}, {"-922,337,203,685,477.5808", "-922337203685477.5808"}};
    for (const auto &c : cases) {
        const std::optional<Currency> amount = AmountOf(QString::fromLatin1(c.text));
        // Refused texts have no amount to compare with, so they leave the loop before either value
        // is dereferenced.
        if (!c.amount) {
            EXPECT_FALSE(amount.has_value()) << c.text;
            continue;
        }
        ASSERT_TRUE(amount.has_value()) << c.text;
        EXPECT_EQ(*amount, *Currency::FromText(QString::fromLatin1(c.amount))) << c.text;
    }
    // What the writer writes, the reader reads.
    const Currency odd = *Currency::FromText(QStringLiteral("98765.43"));
    // This holds for amounts of at most two decimals, since writing rounds the rest away.
    EXPECT_EQ(AmountOf(AmountText(odd)), odd);
}

TEST(WagerXmlFile, NumbersAreTheLeadingNumberOfTheirText)
{
    // Leading blanks and tabs are skipped and reading stops at the first character that does not
    // fit, so "1,234" gives 1 and "1.2.3" gives 1.2. With no number at the start the result is 0,
    // the same as for a real zero.
    const struct
    {
        const char *text;
        double value;
    } cases[] = {{"-7", -7},   {"  +3.5", 3.5}, {"45.5 ET", 45.5}, {"", 0},     {"abc", 0},
                 {"1.2.3", 1.2}, {"-", 0},       {".5", 0.5},       {"1,234", 1}, {"\t-0.5x", -0.5}};
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(LeadingNumber(QString::fromLatin1(c.text)), c.value) << c.text;
}

TEST(WagerXmlFile, LinesAreReadOnlyAsPlainNumbersInRange)
{
    // Unlike LeadingNumber, the whole text must be a number: "45.5 ET" is refused, not cut to
    // 45.5. Exponents are refused too, and a refusal stays distinct from a line of 0.
    const struct
    {
        const char *text;
        std::optional<double> value;
    } cases[] = {{"-7", -7},          {" +3.5 ", 3.5},       {"45.5", 45.5},          {".5", 0.5},
                 {"0", 0},            {"1e308", std::nullopt}, {"45.5 ET", std::nullopt}, {"", std::nullopt},
                 {"-", std::nullopt}, {"1.2.3", std::nullopt}, {"1,234", std::nullopt},
                 {"99999999999999999999999", std::nullopt}};
    for (const auto &c : cases)
        EXPECT_EQ(LineOf(QString::fromLatin1(c.text)), c.value) << c.text;
}

TEST(WagerXmlFile, ComputedLinesArePlainDecimalsAndSpreadsCarryTheirSign)
{
    EXPECT_EQ(PlainNumber(7), QStringLiteral("7"));
    EXPECT_EQ(PlainNumber(-3.5), QStringLiteral("-3.5"));
    // Negative zero must not leave a stray minus sign.
    EXPECT_EQ(PlainNumber(-0.0), QStringLiteral("0"));
    // The sum in binary is slightly above 0.3, and 17 digits would show it.
    EXPECT_EQ(PlainNumber(0.1 + 0.2), QStringLiteral("0.3")); // 15 significant digits
    EXPECT_EQ(PlainNumber(1234567), QStringLiteral("1234567"));
    EXPECT_EQ(SpreadText(-7 + 0.5), QStringLiteral("-6.5"));
    EXPECT_EQ(SpreadText(3 + 6), QStringLiteral("+9"));
    // Zero carries no sign, while 9 above is written with a plus.
    EXPECT_EQ(SpreadText(-6 + 6), QStringLiteral("0"));
}

TEST(WagerXmlFile, TeaserPointsComeFromTheBetTypeText)
{
    EXPECT_DOUBLE_EQ(TeaserPointsOfText(QStringLiteral("6 Point Teaser")), 6);
    EXPECT_DOUBLE_EQ(TeaserPointsOfText(QStringLiteral("6.5 point teaser")), 6.5);
    EXPECT_DOUBLE_EQ(TeaserPointsOfText(QStringLiteral("10 Points Teaser")), 10); // "S" is not a number
    EXPECT_DOUBLE_EQ(TeaserPointsOfText(QStringLiteral("Teaser")), 0);
    // A number at the start is not enough: the 2 here counts teams, so the points are 0.
    EXPECT_DOUBLE_EQ(TeaserPointsOfText(QStringLiteral("2 Team Parlay")), 0);
}

TEST(WagerXmlFile, PeriodsAreThreeExactTexts)
{
    EXPECT_EQ(PeriodOf(QStringLiteral("Full Game")), 0);
    EXPECT_EQ(PeriodOf(QStringLiteral("1st Half")), 1);
    EXPECT_EQ(PeriodOf(QStringLiteral("2nd Half")), 2);
    // The match is case-sensitive, and -1 marks a text that is no period, since 0 already means
    // the full game.
    EXPECT_EQ(PeriodOf(QStringLiteral("full game")), -1);
    EXPECT_EQ(PeriodOf(QStringLiteral("")), -1);
    EXPECT_EQ(PeriodText(3), QString());
}

TEST(WagerXmlFile, TheLogSitsBesideTheFileWithoutItsLastExtension)
{
    // Only a dot in the last path part counts, so "v1.2" and "Out.Dir" stay whole, with either
    // kind of slash. Of "wagers.in.xml" just ".xml" goes. A name that is nothing but ".xml" keeps
    // it and gains ".log".
    const struct
    {
        const char *file;
        const char *log;
    } cases[] = {{"C:\\Out.Dir\\wagers.xml", "C:\\Out.Dir\\wagers.log"},
                 {"C:\\Out.Dir\\wagers", "C:\\Out.Dir\\wagers.log"},
                 {"/out/v1.2/wagers.in.xml", "/out/v1.2/wagers.in.log"},
                 {"/out/v1.2/wagers", "/out/v1.2/wagers.log"},
                 {"wagers.xml", "wagers.log"},
                 {"/out/.xml", "/out/.xml.log"}};
    for (const auto &c : cases)
        EXPECT_EQ(LogFileName(QString::fromLatin1(c.file)), QString::fromLatin1(c.log)) << c.file;
}

TEST(WagerXmlFile, DocumentsWithADtdOrBrokenXmlAreRefused)
{
    QDomDocument document;
    QString why;
    EXPECT_TRUE(ParseDocument("<Wagers createdBy=\"X\">\n  <Wager/>\n</Wagers>", document, why)) << why.toStdString();
    EXPECT_EQ(document.documentElement().childNodes().count(), 1); // blanks between elements dropped

    // The first two are well-formed, so a check of the syntax alone would let them through. The
    // third leaves an element open, and the last has no root element.
    const char *refused[] = {
        "<!DOCTYPE Wagers [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><Wagers>&x;</Wagers>",
        "<!DOCTYPE Wagers [<!ENTITY a \"aaaa\"><!ENTITY b \"&a;&a;&a;\">]><Wagers>&b;</Wagers>",
        "<Wagers><Wager></Wagers>",
        "",
    };
    for (const char *bytes : refused) {
        // Cleared on every pass, so a reason left by the previous text cannot satisfy the check
        // below.
        why.clear();
        EXPECT_FALSE(ParseDocument(QByteArray(bytes), document, why)) << bytes;
        EXPECT_FALSE(why.isEmpty()) << bytes;
    }
}

} // namespace
} // namespace Corbalt
