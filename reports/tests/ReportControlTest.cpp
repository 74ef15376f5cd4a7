/*
 * Pins down what a control keeps for itself and what it shares with other controls of its kind.
 * Parameters and errors are shared and are emptied when another control is made, while the output
 * format stays with the instance. The registry is tested for refusing an unknown identifier, and
 * the table of standard kinds for its constants.
 */
#include "reports/ReportControl.h"

#include "DummyReport.h"
#include "common/RuntimeErrors.h"
#include "testing/TestSupport.h"

#include <gtest/gtest.h>

namespace Corbalt::Reports {
namespace {

using Testing::MakeDummy;

TEST(ReportControlTest, ParametersTakePositionsZeroToTheCountAndNoOther)
{
    auto control = MakeDummy(ReportVariant{}, 3);
    EXPECT_EQ(control->ParameterCount(), 3);
    for (short i = 0; i < 3; ++i)
        EXPECT_EQ(control->Parameter(i), QVariant(QString())) << i;
    // A count of 3 gives four positions, 0 to 3. The first three start as empty strings, the last
    // as an invalid QVariant, yet it can be set like the others.
    EXPECT_FALSE(control->Parameter(3).isValid()); // the last position holds no value
    control->SetParameter(3, QStringLiteral("1,2"));
    EXPECT_EQ(control->Parameter(3).toString(), QStringLiteral("1,2"));

    // These are the nearest indexes outside 0 to 3. Writing and reading are tried separately,
    // since both must raise the subscript error.
    for (const short index : {short(-1), short(4)}) {
        try {
            control->SetParameter(index, 1);
            FAIL() << "no error for " << index;
        } catch (const CorbaltError &e) {
            EXPECT_EQ(e.Number(), RuntimeError::SubscriptOutOfRange);
        }
        try {
            control->Parameter(index);
            FAIL() << "no error for " << index;
        } catch (const CorbaltError &e) {
            EXPECT_EQ(e.Number(), RuntimeError::SubscriptOutOfRange);
        }
    }
    EXPECT_EQ(control->ParameterCount(), 3);
}

TEST(ReportControlTest, DescriptiveMembersGiveNothingForAnyIndex)
{
    auto control = MakeDummy(ReportVariant{});
    // Unlike Parameter(), these members do not check the index: negative or far too large, it
    // gives an empty text or 0 and no error.
    for (const short index : {short(-5), short(0), short(99)}) {
        EXPECT_EQ(control->ParameterSource(index), QString());
        EXPECT_EQ(control->ParameterName(index), QString());
        EXPECT_EQ(control->ParameterType(index), 0);
    }
    EXPECT_EQ(control->RecordsProcessed(), 0);
    EXPECT_FALSE(control->QueryProcessing());
    EXPECT_FALSE(control->ActiveConnection().IsOpen());
    EXPECT_EQ(control->FileName(), QString());
    control->SetCorbaltCode(QStringLiteral("XQB"));
    control->SetCorbaltName(QStringLiteral("The Book"));
    EXPECT_EQ(control->CorbaltCode(), QStringLiteral("XQB"));
    EXPECT_EQ(control->CorbaltName(), QStringLiteral("The Book"));
}

TEST(ReportControlTest, ASecondControlOfTheKindEmptiesTheFirstOnesParametersAndErrors)
{
    auto first = MakeDummy(ReportVariant{});
    first->SetParameter(0, QStringLiteral("Season"));
    first->SetOutputFormat(QStringLiteral("TEXT"));
    first->RunReport(0); // fails: the dummy variant writes no format
    // Makes sure there is an error to lose; without it the zero count below would prove nothing.
    ASSERT_EQ(first->ErrorListCount(), 1);

    // Making the control is enough to empty the shared lists; nothing is called on it.
    auto second = MakeDummy(ReportVariant{});
    EXPECT_EQ(first->Parameter(0), QVariant(QString()));
    EXPECT_EQ(first->ErrorListCount(), 0);
    EXPECT_EQ(first->OutputFormat(), QStringLiteral("TEXT")); // the instance's own members stay
}

TEST(ReportControlTest, TheRegistryRefusesAnUnknownIdentifier)
{
    try {
        ReportRegistry::Instance().Create(QStringLiteral("QZXBNoSuchRpt.XBNoSuchRpt"));
        FAIL() << "created";
    } catch (const CorbaltError &e) {
        // The number tells this failure from others, and the text must name the identifier so that
        // a host can see which kind was asked for.
        EXPECT_EQ(e.Number(), kCannotCreateReport);
        EXPECT_TRUE(e.Description().contains(QStringLiteral("QZXBNoSuchRpt.XBNoSuchRpt")));
    }
}

TEST(ReportControlTest, TheEightKindsCarryTheirConstants)
{
    ASSERT_EQ(StandardReportKinds().size(), 8);
    const ReportKindInfo *tickets = FindStandardReportKind(QStringLiteral("QZXBWagerTicketRpt.XBWagerTicketRpt"));
    ASSERT_TRUE(tickets);
    EXPECT_EQ(tickets->parameterCount, 8);
    EXPECT_EQ(tickets->sheet.pageFontName, QStringLiteral("Courier New"));
    EXPECT_EQ(tickets->ClassName(), QStringLiteral("XBWagerTicketRpt"));
    const ReportKindInfo *exposure = FindStandardReportKind(QStringLiteral("QZXBExposureRpt.XBExposureRpt"));
    ASSERT_TRUE(exposure);
    EXPECT_EQ(exposure->parameterCount, 3);
    EXPECT_EQ(exposure->sheet.orientation, 1);
    EXPECT_TRUE(exposure->sheet.numbersAsTextOff);
    EXPECT_EQ(exposure->sheet.defaultCellFontSize, 10);
    // The lookup compares case exactly: the same identifier in lower case finds nothing and
    // returns null.
    EXPECT_FALSE(FindStandardReportKind(QStringLiteral("qzxbexposurerpt.xbexposurerpt")));
}

} // namespace
} // namespace Corbalt::Reports
