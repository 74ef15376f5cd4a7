// The wager screen's Print command on a small book of both back-ends: what the print choices
// offer, the cancelled dialogs that print nothing, a printer failing half-way, the three printouts
// against golden files, and one pick sheet into a PDF file read back.

#include "app/screenkit/KeyedStatusBar.h"
#include "app/wagercommands/frmPrintOptions.h"
#include "app/wagercommands/picks/tests/PicksScreenFixture.h"
#include "app/wagercommands/picks/tests/PrintedPage.h"
#include "testing/TestSupport.h"
#include "printing/print/CPrint.h"
#include "printing/print/PainterSurface.h"

#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace Corbalt;
using namespace Corbalt::Testing;
using namespace Corbalt::WagerBoard;
using namespace Corbalt::WagerCommands;
using namespace PicksScreenTests;

namespace {

// With CORBALT_UPDATE_GOLDEN set the files are written to the golden folder instead (read them
// through before committing them).
void compareGolden(const QString &name, const QString &text)
{
    const QString path = QDir(QStringLiteral(CORBALT_PICKS_GOLDEN_DIR)).filePath(name);
    QFile file(path);
    if (qEnvironmentVariableIsSet("CORBALT_UPDATE_GOLDEN")) {
        // Opening with WriteOnly empties an existing golden file first, so no tail of a longer old
        // text stays behind. In this mode nothing is compared. An ASSERT here leaves just this
        // helper, not the test that called it, so the caller's loop goes on to its next printout.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
        file.write(text.toUtf8());
        return;
    }
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    // The file is read without text conversion, so the comparison is byte for byte in UTF-8. A
    // golden file saved with CRLF line ends would not match the plain line feeds of
    // PrintedDocument.
    EXPECT_EQ(text.toStdString(), file.readAll().toStdString()) << name.toStdString();
}

// Runs the Print command without a person at the dialogs. A test sets `choice`, `printerChosen`
// and `failOn` before it calls PrintMenu, then reads back `offered`, `printerDialogs` and
// `surface`. The callbacks look at these members when a dialog runs, not when the screen opens, so
// one open screen can serve several printouts with different settings.
class PrintCommandsTest : public PicksCommandsTest
{
protected:
    // The screen with the print choice answered by `choice` (0: Cancel) and the printouts going
    // to the recording printer.
    std::unique_ptr<frmPicks> openPrintingScreen()
    {
        auto window = openScreen();
        commands->SetRunDialog([this](QDialog &dialog) {
            // Just the print choice is handled here. Other dialogs fall through to the answer() at
            // the end of the callback.
            if (auto *options = qobject_cast<frmPrintOptions *>(&dialog)) {
                // Cleared for each print choice, so the list shows what the last dialog offered
                // and does not add up over several calls. isHidden() is asked, not isVisible(),
                // because a button in a dialog that was not shown on screen counts as not visible
                // even when it is on offer.
                offered.clear();
                for (int i = 1; i <= frmPrintOptions::kOptions; ++i)
                    if (!options->optOption(i)->isHidden())
                        offered << options->optOption(i)->text();
                if (choice > 0) {
                    // The option numbers run from 1 to kOptions, so `choice` must stay in that
                    // range when it is not 0. The button has to be checked before cmdOK_Click
                    // runs, as OK acts on the selection it finds.
                    options->optOption(choice)->setChecked(true);
                    options->cmdOK_Click();
                } else {
                    // reject() is virtual in QDialog, so the call through the base class still
                    // runs an override of the form.
                    static_cast<QDialog *>(options)->reject(); // Cancel or the close box
                }
                // The result was set by OK or by reject() just above, and it goes back as if the
                // dialog had been run and closed.
                return options->result();
            }
            return answer(dialog);
        });
        commands->ChoosePrinter = [this]() -> std::optional<PicksPrinter> {
            // Counted before the cancel check, so a cancelled printer dialog counts too. A count
            // of 0 then proves that the command stopped before it asked for a printer.
            ++printerDialogs;
            if (!printerChosen)
                return std::nullopt;
            // Each printout gets a fresh surface, so the pages and the Aborted or Ended state of
            // an earlier one cannot leak into the next. The member keeps it alive for the checks
            // after PrintMenu has returned.
            surface = std::make_shared<Printing::RecordingSurface>();
            // An empty `failOn` leaves the printer working. Otherwise the surface fails at the
            // named operation with this text, which the failure test looks for at the end of the
            // message.
            if (!failOn.isEmpty())
                surface->FailOn(failOn, QStringLiteral("Out of paper"));
            // The first member is a plain pointer that owns nothing. The shared pointer in the
            // third place keeps the surface alive for as long as the PicksPrinter exists.
            return PicksPrinter{surface.get(), QStringLiteral("Front Desk"), surface};
        };
        return window;
    }

