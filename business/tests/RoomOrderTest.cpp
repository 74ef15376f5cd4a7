/*
 * Scans the .h and .cpp files under the business folder and reports includes that break the order
 * of its rooms or reach out of the settlement arithmetic. A file's path gives its room, its rank
 * among the rooms and whether it counts as arithmetic; its text is then read line by line, and
 * each broken rule becomes one message. The first test runs this over the real tree and expects no
 * message. The second feeds the same checker small made-up files, so a checker that stops catching
 * anything fails as well.
 */
#include "business/tests/SourceTree.h"

#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

// The rooms of business/ from the lowest up. Reference shares subsystem 2 with datacore but
// stands above it: datacore's records must not know the sports and seasons built on them.
const QStringList kRooms = {
    QStringLiteral("datacore"),   QStringLiteral("reference"),  QStringLiteral("accounts"),
    QStringLiteral("games"),      QStringLiteral("wagerbook"),  QStringLiteral("settlement"),
    QStringLiteral("tickets"),    QStringLiteral("weblines"),   QStringLiteral("webscores"),
};
// CWagers keeps its members in these three rooms; its files may include each other's headers.
const QStringList kCWagersRooms = {QStringLiteral("wagerbook"), QStringLiteral("settlement"),
                                   QStringLiteral("tickets")};
// Headers of business/ beyond the arithmetic itself that it may include: enumerations only.
const QStringList kPlainHeaders = {QStringLiteral("datacore/CEnum.h")};

using Corbalt::Testing::SourceFile;

// The path is relative to business/ and matched whole: wagerbook/CWagers.h and
// wagerbook/CWagers_Xml.cpp match, while wagerbook/CWager.cpp and anything in a subfolder such as
// wagerbook/tests/ do not.
bool isCWagersFile(const QString &path)
{
    static const QRegularExpression name(
        QStringLiteral("^(wagerbook|settlement|tickets)/CWagers(_[A-Za-z]+)?\\.(h|cpp)$"));
    return name.match(path).hasMatch();
}

// The pure settlement arithmetic; PricingReads is its reading side and may read the book.
bool isArithmetic(const QString &path)
{
    // The underscore after Pricing is what separates the two sides: Pricing_Odds.cpp matches,
    // PricingReads.cpp does not. A new arithmetic file under another name stays outside the rule
    // until it is added here.
    static const QRegularExpression name(
        QStringLiteral("^settlement/(Pricing\\.h|PricingInput\\.h|Pricing_[A-Za-z]+\\.(h|cpp)|Grading\\.(h|cpp)|"
                       "Exact\\.(h|cpp))$"));
    return name.match(path).hasMatch();
}

// One line per include that breaks a rule: "<file>:<line>: #include "<header>": <why>".
QStringList Offences(const SourceFile &file)
{
    const QString room = file.path.section(QLatin1Char('/'), 0, 0);
    const qsizetype rank = kRooms.indexOf(room);
    // A top folder that is not a room, such as tests/, has no rank and is not checked. A test
    // folder inside a room is checked, since only the first part of the path counts.
    if (rank < 0)
        return {};
    // Only quoted includes are read. Anchoring at the start of the line lets "#  include" through
    // but keeps a commented-out include from matching.
    static const QRegularExpression includeLine(QStringLiteral("^\\s*#\\s*include\\s*\"([^\"]+)\""));
    const bool arithmetic = isArithmetic(file.path);
    QStringList found;
    const QStringList lines = file.text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (!lines.at(i).contains(QLatin1String("include")))
            continue;
        const QRegularExpressionMatch match = includeLine.match(lines.at(i));
        if (!match.hasMatch())
            continue;
        const QString header = match.captured(1);
        const QString where = QStringLiteral("%1:%2: #include \"%3\": ").arg(file.path).arg(i + 1).arg(header);
        if (header.startsWith(QLatin1String("business/"))) {
            // Without the prefix, "business/accounts/CManager.h" becomes "accounts/CManager.h",
            // the same form as file paths, so isArithmetic can judge both ends of an include.
            const QString inner = header.mid(int(qstrlen("business/")));
            const QString headerRoom = inner.section(QLatin1Char('/'), 0, 0);
            const bool excepted = isCWagersFile(file.path) && kCWagersRooms.contains(headerRoom);
            // From datacore (rank 0) to accounts (rank 2) is upward and is reported. A folder that
            // is not a room gives -1, which is never above the file's rank, so it passes here.
            if (kRooms.indexOf(headerRoom) > rank && !excepted)
                found << where + QStringLiteral("%1 reaches up into %2").arg(room, headerRoom);
            // Checked apart from the room order, so one include can give two messages:
            // settlement/Grading.h including a weblines header breaks both rules.
            if (arithmetic && !isArithmetic(inner) && !kPlainHeaders.contains(inner))
                found << where + QStringLiteral("the settlement arithmetic includes a header of the book's classes");
        } else if (arithmetic && header.startsWith(QLatin1String("platform/recordset/"))) {
            found << where + QStringLiteral("the settlement arithmetic includes the recordset layer");
        }
    }
    return found;
}

