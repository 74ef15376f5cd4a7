// The wager screen's Print command: the print choices, and the blank pick sheet, the selected
// picks and the wager result printed through one print object that the next printout replaces.

#include "app/screenkit/MessageTexts.h"
#include "app/screenkit/ScopedGuards.h"
#include "app/wagerboard/BetTypeName.h"
#include "app/wagerboard/frmPicks.h"
#include "app/wagercommands/frmPrintOptions.h"
#include "app/wagercommands/picks/PicksCommands.h"
#include "business/datacore/CField.h"
#include "business/wagerbook/CPick.h"
#include "business/wagerbook/CWager.h"
#include "common/Clock.h"
#include "common/Conversion.h"
#include "common/PromptService.h"
#include "common/Variant.h"
#include "controls/lookup/Lookup.h"
#include "platform/pickcontrols/XBWagrex.h"
#include "printing/print/CPrint.h"
#include "printing/print/PrinterChoice.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace Corbalt::WagerCommands {

namespace {

using Printing::CPrint;

// The page layout counts in characters, one column to a character, so the font has to be
// fixed-pitch. A proportional font would let the board's columns drift.
const QString kPrintFont = QStringLiteral("Courier New");

// The style flags are added up, which works while each is a separate bit: bold and underline make
// 80, and centring adds 2 for the board's 82.
constexpr int kBoardHeader = CPrint::fsCenter + CPrint::fsBold + CPrint::fsUnderline; // 82
constexpr int kResultHeader = CPrint::fsBold + CPrint::fsUnderline;                   // 80

void printingFailed(const QString &description, const QString &title)
{
    Prompts().Show(QStringLiteral("An error occurred printing.") + ScreenKit::kCrLf + description, MsgBox::Critical, title);
}

} // namespace

// Works on the first wager of the collection, which counts from 1. Without a wager, or with one
// that has no picks, even the blank pick sheet is refused.
void PicksCommands::PrintMenu()
{
    try {
        CWagers &wagers = m_form.oWager();
        CWager *wager = wagers.Count() > 0 ? wagers.Item(QVariant(1)) : nullptr;
        if (!wager || wager->Picks().Count() == 0) {
            Prompts().Show(QStringLiteral("There is nothing to print."), MsgBox::Exclamation,
                           QStringLiteral("Nothing To Print"));
            return;
        }
        // Kept outside the dialog's block, so the options dialog is destroyed before a printout
        // opens the printer dialog over the same form.
        qint16 selected = 0;
        {
            frmPrintOptions dialog(&m_form);
            dialog.SetOptionCaption(1, QStringLiteral("Blank Pick Sheet"));
            // The wager's own printouts only for a saved wager.
            if (!m_form.m_cmdResult->isHidden()) {
                // The option numbers are the cases of the switch below, so a caption and its case
                // have to change together.
                dialog.SetOptionCaption(2, QStringLiteral("Selected Picks"));
                dialog.SetOptionCaption(3, QStringLiteral("Wager Result"));
            }
            dialog.PositionControls();
            runDialog(dialog);
            m_form.update();
            selected = dialog.Selected;
        }
        switch (selected) {
        case 1:
            PrintPickSheet();
            break;
        case 2:
            PrintSelectedPicks();
            break;
        case 3:
            PrintWagerResult();
            break;
        default:
            break; // cancelled
        }
    } catch (const CorbaltError &e) {
        ShowError(e);
    }
}

// The frame shared by the three printouts: it chooses the printer, builds a fresh CPrint, lets the
// callback fill it, ends the document and tells the clerk. An error thrown in the callback ends in
// the catch blocks here, which abort the output and show the message, so the callbacks have no
// error handling of their own.
void PicksCommands::runPrintout(const std::function<void(CPrint &)> &print)
{
    std::optional<ScreenKit::BusyCursor> busy;
    // Stays null until a printer is chosen, so the catch blocks abort only a job that has a
    // surface.
    Printing::PrintSurface *surface = nullptr;
    // Whatever happens, the pointer and the prompt come back before any message.
    const auto restore = [&] {
        busy.reset();
        QCoreApplication::processEvents();
        ShowWagerStatus(QString());
    };
    try {
        // A ChoosePrinter function, when one is set, takes the place of the printer dialog.
        const std::optional<PicksPrinter> printer = ChoosePrinter ? ChoosePrinter() : Printing::ChoosePrinterInDialog(&m_form);
        if (!printer || !printer->surface) {
            ShowWagerStatus(QString());
            return; // the printer dialog was cancelled: nothing is said
        }
        // Set only now, so that the clerk works in the printer dialog with the normal pointer.
        busy.emplace();
        ShowWagerStatus(QStringLiteral("Formatting Output..."));
        QCoreApplication::processEvents();
        m_form.repaint();

        // The order matters: the previous CPrint was built on the previous job's surface, so it is
        // destroyed before m_printJob gives up what that job kept. The new object is made only
        // once the new job is held.
        m_oPrint.reset();
        m_printJob = printer->keep;
        surface = printer->surface;
        m_oPrint = std::make_unique<CPrint>(*surface);
        // Gives each page begun during the printout its headings. The handler reads m_oPrint, so
        // the object must already be stored there. The connection ends with the print object or
        // the form, whichever goes first.
        QObject::connect(m_oPrint.get(), &CPrint::NewPageGenerated, &m_form, [this] { oPrint_NewPageGenerated(); });
        m_oPrint->SetFontName(kPrintFont);
        m_oPrint->SetFontSize(10);
        print(*m_oPrint);
        // Still inside the try: an error while the document is being ended also aborts the output
        // and is reported.
        m_oPrint->EndDoc();

        m_form.repaint();
        restore();
        Prompts().Show(QStringLiteral("Output has been sent to ") + printer->deviceName, MsgBox::Information,
                       QStringLiteral("Printing Completed"));
    } catch (const CorbaltError &e) {
        // Nothing half printed goes to the printer.
        if (surface)
            surface->Abort();
        restore();
        printingFailed(e.Description(), QStringLiteral("Error: ") + QString::number(static_cast<qint32>(e.Number())));
    } catch (const std::exception &e) {
        if (surface)
            surface->Abort();
        restore();
        printingFailed(QString::fromLocal8Bit(e.what()), QStringLiteral("Error"));
    }
}

