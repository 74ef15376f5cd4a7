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

// The column headers: left, width and their lines of text, as the pages are designed.
struct HeaderDesign
{
    int page;
    const char *name;
    int left;
    int width;
    const char *text;
};
const HeaderDesign kHeaders[] = {
    {0, "lblGameDateTimeHeader", 120, 1110, "Game\nDate/Time"},
    {0, "lblLinesRotHeader", 1200, 930, "\nRot #"},
    {0, "lblTeamsHeader", 2115, 2020, "\nTeams"},
    {0, "lblIgnoreHeader", 4080, 585, "Ignore\nWeb"},
    {0, "lblLinesActiveHeader", 4620, 620, "In-\nActive"},
    {0, "lblHistoryHeader", 5160, 570, "\nHistory"},
    {0, "lblMoneyLineHeader", 5715, 1080, "Money\nLine"},
    {0, "lblLineHeader", 6780, 1530, "Over/Under\nLine"},
    {0, "lblVigATSHeader", 8295, 1300, "Vigorish\n(ATS)"},
    {0, "lblVigOUHeader", 11190, 1620, "Vigorish\n (Over/Under)"},
    {1, "lblOddsGameDateHeader", 120, 1100, "\nEvent Date"},
    {1, "lblOddsRotHeader", 1200, 930, "\nRot #"},
    {1, "lblOddsTeamsHeader", 2100, 1940, "\nProposition"},
    {1, "lblOddsActiveHeader", 4020, 600, "In-\nActive"},
    {1, "lblHistoryOddsHeader", 4575, 573, "\nHistory"},
    {1, "lblOddsCurrHeader", 5115, 840, " \nOdds"},
};

} // namespace

frmLinesOdds::frmLinesOdds(LinesContext context, QWidget *parent)
    : QWidget(parent, Qt::Window),
      m_context(std::move(context))
{
    setObjectName(QStringLiteral("frmLinesOdds"));
    setWindowTitle(QStringLiteral("Lines And Odds Maintenance"));
    setWindowIcon(ScreenKit::Icon(QStringLiteral("lines")));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_tlbSearch = ScreenKit::ScreenToolBar(this, true);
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
    for (auto it = m_webEntries.cbegin(); it != m_webEntries.cend(); ++it) {
        const QString key = it.key();
        connect(it.value(), &QAction::triggered, this, [this, key] { tlbSearch_ButtonMenuClick(key); });
    }
    // The two popups.
    const auto popup = [this](const char *name, const QString &title) {
        auto *menu = new QMenu(title, this);
        menu->setObjectName(QLatin1String(name));
        return menu;
    };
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
    layout->addWidget(m_tlbSearch);

    m_Line1[0] = ScreenKit::SeparatorLine(this, arrayName("Line1", 0));
    layout->addWidget(m_Line1[0]);
    const int headerAt = layout->count(); // the bar goes here once built, after what it lies over
    m_linSeperator = ScreenKit::SeparatorLine(this, QStringLiteral("linSeperator"));
    layout->addWidget(m_linSeperator);
    // The pages scroll sideways on a screen narrower than the lines frame with its vig columns.
    m_pageScroll = ScreenKit::MakeBoardArea(this, QStringLiteral("pageScroll"), QStringLiteral("pageHost"), m_pageHost);
    layout->addWidget(m_pageScroll, 1);
    m_Line1[1] = ScreenKit::SeparatorLine(this, arrayName("Line1", 1));
    layout->addWidget(m_Line1[1]);
    m_stbStatus = ScreenKit::MakeBoardStatusBar(this, DateText(Clock::Now().date()));
    layout->addWidget(m_stbStatus);

    buildHeader(new ScreenKit::SeasonDateBar(this));
    layout->insertWidget(headerAt, m_bar);
    buildPage(0);
    buildPage(1);
    m_fra[1]->hide();
    m_vsrScroll = ScreenKit::MakeBoardScrollBar(m_pageHost, m_scrollHost);
    connect(m_vsrScroll, &Controls::WinScroll::Change, this, &frmLinesOdds::vsrScroll_Change);
    connect(m_vsrScroll, &Controls::WinScroll::Scroll, this, &frmLinesOdds::vsrScroll_Scroll);
    m_pageScroll->setMinimumSize(Widgets::TwipsToPixelsX(7400, this), Widgets::TwipsToPixelsY(3000, this));

    m_oLinesOdds = std::make_unique<CLinesOdds>();
    m_oSeason = std::make_unique<CSeason>();
    m_oSchedules = std::make_unique<CSchedules>();
    m_oManager = std::make_unique<CManager>();
    connect(m_oLinesOdds.get(), &CLinesOdds::BeforeRecordSave, this, &frmLinesOdds::oLinesOdds_BeforeRecordSave);
    connect(m_oLinesOdds.get(), &CLinesOdds::RecordInvalid, this, &frmLinesOdds::oLinesOdds_RecordInvalid);
    connect(m_oLinesOdds.get(), &CLinesOdds::RecordSaveComplete, this, &frmLinesOdds::oLinesOdds_RecordSaveComplete);
    connect(m_oLinesOdds.get(), &CLinesOdds::RecordChanged, this, &frmLinesOdds::oLinesOdds_RecordChanged);

    qApp->installEventFilter(this); // the Ctrl keys, before the focused control takes them
    ScreenKit::SizeFromLayout(*this, QSize(kDesignWidth, kDesignHeight));
}

