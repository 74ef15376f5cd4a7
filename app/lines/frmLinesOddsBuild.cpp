// The lines screen's widgets: the toolbar with its popups, the bar, the two pages with their
// column headers, rows, notices and paging line, the scroll bar, and their places in twips.

#include "app/lines/frmLinesOdds.h"

#include "app/lines/LinesLayout.h"
#include "app/lines/LinesScreenParts.h"
#include "app/screenkit/BoardPaging.h"
#include "app/screenkit/Icons.h"
#include "app/screenkit/KeyedStatusBar.h"
#include "app/screenkit/ScopedGuards.h"
#include "app/screenkit/ScreenControls.h"
#include "app/screenkit/SeasonDateBar.h"
#include "app/screenkit/WindowSize.h"
#include "business/weblines/CWebLines.h"
#include "common/Clock.h"
#include "common/widgets/Twips.h"
#include "controls/hyperlink/HyperlinkLabel.h"
#include "controls/winscroll/WinScroll.h"
#include "platform/pickcontrols/XBLines.h"
#include "platform/pickcontrols/XBOdds.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace Corbalt::Lines {

namespace {

// The column headers: left, width and their lines of text, as the pages are designed, but that
// the narrow headers of the check box and history columns do not overlap: a header's box is filled
// over the one before it, and a header's type shrinks to its own box, so side by side no word is
// covered or runs into the next.
const ScreenKit::BoardHeader kHeaders[] = {
    {0, "lblGameDateTimeHeader", 120, 1110, "Game\nDate/Time"},
    {0, "lblLinesRotHeader", 1200, 930, "\nRot #"},
    {0, "lblTeamsHeader", 2115, 2020, "\nTeams"},
    {0, "lblIgnoreHeader", 4080, 540, "Ignore\nWeb"},
    {0, "lblLinesActiveHeader", 4620, 540, "In-\nActive"},
    {0, "lblHistoryHeader", 5160, 555, "\nHistory"},
    {0, "lblMoneyLineHeader", 5715, 1080, "Money\nLine"},
    {0, "lblLineHeader", 6780, 1530, "Over/Under\nLine"},
    {0, "lblVigATSHeader", 8295, 1300, "Vigorish\n(ATS)"},
    {0, "lblVigOUHeader", 11190, 1620, "Vigorish\n (Over/Under)"},
    {1, "lblOddsGameDateHeader", 120, 1100, "\nEvent Date"},
    {1, "lblOddsRotHeader", 1200, 930, "\nRot #"},
    {1, "lblOddsTeamsHeader", 2100, 1940, "\nProposition"},
    {1, "lblOddsActiveHeader", 4020, 600, "In-\nActive"},
    {1, "lblHistoryOddsHeader", 4620, 495, "\nHistory"},
    {1, "lblOddsCurrHeader", 5115, 840, " \nOdds"},
};

} // namespace

