// The lines screen's text and HTML exports on a small book, against golden files kept beside
// this test (byte for byte: CR LF, Windows-1252), and the pieces they are made of.

#include "app/lines/LinesExport.h"
#include "app/lines/frmLinesOdds.h"
#include "app/screenkit/KeyedStatusBar.h"
#include "common/CCommon.h"
#include "common/widgets/Twips.h"
#include "controls/hyperlink/LinkOpener.h"
#include "platform/recordset/Command.h"
#include "testing/DbFixture.h"
#include "testing/PromptRecorder.h"
#include "testing/RecordingSaveDialog.h"
#include "testing/SmallBook.h"
#include "testing/TestClock.h"

#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QAction>
#include <QMenu>
#include <QTemporaryDir>
#include <QUrlQuery>

#include <gtest/gtest.h>

using namespace Corbalt;
using namespace Corbalt::Lines;
using namespace Corbalt::Testing;

namespace {

// Runs a real lines screen over a small test book, lets it export text and HTML, and compares the
// files with golden copies. The fixture replaces what would reach outside the test: the save
// dialog answers with a path held in a field, opened links go to a recorder, and clock and time
// zone are fixed. A test adds its rows first, then opens the screen, picks the season in the combo
// box and exports, because the season must be in the list when it is picked. The later tests build
// the output structure by hand and check the text, page, byte and file name functions without a
// database.
const QDate kExportDay(2026, 12, 14); // a Monday

// With CORBALT_UPDATE_GOLDEN set the files are written to the golden folder instead (read them
// through before committing them).
void compareGolden(const QString &name, const QByteArray &bytes)
{
    const QString path = QDir(QStringLiteral(CORBALT_LINES_GOLDEN_DIR)).filePath(name);
    QFile file(path);
    // Only the presence of the variable counts, so even an empty value turns on writing. In that
    // mode nothing is compared and a test passes whatever the export holds.
    if (qEnvironmentVariableIsSet("CORBALT_UPDATE_GOLDEN")) {
        // A failed ASSERT here leaves only this helper. The calling test goes on to its next file.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
        file.write(bytes);
        return;
    }
    // Opened without the Text flag, so Qt does not turn CR LF into LF while reading and a wrong
    // line end shows as a difference.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    EXPECT_EQ(bytes.toStdString(), file.readAll().toStdString()) << name.toStdString();
}

// Stands in for the system's link opener, so a mail link is kept for inspection instead of
// starting a mail program. Returning true tells the caller that the link was opened.
struct LinkRecorder final : Controls::LinkOpener
{
    bool Open(const QUrl &url) override
    {
        opened.append(url);
        return true;
    }
    QList<QUrl> opened;
};

class LinesExportTest : public BackendTest
{
protected:
    // The zone folder is changed before the zones are cleared, so nothing read from an earlier
    // folder carries over into this test. The folder is a fresh, empty temporary one.
    void SetUp() override
    {
        BackendTest::SetUp();
        CCommon::SetTimeZoneINIFolder(m_zones.path());
        CCommon().ClearTimeZones();
        Controls::SetLinkOpener(&links);
    }
    void TearDown() override
    {
        // The opener is a plain pointer to a member of this fixture, so it has to be taken back
        // before the fixture is destroyed.
        Controls::SetLinkOpener(nullptr);
        CCommon().ClearTimeZones();
        CCommon::SetTimeZoneINIFolder(QString());
        BackendTest::TearDown();
    }

