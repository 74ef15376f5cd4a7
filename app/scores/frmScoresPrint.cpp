// Printing the loaded date or week: the games with their scores, four lines a game, or the
// propositions with their winner, with the sub-headers and column headings on every page.

#include "app/scores/ScoresLayout.h"
#include "app/scores/frmScores.h"
#include "app/screenkit/MessageTexts.h"
#include "business/datacore/CField.h"
#include "common/Conversion.h"
#include "common/CorbaltError.h"
#include "common/PromptService.h"
#include "common/Variant.h"
#include "printing/print/CPrint.h"
#include "printing/print/PrinterChoice.h"

#include <QComboBox>

namespace Corbalt::Scores {

namespace {

using Printing::CPrint;

// Courier New gives every character the same width. Positions here are column numbers: a team name
// cut to 25 characters from column 20 ends at column 44, short of the score at column 48.
const QString kPrintFont = QStringLiteral("Courier New");
constexpr int kPlain = 0;
// Style flags are added, not or-ed, so a flag may appear just once in a sum. The two sums differ
// by fsCenter alone: 82 - 80 = 2.
constexpr int kHeadingStyle = CPrint::fsBold + CPrint::fsUnderline;                  // 80
constexpr int kHeaderStyle = CPrint::fsCenter + CPrint::fsBold + CPrint::fsUnderline; // 82


// A game's date field as the printed page takes it, "MM/dd/yyyy" (its own text when no date).
QString printedDateOf(const CSchedule &game)
{
    const CField *field = game.Fields().Item(QStringLiteral("GameDate"));
    if (!field)
        return QString();
    const QVariant value = field->Value();
    // Capital MM is the month in Qt's format; lowercase mm would print minutes.
    if (Conv::IsDate(value))
        return Conv::CDate(value).date().toString(QStringLiteral("MM/dd/yyyy"));
    return Variant::TrimmedText(value);
}

// A missing field gives an invalid QVariant instead of an error, and the callers turn whatever
// comes back into text or hand it to PrintedScores.
QVariant printedValue(const CSchedule &game, const char *name)
{
    const CField *field = game.Fields().Item(QLatin1String(name));
    return field ? field->Value() : QVariant();
}

} // namespace

// Runs one print job from start to end: checks that something is loaded, takes a printer, lets
// printGames or printPropositions write the lines, then closes the document and reports. m_oPrint
// lends the local CPrint to those methods and to the page handler, so it must be null again on
// every way out.
void frmScores::PrintScores()
{
    if (m_oSchedules->Count() == 0) {
        Prompts().Show(QStringLiteral("A season and game date must be selected."), MsgBox::OKOnly + MsgBox::Exclamation,
                       QStringLiteral("Nothing To Print"));
        return;
    }
    // Declared outside the try so that the handlers below can drop the busy cursor before their
    // message box opens. It is filled only after the printer dialog, which therefore runs with the
    // normal cursor.
    std::optional<ScreenKit::BusyCursor> busy;
    try {
        const std::optional<ScoresContext::Printer> printer =
            m_context.choosePrinter ? m_context.choosePrinter() : Printing::ChoosePrinterInDialog(this);
        if (!printer || !printer->surface)
            return; // the dialog was cancelled: nothing is said
        busy.emplace();
        UpdateStatusBar(QStringLiteral("Formatting Output..."));
        // repaint draws at once; a queued update would wait for the event loop, which this method
        // holds up while it formats.
        repaint();
        CPrint print(*printer->surface);
        m_oPrint = &print;
        // Connected before any text is written, so that page breaks inside the print methods reach
        // the heading handler. The connection ends when print is destroyed.
        connect(&print, &CPrint::NewPageGenerated, this, &frmScores::oPrint_NewPageGenerated);
        print.SetFontName(kPrintFont);
        print.SetFontSize(10);
        if (sBetStyle == QLatin1String("Future"))
            printPropositions();
        else
            printGames();
        // EndDoc comes before the pointer is cleared: a page started while it finishes can still
        // get its headings, because the handler does nothing once m_oPrint is null.
        print.EndDoc();
        m_oPrint = nullptr;
        busy.reset();
        UpdateStatusBar(QString());
        Prompts().Show(QStringLiteral("Output has been sent to ") + printer->deviceName,
                       MsgBox::OKOnly + MsgBox::Information, QStringLiteral("Printing Completed"));
    } catch (const CorbaltError &e) {
        // Unwinding has already destroyed the local CPrint here, so the pointer must be cleared
        // before the message box lets other events run.
        m_oPrint = nullptr;
        busy.reset();
        UpdateStatusBar(QString());
        Prompts().Show(QStringLiteral("An error occurred printing.") + ScreenKit::kCrLf + e.Description(),
                       MsgBox::OKOnly + MsgBox::Critical, QStringLiteral("Error: ") + QString::number(qint32(e.Number())));
    } catch (const std::exception &e) {
        m_oPrint = nullptr;
        busy.reset();
        UpdateStatusBar(QString());
        Prompts().Show(QStringLiteral("An error occurred printing.") + ScreenKit::kCrLf + QString::fromLocal8Bit(e.what()),
                       MsgBox::OKOnly + MsgBox::Critical, QStringLiteral("Error"));
    }
}

// The title over every page and the printing time under it, as both layouts have them.

void frmScores::printGames()
{
    // Relies on PrintScores having set m_oPrint and checked that at least one game is loaded.
    CPrint &print = *m_oPrint;
    Printing::SetDatePrintedFrame(print, QStringLiteral("Scores"), kHeaderStyle);
    print.SetSubHeader1(QStringLiteral("Season:    ") + m_cboData[0]->currentText());
    QString dateLine = (bWeeks ? QStringLiteral("Week:      ") : QStringLiteral("Game Date: ")) + m_cboData[1]->currentText();
    // With a period chosen the second sub-header becomes two lines and a closing break, for
    // instance the game date, then "Period:    1st Half". For iPeriod 0 it stays a single line.
    if (iPeriod > 0)
        dateLine += ScreenKit::kCrLf + QStringLiteral("Period:    ") + m_cboPeriod->currentText() + ScreenKit::kCrLf;
    print.SetSubHeader2(dateLine);
    print.InitializePrint(true);
    // The first page gets its headings from this direct call. Both sub-headers must be set by now,
    // since the handler reads them back from the CPrint.
    oPrint_NewPageGenerated();

    // U+00AF is a bar at the top of its character cell, so 150 of them draw a separating line
    // close under the game.
    const QString rule(150, QChar(0x00AF));
    for (auto &item : *m_oSchedules) {
        const CSchedule &game = *item;
        QString dateText;
        QString timeText;
        GameDateTimeText(printedDateOf(game), Variant::Text(printedValue(game, "GameTime")), dateText, timeText);
        // The full weekday name, so 09/07/2003 gives Sunday; text that is no date leaves the day
        // empty.
        const QString day = Conv::IsDate(dateText) ? Conv::Format(Conv::CDate(dateText), QStringLiteral("dddd")) : QString();
        const PrintedGame scores = PrintedScores(printedValue(game, "AwayScore"), printedValue(game, "HomeScore"),
                                                 printedValue(game, "Postponed"), printedValue(game, "NotRegGame"));
        // aAppend leaves the line open and aAppendPrint ends it. A game thus becomes day, away
        // team and away score; date and "@"; time, home team and home score; then the rule.
        print.BuildLine(CPrint::aAppend, day, 1, kPlain);
        print.BuildLine(CPrint::aAppend, game.Text(QStringLiteral("Away Team")).left(25), 20, kPlain);
        print.BuildLine(CPrint::aAppendPrint, scores.awayScore, 48, kPlain);
        print.BuildLine(CPrint::aAppend, dateText, 1, kPlain);
        print.BuildLine(CPrint::aAppendPrint, QStringLiteral("@"), 20, kPlain);
        print.BuildLine(CPrint::aAppend, timeText, 1, kPlain);
        print.BuildLine(CPrint::aAppend, game.Text(QStringLiteral("Home Team")).left(25), 20, kPlain);
        // A postponed game's time line is ended by the rule, which opens at column 1.
        if (Conv::Val(Variant::Text(printedValue(game, "Postponed"))) == 0)
            print.BuildLine(CPrint::aAppendPrint, scores.homeScore, 48, kPlain);
        print.BuildLine(CPrint::aAppendPrint, rule, 1, kPlain);
        // Asks for the four lines that the next game takes, so the number must change together
        // with the lines written above.
        print.IsThereEnoughRoom(QStringLiteral("test"), 4);
    }
}

// Writes one line a proposition under the same frame as the games, using columns 1 and 20 only.
void frmScores::printPropositions()
{
    CPrint &print = *m_oPrint;
    Printing::SetDatePrintedFrame(print, QStringLiteral("Proposition Results"), kHeaderStyle);
    print.SetSubHeader1(QStringLiteral("Season:     ") + m_cboData[0]->currentText());
    QString dateLine = QStringLiteral("Event Date: ") + m_cboData[1]->currentText();
    // Item counts from 1. The first proposition's Postponed value speaks for the whole event date
    // in the sub-header.
    if (CSchedule *first = m_oSchedules->Item(1); first && Conv::Val(Variant::Text(printedValue(*first, "Postponed"))) == 1)
        dateLine += QStringLiteral(" ** Event Postponed **");
    print.SetSubHeader2(dateLine);
    print.InitializePrint(true);
    oPrint_NewPageGenerated();

    // Only appended pieces: the next proposition's date opens its line, EndDoc ends the last.
    for (auto &item : *m_oSchedules) {
        const CSchedule &proposition = *item;
        print.BuildLine(CPrint::aAppend, printedDateOf(proposition), 1, kPlain);
        // Postponement outranks the winner mark: Postponed 1 with PropWinner 1 prints the plain
        // entity, while 0 with 1 prints it bold with " ** Winner **".
        const bool winner = Conv::Val(Variant::Text(printedValue(proposition, "Postponed"))) == 0
            && Conv::Val(Variant::Text(printedValue(proposition, "PropWinner"))) == 1;
        const QString entity = proposition.Text(QStringLiteral("Entity")).trimmed();
        if (winner)
            print.BuildLine(CPrint::aAppend, entity + QStringLiteral(" ** Winner **"), 20, CPrint::fsBold);
        else
            print.BuildLine(CPrint::aAppend, entity, 20, kPlain);
    }
}

// Writes the top of a page, called directly for the first page and by the signal for later ones.
// Its columns 1, 20 and 48 must match those of the two row-writing methods.
void frmScores::oPrint_NewPageGenerated()
{
    if (!m_oPrint)
        return;
    CPrint &print = *m_oPrint;
    print.BuildLine(CPrint::aAppendPrint, print.SubHeader1(), 1, kPlain);
    print.BuildLine(CPrint::aAppendPrint, print.SubHeader2(), 1, kPlain);
    print.BuildLine(CPrint::aBlankLine, QString(), 1, kPlain);
    // Propositions have no score column and no regulation-game note, so their headings end here,
    // also with the line left open.
    if (sBetStyle == QLatin1String("Future")) {
        print.BuildLine(CPrint::aAppend, QStringLiteral("Event Date"), 1, kHeadingStyle);
        print.BuildLine(CPrint::aAppend, QStringLiteral("Proposition"), 20, kHeadingStyle);
        return;
    }
    print.BuildLine(CPrint::aAppendPrint, QStringLiteral("NRG = Not a regulation game"), 1, CPrint::fsBold);
    print.BuildLine(CPrint::aBlankLine, QString(), 1, kPlain);
    // The heading line stays open: the first game's day opens the next line.
    print.BuildLine(CPrint::aAppend, QStringLiteral("Game Date"), 1, kHeadingStyle);
    print.BuildLine(CPrint::aAppend, QStringLiteral("Teams"), 20, kHeadingStyle);
    print.BuildLine(CPrint::aAppend, QStringLiteral("Score"), 48, kHeadingStyle);
}

} // namespace Corbalt::Scores
