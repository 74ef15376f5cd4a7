/*
 * Checks the steps a lines download takes around its fetches: filling placeholders in a site's
 * address, turning a sport's name into its kind, collecting errors, sending progress, and reading
 * the sport, the download kind and the sites from the database. The address and sport-name rules
 * run as tables against static functions. The rest goes through LinesProbe, which makes steps of
 * CWebFrame callable from here. The database cases change the Sport rows they need before
 * SetSportID reads them, and run for the backends named at the end.
 */
#include "business/weblines/CWebLines.h"

#include "common/CorbaltError.h"
#include "platform/recordset/Command.h"
#include "testing/DbFixture.h"

#include "testing/TestSupport.h"

#include <gtest/gtest.h>

using namespace Corbalt;

namespace {

// Opens the frame's private steps to the tests.
class LinesProbe : public CWebLines
{
public:
    using CWebFrame::AddError;
    using CWebFrame::GetDownloadID;
    using CWebFrame::GetWebSites;
    using CWebFrame::ReportProgress;
};

} // namespace

// The week text decides which rules apply. With one, {{ww}}, {{w}} and {{yyyy}} are filled and the
// address keeps its outer blanks. Without one, the first placeholder is taken as a format for the
// game date and the result is trimmed.
TEST(CWebFrame, AddressPlaceholders)
{
    struct Case
    {
        const char *name;
        const char *address;
        const char *week;
        const char *year;
        const char *date;
        const char *expected;
    };
    // "Week 3" gives 03 for {{ww}}, while 5/7/2009 gives 20090507 for {{yyyymmdd}}, so single
    // digits are padded. The year comes from the season text when there is a week and from the
    // game date when there is none. A placeholder that is not filled stays in the address as
    // written.
    const Case cases[] = {
        {"two-digit week", "http://x/nfl/{{ww}}.xml", "Week 3", "2009", "", "http://x/nfl/03.xml"},
        {"week as written", "http://x/nfl/{{w}}.xml", "Week 12", "2009", "", "http://x/nfl/12.xml"},
        {"week text in other case", "http://x/{{w}}", "WEEK 7", "", "", "http://x/7"},
        {"only {{ww}} when both", "http://x/{{ww}}/{{w}}", "Week 3", "", "", "http://x/03/{{w}}"},
        {"season year with a week", "http://x/{{yyyy}}/{{ww}}", "Week 5", "2010", "", "http://x/2010/05"},
        {"other placeholders stay", "http://x/{{yyyymmdd}}/{{ww}}", "Week 5", "", "5/7/2009",
         "http://x/{{yyyymmdd}}/05"},
        {"kept untrimmed with a week", "  http://x/a  ", "Week 1", "", "", "  http://x/a  "},
        {"game date in its format", " http://x/{{yyyymmdd}}.html ", "", "", "5/7/2009", "http://x/20090507.html"},
        {"every copy of the first", "http://x/{{mm-dd}}/{{mm-dd}}", "", "", "12/25/2009", "http://x/12-25/12-25"},
        {"only the first placeholder", "http://x/{{yyyy}}/{{mmdd}}", "", "", "5/7/2009", "http://x/2009/{{mmdd}}"},
        {"trimmed without a week", "  http://x/a  ", "", "", "5/7/2009", "http://x/a"},
        {"no closing braces", "http://x/{{yyyy", "", "", "5/7/2009", "http://x/{{yyyy"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(CWebFrame::ExpandAddress(QString::fromLatin1(c.address), QString::fromLatin1(c.week),
                                           QString::fromLatin1(c.year), QString::fromLatin1(c.date)),
                  QString::fromLatin1(c.expected))
            << c.name;
    }
    // The let reads the properties as they are when it runs.
    CWebLines lines;
    // Blanks around the week text do not matter: " Week 9 " still ends as 09.
    lines.SetWeek(QStringLiteral(" Week 9 "));
    lines.SetURL(QStringLiteral("http://x/{{ww}}"));
    EXPECT_EQ(lines.URL(), QStringLiteral("http://x/09"));
}

TEST(CWebFrame, SportNamesGiveTheirKindExactly)
{
    // The kinds are compared as numbers, so renumbering SportType fails here too. 0 is no kind,
    // the answer for an unknown name, an empty one and one in another case; the pre-season shares
    // 1 with NFL Football.
    struct Case { const char *name; int kind; };
    for (const Case &c : {Case{"NFL Football", 1}, Case{"NFL Pre-Season", 1}, Case{"NCAA Football", 2},
                          Case{"NBA Basketball", 3}, Case{"NCAA Basketball", 4}, Case{"MLB Baseball", 5},
                          Case{"NHL Hockey", 6}, Case{"MLS Soccer", 7}, Case{"WNBA Basketball", 8},
                          Case{"nfl football", 0}, Case{"", 0}, Case{"Cricket", 0}})
        EXPECT_EQ(static_cast<int>(CWebFrame::SportTypeOf(QString::fromLatin1(c.name))), c.kind) << c.name;
}

TEST(CWebFrame, ErrorsHoldEachMessageOnceAndNoBlanks)
{
    // Six messages go in and two stay. The empty and the blank one are dropped, "site down" counts
    // as a repeat of "Site down", and " Padded " keeps its blanks, so trimming serves the check
    // and not the stored text.
    LinesProbe lines;
    for (const char *message : {"Site down", "", "   ", "Site down", "site down", " Padded "})
        lines.AddError(QString::fromLatin1(message));
    EXPECT_EQ(lines.Errors(), (QStringList{QStringLiteral("Site down"), QStringLiteral(" Padded ")}));
    // A list set from outside takes the place of the old one, and its entries count as present
    // when the next message is compared.
    lines.SetErrors({QStringLiteral("Given")});
    lines.AddError(QStringLiteral("Given"));
    EXPECT_EQ(lines.Errors(), QStringList{QStringLiteral("Given")});
}

TEST(CWebFrame, ProgressEventOnlyInSilentMode)
{
    LinesProbe lines;
    QStringList heard;
    QObject::connect(&lines, &CWebFrame::DownloadProgress, [&heard](const QString &m) { heard.push_back(m); });
    // Reported before Silent is set, so this message must not reach the listener.
    lines.ReportProgress(QStringLiteral("shown in the window"));
    lines.SetSilent(true);
    lines.ReportProgress(QStringLiteral("Reading MLB lines"));
    EXPECT_EQ(heard, QStringList{QStringLiteral("Reading MLB lines")});
}

class CWebFrameDbTest : public Corbalt::Testing::BackendTest
{
protected:
    // Changes the row of an installed sport, because the kind follows from the name stored there
    // and not from the ID. An empty QVariant stores NULL as the amount.
    void setSport(qint32 id, const QString &name, const QVariant &inactivateAmount)
    {
        Platform::Command(db()).Execute(QStringLiteral("UPDATE Sport SET Sport = ?, LineInactivateAmt = ? WHERE SportID = ?"),
                                        QVariantList{name, inactivateAmount, id});
    }
};

TEST_P(CWebFrameDbTest, SportIdReadsTheKindAndTheInactivationAmount)
{
    // The installed sports: 1 NFL Football, 5 MLB Baseball, 6 NHL Hockey, 9 NFL Pre-Season.
    setSport(9, QStringLiteral("NFL Pre-Season"), 2.5);
    setSport(1, QStringLiteral("nfl football"), QVariant());
    setSport(5, QStringLiteral("  MLB Baseball  "), QVariant());
    setSport(6, QStringLiteral("NHL Hockey"), 4);

    LinesProbe lines;
    lines.SetActiveConnection(db());
    lines.SetSportID(9);
    EXPECT_EQ(lines.Sport(), SportType::NFL);
    EXPECT_DOUBLE_EQ(lines.LineInactivateAmt(), 2.5);
    lines.SetSportID(1); // the name compares exactly
    EXPECT_EQ(static_cast<int>(lines.Sport()), 0);
    lines.SetSportID(5); // outer blanks do not count
    EXPECT_EQ(lines.Sport(), SportType::MLB);
    // A NULL amount reads as 0 and replaces the 2.5 read for sport 9.
    EXPECT_DOUBLE_EQ(lines.LineInactivateAmt(), 0);

    // A sport that is not there has no kind, and the amount read before stays.
    lines.SetSportID(6);
    // Sport 6 left 4 behind, so the amount check below can tell a kept value from one set back to
    // 0.
    lines.SetSportID(999999);
    EXPECT_EQ(static_cast<int>(lines.Sport()), 0);
    EXPECT_EQ(lines.SportID(), 999999);
    EXPECT_DOUBLE_EQ(lines.LineInactivateAmt(), 4);

    LinesProbe unconnected; // nothing to read from: no kind, no error
    // Setting a kind first proves that SetSportID clears it, not merely that it was never set.
    unconnected.SetSport(SportType::NBA);
    unconnected.SetSportID(3);
    EXPECT_EQ(static_cast<int>(unconnected.Sport()), 0);
}

TEST_P(CWebFrameDbTest, DownloadIdOfTheLinesKindOnly)
{
    LinesProbe lines;
    lines.SetActiveConnection(db());
    EXPECT_EQ(lines.GetDownloadID(DownloadType::Lines), 1);
    EXPECT_EQ(lines.GetDownloadID(DownloadType::Scores), 0);
    EXPECT_EQ(lines.GetDownloadID(DownloadType::DownloadSites), 0);
    LinesProbe closed; // no connection: no kind, no error
    EXPECT_EQ(closed.GetDownloadID(DownloadType::Lines), 0);
}

TEST_P(CWebFrameDbTest, SitesWithoutASportAreNotQueried)
{
    LinesProbe lines;
    lines.SetActiveConnection(db());
    // Sport 0 means no sport. The recordset comes back unopened, so a caller has to ask IsOpen
    // before reading rows.
    const Platform::Recordset sites = lines.GetWebSites(DownloadType::Lines, 0);
    EXPECT_FALSE(sites.IsOpen());
}

// Supplies the backends for the TEST_P cases above, which GoogleTest cannot run without an
// instantiation.
CORBALT_INSTANTIATE_BACKENDS(CWebFrameDbTest);