    // Builds the screen with every permission granted and with dialogs and popup menus that return
    // at once. The lambdas hold this fixture and read saveAs and link when they are called, so a
    // test can change either after the screen is open. The window must not outlive the fixture.
    std::unique_ptr<frmLinesOdds> openScreen()
    {
        LinesContext context;
        context.connection = db();
        context.permissions = [](const QString &) { return true; };
        context.loading = &loading;
        context.runDialog = [](QDialog &) { return int(QDialog::Rejected); };
        context.popupMenu = [](QMenu &, const QPoint &) {};
        context.chooseSaveFile = [this](const QString &title, const QString &filter, const QString &proposed) {
            dialogs.append({title, filter, proposed});
            // An empty path stands for a cancelled dialog. The call is recorded before the answer,
            // so cancelled dialogs count in the list too.
            return saveAs;
        };
        context.poweredBy = [this] { return link; };
        auto window = std::make_unique<frmLinesOdds>(std::move(context));
        // The height is set before Form_Load, so the screen loads at a known size of 10,000 twips.
        window->resize(window->width(), Widgets::TwipsToPixelsY(10000, window.get()));
        window->Form_Load();
        return window;
    }
    // Picks a season as a user would: changing the combo's index sends the signal that makes the
    // screen load, so the lines are there when this returns. A season added after the screen was
    // opened may be absent from the list, and findData then gives -1, which the ASSERT reports.
    static void choose(frmLinesOdds &window, int seasonID)
    {
        auto *seasons = window.findChild<QComboBox *>(QStringLiteral("cboData_0"));
        const int index = seasons->findData(seasonID);
        ASSERT_GE(index, 0) << seasonID;
        seasons->setCurrentIndex(index);
    }
    // Changes an existing setting only. An UPDATE for a key without a row touches nothing and
    // raises no error. The column name is quoted because KEY is a reserved word in some databases.
    void setConfig(const char *key, const QString &value)
    {
        Platform::Command(db()).Execute(QStringLiteral("UPDATE AppConfig SET Value = ? WHERE \"key\" = ?"),
                                        QVariantList{value, QLatin1String(key)});
    }
    // The file an export wrote, the "File Exported" question answered No.
    QByteArray exported(frmLinesOdds &window, bool html)
    {
        // The path is left in saveAs afterwards, and tests compare the message text with it.
        saveAs = m_files.filePath(html ? QStringLiteral("lines.html") : QStringLiteral("lines.txt"));
        // Without this a failed export could pass by reading the file of an earlier one.
        QFile::remove(saveAs);
        // The answer is queued before the export starts, because the question comes up inside the
        // export call.
        prompts.Answer(MsgBox::No);
        if (html)
            window.ExportLinesHTML();
        else
            window.ExportLinesText();
        QFile file(saveAs);
        // EXPECT is used because ASSERT cannot stand in a function that returns a value. If the
        // open fails, the read gives an empty array and the golden comparison fails as well.
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << "no file written";
        return file.readAll();
    }
    // Text goes first and HTML second. Tests rely on this: dialogs[0] belongs to the text file,
    // dialogs[1] to the page, and saveAs ends as the path of the page.
    void goldenPair(frmLinesOdds &window, const QString &name)
    {
        compareGolden(name + QStringLiteral(".txt"), exported(window, false));
        compareGolden(name + QStringLiteral(".html"), exported(window, true));
    }

