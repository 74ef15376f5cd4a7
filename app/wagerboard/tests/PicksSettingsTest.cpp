// The screen's options as read from the manager record, the settings and the INI file, and the
// board's arithmetic, without a window.

#include "app/wagerboard/BoardLayout.h"
#include "app/wagerboard/PicksSettings.h"
#include "common/CorbaltError.h"

#include <QHash>

#include <gtest/gtest.h>

using namespace Corbalt;
using namespace Corbalt::WagerBoard;

namespace {

// Feeds ReadPicksSettings from tables in memory, so the reading rules can be checked without a
// database or a window. A test changes the tables, calls Read() and compares the returned
// PicksSettings, while the callbacks note in read which option was asked for. The later tests call
// the board functions directly with plain numbers: whole rows in a window, the top of a message
// and the header modes.
struct Sources
{
    // AutoInactivateInProgressGames is in neither this table nor settings, and bAutoInactivate is
    // expected to be off in that case.
    QHash<QString, QString> manager{{QStringLiteral("ApplyVig"), QStringLiteral("0")},
                                    {QStringLiteral("ConfirmWager"), QStringLiteral("1")},
                                    {QStringLiteral("ShowWagerResult"), QStringLiteral("1")},
                                    {QStringLiteral("PlayerVigs"), QStringLiteral("0")},
                                    {QStringLiteral("GameSortID"), QStringLiteral("2")}};
    // Starts empty, so a key that a test does not set gives back the default passed in by the
    // reader.
    QHash<QString, QString> settings;
    QHash<qint32, QString> sortings{{1, QStringLiteral("Game Date/Time")}, {2, QStringLiteral("Rotation #")}};
    QString testPlayer;
    QStringList read; // the order the options were asked for