// Base classes are initialised before members, so context.loading is read while context is still
// whole; after that the body works with m_context, since context has been moved from. The body
// goes from the toolbar and popups through the board and its pages to the business objects, and
// the tools and popup entries are looked up again by the names given here.
frmLinesOdds::frmLinesOdds(LinesContext context, QWidget *parent)
    : BoardScreen(context.loading, parent),
      m_context(std::move(context))
{
    setObjectName(QStringLiteral("frmLinesOdds"));
    setWindowTitle(QStringLiteral("Lines And Odds Maintenance"));
    setWindowIcon(ScreenKit::Icon(QStringLiteral("lines")));

    // All in twips, index 0 for the lines page and 1 for the odds page. The lines page's last
    // header ends at 11190 + 1620 = 12810, just left of the scroll bar at 12850, and the bar ends
    // at 12850 + 270 = 13120, inside the frame's 13155. A change to one of these numbers or to the
    // last header has to keep that order.
    m_outerWidth[0] = 12685;
    m_outerWidth[1] = 5835;
    m_frameWidth[0] = 13155;
    m_frameWidth[1] = 6285;
    m_scrollLeft = 12850;
    m_scrollWidth = 270;

    // The first text is the key the button is filed under in m_tools. This constructor and the
    // save code look buttons up by it and use the result without a null test, so a key renamed
    // here must be renamed there as well.
    addTool(QStringLiteral("Save"), QStringLiteral("Save"), QStringLiteral("save"), QStringLiteral("Save lines/odds (Ctrl+S)"));
    addTool(QStringLiteral("Undo"), QStringLiteral("Undo"), QStringLiteral("undo"), QStringLiteral("Undo changes (Ctrl+Z)"));
    addTool(QStringLiteral("Print"), QStringLiteral("Print"), QStringLiteral("print"), QStringLiteral("Print lines/odds (Ctrl+P)"));
    addTool(QStringLiteral("FindTeam"), QStringLiteral("Find"), QStringLiteral("sports"), QStringLiteral("Search for a team (Ctrl+F)"));
    addTool(QStringLiteral("Off"), QStringLiteral("Off"), QStringLiteral("delete"), QStringLiteral("Set all OFF (Ctrl+O)"));
    addTool(QStringLiteral("Schedule"), QStringLiteral("Sched"), QStringLiteral("schedule"), QStringLiteral("View schedule (Ctrl+V)"));
    addTool(QStringLiteral("Vig"), QStringLiteral("Vig"), QStringLiteral("payouts"), QStringLiteral("Adjust the Vig (Ctrl+G)"));
    addTool(QStringLiteral("Export"), QStringLiteral("Export"), QStringLiteral("reports"), QStringLiteral("Export lines/odds to file (Ctrl+E)"));
    addTool(QStringLiteral("Import"), QStringLiteral("Import"), QStringLiteral("new"), QStringLiteral("Import schedule (Ctrl+I)"));
    addTool(QStringLiteral("Web"), QStringLiteral("Web"), QStringLiteral("lines"), QStringLiteral("Download lines/odds from web (Ctrl+W)"));
    addTool(QStringLiteral("About"), QStringLiteral("About"), QStringLiteral("about"), QStringLiteral("About Corbalt"));
    addTool(QStringLiteral("Help"), QStringLiteral("Help"), QStringLiteral("help"), QStringLiteral("Help (Ctrl+H)"));
    addTool(QStringLiteral("Exit"), QStringLiteral("Exit"), QStringLiteral("exit"), QStringLiteral("Exit (Ctrl+Q)"));
    m_webMenu = new QMenu(this);
    m_webMenu->setObjectName(QStringLiteral("mnuWeb"));
    // The menu shows "&&" as one ampersand.
    m_webEntries.insert(QStringLiteral("DownloadLinesOnly"), m_webMenu->addAction(QStringLiteral("Download Lines Only")));
    m_webEntries.insert(QStringLiteral("DownloadLinesVig"), m_webMenu->addAction(QStringLiteral("Download Lines && Vig")));
    // Both entries lead to the same handler and differ just by key. The key is copied into the
    // lambda because the iterator is gone by the time the entry is triggered.
    for (auto it = m_webEntries.cbegin(); it != m_webEntries.cend(); ++it) {
        const QString key = it.key();
        connect(it.value(), &QAction::triggered, this, [this, key] { tlbSearch_ButtonMenuClick(key); });
    }
    // The two popups.
    const auto popup = [this](const char *name, const QString &title) {
        // The form is the menu's parent and deletes it; the object name is what the menu can be
        // found by from outside.
        auto *menu = new QMenu(title, this);
        menu->setObjectName(QLatin1String(name));
        return menu;
    };
    // Each entry starts disabled and is filed under its object name. The handler loop further down
    // finds it there, enables it and connects it, so an entry missing from that table would stay
    // grey.
    const auto entry = [this](QMenu *menu, const char *name, const QString &caption) {
        QAction *action = menu->addAction(caption);
        action->setObjectName(QLatin1String(name));
        action->setEnabled(false);
        m_popupEntries.insert(QLatin1String(name), action);
        return action;
    };
    m_mnuOffOptions = popup("mnuOffOptions", QStringLiteral("Off Options"));
    entry(m_mnuOffOptions, "mnuMoneyLineOff", QStringLiteral("Set all Money Lines OFF"));
    entry(m_mnuOffOptions, "mnuLineOff", QStringLiteral("Set all Lines OFF"));
    entry(m_mnuOffOptions, "mnuOverUnderOff", QStringLiteral("Set all Over/Unders OFF"));
    m_popupEntries.insert(QStringLiteral("mnuHyphen"), m_mnuOffOptions->addSeparator());
    entry(m_mnuOffOptions, "mnuInProgressOff", QStringLiteral("Set all In-Progress Games OFF"));
    entry(m_mnuOffOptions, "mnuInactivateInProgress", QStringLiteral("Inactivate In-Progress Games"));
    m_mnuExportOptions = popup("mnuExportOptions", QStringLiteral("Export Options"));
    entry(m_mnuExportOptions, "mnuTextExport", QStringLiteral("Text"));
    entry(m_mnuExportOptions, "mnuHTMLExport", QStringLiteral("HTML"));
    entry(m_mnuExportOptions, "mnuPushToFullGame", QStringLiteral("Push To Full Game"));
    // The table pairs entry names with member functions so that one loop can enable and connect
    // them. Each name must already have been added through entry() above: value() gives a null
    // pointer for an unknown name, and the loop uses the pointer at once.
    const std::pair<const char *, void (frmLinesOdds::*)()> handlers[] = {
        {"mnuMoneyLineOff", &frmLinesOdds::mnuMoneyLineOff_Click},
        {"mnuLineOff", &frmLinesOdds::mnuLineOff_Click},
        {"mnuOverUnderOff", &frmLinesOdds::mnuOverUnderOff_Click},
        {"mnuInProgressOff", &frmLinesOdds::mnuInProgressOff_Click},
        {"mnuInactivateInProgress", &frmLinesOdds::mnuInactivateInProgress_Click},
        {"mnuTextExport", &frmLinesOdds::mnuTextExport_Click},
        {"mnuHTMLExport", &frmLinesOdds::mnuHTMLExport_Click},
        {"mnuPushToFullGame", &frmLinesOdds::mnuPushToFullGame_Click},
    };
    for (const auto &[name, handler] : handlers) {
        QAction *action = m_popupEntries.value(QLatin1String(name));
        // The push is enabled by the Export popup as it opens.
        action->setEnabled(qstrcmp(name, "mnuPushToFullGame") != 0);
        connect(action, &QAction::triggered, this, handler);
    }
    // Nothing is chosen yet: nothing to find, download or import.
    for (const char *key : {"FindTeam", "Web", "Import"})
        m_tools.value(QLatin1String(key))->setEnabled(false);

    // The pages scroll sideways on a screen narrower than the lines frame with its vig columns.
    buildBoard(QStringLiteral("pageScroll"), QStringLiteral("pageHost"));
    // The calendar's events pass through this screen's eventFilter, as do those of the page panels
    // and frames that buildPage sets up.
    m_mvGameDate->installEventFilter(this);
    buildPage(0);
    buildPage(1);
    // Both pages are built in full up front and one is hidden, so changing pages later needs no
    // building; the lines page is the one that starts out visible.
    m_fra[1]->hide();
    buildScrollBar();
    // At 96 dpi a pixel is 15 twips, so this is about 493 by 200 pixels. It is well below the
    // lines frame's 13155 twips, which lets the window be made narrower than the page and leaves
    // the rest to sideways scrolling.
    m_boardArea->setMinimumSize(Widgets::TwipsToPixelsX(7400, this), Widgets::TwipsToPixelsY(3000, this));

    m_oLinesOdds = std::make_unique<CLinesOdds>();
    m_oSeason = std::make_unique<CSeason>();
    m_oSchedules = std::make_unique<CSchedules>();
    m_oManager = std::make_unique<CManager>();
    // SaveLines calls Save and leaves the display to these signals: BeforeRecordSave puts up the
    // busy cursor and status text, and RecordInvalid or RecordSaveComplete takes them down again.
    // RecordChanged asks the save question, but not while bCheckChanges is false.
    connect(m_oLinesOdds.get(), &CLinesOdds::BeforeRecordSave, this, &frmLinesOdds::oLinesOdds_BeforeRecordSave);
    connect(m_oLinesOdds.get(), &CLinesOdds::RecordInvalid, this, &frmLinesOdds::oLinesOdds_RecordInvalid);
    connect(m_oLinesOdds.get(), &CLinesOdds::RecordSaveComplete, this, &frmLinesOdds::oLinesOdds_RecordSaveComplete);
    connect(m_oLinesOdds.get(), &CLinesOdds::RecordChanged, this, &frmLinesOdds::oLinesOdds_RecordChanged);

    // Being set on the application, the filter is also handed events meant for other windows and
    // controls. Qt drops it by itself when this screen is destroyed.
    qApp->installEventFilter(this); // the Ctrl keys, before the focused control takes them
    ScreenKit::SizeFromLayout(*this, QSize(kDesignWidth, kDesignHeight));
}

