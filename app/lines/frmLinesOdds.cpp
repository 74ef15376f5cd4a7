/*
 * Runs the entry board for game lines (page 0) and for the odds of futures (page 1). A page
 * appears in two steps: a Load method lays out rows from m_oSchedules without a record, then a
 * Fill method binds the m_oLinesOdds records to them by ScheduleID. Paging moves iFirstRow and
 * repeats both steps, while bRowsLoaded keeps the records in memory from being read again. Edits
 * go through writeEntry into those records, and the save commands first validate what is still
 * being typed. Closing passes through queryUnload, which can refuse, before unload removes the
 * extra rows.
 */
#include "app/lines/frmLinesOdds.h"

#include "app/lines/LinesLayout.h"
#include "app/lines/LinesScreenParts.h"
#include "app/lines/frmHistory.h"
#include "app/screenkit/BoardPaging.h"
#include "app/screenkit/KeyedStatusBar.h"
#include "app/screenkit/MessageTexts.h"
#include "app/screenkit/RecordScreen.h"
#include "app/screenkit/ScopedGuards.h"
#include "app/screenkit/WindowKeys.h"
#include "app/screenkit/WindowPlacement.h"
#include "app/screenkit/SeasonDateBar.h"
#include "app/wagercommands/frmTeamSearch.h"
#include "business/datacore/CAppConfig.h"
#include "business/datacore/CField.h"
#include "business/games/CLineOdd.h"
#include "business/games/CSchedule.h"
#include "common/Clock.h"
#include "common/Conversion.h"
#include "common/CorbaltError.h"
#include "common/PromptService.h"
#include "common/Variant.h"
#include "common/widgets/Twips.h"
#include "controls/hyperlink/HyperlinkLabel.h"
#include "controls/winscroll/WinScroll.h"
#include "platform/grid/DataGrid.h"
#include "platform/pickcontrols/XBLines.h"
#include "platform/pickcontrols/XBOdds.h"

#include <QAction>
#include <QCalendarWidget>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QScrollArea>
#include <QToolBar>
#include <QToolButton>
#include <QWheelEvent>

#include <algorithm>