    // The callbacks look into the tables when they are called, so a test may change a table and
    // call Read() again on the same object. read is not cleared in between and would then hold
    // both passes.
    PicksSettings Read()
    {
        PicksSettingsSources s;
        s.managerField = [this](const QString &field) {
            read << field;
            return manager.value(field);
        };
        // Leaves no entry in read. An id that is not in the table gives an empty name.
        s.gameSorting = [this](qint32 id) { return sortings.value(id); };
        s.setting = [this](const QString &key, const QString &def) {
            read << key;
            return settings.contains(key) ? settings.value(key) : def;
        };
        s.iniString = [this](const QString &section, const QString &key, const QString &def) {
            EXPECT_EQ(section, QStringLiteral("[PicksWagers]"));
            read << key;
            return testPlayer.isEmpty() ? def : testPlayer;
        };
        s.userMustMatchPlayer = [this] {
            read << QStringLiteral("MustMatch");
            return false;
        };
        return ReadPicksSettings(s);
    }
};

// The same text goes in once as a manager field and once as a setting, so both routes have to
// follow one rule. The text is compared as a number: 1.0 and a 1 with a leading space are on,
// while -1 and 2 are off although they are not zero.
TEST(PicksSettingsTest, OnOnlyWhenTheNumberIsOne)
{
    const std::pair<const char *, bool> cases[] = {{"1", true},  {"1.0", true}, {" 1", true}, {"-1", false},
                                                   {"2", false}, {"", false},   {"0", false}, {"x", false}};
    for (const auto &[text, on] : cases) {
        SCOPED_TRACE(text);
        Sources sources;
        sources.manager[QStringLiteral("ConfirmWager")] = QLatin1String(text);
        sources.settings[QStringLiteral("CopyPicks")] = QLatin1String(text);
        const PicksSettings s = sources.Read();
        EXPECT_EQ(s.bConfirmWager, on);
        EXPECT_EQ(s.bCopyPicks, on);
    }
}

// A wider rule than the one for the other switches: -1 counts as on here, and the words True and
// False are accepted, True in small letters too. Text that is neither a number nor such a word
// raises CorbaltError instead of falling back to off.
TEST(PicksSettingsTest, ApplyVigIsABooleanText)
{
    const std::pair<const char *, bool> cases[] = {{"True", true}, {"-1", true},   {"1", true},
                                                   {"False", false}, {"0", false}, {"true", true}};
    for (const auto &[text, on] : cases) {
        SCOPED_TRACE(text);
        Sources sources;
        sources.manager[QStringLiteral("ApplyVig")] = QLatin1String(text);
        EXPECT_EQ(sources.Read().bApplyVig, on);
    }
    Sources sources;
    sources.manager[QStringLiteral("ApplyVig")] = QStringLiteral("perhaps");
    EXPECT_THROW(sources.Read(), CorbaltError);
}

// The id is turned into a name first and the name decides. Id 2 stops meaning rotation order as
// soon as its name differs by one capital, and id 1 leads to Game Date/Time.
TEST(PicksSettingsTest, RotationOrderOnlyByItsExactName)
{
    Sources sources;
    EXPECT_TRUE(sources.Read().bSortByRot);
    sources.sortings[2] = QStringLiteral("rotation #");
    EXPECT_FALSE(sources.Read().bSortByRot);
    sources.manager[QStringLiteral("GameSortID")] = QStringLiteral("1");
    EXPECT_FALSE(sources.Read().bSortByRot);
}

// The defaults are not all off: autoCopy is 1, and auto-complete and the combine question are on.
// The list at the end fixes the order of the reads, so adding or moving an option in
// ReadPicksSettings means changing it here.
TEST(PicksSettingsTest, MissingSettingsTakeTheirDefaults)
{
    Sources sources;
    const PicksSettings s = sources.Read();
    EXPECT_EQ(s.autoCopy, 1);
    EXPECT_EQ(s.onlyTodaysGames, 0);
    EXPECT_TRUE(s.playerAutoComplete);
    EXPECT_TRUE(s.bAskToCombine);
    EXPECT_FALSE(s.bAutoInactivate);
    EXPECT_EQ(s.sCorbaltCode, QString());
    EXPECT_EQ(s.sTestPlayer, QString());
    // In the screen's order.
    EXPECT_EQ(sources.read,
              (QStringList{QStringLiteral("ApplyVig"), QStringLiteral("ConfirmWager"), QStringLiteral("ShowWagerResult"),
                           QStringLiteral("PlayerVigs"), QStringLiteral("AutoInactivateInProgressGames"),
                           QStringLiteral("MustMatch"), QStringLiteral("TestPlayer"), QStringLiteral("CorbaltCode"),
                           QStringLiteral("AutoCopy"), QStringLiteral("OnlyTodaysGames"),
                           QStringLiteral("PlayerAutoComplete"), QStringLiteral("CopyPicks"),
                           QStringLiteral("AskToCombineMultiStraightOnSave"), QStringLiteral("GameSortID")}));
}

// The code loses its outer spaces and is put in capitals, so a stored kt with a space on either
// side becomes KT. The test player keeps his mixed case.
TEST(PicksSettingsTest, BookCodeInCapitalsAndTheTestPlayerAsWritten)
{
    Sources sources;
    sources.settings[QStringLiteral("CorbaltCode")] = QStringLiteral(" kt ");
    sources.settings[QStringLiteral("AutoCopy")] = QStringLiteral("0");
    sources.testPlayer = QStringLiteral("AnnL");
    const PicksSettings s = sources.Read();
    EXPECT_EQ(s.sCorbaltCode, QStringLiteral("KT"));
    EXPECT_EQ(s.autoCopy, 0);
    EXPECT_EQ(s.sTestPlayer, QStringLiteral("AnnL"));
}

// Values from -32768 to 32767 are kept as they are, 2 included. Outside that range the option's
// own default is used, 1 for autoCopy and 0 for onlyTodaysGames, with no clamping or wrapping.
// 32767.5 falls back as well, although its whole part would fit.
TEST(PicksSettingsTest, CheckBoxSettingsPastSixteenBitsTakeTheirDefaults)
{
    const struct
    {
        const char *text;
        qint16 autoCopy, todaysGames;
    } cases[] = {{"32767", 32767, 32767}, {"32768", 1, 0},   {"-32768", -32768, -32768}, {"-32769", 1, 0},
                 {"32767.5", 1, 0},       {"99999999999", 1, 0}, {"2", 2, 2}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        Sources sources;
        sources.settings[QStringLiteral("AutoCopy")] = QLatin1String(c.text);
        sources.settings[QStringLiteral("OnlyTodaysGames")] = QLatin1String(c.text);
        const PicksSettings s = sources.Read();
        EXPECT_EQ(s.autoCopy, c.autoCopy);
        EXPECT_EQ(s.onlyTodaysGames, c.todaysGames);
    }
}

// The room is divided by the row height and the remainder dropped: 3145 / 850 gives 3 rows, 2550
// twips, and 3145 / 1420 gives 2 rows, 2840. Exactly 3400 keeps all 4 rows. Too little or negative
// room gives 0, not a negative height.
TEST(BoardLayoutTest, TheBoardHoldsWholeRows)
{
    struct Case
    {
        const char *name;
        qint32 room; // twips left for rows
        qint32 rowHeight;
        qint32 height;
    };
    const Case cases[] = {
        {"3.7 rows", 3145, 850, 2550},          {"exactly 4 rows", 3400, 850, 3400},
        {"the same window, tall rows", 3145, 1420, 2840}, {"less than a row", 800, 850, 0},
        {"nothing left", -200, 850, 0},          {"24 tall rows", 24 * 1420 + 100, 1420, 34080},
    };
    for (const Case &c : cases) {
        // The frame top, the status bar and a fixed 1500 are added to the room here, and
        // BoardHeight has to take the same three off again.
        SCOPED_TRACE(c.name);
        // A window of 6000 twips under a frame at 1200 and a status bar of 300 leaves 3000 for rows.
        EXPECT_EQ(BoardHeight(1200 + 300 + 1500 + c.room, 1200, 300, c.rowHeight), c.height);
    }
    EXPECT_EQ(PageHeight(24, 1420), 34080); // beyond a 16-bit product
}

// The first case comes to 1788. With no label and no search bar, what remains is half the frame
// plus the fixed 500: 500 + 500 = 1000.
TEST(BoardLayoutTest, MessageTopHalvesEachHeightOnItsOwn)
{
    // 3551 rounds to 3551 and halves to 1775; 375 to 187; 600.5 rounds to 600 (half to even), 300.
    EXPECT_EQ(MessageTop(3551, 375, 600.5), 1775 - 187 - 300 + 500);
    EXPECT_EQ(MessageTop(1000, 0, 0), 1000);
}

// Modes 0 to 4 exist. A number on either side of them comes back with known false, which lets a
// caller leave the screen as it is, as SetColumnHeaders(7) does in the window test.
TEST(BoardLayoutTest, HeaderModes)
{
    EXPECT_TRUE(HeaderLayoutOf(0).setVigTexts);
    EXPECT_FALSE(HeaderLayoutOf(1).spreadColumns);
    EXPECT_EQ(HeaderLayoutOf(1).widths, PicksState::MoneyLineOnly);
    EXPECT_TRUE(HeaderLayoutOf(2).oddsBoard);
    EXPECT_TRUE(HeaderLayoutOf(4).moneySpans);
    EXPECT_FALSE(HeaderLayoutOf(5).known);
    EXPECT_FALSE(HeaderLayoutOf(-1).known);
    // The argument says whether the vig is named in the title: false gives the bare word, true
    // adds (Vig).
    EXPECT_EQ(SpreadHeader(false), QStringLiteral("Spread"));
    EXPECT_EQ(TotalHeader(true), QStringLiteral("Over/Under (Vig)"));
}

} // namespace