// Defined here and not in the header, because deleting what a unique_ptr member owns needs the
// complete type, while a header can make do with a forward declaration.
frmLinesOdds::~frmLinesOdds() = default;

// The base class builds the page from the kHeaders entries whose first number is i, and runs the
// lambda for what differs between the pages. Just row 1 is made here; linesRow and oddsRow add the
// others when a higher index is asked for.
void frmLinesOdds::buildPage(int i)
{
    ScreenKit::BoardScreen::buildPage(i, i == 0 ? QStringLiteral("Lines") : QStringLiteral("Odds"), kHeaders, [this, i] {
        if (i == 0)
            linesRow(1);
        else
            oddsRow(1);
        // The wheel turns the shown page's rows; a click on the frame closes the calendar.
        m_picInner[i]->installEventFilter(this);
        m_fra[i]->installEventFilter(this);
    });
    if (i == 0) {
        // The tags repeat as text the widths these two headers have in kHeaders, 1080 and 1530, so
        // a width changed in the table has to be changed here too.
        m_headers.value(QStringLiteral("lblMoneyLineHeader"))->setProperty("Tag", QStringLiteral("1080"));
        m_headers.value(QStringLiteral("lblLineHeader"))->setProperty("Tag", QStringLiteral("1530"));
    }
}