QList<SourceFile> BusinessSources()
{
    // The folder "." takes in the whole tree, and the paths come back relative to business/, as
    // the patterns above expect.
    return Corbalt::Testing::SourceFiles(QStringLiteral(CORBALT_BUSINESS_DIR), {QStringLiteral(".")});
}

} // namespace

TEST(RoomOrder, EveryFileOfBusinessKeepsBothRules)
{
    const QList<SourceFile> files = BusinessSources();
    // A wrong folder would pass every rule with nothing read.
    ASSERT_GT(files.size(), 150);
    QStringList arithmetic;
    QStringList offences;
    for (const SourceFile &file : files) {
        if (isArithmetic(file.path))
            arithmetic << file.path;
        offences << Offences(file);
    }
    // These names are pinned because a pattern that stopped matching them would quietly free the
    // files from the arithmetic rule, and the offence list would still be empty.
    for (const char *path : {"settlement/Pricing.h", "settlement/PricingInput.h", "settlement/Pricing_p.h",
                             "settlement/Pricing_Odds.cpp", "settlement/Grading.cpp", "settlement/Exact.h"})
        EXPECT_TRUE(arithmetic.contains(QLatin1String(path))) << path << " is no longer read as the arithmetic";
    EXPECT_TRUE(offences.isEmpty()) << offences.join(QLatin1Char('\n')).toStdString();
}

TEST(RoomOrder, TheCheckerCatchesWhatBreaksARuleAndNothingElse)
{
    // says nullptr: the include is allowed
    const QList<Corbalt::Testing::CheckerCase> cases = {
        {"upward", "datacore/CCorbalt.cpp", "#include \"business/accounts/CManager.h\"",
         "datacore reaches up into accounts"},
        {"datacore below reference", "datacore/X.cpp", "#include \"business/reference/CSeason.h\"",
         "up into reference"},
        {"downward", "reference/CSport.cpp", "#include \"business/datacore/CField.h\"", nullptr},
        {"own room", "games/CSchedule.cpp", "#  include \"business/games/CSchedules.h\"", nullptr},
        {"a room's tests", "accounts/tests/XTest.cpp", "#include \"business/games/CSchedule.h\"", "up into games"},
        {"commented out", "datacore/X.cpp", "// #include \"business/webscores/X.h\"", nullptr},
        {"CWagers header", "wagerbook/CWagers.h", "#include \"business/settlement/PricingInput.h\"", nullptr},
        {"CWagers member file", "wagerbook/CWagers_Xml.cpp", "#include \"business/tickets/TicketText.h\"", nullptr},
        {"CWagers beyond its rooms", "wagerbook/CWagers_Save.cpp", "#include \"business/weblines/CWebFrame.h\"",
         "up into weblines"},
        {"CWager is not CWagers", "wagerbook/CWager.cpp", "#include \"business/settlement/Pricing.h\"",
         "up into settlement"},
        {"settlement into tickets", "settlement/WagerAmounts.cpp", "#include \"business/tickets/TicketText.h\"",
         "settlement reaches up into tickets"},
        {"arithmetic and the recordset", "settlement/Pricing_Odds.cpp", "#include \"platform/recordset/Recordset.h\"",
         "the recordset layer"},
        {"arithmetic and a data class", "settlement/Grading.h", "#include \"business/wagerbook/CWager.h\"",
         "the book's classes"},
        {"arithmetic and its reading side", "settlement/Exact.cpp", "#include \"business/settlement/PricingReads.h\"",
         "the book's classes"},
        {"arithmetic and enumerations", "settlement/PricingInput.h", "#include \"business/datacore/CEnum.h\"", nullptr},
        {"arithmetic and itself", "settlement/Grading.h", "#include \"business/settlement/Pricing.h\"", nullptr},
        {"the reading side", "settlement/PricingReads.cpp", "#include \"platform/recordset/Recordset.h\"", nullptr},
    };
    // Each line is placed second in its file and must give exactly one message, so a case that is
    // to be caught may break only one rule.
    Corbalt::Testing::ExpectCheckerFindings(Offences, cases);
}