    QTemporaryDir m_zones;
    QTemporaryDir m_files;
    ScopedTimeZone zone{"America/Chicago"};
    // A fixed time keeps anything taken from the clock the same in every run, which a byte
    // comparison needs.
    FixedClock clock{QDateTime(kExportDay, QTime(9, 5, 7))};
    PromptRecorder prompts;
    LinkRecorder links;
    // The screen gets the address of this flag, so it lives in the fixture and not in openScreen.
    bool loading = false;
    // The path the next save dialog returns; empty means the user cancels.
    QString saveAs;
    struct Dialog
    {
        QString title, filter, proposed;
    };
    QList<Dialog> dialogs;
    // The "&" in the address has to come out as "&amp;" in the page, so the golden pages cover the
    // escaping of links too. The first value is the hidden flag.
    PoweredByLink link{false, QStringLiteral("Corbalt Book"), QStringLiteral("https://www.example.com/?a=1&b=2")};
};

// A point spread day with the vigs applied: a game in Eastern time shown in Central time, a
// rotation of 5 characters and a team of 24, a game without a time, names that hold "&", "<"
// and the words of the page's own labels, and lines that are off or at a pick.
TEST_P(LinesExportTest, PointSpreadDay)
{
    const int season = book().Season().BetStyle(SmallBookKeys::kPointSpread).Add();
    // An empty time makes a game without one. Names are read as UTF-8, the time as Latin-1.
    const auto game = [&](const char *away, const char *home, const char *time) {
        return book().Game().Season(season).On(kExportDay).Teams(QString::fromUtf8(away), QString::fromUtf8(home))
            .At(QString::fromLatin1(time)).Add();
    };
    book().Line().Game(game("Dallas", "Miami", "1:00 PM ET")).Rotation("101", "102").Spread("-7").Total("45.5", "-110", "EVEN MONEY").Add();
    book().Line().Game(game("ABCDEFGHIJKLMNOPQRSTUVWX", "A & B <x>", "")).Rotation("12345", "12346")
        .Spread("PK", "-105", "-115").Total("").Add();
    // The ID is kept because this line's rotation numbers are taken away below.
    const int noRotation = book().Line().Game(game("Game Date Giants", "~Time Travelers", "8:30 PM ET"))
                               .Spread("3.5").Total("OFF").Add();
    // Written straight to the table, so the screen meets real NULLs here and not empty strings.
    Platform::Command(db()).Execute(QStringLiteral("UPDATE LinesOdds SET RotAway = NULL, RotHome = NULL WHERE LinesOddsID = ?"),
                                    QVariantList{noRotation});
    setConfig("HTMLAutoRefreshInterval", QStringLiteral("60"));
    auto window = openScreen();
    choose(*window, season);
    window->bApplyVig = true;
    // Checked before the golden files, so a book that failed to load is reported as such and not
    // as a long text difference.
    ASSERT_EQ(window->oLinesOdds().Count(), 3);
    goldenPair(*window, QStringLiteral("spread-day"));

    // ASSERT, since the next lines index into the list and would read past its end.
    ASSERT_EQ(dialogs.size(), 2);
    EXPECT_EQ(dialogs[0].title, QStringLiteral("Save Lines"));
    // The year in front of the season's name is dropped and the date is written with hyphens, as a
    // slash cannot stand in a file name.
    EXPECT_EQ(QFileInfo(dialogs[0].proposed).fileName(), QStringLiteral("NFL Football 12-14-2026 Lines.txt"));
    EXPECT_EQ(QFileInfo(dialogs[1].proposed).fileName(), QStringLiteral("NFL Football 12-14-2026 Lines.html"));
    EXPECT_EQ(prompts.last().title, QStringLiteral("File Exported"));
    // By now saveAs is the path of the page, the second file of the pair, and the message shows it
    // with the platform's own separators.
    EXPECT_EQ(prompts.last().text, QStringLiteral("File has been exported to:\r\n") + QDir::toNativeSeparators(saveAs)
                                       + QStringLiteral("\r\n\r\nDo you want to email this file?"));
    EXPECT_TRUE(links.opened.isEmpty()); // answered No
}

TEST_P(LinesExportTest, MoneyLinesWithTiesAndNoPoweredByLink)
{
    // Ties are switched on for the season, and the screen must take that over into bAllowTies,
    // checked below before anything is exported.
    const int season = book().Season().BetStyle(SmallBookKeys::kMoneyLine).Ties().Add();
    // A name in the code page, and one with a character outside it ("?" in the text, a
    // character reference in the page).
    const QList<QPair<QString, QString>> teams{{QStringLiteral("Montr\u00E9al"), QStringLiteral("Z\u00FCrich \u2603")},
                                               {QStringLiteral("Boston"), QStringLiteral("New York")}};
    for (const char *tie : {"+250", "EVEN"}) {
        // "+250" starts with a plus and takes the first pair of names, "EVEN" the second, so a
        // numeric and a worded tie price each get their own game.
        const auto &[away, home] = teams[tie[0] == '+' ? 0 : 1];
        book().Line().Game(book().Game().Season(season).On(kExportDay).Teams(away, home).At("7:30 PM ET").Add())
            .Rotation("301", "302").MoneyLines("+150", "-170", QString::fromLatin1(tie)).Add();
    }
    // The hidden flag is set before the screen opens, so it holds whenever the screen asks for the
    // link.
    link.hidden = true;
    auto window = openScreen();
    choose(*window, season);
    ASSERT_TRUE(window->bAllowTies);
    goldenPair(*window, QStringLiteral("money-ties"));
}

// The propositions carry their odds on the game itself, "5/1" and "+1200", and no line rows are
// added. Two rows must still load, and the proposed file name ends in "Odds" instead of "Lines".
TEST_P(LinesExportTest, FuturesDay)
{
    const int season = book().Season().Futures().Add();
    const int first = book().Team().Name(QStringLiteral("Kansas City")).Add();
    const int second = book().Team().Name(QStringLiteral("A Proposition Named Much Too Long")).Add();
    book().Game().Season(season).On(kExportDay).Proposition(first, QStringLiteral("5/1")).Add();
    book().Game().Season(season).On(kExportDay).Proposition(second, QStringLiteral("+1200")).Add();
    auto window = openScreen();
    choose(*window, season);
    ASSERT_EQ(window->oLinesOdds().Count(), 2);
    goldenPair(*window, QStringLiteral("futures"));
    EXPECT_EQ(QFileInfo(dialogs[0].proposed).fileName(), QStringLiteral("NFL Football 12-14-2026 Odds.txt"));
}

// One game gets two line rows, one without a period and one for period 1. Once the period is
// chosen, the export has to take its numbers from the second.
TEST_P(LinesExportTest, FirstHalf)
{
    const int season = book().Season().BetStyle(SmallBookKeys::kSpreadAndMoneyLine).Halves().Add();
    const int game = book().Game().Season(season).On(kExportDay).Teams("Denver", "Oakland").At("4:05 PM ET").Add();
    book().Line().Game(game).Rotation("451", "452").Add();
    book().Line().Game(game).Period(1).Rotation("451", "452").Spread("-1.5").MoneyLines("+110", "-130").Total("21").Add();
    auto window = openScreen();
    choose(*window, season);
    auto *periods = window->findChild<QComboBox *>(QStringLiteral("cboPeriod"));
    // The list's data is the period number itself, so 1 finds the first half wherever it stands in
    // the list.
    const int half = periods->findData(1);
    ASSERT_GE(half, 0);
    periods->setCurrentIndex(half);
    ASSERT_EQ(window->iPeriod, 1);
    goldenPair(*window, QStringLiteral("first-half"));
}

// Both games belong to week 1 but lie three days apart, on December 14 and 17, so an export that
// filtered by a single date would lose one of them.
TEST_P(LinesExportTest, WeekOfASeasonByWeeks)
{
    const int season = book().Season().BetStyle(SmallBookKeys::kPointSpread).ByWeeks().Add();
    book().Line().Game(book().Game().Season(season).Week(1).On(kExportDay).Teams("Chicago", "Detroit").At("12:00 PM ET").Add())
        .Rotation("201", "202").Add();
    book().Line().Game(book().Game().Season(season).Week(1).On(kExportDay.addDays(3)).Teams("Houston", "Tennessee").At("8:15 PM ET").Add())
        .Rotation("203", "204").Spread("+2.5").Add();
    auto window = openScreen();
    choose(*window, season);
    ASSERT_TRUE(window->bWeeks);
    goldenPair(*window, QStringLiteral("week"));
    // The week's text is read from the screen's own list, so the expected name follows whatever
    // wording the list uses.
    const QString week = window->findChild<QComboBox *>(QStringLiteral("cboData_1"))->currentText();
    EXPECT_EQ(QFileInfo(dialogs[0].proposed).completeBaseName(), QStringLiteral("NFL Football ") + week + QStringLiteral(" Lines"));
}

// Yes to the question starts a mail about the file, its name the subject, the file not attached.
TEST_P(LinesExportTest, MailAboutTheExportedFile)
{
    const int season = book().Season().BetStyle(SmallBookKeys::kPointSpread).Add();
    book().Line().Game(book().Game().Season(season).On(kExportDay).Add()).Add();
    auto window = openScreen();
    choose(*window, season);
    // The name is full of characters with a meaning in a URL. Unescaped, "&" would end the subject
    // after "R", "#" would cut off the rest as a fragment and "%" would be read as an escape.
    saveAs = m_files.filePath(QStringLiteral("R&D #1 100% sure?.txt"));
    prompts.Answer(MsgBox::Yes);
    window->ExportLinesText();
    ASSERT_EQ(links.opened.size(), 1);
    const QUrl mail = links.opened.constFirst();
    EXPECT_EQ(mail.scheme(), QStringLiteral("mailto"));
    // An empty path means the mail has no recipient filled in.
    EXPECT_TRUE(mail.path().isEmpty());
    const QUrlQuery query(mail);
    EXPECT_EQ(query.queryItems(QUrl::FullyDecoded),
              (QList<QPair<QString, QString>>{{QStringLiteral("subject"), QStringLiteral("R&D #1 100% sure?.txt")},
                                              {QStringLiteral("body"), QStringLiteral(" ")}}));
}

TEST_P(LinesExportTest, NothingLoadedCancelledAndUnwritable)
{
    const int season = book().Season().BetStyle(SmallBookKeys::kPointSpread).Add();
    book().Line().Game(book().Game().Season(season).On(kExportDay).Add()).Add();
    auto window = openScreen();

    // No season chosen: the message, no dialog.
    window->ExportLinesText();
    // A single prompt and an empty dialog list show that the check for a loaded season comes
    // before the save dialog.
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_EQ(prompts.last().title, QStringLiteral("Nothing To Export"));
    EXPECT_EQ(prompts.last().text, QStringLiteral("A season and game date must be selected."));
    EXPECT_EQ(prompts.last().style, MsgBox::Exclamation);
    EXPECT_TRUE(dialogs.isEmpty());

    choose(*window, season);
    prompts.clear();
    // Cancelled: nothing said, nothing written.
    saveAs.clear();
    window->ExportLinesHTML();
    // This is the first dialog of the test, since the attempt without a season never got that far.
    EXPECT_EQ(dialogs.size(), 1);
    EXPECT_TRUE(prompts.empty());
    EXPECT_TRUE(QDir(m_files.path()).isEmpty());

    // A folder that is not there: the error, and no "File Exported".
    saveAs = m_files.filePath(QStringLiteral("missing/lines.txt"));
    window->ExportLinesText();
    // Exactly one prompt: the error. A success message after it would make two.
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_TRUE(prompts.last().text.startsWith(QStringLiteral("An error occurred exporting file.\r\n")));
    EXPECT_EQ(prompts.last().style, MsgBox::Critical);
    EXPECT_TRUE(prompts.last().title.startsWith(QStringLiteral("Error: ")));
    // The status bar is back at its normal text after the failure, so a failed export leaves no
    // progress message behind.
    EXPECT_EQ(window->StatusBar().Text(QStringLiteral("Prompt")), QStringLiteral("Update lines."));
}

// The Export popup's Text and HTML entries run the exports; the "KT" book's are its pick sheet.
TEST_P(LinesExportTest, ExportEntriesAndTheKTBook)
{
    const int season = book().Season().BetStyle(SmallBookKeys::kPointSpread).Add();
    book().Line().Game(book().Game().Season(season).On(kExportDay).Add()).Add();
    auto window = openScreen();
    choose(*window, season);
    QAction *text = window->PopupEntry(QStringLiteral("mnuTextExport"));
    QAction *html = window->PopupEntry(QStringLiteral("mnuHTMLExport"));
    ASSERT_TRUE(text && html);
    EXPECT_TRUE(text->isEnabled() && html->isEnabled());
    saveAs.clear(); // cancelled each time
    text->trigger();
    html->trigger();
    ASSERT_EQ(dialogs.size(), 2);
    EXPECT_EQ(dialogs[0].filter, QStringLiteral("Text (*.txt)"));
    EXPECT_EQ(dialogs[1].filter, QStringLiteral("HTML (*.html)"));
    EXPECT_TRUE(prompts.empty());

    // The pick sheet asks with its own dialog (cancelled here).
    RecordingSaveDialog pickSheet;
    Reports::SaveFileDialog::SetDefault(&pickSheet);
    // The entries were looked up before the book code changed, so the same actions must choose
    // between the plain export and the pick sheet when they are triggered.
    window->sBookCode = QStringLiteral("KT");
    html->trigger();
    text->trigger();
    // The default is a pointer to a local object, so it is taken back before the checks. An ASSERT
    // that returned earlier would leave it dangling for later tests.
    Reports::SaveFileDialog::SetDefault(nullptr);
    // Still two, both from the first half of the test: the screen's own save dialog was not asked
    // again.
    EXPECT_EQ(dialogs.size(), 2);
    ASSERT_EQ(pickSheet.calls.size(), 2);
    EXPECT_EQ(pickSheet.calls[0].at(0), QStringLiteral("Export To HTML File"));
    EXPECT_EQ(pickSheet.calls[1].at(0), QStringLiteral("Export To Tab Delimited File"));
    EXPECT_TRUE(prompts.empty());
}

// Parameterised tests run only when instantiated; this repeats those above for the database
// backends.
CORBALT_INSTANTIATE_BACKENDS(LinesExportTest);

// ---- The pieces, without a book ----

LinesOutput oneGame(const QString &betStyle)
{
    LinesOutput output;
    output.seasonText = QStringLiteral("2026 NFL");
    output.dateOrWeekText = QStringLiteral("December 14, 2026");
    output.betStyle = betStyle;
    // Nine in the evening, so the expected "09:00:00 PM" also proves the 12-hour clock.
    output.asOf = QDateTime(kExportDay, QTime(21, 0));
    LinesOutputRow row;
    row.gameDate = QStringLiteral("12/14/2026");
    row.gameTime = QStringLiteral("7:30 PM");
    row.awayTeam = QStringLiteral("Dallas");
    row.homeTeam = QStringLiteral("Miami");
    row.line = QStringLiteral("-3");
    output.rows.append(row);
    return output;
}

// A bet style the exports do not know writes a file of one CR LF, and still reports it.
TEST(LinesExportPieces, UnknownBetStyleWritesOnlyTheLineEnd)
{
    const LinesOutput output = oneGame(QStringLiteral("Teaser Card"));
    EXPECT_EQ(LinesExportText(output), QStringLiteral("\r\n"));
    EXPECT_EQ(LinesExportHtml(output, {}), QStringLiteral("\r\n"));
    // Starts with a letter in it, so the check shows that the call leaves existing text alone and
    // does not merely return nothing.
    QString headings = QStringLiteral("x");
    AppendTextHeadings(headings, output.betStyle);
    EXPECT_EQ(headings, QStringLiteral("x"));
}

// U.S. dates and times and English day names whatever the user's locale.
TEST(LinesExportPieces, TextsTheSameInAnyLocale)
{
    const LinesOutput output = oneGame(QStringLiteral("Point Spread"));
    const QString text = LinesExportText(output);
    const QString page = LinesExportHtml(output, {});
    // A default-constructed QLocale is the current default, so this keeps the setting to go back
    // to.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QString germanText = LinesExportText(output);
    const QString germanPage = LinesExportHtml(output, {});
    // Restored before the checks, so the tests that follow do not run in German.
    QLocale::setDefault(before);
    EXPECT_EQ(germanText, text);
    EXPECT_EQ(germanPage, page);
    EXPECT_TRUE(text.startsWith(QStringLiteral("Lines (As of 12/14/2026 09:00:00 PM)\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\r\nMonday      ")));
}

// The interval goes into the tag without quotes, so anything but a positive whole number leaves
// the refresh out altogether. Blanks around a number are trimmed: " 300 " gives CONTENT=300.
TEST(LinesExportPieces, RefreshOnlyForWholeSeconds)
{
    struct Row
    {
        const char *interval;
        const char *meta; // "" for none
    } rows[] = {
        {"60", "<META HTTP-EQUIV=REFRESH CONTENT=60> </HEAD><body> "},
        {" 300 ", "<META HTTP-EQUIV=REFRESH CONTENT=300> </HEAD><body> "},
        {"", ""},
        {"0", ""},
        {"1.5", ""},
        {"-5", ""},
        {"60><script>", ""},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.interval);
        HtmlPageOptions options;
        options.refreshInterval = QString::fromLatin1(row.interval);
        const QString page = LinesExportHtml(oneGame(QStringLiteral("Point Spread")), options);
        // An empty expected text means no refresh, so the page is searched for the word itself.
        if (*row.meta)
            EXPECT_TRUE(page.contains(QString::fromLatin1(row.meta)));
        else
            EXPECT_FALSE(page.contains(QStringLiteral("REFRESH")));
        EXPECT_FALSE(page.contains(QStringLiteral("<script>")));
    }
}