// The two pages share one scroll bar, so its place and height come from the shown page alone;
// without the test, laying out the hidden page would give the bar that page's height. A negative
// height is taken as 0.
void frmLinesOdds::placePageExtras(int i)
{
    if (i == shownPage())
        placeTwips(m_scrollHost, m_scrollLeft, ScreenKit::kBoardOuterTop, m_scrollWidth, std::max(m_outerHeight[i], 0));
    m_scrollHost->raise();
    // The bar fills its host and is placed in the host's own coordinates, so it follows whatever
    // place the host was given above.
    m_vsrScroll->setGeometry(m_scrollHost->rect());
}

void frmLinesOdds::placeRows(int i)
{
    // The odds page's panel stands 10 twips up and left of the window's corner.
    const int offset = i == 1 ? -10 : 0;
    // The height left for rows can come out negative when the window is very low; it is cut to 0
    // so that the panel collapses.
    const int height = std::max(m_innerHeight[i], 0);
    placeTwips(m_picInner[i], offset, offset + m_innerTop[i], m_outerWidth[i], height);
    const int rowHeight = i == 0 ? kLinesRowHeight : kOddsRowHeight;
    if (i == 0) {
        // Row indexes count from 1, so row 1 stands at 0 and row 3 at twice the row height. The
        // place depends on the index alone, hidden rows included. as_const keeps the loop from
        // detaching the list.
        for (Platform::XBLines *row : std::as_const(m_linesRows))
            placeTwips(row, 0, (row->Index() - 1) * rowHeight, m_outerWidth[0], rowHeight);
    } else {
        // The 10 added to each row cancels the panel's -10 in both directions: row 1 stands at -10
        // + 10 = 0, level with the window's left edge.
        for (Platform::XBOdds *row : std::as_const(m_oddsRows))
            placeTwips(row, 10, 10 + (row->Index() - 1) * rowHeight, m_outerWidth[1], rowHeight);
    }
}