    // Two games of Monday with rotation numbers and money lines, and ANN's parlay on them: the
    // away money line of the first, the home spread of the second.
    int bookWithAWager()
    {
        // The records are added in the order in which they refer to each other: player and bets,
        // season, games, lines, and the wager last. The returned wager number is the back-end's
        // own, so tests must use it and not assume a value.
        player = book().Player().Alias(QStringLiteral("ANN")).Add();
        book().CustomBet().Straight().Add();
        const int parlay = book().CustomBet().Parlay(2).Description(QStringLiteral("2 Team Parlay")).Add();
        seasonID = book().Season().Add();
        const int first = book().Game().Season(seasonID).Teams(QStringLiteral("Denver"), QStringLiteral("Kansas City")).On(kGameDay).At(QStringLiteral("05:15 PM")).Add();
        book().Line().Game(first).Rotation(QStringLiteral("451"), QStringLiteral("452")).Add();
        second = book().Game().Season(seasonID).Teams(QStringLiteral("Green Bay"), QStringLiteral("Chicago")).On(kGameDay).Add();
        book().Line().Game(second).Rotation(QStringLiteral("453"), QStringLiteral("454")).Spread(QStringLiteral("-6")).Add();
        // The lines of both games must exist by now, because the INSERT below copies the LinesOdds
        // rows present at that moment. Its two placeholders fill ModifiedDate and HistoryDate with
        // 8:00 AM of the game day, well before the first game's 05:15 PM start.
        const int wager = book().Wager().Player(player).Bet(parlay).Amount(QStringLiteral("50")).Pick(first).MoneyLine(Side::Away)
                              .Pick(second).Spread(Side::Home).Add();
        // A saved wager's board reads the lines as they stood when it was taken.
        Platform::Command(db()).Execute(
            QStringLiteral("INSERT INTO LinesOddsH (LinesOddsID, SeasonID, ScheduleID, Period, MoneyLineAway, MoneyLineHome, "
                           "MoneyLineTie, Line, OverUnder, VigLineAway, VigLineHome, VigOver, VigUnder, RotAway, RotHome, "
                           "Inactive, ModifiedDate, HistoryDate) SELECT LinesOddsID, SeasonID, ScheduleID, Period, "
                           "MoneyLineAway, MoneyLineHome, MoneyLineTie, Line, OverUnder, VigLineAway, VigLineHome, VigOver, "
                           "VigUnder, RotAway, RotHome, Inactive, ?, ? FROM LinesOdds"),
            QVariantList{QDateTime(kGameDay, QTime(8, 0)), QDateTime(kGameDay, QTime(8, 0))});
        return wager;
    }

    void chooseSeason(frmPicks &window)
    {
        auto *games = window.findChild<QComboBox *>(QStringLiteral("cboData_0"));
        // The season is found by the ID stored with the item, not by its text. bookWithAWager must
        // run first, since it sets `seasonID`; findData gives -1 for an ID that is not in the
        // list, which would leave nothing selected.
        games->setCurrentIndex(games->findData(seasonID));
    }

    QString statusPrompt(frmPicks &window)
    {
        // Tests read this pane after printing to see that the screen's own prompt stands there
        // again and no printing message was left behind.
        return window.findChild<ScreenKit::KeyedStatusBar *>()->Text(QStringLiteral("Prompt"));
    }