frmLinesOdds::~frmLinesOdds() = default;

QToolButton *frmLinesOdds::addTool(const QString &key, const QString &caption, const QString &icon, const QString &tip)
{
    auto *button = new QToolButton(m_tlbSearch);
    button->setObjectName(QStringLiteral("tlb") + key);
    button->setText(caption);
    button->setToolTip(tip);
    button->setIcon(ScreenKit::Icon(icon));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setFocusPolicy(Qt::NoFocus);
    m_tlbSearch->addWidget(button);
    m_tools.insert(key, button);
    connect(button, &QToolButton::clicked, this, [this, key] { tlbSearch_ButtonClick(key); });
    return button;
}

void frmLinesOdds::buildHeader(ScreenKit::SeasonDateBar *bar)
{
    m_bar = bar;
    bar->Controls(m_cboData, m_cboPeriod, m_cmdGameDate, m_mvGameDate, m_lblGameDate, m_lblPeriod);
    m_mvGameDate->installEventFilter(this);
    connect(bar, &ScreenKit::SeasonDateBar::DayClicked, this, &frmLinesOdds::mvGameDate_DateClick);
    connect(bar, &ScreenKit::SeasonDateBar::CalendarAsked, this, &frmLinesOdds::cmdGameDate_Click);
    // A choice made in code runs the handlers as the clerk's does; bLoading keeps them out.
    connect(bar, &ScreenKit::SeasonDateBar::SeasonChosen, this, [this] { cboData_Click(0); });
    connect(bar, &ScreenKit::SeasonDateBar::DateChosen, this, [this] { cboData_Click(1); });
    connect(bar, &ScreenKit::SeasonDateBar::PeriodChosen, this, [this] { cboPeriod_Click(); });
}

QGroupBox *frmLinesOdds::buildPage(int i)
{
    auto *frame = new QGroupBox(i == 0 ? QStringLiteral("Lines") : QStringLiteral("Odds"), m_pageHost);
    frame->setObjectName(i == 0 ? QStringLiteral("fraLines") : QStringLiteral("fraOdds"));
    m_fra[i] = frame;
    QFont headerFont = frame->font();
    headerFont.setPointSizeF(headerFont.pointSizeF() * 0.8);
    for (const HeaderDesign &design : kHeaders) {
        if (design.page != i)
            continue;
        auto *box = new QLabel(QString::fromLatin1(design.text), frame);
        box->setObjectName(QLatin1String(design.name));
        box->setAlignment(Qt::AlignCenter);
        // Narrow columns: a smaller type, the box's colour instead of a border.
        box->setFont(headerFont);
        box->setBackgroundRole(QPalette::Midlight);
        box->setAutoFillBackground(true);
        placeTwips(box, design.left, kHeaderTop, design.width, kHeaderHeight);
        m_headers.insert(QLatin1String(design.name), box);
    }
    if (i == 0) {
        m_headers.value(QStringLiteral("lblMoneyLineHeader"))->setProperty("Tag", QStringLiteral("1080"));
        m_headers.value(QStringLiteral("lblLineHeader"))->setProperty("Tag", QStringLiteral("1530"));
    }

    const ScreenKit::RowsWindow window = ScreenKit::MakeRowsWindow(frame, i);
    m_picOutter[i] = window.outer;
    m_picInner[i] = window.inner;
    if (i == 0)
        linesRow(1);
    else
        oddsRow(1);
    // The wheel turns the shown page's rows; a click on the frame closes the calendar.
    m_picInner[i]->installEventFilter(this);
    frame->installEventFilter(this);

    const ScreenKit::ScheduleNotices notices = ScreenKit::MakeScheduleNotices(frame, i);
    m_lblLoadingSchedule[i] = notices.loading;
    m_lblNoSchedule[i] = notices.none;

    const ScreenKit::PagingLine paging = ScreenKit::MakePagingLine(
        frame, i, [this, i] { hlPrev_Click(i); }, [this, i] { hlNext_Click(i); });
    m_hlPrev[i] = paging.hlPrev;
    m_hlNext[i] = paging.hlNext;
    m_lblPrev[i] = paging.lblPrev;
    m_lblNext[i] = paging.lblNext;
    m_lblPage[i] = paging.lblPage;
    return frame;
}