// Looks up and never creates: an index below 1 or past the rows made so far gives nullptr. The
// method linesRow, which differs in the first letter's case alone, makes the missing rows instead,
// so mixing the two up changes what happens past the end.
Platform::XBLines *frmLinesOdds::LinesRow(int index) const
{
    return index >= 1 && index <= m_linesRows.size() ? m_linesRows.at(index - 1) : nullptr;
}

Platform::XBOdds *frmLinesOdds::OddsRow(int index) const
{
    return index >= 1 && index <= m_oddsRows.size() ? m_oddsRows.at(index - 1) : nullptr;
}

// Returns the row of that index and first makes all rows up to it: with one row present,
// linesRow(4) adds rows 2, 3 and 4. The index must be at least 1, as 0 would read position -1 of
// the list. The panel is the rows' parent and deletes them.
Platform::XBLines *frmLinesOdds::linesRow(int index)
{
    while (m_linesRows.size() < index) {
        auto *row = new Platform::XBLines(int(m_linesRows.size()) + 1, m_picInner[0]);
        row->setProperty("Tag", QStringLiteral("Schedule"));
        // The row already holds the new text when this signal comes, so it is read back from the
        // row. The cancel argument is left alone. The captured pointer cannot outlive the row,
        // because the connection ends with its sender.
        connect(row, &Platform::XBLines::CellValidate, this,
                [this, row](int, const QString &field, bool &) { writeEntry(*row, field, row->Text(field), false); });
        // Setting a check box from code raises its click as well if the value changes, so filling
        // a row can reach writeEntry in the same way as a user's click. The last argument is true
        // for check boxes and false for text cells.
        connect(row, &Platform::XBLines::IgnoreWebClick, this, [this, row](int, const QString &field) {
            writeEntry(*row, field, QString::number(row->IgnoreWeb()), true);
        });
        connect(row, &Platform::XBLines::InactiveClick, this, [this, row](int, const QString &field) {
            writeEntry(*row, field, QString::number(row->Inactive()), true);
        });
        connect(row, &Platform::XBLines::HistoryClick, this, &frmLinesOdds::xbLines_HistoryClick);
        // A new row has no record to show yet; without this it would appear as soon as its panel
        // is shown.
        row->hide();
        m_linesRows.append(row);
    }
    return m_linesRows.at(index - 1);
}

// Grows the odds page's list in the same way as linesRow, with the index again counted from 1.
// These rows have no connection for ignoring the web, as the odds page has no such column.
Platform::XBOdds *frmLinesOdds::oddsRow(int index)
{
    while (m_oddsRows.size() < index) {
        auto *row = new Platform::XBOdds(int(m_oddsRows.size()) + 1, m_picInner[1]);
        row->setProperty("Tag", QStringLiteral("Schedule"));
        connect(row, &Platform::XBOdds::CellValidate, this,
                [this, row](int, const QString &field, bool &) { writeEntry(*row, field, row->Text(field), false); });
        connect(row, &Platform::XBOdds::InactiveClick, this, [this, row](int, const QString &field) {
            writeEntry(*row, field, QString::number(row->Inactive()), true);
        });
        connect(row, &Platform::XBOdds::HistoryClick, this, &frmLinesOdds::xbOdds_HistoryClick);
        row->hide();
        m_oddsRows.append(row);
    }
    return m_oddsRows.at(index - 1);
}

} // namespace Corbalt::Lines