// An address becomes a link only with http or https in front and no quote inside; otherwise the
// name stands as plain text. "&" is escaped in the address and in the name alike.
TEST(LinesExportPieces, PoweredByLinksOnlyToWebAddresses)
{
    struct Row
    {
        const char *site;
        const char *row; // the link cell's text after "Powered By "
    } rows[] = {
        {"http://www.example.com", "<a href=\"http://www.example.com\" target=\"_blank\" >Book &amp; Co</a></font>"},
        {"https://example.com/a?b=1&c=2", "<a href=\"https://example.com/a?b=1&amp;c=2\" target=\"_blank\" >Book &amp; Co</a></font>"},
        {"https://example.com/\" onclick=\"x", "Book &amp; Co</font>"},
        {"javascript:alert(1)", "Book &amp; Co</font>"},
        {"www.example.com", "Book &amp; Co</font>"},
        {"", "Book &amp; Co</font>"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.site);
        HtmlPageOptions options;
        options.link = {false, QStringLiteral("Book & Co"), QString::fromLatin1(row.site)};
        const QString page = LinesExportHtml(oneGame(QStringLiteral("Money Line")), options);
        EXPECT_TRUE(page.contains(QStringLiteral("Powered By ") + QString::fromLatin1(row.row))) << page.toStdString();
    }
    HtmlPageOptions hidden;
    hidden.link = {true, QStringLiteral("Book"), QStringLiteral("http://www.example.com")};
    const QString page = LinesExportHtml(oneGame(QStringLiteral("Money Line")), hidden);
    EXPECT_FALSE(page.contains(QStringLiteral("Powered By")));
    // Hiding the link empties its table but keeps the table, and without an interval no refresh
    // tag precedes it.
    EXPECT_TRUE(page.contains(QStringLiteral("<body> <table border=\"0\" cellpadding=\"0\" cellspacing=\"0\" > </table> ")));
}