namespace Corbalt::Lines {

// A null field gives an empty string. A value that is not a date is returned as its trimmed text,
// so a wording in place of a date still shows.
QString GameDateText(const CField *field)
{
    if (!field)
        return QString();
    const QVariant value = field->Value();
    if (Conv::IsDate(value))
        return Conv::CDate(value).date().toString(QStringLiteral("MM/dd/yyyy"));
    return Variant::TrimmedText(value);
}

// ---- Opening, settings, layout -----------------------------------------------------------------

void frmLinesOdds::Form_Load()
{
    const Platform::Connection &connection = m_context.connection;
    // The business objects get their connection before the reads below use them.
    m_oSeason->SetActiveConnection(connection);
    m_oSchedules->SetActiveConnection(connection);
    m_oManager->SetActiveConnection(connection);
    m_oLinesOdds->SetActiveConnection(connection);
    // The manager record must be read before LoadLinesSettings, which takes the vig, inactivation
    // and sorting settings from it.
    m_oManager->GetManager();
    LoadLinesSettings();
    {
        ScreenKit::FlagGuard loading(Loading());
        ScreenKit::ComboListBox seasons(*m_cboData[0]);
        m_oSeason->GetSeasons(0, &seasons, false, true, false, false, false);
        // No season is chosen at the start. Ctrl+S and Enter test for this -1 and save nothing
        // while it stands.
        m_cboData[0]->setCurrentIndex(-1);
    }
    ShowStatusPrompt(QString());
    LayoutPages();
    // Needs bApplyVig, which LoadLinesSettings has just set, because the column widths depend on
    // it.
    SetColumnLayout(kSpreadMoneyLayout);
    ScreenKit::FillWorkAreaHeight(*this);
    // Laid out again because the window's height may have changed since the first call, and
    // iVisibleRows follows from the layout.
    LayoutPages();
    m_cboData[0]->setFocus();
}

void frmLinesOdds::LoadLinesSettings()
{
    // Neither 0 nor 1, so ValidatePendingEntries touches no row until a page has been loaded.
    iPageKind = -99;
    iVisibleRows = 5;
    iRowHeight = kLinesRowHeight;
    iOddsRowHeight = kOddsRowHeight;
    iPeriod = 0;
    bRowsLoaded = bCheckChanges = bPeriodWagering = false;
    bGetGameDate = true;
    Platform::Recordset &manager = m_oManager->rstData();
    const auto flag = [&manager](const char *column) {
        // With no manager record the setting counts as off. Otherwise a number other than zero
        // means on.
        if (!manager.IsOpen() || manager.IsEOF())
            return false;
        return Conv::Val(Variant::TrimmedText(manager.Field(QLatin1String(column)).Value())) != 0;
    };
    bApplyVig = flag("ApplyVig");
    bInactivateGames = flag("InactivateGames");
    if (manager.IsOpen() && !manager.IsEOF()) {
        const auto sort = qint32(Conv::Val(Variant::TrimmedText(manager.Field(QStringLiteral("GameSortID")).Value())));
        // The stored sort number is turned into its name first; a name other than this one means
        // the games are not sorted by rotation number.
        bSortByRot = m_oManager->GetGameSorting(sort) == QLatin1String("Rotation #");
    }
    // In twips, like the other widths that SetColumnLayout adds it to.
    m_scrollWidth = 235;
    iRowsPerPage = 25;
    // Only a starting value: the Load methods replace it with what SetPageLinks returns.
    iLastRow = 25;
    iFirstRow = 1;
    CAppConfig config;
    config.SetActiveConnection(m_context.connection);
    // Put in upper case because ShowExportMenu compares it with upper-case codes.
    sBookCode = config.GetValue(QStringLiteral("CorbaltCode"), QString()).toUpper();
    sBookName = config.GetValue(QStringLiteral("CorbaltName"), m_context.applicationTitle);
}

void frmLinesOdds::LayoutPages()
{
    // The count goes in and comes back adjusted; ResetScrollArea later multiplies it by the row
    // height to size the rows panel.
    iVisibleRows = layoutPages(kLinesRowHeight, iOddsRowHeight, iVisibleRows);
}

void frmLinesOdds::SetColumnLayout(int iMode)
{
    // The widths are in twips and belong to the page the layout names, so setting the odds layout
    // leaves the stored widths of the lines page alone.
    const ColumnLayout columns = ColumnLayoutOf(iMode, bApplyVig);
    m_moneyHeaderWidth = columns.moneyHeaderWidth;
    const int page = columns.page;
    m_outerWidth[page] = columns.window;
    m_frameWidth[page] = columns.frame;
    m_scrollLeft = columns.scrollLeft;
    // The money line, line and vig headers are adjusted for page 0 only.
    if (page == 0) {
        QLabel *money = m_headers.value(QStringLiteral("lblMoneyLineHeader"));
        placeHeader(money, 5715, m_moneyHeaderWidth);
        m_headers.value(QStringLiteral("lblLineHeader"))->setVisible(columns.lineHeader);
        m_headers.value(QStringLiteral("lblVigATSHeader"))->setVisible(columns.vigHeaders);
        m_headers.value(QStringLiteral("lblVigOUHeader"))->setVisible(columns.vigHeaders);
    }
    m_tools.value(QStringLiteral("Vig"))->setVisible(bApplyVig);
    if (!bApplyVig) {
        // The form narrows to the lines frame, as far as its own controls allow and never so far
        // that the toolbar's last buttons go into its overflow menu.
        m_formWidth = ScreenKit::kBoardFrameLeft + m_frameWidth[0] + 150;
        // The Vig button may just have been hidden, so the toolbar's cached layout is dropped;
        // otherwise the size hint read next could still count the button.
        m_tlbSearch->layout()->invalidate();
        const int least = std::max(minimumSizeHint().width(), m_tlbSearch->sizeHint().width());
        resize(std::max(Widgets::TwipsToPixelsX(m_formWidth, this), least), height());
    }
    // Wide enough for the frame or the scroll bar, whichever reaches further right, plus 60 twips.
    m_boardHost->setMinimumWidth(
        Widgets::TwipsToPixelsX(std::max(ScreenKit::kBoardFrameLeft + m_frameWidth[page], m_scrollLeft + m_scrollWidth) + 60, this));
    for (int i = 0; i < 2; ++i)
        applyGeometry(i);
    update();
}

// Asks each row of the loaded kind to finish its entry, hidden rows included. Those were unbound
// by the Load methods, and writeEntry drops whatever comes from a row without a record.
void frmLinesOdds::ValidatePendingEntries()
{
    if (iPageKind == 0) {
        for (Platform::XBLines *row : std::as_const(m_linesRows))
            row->ValidateEntry();
    } else if (iPageKind == 1) {
        for (Platform::XBOdds *row : std::as_const(m_oddsRows))
            row->ValidateEntry();
    }
}

void frmLinesOdds::Form_Click()
{
    m_mvGameDate->hide();
}

void frmLinesOdds::Form_Activate()
{
    // The focus moves to the rows on activation only when the picks form opened this window;
    // otherwise it stays where it was.
    if (bFromPicksForm)
        focusRows();
}

// ---- Status bar --------------------------------------------------------------------------------

void frmLinesOdds::ShowStatusPrompt(const QString &sPrompt)
{
    showStatus(sPrompt, DefaultPrompt(iPageKind), *m_oSchedules);
}

// ---- Paging ------------------------------------------------------------------------------------

int frmLinesOdds::SetPageLinks(int nTotal)
{
    // The result is the number of the last row to show, which the Load methods use as the end of
    // their loop.
    return setPageLinks(shownPage(), iFirstRow, iRowsPerPage, nTotal);
}

void frmLinesOdds::ShowPageLinks(bool bHide)
{
    showPageLinks(bHide);
}

void frmLinesOdds::hlPrev_Click(int Index)
{
    // May go below 1 here; the Load methods pass iFirstRow through FirstRowWithin, with the page
    // size and the total, before they use it.
    iFirstRow -= iRowsPerPage;
    resizeWindow(Index);
}

void frmLinesOdds::hlNext_Click(int Index)
{
    iFirstRow += iRowsPerPage;
    resizeWindow(Index);
}

// Shows the rows that start at iFirstRow on page Index, 0 for lines and 1 for odds; other values
// are ignored. Load must come before Fill, because Fill looks for its records among the rows that
// Load has just labelled with their ScheduleID.
void frmLinesOdds::resizeWindow(int Index)
{
    if (Index != 0 && Index != 1)
        return;
    fitWindow(Index, Index == 1 ? iOddsRowHeight : kLinesRowHeight);
    // The Fill methods catch their own read errors; this handler is for those raised while the
    // rows are laid out.
    try {
        if (Index == 0) {
            LoadLinesPage();
            FillLinesPage();
        } else {
            LoadOddsPage();
            FillOddsPage();
        }
    } catch (const CorbaltError &e) {
        choiceFailed(e);
    }
}

// ---- The page loads ----------------------------------------------------------------------------

void frmLinesOdds::endBusy()
{
    // Destroying the guard ends the busy state. With no guard held this does nothing, so it may be
    // called twice.
    m_busy.reset();
}

// First step of showing page 0: puts the schedule's games into rows and leaves them without a
// record. FillLinesPage must follow to bind the lines and end the busy cursor.
void frmLinesOdds::LoadLinesPage()
{
    // Cleared first, so that after an early return FillLinesPage finds no row left from the page
    // before.
    iRowsOnPage = 0;
    // A guard already held is kept, so loading twice before a fill doesn't stack two cursors.
    if (!m_busy)
        m_busy = std::make_unique<ScreenKit::BusyCursor>(); // FillLinesPage gives it back
    // Set before ResetScrollArea, which computes the panel's height from it.
    iRowHeight = kLinesRowHeight;
    iPageKind = 0;
    ResetScrollArea();
    const int total = m_oSchedules->Count();
    // With nothing scheduled the rows of both kinds are hidden, since rows of the other kind may
    // remain from an earlier choice.
    if (total == 0) {
        for (Platform::XBLines *row : std::as_const(m_linesRows))
            row->hide();
        for (Platform::XBOdds *row : std::as_const(m_oddsRows))
            row->hide();
        ShowNoSchedule();
        return;
    }
    // The loading notice belongs to a real read. When paging, the records are already in memory
    // and no notice is needed.
    if (!bRowsLoaded)
        ShowLoadingSchedule();
    iFirstRow = FirstRowWithin(iFirstRow, iRowsPerPage, total);
    iLastRow = SetPageLinks(total);
    int r = 0;
    for (int g = iFirstRow; g <= iLastRow; ++g) {
        const CSchedule *game = m_oSchedules->Item(g);
        if (!game)
            break;
        // Rows are numbered from 1 on each page: with iFirstRow at 26, game 26 goes into row 1 and
        // game 30 into row 5.
        r = g - iFirstRow + 1;
        Platform::XBLines *row = linesRow(r);
        row->SetApplyVig(bApplyVig);
        row->SetBetStyle(sBetStyle);
        row->SetAllowTies(bAllowTies);
        // The record is bound by FillLinesPage; until then the row writes nowhere.
        row->SetLinesOddsID(Platform::EntryRow::kNoRecord);
        // The key by which FillLinesPage finds this row again, so it has to be set here.
        row->SetScheduleID(qint32(game->Number(QStringLiteral("ScheduleID"))));
        row->SetText(QStringLiteral("GameDate"), GameDateText(game->Fields().Item(QStringLiteral("GameDate"))));
        row->SetText(QStringLiteral("GameTime"), game->Text(QStringLiteral("GameTime")));
        row->SetText(QStringLiteral("AwayTeam"), game->Text(QStringLiteral("Away Team")));
        row->SetAwayTeamID(qint32(game->Number(QStringLiteral("AwayTeamID"))));
        row->SetText(QStringLiteral("HomeTeam"), game->Text(QStringLiteral("Home Team")));
        row->SetHomeTeamID(qint32(game->Number(QStringLiteral("HomeTeamID"))));
        // By the game's place in the whole list: the first row of page 2 (game 26) is grey.
        row->SetBackColor(ScreenKit::RowColour(g));
        // Both team colours go back to the row's own, which also clears the mark LocateTeam leaves
        // on a found team.
        row->SetAwayBackColor(row->BackColor());
        row->SetHomeBackColor(row->BackColor());
        row->show();
    }
    // Counts the rows really laid out, which is fewer than planned if an item was missing and
    // ended the loop.
    iRowsOnPage = r;
    // Rows of a longer page before stay hidden, out of the Tab order, and bound to no record.
    for (int k = r + 1; k <= m_linesRows.size(); ++k) {
        // Row r is element r - 1 of the list, because rows count from 1 and the list from 0.
        m_linesRows.at(k - 1)->hide();
        m_linesRows.at(k - 1)->SetLinesOddsID(Platform::EntryRow::kNoRecord);
    }
}

void frmLinesOdds::FillLinesPage()
{
    // Without a chosen date or week there is nothing to read.
    if (m_cboData[1]->currentIndex() < 0)
        return;
    try {
        // Reads only when the records aren't in memory yet. Paging and ChangeVig come here with
        // bRowsLoaded set, and a new read would replace edits that have not been saved.
        if (!bRowsLoaded)
            m_oLinesOdds->GetLinesOdds(lSeasonID, sDateOrWeek, false, QDateTime(), iPeriod, bSortByRot, false, 0, 0,
                                       iPeriod == 0);
        // Both conditions are needed: a plain "Money Line" style leaves the four vig fields alone,
        // even in a book that applies vig.
        const bool defaultVig = sBetStyle.contains(QLatin1String("Point Spread")) && bApplyVig;
        {
            ScreenKit::FlagGuard loading(Loading()); // the boxes set below write nothing back
            for (auto &item : *m_oLinesOdds) {
                CLineOdd &line = *item;
                // The row of the game, among the rows of this page only.
                const auto scheduleID = qint32(line.Number(QStringLiteral("ScheduleID")));
                // Searches the page's rows in order and stops at the first match. Records of games
                // on other pages find no row and are skipped; they stay in memory for their own
                // page.
                Platform::XBLines *row = nullptr;
                for (int k = 1; k <= iRowsOnPage && !row; ++k) {
                    if (m_linesRows.at(k - 1)->ScheduleID() == scheduleID)
                        row = m_linesRows.at(k - 1);
                }
                if (!row)
                    continue;
                // The date and time from the record replace those that LoadLinesPage took from the
                // schedule.
                row->SetText(QStringLiteral("GameDate"), GameDateText(line.Fields().Item(QStringLiteral("GameDate"))));
                row->SetText(QStringLiteral("GameTime"), line.Text(QStringLiteral("GameTime")));
                // From here on the row is bound to a record, so the Loading() flag raised above
                // must still hold while the check boxes are set.
                row->SetLinesOddsID(qint32(line.Number(QStringLiteral("LinesOddsID"))));
                row->SetScheduleID(scheduleID);
                row->SetIgnoreWeb(qint16(line.Number(QStringLiteral("IgnoreWeb"))));
                row->SetInactive(qint16(line.Number(QStringLiteral("Inactive"))));
                for (const char *field : {"RotAway", "RotHome", "InfoAway", "InfoHome", "MoneyLineAway",
                                          "MoneyLineHome", "MoneyLineTie", "OverUnder", "Line"})
                    row->SetText(QLatin1String(field), line.Text(QLatin1String(field)));
                // Without default vig the record is finished here and its vig texts are not
                // copied.
                if (!defaultVig)
                    continue;
                for (const char *name : {"VigLineAway", "VigLineHome", "VigOver", "VigUnder"}) {
                    const QString field = QLatin1String(name);
                    if (!line.Text(field).trimmed().isEmpty()) {
                        row->SetText(field, line.Text(field));
                        continue;
                    }
                    // An empty vig takes the book's, and the record carries it from now on.
                    row->SetText(field, managerVig());
                    // Stores what the row now holds, so row and record agree. Only records with a
                    // row on this page are completed; the others follow when their page is filled.
                    line.Fields().Item(field)->SetValue(row->Text(field));
                }
            }
        }
        // The scroll range is worked out after filling, from iRowsOnPage.
        if (m_oSchedules->Count() > 0)
            sizeRows(0);
        ShowPageLinks(false);
        m_picInner[0]->show();
        HideLoadingSchedule();
        endBusy();
        update();
        // Set only once the fill has succeeded. If the first read fails it stays false, and the
        // next call reads again.
        bRowsLoaded = true;
        focusRows();
    } catch (const CorbaltError &e) {
        // The busy cursor is given back before the failure is reported.
        endBusy();
        choiceFailed(e);
    }
}

// The counterpart of LoadLinesPage for futures: one proposition to a row, with a single entity in
// place of two teams. FillOddsPage must follow.
void frmLinesOdds::LoadOddsPage()
{
    // No row counts as laid out until the loop below has finished, so an early return leaves none
    // for FillOddsPage to match.
    iRowsOnPage = 0;
    if (!m_busy)
        m_busy = std::make_unique<ScreenKit::BusyCursor>(); // FillOddsPage gives it back
    // ResetScrollArea reads this height, so it comes first.
    iRowHeight = kOddsRowHeight;
    iPageKind = 1;
    ResetScrollArea();
    const int total = m_oSchedules->Count();
    if (total == 0) {
        for (Platform::XBLines *row : std::as_const(m_linesRows))
            row->hide();
        for (Platform::XBOdds *row : std::as_const(m_oddsRows))
            row->hide();
        ShowNoSchedule();
        return;
    }
    if (!bRowsLoaded)
        ShowLoadingSchedule();
    iFirstRow = FirstRowWithin(iFirstRow, iRowsPerPage, total);
    iLastRow = SetPageLinks(total);
    int r = 0;
    for (int p = iFirstRow; p <= iLastRow; ++p) {
        const CSchedule *proposition = m_oSchedules->Item(p);
        // A missing item ends the page; r still holds the last row that was laid out.
        if (!proposition)
            break;
        r = p - iFirstRow + 1;
        Platform::XBOdds *row = oddsRow(r);
        row->SetApplyVig(bApplyVig);
        row->SetBetStyle(sBetStyle);
        // Unbound until FillOddsPage finds the record, so an entry made in between is dropped by
        // writeEntry.
        row->SetLinesOddsID(Platform::EntryRow::kNoRecord);
        row->SetScheduleID(qint32(proposition->Number(QStringLiteral("ScheduleID"))));
        row->SetText(QStringLiteral("GameDate"), GameDateText(proposition->Fields().Item(QStringLiteral("GameDate"))));
        row->SetText(QStringLiteral("Entity"), proposition->Text(QStringLiteral("Entity")));
        row->SetEntityID(qint32(proposition->Number(QStringLiteral("EntityID"))));
        row->SetBackColor(ScreenKit::RowColour(p));
        // Also removes the colour LocateTeam may have given the entity.
        row->SetEntityBackColor(row->BackColor());
        row->show();
    }
    iRowsOnPage = r;
    for (int k = r + 1; k <= m_oddsRows.size(); ++k) {
        // Spare rows from a longer page are hidden and unbound, so nothing in them can reach a
        // record.
        m_oddsRows.at(k - 1)->hide();
        m_oddsRows.at(k - 1)->SetLinesOddsID(Platform::EntryRow::kNoRecord);
    }
}

// Second step for page 1: copies rotation number, line and inactive mark into the matching rows.
// Unlike FillLinesPage it fills in no default vig and leaves the records as they are.
void frmLinesOdds::FillOddsPage()
{
    if (m_cboData[1]->currentIndex() < 0)
        return;
    try {
        // Futures are read with period 0, whatever iPeriod holds, and only when no records are
        // loaded.
        if (!bRowsLoaded)
            m_oLinesOdds->GetLinesOdds(lSeasonID, sDateOrWeek, false, QDateTime(), 0, bSortByRot, false, 0, 0, false);
        {
            ScreenKit::FlagGuard loading(Loading());
            for (auto &item : *m_oLinesOdds) {
                const CLineOdd &line = *item;
                const auto scheduleID = qint32(line.Number(QStringLiteral("ScheduleID")));
                Platform::XBOdds *row = nullptr;
                for (int k = 1; k <= iRowsOnPage && !row; ++k) {
                    if (m_oddsRows.at(k - 1)->ScheduleID() == scheduleID)
                        row = m_oddsRows.at(k - 1);
                }
                if (!row)
                    continue;
                // Binding comes after the match by ScheduleID; until this call the row carries
                // kNoRecord from LoadOddsPage.
                row->SetLinesOddsID(qint32(line.Number(QStringLiteral("LinesOddsID"))));
                row->SetScheduleID(scheduleID);
                row->SetText(QStringLiteral("RotAway"), line.Text(QStringLiteral("RotAway")));
                row->SetText(QStringLiteral("Line"), line.Text(QStringLiteral("Line")));
                row->SetInactive(qint16(line.Number(QStringLiteral("Inactive"))));
            }
        }
        if (m_oSchedules->Count() > 0)
            sizeRows(1);
        ShowPageLinks(false);
        m_picInner[1]->show();
        HideLoadingSchedule();
        endBusy();
        update();
        // Lets later page changes reuse these records instead of reading them again.
        bRowsLoaded = true;
        focusRows();
    } catch (const CorbaltError &e) {
        endBusy();
        choiceFailed(e);
    }
}

// Returns the manager's vig amount as trimmed text. A missing record or a null amount raises an
// error instead of giving an empty text, because FillLinesPage would store that text in the
// records.
QString frmLinesOdds::managerVig()
{
    Platform::Recordset &manager = m_oManager->rstData();
    const QVariant vig = manager.IsOpen() && !manager.IsEOF() ? manager.Field(QStringLiteral("VigAmt")).Value() : QVariant();
    if (!vig.isValid() || vig.isNull())
        RuntimeError::Raise(RuntimeError::InvalidUseOfNull, QStringLiteral("frmLinesOdds"));
    return Variant::TrimmedText(vig);
}

// Fits the panel and the scroll bar to the rows on the page, in twips. Rows 9000 high in a panel
// of 6000 give a scroll range of 3000; rows that fit hide the bar, and the panel shrinks to their
// height.
void frmLinesOdds::sizeRows(int page)
{
    const int rowHeight = page == 1 ? kOddsRowHeight : kLinesRowHeight;
    m_innerHeight[page] = iRowsOnPage * rowHeight;
    if (m_innerHeight[page] > m_outerHeight[page]) {
        if (bFromPicksForm) {
            // On screen before the bar is placed.
            QCoreApplication::processEvents();
            show();
            repaint();
        }
        m_vsrScroll->SetMax(m_innerHeight[page] - m_outerHeight[page]);
        // Shown after its maximum is set, so the bar never appears with the range of an earlier
        // page.
        m_vsrScroll->SetVisible(true);
    } else {
        m_vsrScroll->SetVisible(false);
        m_outerHeight[page] = m_innerHeight[page]; // the panel shrinks to the rows
    }
    // Applied last, because the panel's height may just have changed.
    applyGeometry(page);
}

void frmLinesOdds::refillPage()
{
    // The bet style decides, not the page shown last.
    if (sBetStyle == kFuture)
        FillOddsPage();
    else
        FillLinesPage();
}

// ---- Frames, notices, scrolling ----------------------------------------------------------------

void frmLinesOdds::ShowLinesFrame()
{
    m_fra[1]->hide();
    m_fra[0]->show();
    if (sBetStyle == QLatin1String("Point Spread & Money Line") || sBetStyle == QLatin1String("Point Spread"))
        m_headers.value(QStringLiteral("lblVigATSHeader"))->setText(QStringLiteral("Vigorish\n(ATS)"));
    // A negative code means no layout for this style, and the odds layout belongs to the other
    // frame; in both cases the columns stay as they are.
    const int code = ColumnCodeOf(sBetStyle, bAllowTies);
    if (code >= 0 && code != kOddsLayout)
        SetColumnLayout(code);
    update();
}

void frmLinesOdds::ShowOddsFrame()
{
    m_fra[0]->hide();
    m_fra[1]->show();
    // The bet style isn't consulted here, since futures have a single layout.
    SetColumnLayout(kOddsLayout);
    update();
}

// Prepares the shown page's panel for iVisibleRows rows. For example, 40 rows of 900 twips would
// make 36000 and are held at 32767. iRowHeight must already belong to the page being loaded.
void frmLinesOdds::ResetScrollArea()
{
    // A 16-bit height, as the panels had.
    resetRowsScroll(shownPage(), iRowHeight, std::min(iVisibleRows * iRowHeight, 32767));
}

void frmLinesOdds::ShowLoadingSchedule()
{
    // The two notices exclude each other: showing one first hides the other.
    HideNoSchedule();
    showNotice(m_lblLoadingSchedule[shownPage()]);
}

void frmLinesOdds::ShowNoSchedule()
{
    HideLoadingSchedule();
    showNotice(m_lblNoSchedule[shownPage()]);
}

void frmLinesOdds::HideLoadingSchedule()
{
    // Hidden on both pages, since the page shown may have changed since the notice went up.
    for (QLabel *notice : m_lblLoadingSchedule)
        notice->hide();
    update();
}

void frmLinesOdds::HideNoSchedule()
{
    for (QLabel *notice : m_lblNoSchedule)
        notice->hide();
}

// ---- Toolbar state -----------------------------------------------------------------------------

void frmLinesOdds::SetWebImportButtons()
{
    QToolButton *web = m_tools.value(QStringLiteral("Web"));
    QToolButton *import = m_tools.value(QStringLiteral("Import"));
    // Both buttons start disabled and are enabled only by a positive answer below, so an error on
    // the way leaves a button off.
    web->setEnabled(false);
    import->setEnabled(false);
    // Futures get neither download nor import, and the drop-down menu is taken off the button.
    if (sBetStyle == kFuture) {
        web->setPopupMode(QToolButton::DelayedPopup);
        web->setMenu(nullptr);
        return;
    }
    try {
        // Without a date or week the download stays off, but the import is still asked for below.
        if (!m_cboData[1]->currentText().isEmpty()) {
            QDate gameDate;
            if (bWeeks) {
                // A floor for the search: the latest valid game date of the week replaces it, and
                // it remains when the list has no valid date.
                gameDate = QDate(1900, 1, 1);
                Platform::Recordset &games = m_oSchedules->rstData();
                if (games.IsOpen() && games.RecordCount() > 0) {
                    for (games.MoveFirst(); !games.IsEOF(); games.MoveNext()) {
                        const QVariant value = games.Field(QStringLiteral("GameDate")).Value();
                        const QDate day = Conv::IsDate(value) ? Conv::CDate(value).date() : QDate();
                        if (day.isValid() && day > gameDate)
                            gameDate = day;
                    }
                    // Puts the recordset back on its first record after the scan, so a later
                    // reader doesn't start at the end.
                    games.MoveFirst();
                }
            } else {
                // The list's text must be in MM/dd/yyyy form; any other text gives an invalid
                // date.
                gameDate = QDate::fromString(ScreenKit::DateOrWeekOf(*m_cboData[1], m_cboData[1]->currentIndex()),
                                             QStringLiteral("MM/dd/yyyy"));
            }
            if (m_oSchedules->DownloadFromWeb(lSeasonID, gameDate, false))
                web->setEnabled(true);
        }
        // Asked with today's date, not with the date or week that is selected.
        if (m_oSchedules->AllowImport(lSeasonID, Clock::Now().date()))
            import->setEnabled(true);
    } catch (const CorbaltError &) {
        // The buttons keep the state reached so far.
    }
    // The arrow with its menu needs an enabled button as well as a season and vig setting that
    // offer the choice; otherwise a click is the only way in.
    const bool dropDown = web->isEnabled() && WebOffersVigChoice(m_cboData[0]->currentText(), bApplyVig);
    if (web->isEnabled()) {
        for (QAction *entry : std::as_const(m_webEntries))
            entry->setVisible(dropDown);
    }
    // Qt doesn't hand the menu's ownership to the button, so taking it off with nullptr leaves
    // m_webMenu intact for the next call.
    web->setMenu(dropDown ? m_webMenu : nullptr);
    web->setPopupMode(dropDown ? QToolButton::MenuButtonPopup : QToolButton::DelayedPopup);
}

// ---- Editing -----------------------------------------------------------------------------------

void frmLinesOdds::writeEntry(const Platform::EntryRow &row, const QString &field, const QString &text, bool checkBox)
{
    // Filling the rows sets their boxes from code; only the clerk's ticks reach the records.
    if (checkBox && Loading())
        return;
    // The Load methods leave rows unbound until they are filled, so an entry made before that has
    // no record to go to.
    if (row.LinesOddsID() == Platform::EntryRow::kNoRecord)
        return;
    // The id is passed as text to look the record up by key; ChangeVig passes an int, which is a
    // position in the list.
    CLineOdd *line = m_oLinesOdds->Item(QString::number(row.LinesOddsID()));
    CField *column = line ? line->Fields().Item(field) : nullptr;
    if (!column) {
        // The entry stays in the row, written to no record.
        Prompts().Show(line ? QStringLiteral("The line has no field %1.").arg(field)
                            : QStringLiteral("The line %1 is not loaded.").arg(row.LinesOddsID()),
                       MsgBox::Exclamation, QStringLiteral("frmLinesOdds"));
        return;
    }
    // Changes the record held in memory; saving is a separate command.
    column->SetValue(text);
}

// ---- Commands ----------------------------------------------------------------------------------

void frmLinesOdds::tlbSearch_ButtonClick(const QString &key)
{
    // Any toolbar command first closes the calendar if it is open.
    m_mvGameDate->hide();
    update();
    if (key == QLatin1String("Save")) {
        // What is being typed is saved with the rest, as Enter and Ctrl+S do.
        ValidatePendingEntries();
        SaveLines();
    } else if (key == QLatin1String("Undo")) {
        UndoLines();
    } else if (key == QLatin1String("FindTeam")) {
        LocateTeam();
    } else if (key == QLatin1String("Off")) {
        ShowOffMenu();
    } else if (key == QLatin1String("Vig")) {
        ChangeVig();
    } else if (key == QLatin1String("Export")) {
        ShowExportMenu();
    } else if (key == QLatin1String("Print")) {
        PrintLinesOdds();
    } else if (key == QLatin1String("Schedule")) {
        OpenSchedule();
    } else if (key == QLatin1String("Import")) {
        ImportSchedule();
    } else if (key == QLatin1String("Web")) {
        DownloadWebLines();
    } else if (key == QLatin1String("About")) {
        // The handler is optional; without one the button does nothing.
        if (m_context.showAbout)
            m_context.showAbout(this);
    } else if (key == QLatin1String("Help")) {
        if (m_context.showHelp)
            m_context.showHelp(kLinesHelp);
    } else if (key == QLatin1String("Exit")) {
        // Goes through closeEvent, so unsaved changes can still stop it.
        close();
    }
}

void frmLinesOdds::tlbSearch_ButtonMenuClick(const QString &key)
{
    m_mvGameDate->hide();
    update();
    if (key == QLatin1String("DownloadLinesOnly"))
        DownloadWebLines();
    else if (key == QLatin1String("DownloadLinesVig"))
        DownloadWebLinesAndVig();
}

// Handles the Ctrl shortcuts and returns true when the key is used up. A shortcut whose button is
// disabled also returns true, so the key doesn't go on to the control that has the focus.
bool frmLinesOdds::Form_KeyDown(int KeyCode, Qt::KeyboardModifiers Shift)
{
    m_mvGameDate->hide();
    // Ctrl must be the only modifier: Ctrl+Shift+S is not taken as Ctrl+S.
    if (Shift != Qt::ControlModifier)
        return false;
    const auto enabled = [this](const char *key) { return m_tools.value(QLatin1String(key))->isEnabled(); };
    switch (KeyCode) {
    case Qt::Key_S:
        // Nothing can be saved before a season is chosen, but the key is used up all the same.
        if (m_cboData[0]->currentIndex() != -1) {
            ValidatePendingEntries();
            SaveLines();
        }
        return true;
    case Qt::Key_F:
        // No test of the button here, because LocateTeam makes its own.
        LocateTeam();
        return true;
    case Qt::Key_V:
        OpenSchedule();
        return true;
    case Qt::Key_O:
        if (enabled("Off"))
            tlbSearch_ButtonClick(QStringLiteral("Off"));
        return true;
    case Qt::Key_E:
        if (enabled("Export"))
            tlbSearch_ButtonClick(QStringLiteral("Export"));
        return true;
    case Qt::Key_G:
        if (enabled("Vig"))
            tlbSearch_ButtonClick(QStringLiteral("Vig"));
        return true;
    case Qt::Key_I:
        if (enabled("Import"))
            ImportSchedule();
        return true;
    case Qt::Key_W:
        if (enabled("Web"))
            DownloadWebLines();
        return true;
    case Qt::Key_Z:
        if (enabled("Undo"))
            UndoLines();
        return true;
    case Qt::Key_P:
        if (enabled("Print"))
            PrintLinesOdds();
        return true;
    case Qt::Key_H:
        if (m_context.showHelp)
            m_context.showHelp(kLinesHelp);
        return true;
    case Qt::Key_Q:
        // Set before close(), because queryUnload reads it to decide whether to validate the entry
        // being typed.
        bExiting = true;
        close();
        return true;
    default:
        return false;
    }
}

void frmLinesOdds::showPopup(const QString &key, QMenu &menu)
{
    QToolButton *button = m_tools.value(key);
    // At the button's left edge, just under the toolbar; the button looks pressed while it is open.
    m_popupPlace = m_tlbSearch->mapToGlobal(QPoint(button->x(), m_tlbSearch->height()));
    button->setDown(true);
    m_popupPressed = true;
    // A popup function supplied by the context replaces the menu's own exec, which would wait here
    // until the menu closes.
    if (m_context.popupMenu)
        m_context.popupMenu(menu, m_popupPlace);
    else
        menu.exec(m_popupPlace);
    // Released once the menu call has returned.
    button->setDown(false);
}

void frmLinesOdds::ShowOffMenu()
{
    // Futures have no entries in this menu, and without loaded lines there is nothing to act on.
    if (sBetStyle == kFuture || m_oLinesOdds->Count() == 0)
        return;
    // A style may match both tests: "Point Spread & Money Line" shows all three entries, while
    // "Money Line" alone shows just the first.
    const bool moneyLine = sBetStyle.contains(QLatin1String("Money Line"));
    const bool spread = sBetStyle.contains(QLatin1String("Point Spread"));
    m_popupEntries.value(QStringLiteral("mnuMoneyLineOff"))->setVisible(moneyLine);
    m_popupEntries.value(QStringLiteral("mnuLineOff"))->setVisible(spread);
    m_popupEntries.value(QStringLiteral("mnuOverUnderOff"))->setVisible(spread);
    showPopup(QStringLiteral("Off"), *m_mnuOffOptions);
}

void frmLinesOdds::ShowExportMenu()
{
    // The push to the full game is for the books that enter the first half's lines first.
    m_popupEntries.value(QStringLiteral("mnuPushToFullGame"))
        ->setEnabled((sBookCode == QLatin1String("KT") || sBookCode == QLatin1String("RW")) && iPeriod == 1);
    showPopup(QStringLiteral("Export"), *m_mnuExportOptions);
}

// ---- History -----------------------------------------------------------------------------------

void frmLinesOdds::xbLines_HistoryClick(int Index)
{
    const Platform::XBLines *row = LinesRow(Index);
    if (!row)
        return;
    // The dialog lives on the stack, so it is destroyed when this method returns, well before its
    // parent.
    frmHistory history(m_context.connection, this);
    history.SeasonID = lSeasonID;
    history.AllowTies = bAllowTies;
    history.setWindowTitle(QStringLiteral("Lines History"));
    try {
        history.GetHistory(row->LinesOddsID(), frmHistory::kGame);
    } catch (const CorbaltError &e) {
        // A failed read is reported and the window is never shown.
        choiceFailed(e);
        return;
    }
    if (history.grdSearch().RowCount() > 0) {
        runDialog(history);
        // Repaints the board the dialog covered and handles waiting events; row is not used after
        // this point.
        repaint();
        QCoreApplication::processEvents();
    } else {
        Prompts().Show(QStringLiteral("There's no history for this game."), MsgBox::Exclamation, QStringLiteral("No History"));
    }
}

void frmLinesOdds::xbOdds_HistoryClick(int Index)
{
    const Platform::XBOdds *row = OddsRow(Index);
    if (!row)
        return;
    frmHistory history(m_context.connection, this);
    // AllowTies keeps its default of false, since it matters for games only.
    history.SeasonID = lSeasonID;
    history.setWindowTitle(QStringLiteral("Odds History"));
    try {
        history.GetHistory(row->LinesOddsID(), frmHistory::kProposition);
    } catch (const CorbaltError &e) {
        choiceFailed(e);
        return;
    }
    if (history.grdSearch().RowCount() > 0)
        runDialog(history);
    else
        Prompts().Show(QStringLiteral("There's no history for this proposition."), MsgBox::Exclamation,
                       QStringLiteral("No History"));
}

// ---- Vig ---------------------------------------------------------------------------------------

void frmLinesOdds::ChangeVig()
{
    // The same test as for a click, so a call that comes another way can't get past a disabled
    // button.
    if (!m_tools.value(QStringLiteral("Vig"))->isEnabled())
        return;
    // Futures and the plain money line don't use the four vig fields.
    if (sBetStyle == kFuture || sBetStyle == QLatin1String("Money Line"))
        return;
    if (m_oLinesOdds->Count() == 0 || !bApplyVig)
        return;
    const QString prompt = QStringList{QStringLiteral("Enter a new vigorish amount."),
                                       QStringLiteral("Examples: -110, -120, +125, EVEN, etc."),
                                       QString(),
                                       QStringLiteral("Note:"),
                                       QStringLiteral("* The vig will be changed for all the games listed here, and "
                                                      "will apply to new wagers only."),
                                       QString(),
                                       QStringLiteral("* The vig used for existing wagers will not change.")}
                               .join(ScreenKit::kCrLf);
    // Upper case lets "even" be entered for "EVEN". An empty or blank answer ends the command
    // without a message.
    const QString vig = Prompts().InputBox(prompt, QStringLiteral("Change Vigorish")).toUpper();
    if (vig.trimmed().isEmpty())
        return;
    // ValidateVig may leave a text here; a false result or a text that isn't empty both refuse the
    // amount.
    QString message;
    // Blanks around the amount make it invalid: only the emptiness test trimmed it.
    if (!CManager::ValidateVig(vig, message) || !message.isEmpty()) {
        Prompts().Show(message, MsgBox::Exclamation, QStringLiteral("Invalid Vig"));
        return;
    }
    // Every loaded game, on every page, not only the rows shown.
    for (int i = 1; i <= m_oLinesOdds->Count(); ++i) {
        // Positions in this list start at 1.
        CLineOdd *line = m_oLinesOdds->Item(i);
        if (!line)
            return;
        for (const char *name : {"VigLineAway", "VigLineHome", "VigOver", "VigUnder"}) {
            CField *field = line->Fields().Item(QLatin1String(name));
            if (!field)
                return; // ends silently; what was changed stays changed
            field->SetValue(vig);
        }
    }
    // Copies the changed records into the visible rows. With bRowsLoaded set nothing is read
    // again, so the new amounts aren't overwritten by stored ones.
    FillLinesPage();
}

// ---- Finding a team ----------------------------------------------------------------------------

void frmLinesOdds::LocateTeam()
{
    // Ctrl+F comes here without testing the button, so the test is made here for both ways in.
    if (!m_tools.value(QStringLiteral("FindTeam"))->isEnabled())
        return;
    try {
        const bool odds = iPageKind != 0;
        WagerCommands::frmTeamSearch search(this);
        search.ShowSport = false;
        const int count = m_oLinesOdds->Count();
        // The size is given in advance: a game adds two rows, away and home, so 10 games need 20,
        // while a proposition adds one.
        search.InitArray(qint16(odds ? count : 2 * count));
        for (auto &item : *m_oLinesOdds) {
            const CLineOdd &line = *item;
            const auto scheduleID = qint32(line.Number(QStringLiteral("ScheduleID")));
            if (odds) {
                search.AddRow(qint32(line.Number(QStringLiteral("EntityID"))), line.Text(QStringLiteral("Entity")),
                              scheduleID, QString(), QString());
            } else {
                search.AddRow(qint32(line.Number(QStringLiteral("AwayTeamID"))), line.Text(QStringLiteral("Away Team")),
                              scheduleID, QString(), QString());
                search.AddRow(qint32(line.Number(QStringLiteral("HomeTeamID"))), line.Text(QStringLiteral("Home Team")),
                              scheduleID, QString(), QString());
            }
        }
        search.FormatGrid();
        runDialog(search);
        // An empty team means the user picked nothing, and the board stays as it is.
        if (search.Team.isEmpty())
            return;
        // The record the user picked, by its game and team.
        const CLineOdd *target = nullptr;
        for (auto &item : *m_oLinesOdds) {
            const CLineOdd &line = *item;
            // Game and team must both match, because the same team can play in several of the
            // listed games.
            if (qint32(line.Number(QStringLiteral("ScheduleID"))) != search.ScheduleID)
                continue;
            const bool team = odds ? qint32(line.Number(QStringLiteral("EntityID"))) == search.TeamID
                                   : qint32(line.Number(QStringLiteral("AwayTeamID"))) == search.TeamID
                    || qint32(line.Number(QStringLiteral("HomeTeamID"))) == search.TeamID;
            if (team) {
                target = &line;
                break;
            }
        }
        // Its place in the listed games, found by the game itself rather than by the record's
        // place, so a list read in another order still leads to this game.
        int position = 0;
        for (int g = 1; target && g <= m_oSchedules->Count() && position == 0; ++g) {
            if (qint32(m_oSchedules->Item(g)->Number(QStringLiteral("ScheduleID"))) == search.ScheduleID)
                position = g;
        }
        // Also reached when no record matched, since the loop above doesn't run without a target.
        if (position == 0) {
            Prompts().Show(QStringLiteral("Could not find team: ") + search.Team, MsgBox::Exclamation,
                           QStringLiteral("Team Not Found"));
            return;
        }
        const int page = shownPage();
        // When the page label is hidden there is a single page, so the count starts at 1.
        int current = 1;
        if (m_lblPage[page]->isVisibleTo(this)) {
            QString caption = m_lblPage[page]->text();
            caption.remove(QStringLiteral("Page "));
            // From "Page 2 of 4" the word is removed, the part before "OF" is cut out and 2
            // remains. An unreadable caption counts as page 1.
            current = qMax(1, int(Conv::Val(caption.left(caption.toUpper().indexOf(QLatin1String("OF"))))));
        }
        // With 25 rows a page, position 50 is row 25 of page 2 and position 51 is row 1 of page 3;
        // the remainder of 0 needs its own case.
        const int n = iRowsPerPage;
        const int r = position % n == 0 ? n : position % n;
        const int p = position / n + (position % n != 0 ? 1 : 0);
        if (p < current) {
            // Moves page by page with the same handlers as the links, so each page on the way is
            // laid out and filled from memory.
            for (int k = 0; k < current - p; ++k)
                hlPrev_Click(iPageKind);
        } else {
            for (int k = 0; k < p - current; ++k)
                hlNext_Click(iPageKind);
        }
        // Brings the row to the top of the panel: row 4 scrolls down by three row heights, but not
        // past the end of the range.
        if (m_vsrScroll->Visible())
            m_vsrScroll->SetValue(std::min((r - 1) * iRowHeight, m_vsrScroll->Max()));
        constexpr qint32 kFound = 0xC0E0FF; // light orange, BGR
        if (odds) {
            // Colouring comes after the paging, because loading a page resets the colours.
            if (Platform::XBOdds *row = OddsRow(r))
                row->SetEntityBackColor(kFound);
        } else if (Platform::XBLines *row = LinesRow(r)) {
            // The picked team is either the away or the home team of target, so a mismatch here
            // means home.
            if (search.TeamID == qint32(target->Number(QStringLiteral("AwayTeamID"))))
                row->SetAwayBackColor(kFound);
            else
                row->SetHomeBackColor(kFound);
        }
        // The mark stays until the page is loaded again.
        repaint();
    } catch (const CorbaltError &) {
        // Ends without a message.
    }
}

// ---- Keys, clicks and closing ------------------------------------------------------------------

bool frmLinesOdds::eventFilter(QObject *watched, QEvent *event)
{
    // The screen sees its keys before the control that has the focus.
    if (const std::optional<ScreenKit::WindowKey> key = ScreenKit::KeyPressIn(this, watched, event)) {
        // Keys pressed inside the calendar are left to it; otherwise Form_KeyDown would hide it at
        // once.
        if (!m_bar->InCalendar(key->widget) && Form_KeyDown(key->key, key->modifiers))
            return true;
    }
    // Mouse, wheel and other events of the board get their turn after the shortcuts; what neither
    // uses goes to the base class.
    if (boardEvent(watched, event))
        return true;
    return QWidget::eventFilter(watched, event);
}

// Receives the keys that the focused control didn't use. Esc closes the window, and Enter saves as
// Ctrl+S does, again only with a season chosen.
void frmLinesOdds::keyPressEvent(QKeyEvent *event)
{
    m_mvGameDate->hide();
    if (event->key() == Qt::Key_Escape) {
        bExiting = true;
        close();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (m_cboData[0]->currentIndex() != -1) {
            ValidatePendingEntries();
            SaveLines();
        }
        // Enter ends here even when nothing was saved.
        return;
    }
    QWidget::keyPressEvent(event);
}

void frmLinesOdds::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A minimised window has no useful size, and laying out for it would upset iVisibleRows.
    if (!isMinimized())
        LayoutPages();
}