    int choice = 0;
    bool printerChosen = true;
    // Names a surface operation such as "TabTo" or "Print", not a printout.
    QString failOn;
    int printerDialogs = 0;
    QStringList offered;
    // Null until ChoosePrinter has handed out a printer for the first time, so look at it just
    // after a printout that got that far.
    std::shared_ptr<Printing::RecordingSurface> surface;
    int seasonID = 0;
    int second = 0;
};

TEST_P(PrintCommandsTest, AScreenWithoutABoardHasNothingToPrint)
{
    // Neither a season is chosen nor a wager loaded, which is what makes this a screen without a
    // board.
    auto window = openPrintingScreen();
    // Goes through the toolbar handler with the button's key, while the other tests call PrintMenu
    // directly.
    commands->tlbSearch_ButtonClick(QStringLiteral("Print"));
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_EQ(prompts.last().text, QStringLiteral("There is nothing to print."));
    EXPECT_EQ(prompts.last().title, QStringLiteral("Nothing To Print"));
    // The mask leaves just the icon bits of the style, so the buttons and other flags of the
    // message do not matter here.
    EXPECT_EQ(prompts.last().style & MsgBox::IconMask, MsgBox::Exclamation);
    // An empty list and a count of 0 together show that the command ended before both the print
    // choice and the printer dialog.
    EXPECT_TRUE(offered.isEmpty());
    EXPECT_EQ(printerDialogs, 0);
}

TEST_P(PrintCommandsTest, ANewWagerOffersTheBlankSheetAndASavedOneItsOwnPrintouts)
{
    const int wager = bookWithAWager();
    auto window = openPrintingScreen();
    chooseSeason(*window);
    // Cancel, or the close box: nothing printed, nothing said.
    commands->PrintMenu();
    // `choice` is still 0, so the dialog is cancelled after its options were noted. With a season
    // chosen but no saved wager, just the blank sheet can be printed.
    EXPECT_EQ(offered, QStringList{QStringLiteral("Blank Pick Sheet")});
    EXPECT_EQ(printerDialogs, 0);

    window->GetWager(wager, 0);
    commands->PrintMenu();
    EXPECT_EQ(offered, QStringList({QStringLiteral("Blank Pick Sheet"), QStringLiteral("Selected Picks"),
                                    QStringLiteral("Wager Result")}));
    EXPECT_EQ(printerDialogs, 0);
    EXPECT_TRUE(prompts.prompts().isEmpty());
}

TEST_P(PrintCommandsTest, ACancelledPrinterDialogPrintsNothingAndSaysNothing)
{
    const int wager = bookWithAWager();
    auto window = openPrintingScreen();
    window->GetWager(wager, 0);
    printerChosen = false;
    // The cancel comes at the second dialog: the print choice is answered with OK each time, so
    // the printer dialog must be reached once for each of the three options.
    for (int option : {1, 2, 3}) {
        choice = option;
        commands->PrintMenu();
    }
    EXPECT_EQ(printerDialogs, 3);
    // No printout has begun in this test, so there must be no print object. A cancel that created
    // one would show up here.
    EXPECT_EQ(commands->oPrint(), nullptr);
    EXPECT_TRUE(prompts.prompts().isEmpty());
    EXPECT_EQ(statusPrompt(*window), QStringLiteral("Modify this wager."));
    // Qt keeps override cursors on a stack. A null pointer means that each busy cursor set on the
    // way was also restored.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_P(PrintCommandsTest, APrinterFailingHalfWayDropsTheDocumentAndSaysSo)
{
    const int wager = bookWithAWager();
    auto window = openPrintingScreen();
    window->GetWager(wager, 0);
    struct Case
    {
        int option;
        const char *failOn;
    };
    // The blank sheet and the selected picks are stopped at their first failing TabTo, the wager
    // result at Print. All three must end in the same state, whichever operation broke.
    for (const Case &c : {Case{1, "TabTo"}, Case{2, "TabTo"}, Case{3, "Print"}}) {
        SCOPED_TRACE(c.option);
        choice = c.option;
        failOn = QLatin1String(c.failOn);
        // Cleared in each round, so the count of 1 below means one message for this printout
        // alone.
        prompts.clear();
        commands->PrintMenu();
        ASSERT_EQ(prompts.prompts().size(), 1);
        EXPECT_TRUE(prompts.last().text.startsWith(QStringLiteral("An error occurred printing.\r\n")));
        EXPECT_TRUE(prompts.last().text.endsWith(QLatin1String("Out of paper")));
        EXPECT_EQ(prompts.last().style & MsgBox::IconMask, MsgBox::Critical);
        // Just the start of the title is compared. The digits after the minus sign are left open.
        EXPECT_TRUE(prompts.last().title.startsWith(QLatin1String("Error: -")));
        // Aborted and not Ended: the half-finished document has to be thrown away, not sent to the
        // printer as a short one.
        EXPECT_TRUE(surface->Aborted());
        EXPECT_FALSE(surface->Ended());
        EXPECT_EQ(statusPrompt(*window), QStringLiteral("Modify this wager."));
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    }
}

TEST_P(PrintCommandsTest, TheThreePrintoutsOfASmallBook)
{
    const int wager = bookWithAWager();
    auto window = openPrintingScreen();
    window->GetWager(wager, 0);
    // Stops the test at once if the wager did not load, since the header and the golden texts
    // below all depend on it.
    ASSERT_EQ(window->WagerNumber(), wager);
    const struct
    {
        int option;
        const char *golden;
        const char *header;
    } printouts[] = {{1, "pick-sheet.txt", "Pick Sheet"},
                     {2, "selected-picks.txt", "Selected Picks For Wager ID %1"},
                     {3, "wager-result.txt", "Wager Result"}};
    for (const auto &printout : printouts) {
        SCOPED_TRACE(printout.golden);
        choice = printout.option;
        prompts.clear();
        commands->PrintMenu();
        // Success also gives exactly one message. If the count is wrong, the text of the last
        // message is printed, which would show a printing error at once.
        ASSERT_EQ(prompts.prompts().size(), 1) << qPrintable(prompts.last().text);
        EXPECT_EQ(prompts.last().title, QStringLiteral("Printing Completed"));
        // "Front Desk" is the name that ChoosePrinter returned together with the surface.
        EXPECT_EQ(prompts.last().text, QStringLiteral("Output has been sent to Front Desk"));
        EXPECT_EQ(prompts.last().style & MsgBox::IconMask, MsgBox::Information);
        ASSERT_TRUE(surface->Ended());
        // The print object stays until the next printout replaces it.
        ASSERT_NE(commands->oPrint(), nullptr);
        // Just the second header holds %1. For wager 7 it becomes "Selected Picks For Wager ID 7",
        // and the replacement leaves the other two as they are.
        EXPECT_EQ(commands->oPrint()->Header(),
                  QString::fromLatin1(printout.header).replace(QStringLiteral("%1"), QString::number(wager)));
        QString document = PicksPrintTests::PrintedDocument(*surface);
        // The wager's number is the back-end's.
        document.replace(QStringLiteral("Wager ID %1").arg(wager), QStringLiteral("Wager ID <n>"));
        // The line feed is part of the pattern, so the number must match as a whole: wager 1 is
        // not found in "Wager ID:   12". Once the number is masked, one golden file serves both
        // back-ends.
        document.replace(QStringLiteral("Wager ID:   %1\n").arg(wager), QStringLiteral("Wager ID:   <n>\n"));
        compareGolden(QLatin1String(printout.golden), document);
        EXPECT_EQ(statusPrompt(*window), QStringLiteral("Modify this wager."));
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    }
}

TEST_P(PrintCommandsTest, APickSheetPrintedIntoAPdfFile)
{
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    // A missing tool fails the test and does not skip it, so a machine without pdftotext cannot
    // pass unnoticed.
    ASSERT_FALSE(pdftotext.isEmpty()) << "pdftotext (poppler-utils) is needed";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pdf = dir.filePath(QStringLiteral("sheet.pdf"));
    bookWithAWager();
    auto window = openPrintingScreen();
    chooseSeason(*window);
    // Takes the place of the recording printer that openPrintingScreen installed, so it must be
    // set after that call. The dialog callback stays in use and still answers the print choice.
    commands->ChoosePrinter = [pdf]() -> std::optional<PicksPrinter> {
        struct Job
        {
            // The order of these members matters. They are destroyed in reverse, so the surface
            // goes before the printer it was built on.
            QPrinter printer{QPrinter::HighResolution};
            std::unique_ptr<Printing::PainterSurface> surface;
        };
        auto job = std::make_shared<Job>();
        job->printer.setOutputFormat(QPrinter::PdfFormat);
        job->printer.setOutputFileName(pdf);
        job->surface = std::make_unique<Printing::PainterSurface>(job->printer);
        // The shared job in the third place owns both the printer and the surface behind the plain
        // pointer. Without it both would be gone as soon as this callback returned.
        return PicksPrinter{job->surface.get(), pdf, job};
    };
    choice = 1;
    commands->PrintMenu();
    // Checked before the file is read, so a failed printout is reported as such and not as missing
    // text.
    ASSERT_EQ(prompts.last().title, QStringLiteral("Printing Completed"));
    QProcess process;
    // The "-" sends the text to standard output, and -layout keeps pieces of one row side by side.
    // That lets "451 Denver" be found as one string although a number and a name may be printed
    // separately.
    process.start(pdftotext, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(process.waitForFinished(30000));
    const QString text = QString::fromUtf8(process.readAllStandardOutput());
    // The rows looked for are the away team of the first game and the home team of the second. The
    // print time is matched to the second, so it holds only with the clock fixed at that noon.
    for (const char *expected : {"Pick Sheet", "Player:", "Bet Type:", "Game Date", "Money Line", "451 Denver",
                                 "454 Chicago", "Date Printed: 12/14/2026 12:00:00 PM"})
        EXPECT_TRUE(text.contains(QLatin1String(expected))) << expected << "\n" << text.toStdString();
}

// The TEST_P bodies above run just for the parameters an instantiation supplies. This line gives
// them the back-ends.
CORBALT_INSTANTIATE_BACKENDS(PrintCommandsTest);

} // namespace