TEST(LinesExportPieces, AnsiBytesOfTheCodePage)
{
    struct Row
    {
        const char *name;
        QString text;
        // In the byte strings a blank follows each escape that has a successor. A hex escape in
        // C++ takes in every hex digit after it, so a letter such as "A" right behind one would
        // change the byte.
        QByteArray plain, references;
    } rows[] = {
        {"ascii", QStringLiteral("Lines\r\n"), "Lines\r\n", "Lines\r\n"},
        {"latin", QStringLiteral("Jos\u00E9 \u00BD"), "Jos\xE9 \xBD", "Jos\xE9 \xBD"},
        {"upper half", QStringLiteral("\u20AC \u2014 \u0160"), "\x80 \x97 \x8A", "\x80 \x97 \x8A"},
        {"outside", QStringLiteral("\u4E2D"), "?", "&#20013;"},
        {"two halves", QString::fromUtf8("\xF0\x9F\x98\x80"), "?", "&#128512;"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(AnsiBytes(row.text), row.plain);
        // With the flag set, a character outside the code page becomes a decimal reference: U+4E2D
        // is 20013. A surrogate pair counts as one character, so it gives one "?" or one
        // reference, not two.
        EXPECT_EQ(AnsiBytes(row.text, true), row.references);
    }
}

// Forbidden characters are removed, not replaced: "Week: 1/2" becomes "Week 12" and "../etc/NFL"
// becomes "..etcNFL". A full date turns into month-day-year digits, while a week's text stays as
// it is. "Future" gives the ending "Odds", the other styles here "Lines".
TEST(LinesExportPieces, ProposedNamesHoldNoPathOrForbiddenCharacter)
{
    struct Row
    {
        const char *season, *dateOrWeek, *betStyle, *name;
    } rows[] = {
        {"2008 NFL", "October 12, 2008", "Point Spread", "NFL 10-12-2008 Lines"},
        {"2027 NBA", "January 3, 2027", "Future", "NBA 01-03-2027 Odds"},
        {"2026 NFL", "Week 7", "Point Spread", "NFL Week 7 Lines"},
        {"2026 ../etc/NFL", "Week: 1/2", "Money Line", "..etcNFL Week 12 Lines"},
        {"2026 A*B?", "W<1>|\"2\"", "Money Line", "AB W12 Lines"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        LinesOutput output;
        output.seasonText = QString::fromLatin1(row.season);
        output.dateOrWeekText = QString::fromLatin1(row.dateOrWeek);
        output.betStyle = QString::fromLatin1(row.betStyle);
        EXPECT_EQ(ProposedExportName(output), QString::fromLatin1(row.name));
    }
}

} // namespace