void frmLinesOdds::placeTwips(QWidget *widget, int left, int top, int width, int height) const
{
    ScreenKit::PlaceTwips(widget, this, left, top, width, height);
}

void frmLinesOdds::applyGeometry(int i)
{
    placeTwips(m_fra[i], kFrameLeft, 0, m_frameWidth[i], std::max(m_frameHeight[i], 0));
    placeTwips(m_picOutter[i], kOuterLeft, kOuterTop, m_outerWidth[i], std::max(m_outerHeight[i], 0));
    placeRows(i);
    const int linksTop = kOuterTop + std::max(m_outerHeight[i], 0) + 30;
    ScreenKit::PlacePagingLine({m_hlPrev[i], m_hlNext[i], m_lblPrev[i], m_lblNext[i], m_lblPage[i]}, this, kOuterLeft,
                               linksTop, m_outerWidth[i], kLinkHeight);
    if (i == (iPageKind == 1 ? 1 : 0))
        placeTwips(m_scrollHost, m_scrollLeft, kOuterTop, m_scrollWidth, std::max(m_outerHeight[i], 0));
    m_scrollHost->raise();
    m_vsrScroll->setGeometry(m_scrollHost->rect());
    for (QLabel *notice : {m_lblLoadingSchedule[i], m_lblNoSchedule[i]})
        if (notice->isVisibleTo(this))
            placeNotice(notice);
}

void frmLinesOdds::placeRows(int i)
{
    // The odds page's panel stands 10 twips up and left of the window's corner.
    const int offset = i == 1 ? -10 : 0;
    const int height = std::max(m_innerHeight[i], 0);
    placeTwips(m_picInner[i], offset, offset + m_innerTop[i], m_outerWidth[i], height);
    const int rowHeight = i == 0 ? kLinesRowHeight : kOddsRowHeight;
    if (i == 0) {
        for (Platform::XBLines *row : std::as_const(m_linesRows))
            placeTwips(row, 0, (row->Index() - 1) * rowHeight, m_outerWidth[0], rowHeight);
    } else {
        for (Platform::XBOdds *row : std::as_const(m_oddsRows))
            placeTwips(row, 10, 10 + (row->Index() - 1) * rowHeight, m_outerWidth[1], rowHeight);
    }
}

Platform::XBLines *frmLinesOdds::LinesRow(int index) const
{
    return index >= 1 && index <= m_linesRows.size() ? m_linesRows.at(index - 1) : nullptr;
}

Platform::XBOdds *frmLinesOdds::OddsRow(int index) const
{
    return index >= 1 && index <= m_oddsRows.size() ? m_oddsRows.at(index - 1) : nullptr;
}

Platform::XBLines *frmLinesOdds::linesRow(int index)
{
    while (m_linesRows.size() < index) {
        auto *row = new Platform::XBLines(int(m_linesRows.size()) + 1, m_picInner[0]);
        row->setProperty("Tag", QStringLiteral("Schedule"));
        connect(row, &Platform::XBLines::CellValidate, this,
                [this, row](int, const QString &field, bool &) { writeEntry(*row, field, row->Text(field), false); });
        connect(row, &Platform::XBLines::IgnoreWebClick, this, [this, row](int, const QString &field) {
            writeEntry(*row, field, QString::number(row->IgnoreWeb()), true);
        });
        connect(row, &Platform::XBLines::InactiveClick, this, [this, row](int, const QString &field) {
            writeEntry(*row, field, QString::number(row->Inactive()), true);
        });
        connect(row, &Platform::XBLines::HistoryClick, this, &frmLinesOdds::xbLines_HistoryClick);
        row->hide();
        m_linesRows.append(row);
    }
    return m_linesRows.at(index - 1);
}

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

QString frmLinesOdds::PageTags(int i) const
{
    QString tags;
    for (bool tag : m_pageTags[i])
        tags += tag ? QLatin1Char('1') : QLatin1Char('0');
    return tags;
}

} // namespace Corbalt::Lines