void frmLinesOdds::mousePressEvent(QMouseEvent *event)
{
    Form_Click();
    QWidget::mousePressEvent(event);
}

// Decides whether the window may close and returns false to keep it open. It validates the entry
// in progress, asks about unsaved changes and, on refusal, resets the closing state.
bool frmLinesOdds::queryUnload(bool fromCloseBox)
{
    // Done before the question about changes, so that a value still being typed is part of the
    // comparison. Without a date or week there are no entries to validate.
    if ((fromCloseBox || bExiting) && !m_cboData[1]->currentText().trimmed().isEmpty())
        ValidatePendingEntries();
    bCheckChanges = true;
    const ScreenKit::ChangesOutcome outcome = askToSaveLines([this] {
        const ScreenKit::FlagGuard quiet(bCheckChanges, false); // asked here, not by RecordChanged
        // The guard lowers bCheckChanges just for this call and restores it on return.
        return m_oLinesOdds->DataChanged();
    });
    if (!ScreenKit::MayClose(outcome)) {
        bCheckChanges = true;
        // Cleared so that a later attempt to close isn't mistaken for Esc or Ctrl+Q.
        bExiting = false;
        return false;
    }
    return true;
}

void frmLinesOdds::unload()
{
    // The cleanup runs once, even if a second close event arrives.
    if (m_unloaded)
        return;
    m_unloaded = true;
    ScreenKit::BusyCursor busy;
    // Rows made at run time go; element 1 of each stays.
    while (m_linesRows.size() > 1)
        delete m_linesRows.takeLast();
    // Each row leaves the list before it is deleted, so the list never holds a dangling pointer.
    while (m_oddsRows.size() > 1)
        delete m_oddsRows.takeLast();
    if (bFromPicksForm) {
        // The opener's resume runs once this window has closed (the navigation's onClosed).
        bFromPicksForm = false;
        // Hidden and its events handled first, so the window is off the screen before the opener
        // carries on.
        hide();
        QCoreApplication::processEvents();
    }
}

void frmLinesOdds::closeEvent(QCloseEvent *event)
{
    // The toolbar's Exit and the close box both arrive here; Esc has set bExiting.
    const bool fromCloseBox = event->spontaneous();
    // The event is spontaneous when the window system asked for the close and not after a call to
    // close(). On refusal the event is ignored and the window stays open.
    if (!queryUnload(fromCloseBox)) {
        event->ignore();
        return;
    }
    // Runs only after the user's consent, because the rows it deletes can't be brought back.
    unload();
    event->accept();
}

} // namespace Corbalt::Lines