// The settings are copied, but each line and pick is a function holding a plain pointer into the
// live collections. The result must therefore be used before the board or the wager is loaded
// again, which is why each printout builds it inside its own callback and prints it at once.
PrintedBoard PicksCommands::printedBoard(bool withPicks)
{
    const WagerBoard::PicksState &st = m_form.State();
    PrintedBoard board;
    board.betStyle = st.sSeasonBetStyle;
    board.applyVig = st.bApplyVig;
    board.week = st.bWeeks;
    board.period = st.iPeriod;
    board.periodText = m_form.m_cboPeriod->currentText();
    board.seasonText = m_form.m_cboData[0]->currentText();
    board.dateOrWeekText = m_form.m_cboData[1]->currentText();
    board.overID = st.iOverID;
    board.underID = st.iUnderID;
    CLinesOdds &odds = m_form.oLinesOdds();
    for (qint32 i = 1; i <= odds.Count(); ++i) {
        if (const CLineOdd *line = odds.Item(QVariant(i)))
            board.lines.append([line](const QString &name) { return line->Text(name); });
    }
    CWagers &wagers = m_form.oWager();
    if (withPicks && wagers.Count() > 0) {
        if (CWager *wager = wagers.Item(QVariant(1))) {
            for (auto &pick : wager->Picks()) {
                const CPick *one = pick.get();
                board.picks.append([one](const QString &name) { return one->Text(name); });
            }
        }
    }
    return board;
}

void PicksCommands::PrintPickSheet()
{
    runPrintout([this](CPrint &print) {
        const PrintedBoard board = printedBoard(false);
        Printing::SetDatePrintedFrame(print, QStringLiteral("Pick Sheet"), kBoardHeader);
        SetPickSheetHeaders(print, board);
        print.InitializePrint(true);
        // The first page's headings are printed by this direct call, after InitializePrint and
        // before the body. Left out, the board would start without them.
        oPrint_NewPageGenerated();
        PrintBoardBody(print, board);
    });
}

// The header values come from the boxes on the screen and not from the wager's record, so what is
// printed is what the clerk sees. The ID in the title is the Tag that saveCompleteFirstPart puts
// on the panel.
void PicksCommands::PrintSelectedPicks()
{
    runPrintout([this](CPrint &print) {
        const WagerBoard::PicksState &st = m_form.State();
        const PrintedBoard board = printedBoard(true);
        PrintedWager wager;
        wager.player = m_form.m_luPlayer->Text();
        wager.betType = m_form.m_cboCustomBet->currentText();
        wager.customBet = st.sCustomBetType;
        wager.origAmount = m_form.m_txtOrigWagerAmt->text();
        wager.wagerAmount = m_form.m_txtWager->Value();
        wager.payout = m_form.m_txtPayout->text();
        wager.result = m_form.m_lblResult->text();
        // The player's parlay vig is asked for only where it can matter.
        wager.ownVigParlay = WagerBoard::BetTypeName(st.sCustomBetType).Parlay() && st.bPlayerVigs
            && !GetPlayerParlayVig(st.sCustomBetDesc).isEmpty();
        Printing::SetDatePrintedFrame(print, QStringLiteral("Selected Picks For Wager ID ") + m_form.m_panWagerID->property("Tag").toString(),
                     kBoardHeader);
        SetSelectedPicksHeaders(print, board, wager);
        print.InitializePrint(true);
        oPrint_NewPageGenerated();
        PrintBoardBody(print, board);
    });
}

void PicksCommands::PrintWagerResult()
{
    runPrintout([this](CPrint &print) {
        Printing::SetDatePrintedFrame(print, QStringLiteral("Wager Result"), kResultHeader);
        CWagers &wagers = m_form.oWager();
        CWager *wager = wagers.Count() > 0 ? wagers.Item(QVariant(1)) : nullptr;
        const CField *field = wager ? wager->Fields().Item(QStringLiteral("WagerID")) : nullptr;
        // Without a wager or a WagerID field the number is 0, and ResultInfo is still asked with
        // it.
        const qint32 wagerID = field ? Conv::CLng(QVariant(Conv::Val(Variant::Text(field->Value())))) : 0;
        QString result;
        wagers.ResultInfo(wagerID, &result);
        print.InitializePrint(true);
        // A text longer than the page goes on over as many pages as it needs.
        print.BuildLine(CPrint::aAppendPrint, result, 0, 0);
    });
}

// Called both by the signal and directly by the board printouts. It goes through m_oPrint, the
// same object the callbacks receive as their parameter, and does nothing while there is none.
void PicksCommands::oPrint_NewPageGenerated()
{
    if (m_oPrint)
        PrintPageHeadings(*m_oPrint, m_form.State().sSeasonBetStyle, m_form.State().bApplyVig);
}

} // namespace Corbalt::WagerCommands
