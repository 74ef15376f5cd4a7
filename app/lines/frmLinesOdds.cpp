#include "app/lines/frmLinesOdds.h"

#include "app/lines/LinesLayout.h"
#include "app/lines/frmHistory.h"
#include "app/screenkit/Icons.h"
#include "app/screenkit/KeyedStatusBar.h"
#include "app/screenkit/RecordScreen.h"
#include "app/screenkit/SeasonDateBar.h"
#include "app/screenkit/ScopedGuards.h"
#include "app/screenkit/ScreenHelpers.h"
#include "app/screenkit/WindowSize.h"
#include "app/screenkit/frmMessage.h"
#include "app/wagercommands/frmTeamSearch.h"
#include "app/screenkit/BoardPaging.h"
#include "business/datacore/CAppConfig.h"
#include "business/datacore/CCorbalt.h"
#include "business/datacore/CField.h"
#include "business/games/CLineOdd.h"
#include "business/games/CSchedule.h"
#include "business/weblines/CWebLines.h"
#include "common/Clock.h"
#include "common/Conversion.h"
#include "common/CorbaltError.h"
#include "common/PromptService.h"
#include "common/RuntimeErrors.h"
#include "common/Variant.h"
#include "common/widgets/Twips.h"
#include "controls/hyperlink/HyperlinkLabel.h"
#include "controls/winscroll/WinScroll.h"
#include "platform/pickcontrols/XBLines.h"
#include "platform/grid/DataGrid.h"
#include "platform/pickcontrols/XBOdds.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>

namespace Corbalt::Lines {

namespace {

constexpr int kHeaderTop = 300;
constexpr int kHeaderHeight = 480;
constexpr int kLinkHeight = 300;
constexpr int kNoticeHeight = 375;
constexpr int kLinesHelp = 50;
const QString kFuture = QStringLiteral("Future");
const QString kListDate = QStringLiteral("mmmm dd, yyyy");

QString arrayName(const char *name, int index)
{
    return ScreenKit::ControlArrayName(name, index);
}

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
    {0, "lblVigATSHeader", 8295, 2910, "Vigorish\n(ATS)"},
    {0, "lblVigOUHeader", 11190, 1620, "Vigorish\n (Over/Under)"},
    {1, "lblOddsGameDateHeader", 120, 1100, "\nEvent Date"},
    {1, "lblOddsRotHeader", 1200, 930, "\nRot #"},
    {1, "lblOddsTeamsHeader", 2100, 1940, "\nProposition"},
    {1, "lblOddsActiveHeader", 4020, 600, "In-\nActive"},
    {1, "lblHistoryOddsHeader", 4575, 573, "\nHistory"},
    {1, "lblOddsCurrHeader", 5115, 840, " \nOdds"},
};

} // namespace

QString GameDateText(const CField *field)
{
    if (!field)
        return QString();
    const QVariant value = field->Value();
    if (Conv::IsDate(value))
        return Conv::CDate(value).date().toString(QStringLiteral("MM/dd/yyyy"));
    return Variant::TrimmedText(value);
}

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
    m_tlbSearch = new QToolBar(this);
    m_tlbSearch->setObjectName(QStringLiteral("tlbSearch"));
    m_tlbSearch->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_tlbSearch->setIconSize(QSize(24, 24));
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
    m_pageScroll = new QScrollArea(this);
    m_pageScroll->setObjectName(QStringLiteral("pageScroll"));
    m_pageScroll->setFrameShape(QFrame::NoFrame);
    m_pageScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pageScroll->setWidgetResizable(true);
    m_pageScroll->setFocusPolicy(Qt::NoFocus);
    m_pageHost = new QWidget(m_pageScroll);
    m_pageHost->setObjectName(QStringLiteral("pageHost"));
    m_pageScroll->setWidget(m_pageHost);
    layout->addWidget(m_pageScroll, 1);
    m_Line1[1] = ScreenKit::SeparatorLine(this, arrayName("Line1", 1));
    layout->addWidget(m_Line1[1]);
    m_stbStatus = new ScreenKit::KeyedStatusBar(this);
    m_stbStatus->setObjectName(QStringLiteral("stbStatus"));
    m_stbStatus->AddPanel(QStringLiteral("Prompt"), QString(), {.spring = true});
    m_stbStatus->AddPanel(QStringLiteral("GameCount"), QString(), {.widthTwips = 2200, .visible = false});
    m_stbStatus->AddPanel(QStringLiteral("Date"), DateText(Clock::Now().date()), {.widthTwips = 2400, .centred = true});
    layout->addWidget(m_stbStatus);

    buildHeader(new ScreenKit::SeasonDateBar(this));
    layout->insertWidget(headerAt, m_bar);
    buildPage(0);
    buildPage(1);
    m_fra[1]->hide();
    m_scrollHost = new QWidget(m_pageHost);
    m_scrollHost->setObjectName(QStringLiteral("vsrScrollHost"));
    m_vsrScroll = new Controls::WinScroll(m_scrollHost, Controls::esbcVertical);
    m_vsrScroll->setObjectName(QStringLiteral("vsrScroll"));
    m_vsrScroll->setFocusPolicy(Qt::NoFocus); // the keys and the wheel stay with the rows
    m_vsrScroll->scrollBar()->setFocusPolicy(Qt::NoFocus);
    m_vsrScroll->SetVisible(false);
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

    m_picOutter[i] = new QFrame(frame);
    m_picOutter[i]->setObjectName(arrayName("picOutter", i));
    m_picOutter[i]->setFrameShape(QFrame::NoFrame);
    m_picInner[i] = new QWidget(m_picOutter[i]);
    m_picInner[i]->setObjectName(arrayName("picInner", i));
    m_picInner[i]->setFocusPolicy(Qt::StrongFocus);
    if (i == 0)
        linesRow(1);
    else
        oddsRow(1);
    // The wheel turns the shown page's rows; a click on the frame closes the calendar.
    m_picInner[i]->installEventFilter(this);
    frame->installEventFilter(this);

    const auto notice = [frame, i](const char *name, const QString &text) {
        return ScreenKit::NoticeLabel(frame, arrayName(name, i), text);
    };
    m_lblLoadingSchedule[i] = notice("lblLoadingSchedule", QStringLiteral("Loading Schedule..."));
    m_lblNoSchedule[i] = notice("lblNoSchedule", QStringLiteral("No Schedule Available"));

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
    const int x = Widgets::TwipsToPixelsX(left, this);
    const int y = Widgets::TwipsToPixelsY(top, this);
    widget->setGeometry(x, y, Widgets::TwipsToPixelsX(double(left) + width, this) - x,
                        Widgets::TwipsToPixelsY(double(top) + height, this) - y);
}

void frmLinesOdds::applyGeometry(int i)
{
    placeTwips(m_fra[i], kFrameLeft, 0, m_frameWidth[i], std::max(m_frameHeight[i], 0));
    placeTwips(m_picOutter[i], kOuterLeft, kOuterTop, m_outerWidth[i], std::max(m_outerHeight[i], 0));
    placeRows(i);
    const int linksTop = kOuterTop + std::max(m_outerHeight[i], 0) + 30;
    placeTwips(m_hlPrev[i], kOuterLeft, linksTop, 1000, kLinkHeight);
    placeTwips(m_lblPrev[i], kOuterLeft, linksTop, 1000, kLinkHeight);
    placeTwips(m_lblPage[i], kOuterLeft + m_outerWidth[i] / 2 - 900, linksTop, 1800, kLinkHeight);
    placeTwips(m_hlNext[i], kOuterLeft + m_outerWidth[i] - 1000, linksTop, 1000, kLinkHeight);
    placeTwips(m_lblNext[i], kOuterLeft + m_outerWidth[i] - 1000, linksTop, 1000, kLinkHeight);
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

int frmLinesOdds::formHeightTwips() const
{
    return int(Widgets::PixelsToTwipsY(height(), this));
}

int frmLinesOdds::frameTopTwips() const
{
    if (layout())
        layout()->activate();
    return int(Widgets::PixelsToTwipsY(m_pageScroll->y(), this));
}

int frmLinesOdds::statusHeightTwips() const
{
    return int(Widgets::PixelsToTwipsY(m_stbStatus->sizeHint().height(), this));
}

// ---- Opening, settings, layout -----------------------------------------------------------------

void frmLinesOdds::Form_Load()
{
    const Platform::Connection &connection = m_context.connection;
    m_oSeason->SetActiveConnection(connection);
    m_oSchedules->SetActiveConnection(connection);
    m_oManager->SetActiveConnection(connection);
    m_oLinesOdds->SetActiveConnection(connection);
    m_oManager->GetManager();
    LoadLinesSettings();
    {
        ScreenKit::FlagGuard loading(Loading());
        ScreenKit::ComboListBox seasons(*m_cboData[0]);
        m_oSeason->GetSeasons(0, &seasons, false, true, false, false, false);
        m_cboData[0]->setCurrentIndex(-1);
    }
    ShowStatusPrompt(QString());
    LayoutPages();
    SetColumnLayout(kSpreadMoneyLayout);
    ScreenKit::FitFormToWorkArea(this);
    LayoutPages();
    m_cboData[0]->setFocus();
}

void frmLinesOdds::LoadLinesSettings()
{
    iPageKind = -99;
    iVisibleRows = 5;
    iRowHeight = kLinesRowHeight;
    iOddsRowHeight = kOddsRowHeight;
    iPeriod = 0;
    bRowsLoaded = bCheckChanges = bPeriodWagering = false;
    bGetGameDate = true;
    Platform::Recordset &manager = m_oManager->rstData();
    const auto flag = [&manager](const char *column) {
        if (!manager.IsOpen() || manager.IsEOF())
            return false;
        return Conv::Val(Variant::TrimmedText(manager.Field(QLatin1String(column)).Value())) != 0;
    };
    bApplyVig = flag("ApplyVig");
    bInactivateGames = flag("InactivateGames");
    if (manager.IsOpen() && !manager.IsEOF()) {
        const auto sort = qint32(Conv::Val(Variant::TrimmedText(manager.Field(QStringLiteral("GameSortID")).Value())));
        bSortByRot = m_oManager->GetGameSorting(sort) == QLatin1String("Rotation #");
    }
    m_scrollWidth = 235;
    iRowsPerPage = 25;
    iLastRow = 25;
    iFirstRow = 1;
    CAppConfig config;
    config.SetActiveConnection(m_context.connection);
    sBookCode = config.GetValue(QStringLiteral("CorbaltCode"), QString()).toUpper();
    sBookName = config.GetValue(QStringLiteral("CorbaltName"), m_context.applicationTitle);
}

void frmLinesOdds::LayoutPages()
{
    const int formHeight = formHeightTwips();
    const int frameTop = frameTopTwips();
    const int status = statusHeightTwips();
    for (int i : {1, 0}) {
        const PageHeights heights = PageHeightsOf(formHeight, frameTop, status, i == 1 ? iOddsRowHeight : kLinesRowHeight);
        if (heights.window < 0)
            continue; // too short a form keeps the page as it was
        m_outerHeight[i] = heights.window;
        m_frameHeight[i] = heights.frame;
        m_innerHeight[i] = heights.window;
        if (i == 0)
            iVisibleRows = heights.visibleRows;
        applyGeometry(i);
    }
}

void frmLinesOdds::SetColumnLayout(int iMode)
{
    const ColumnLayout columns = ColumnLayoutOf(iMode, bApplyVig);
    m_moneyHeaderWidth = columns.moneyHeaderWidth;
    const int page = columns.page;
    m_outerWidth[page] = columns.window;
    m_frameWidth[page] = columns.frame;
    m_scrollLeft = columns.scrollLeft;
    if (page == 0) {
        QLabel *money = m_headers.value(QStringLiteral("lblMoneyLineHeader"));
        placeTwips(money, 5715, kHeaderTop, m_moneyHeaderWidth, kHeaderHeight);
        m_headers.value(QStringLiteral("lblLineHeader"))->setVisible(columns.lineHeader);
        m_headers.value(QStringLiteral("lblVigATSHeader"))->setVisible(columns.vigHeaders);
        m_headers.value(QStringLiteral("lblVigOUHeader"))->setVisible(columns.vigHeaders);
    }
    m_tools.value(QStringLiteral("Vig"))->setVisible(bApplyVig);
    if (!bApplyVig) {
        // The form narrows to the lines frame, as far as its own controls allow and never so far
        // that the toolbar's last buttons go into its overflow menu.
        m_formWidth = kFrameLeft + m_frameWidth[0] + 150;
        m_tlbSearch->layout()->invalidate();
        const int least = std::max(minimumSizeHint().width(), m_tlbSearch->sizeHint().width());
        resize(std::max(Widgets::TwipsToPixelsX(m_formWidth, this), least), height());
    }
    m_pageHost->setMinimumWidth(
        Widgets::TwipsToPixelsX(std::max(kFrameLeft + m_frameWidth[page], m_scrollLeft + m_scrollWidth) + 60, this));
    for (int i = 0; i < 2; ++i)
        applyGeometry(i);
    update();
}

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
    if (bFromPicksForm)
        focusRows();
}

void frmLinesOdds::focusRows()
{
    const int page = iPageKind == 1 ? 1 : 0;
    if (iPageKind != -99 && m_picInner[page]->isVisibleTo(this) && m_picInner[page]->isEnabled())
        m_picInner[page]->setFocus();
}

// ---- The three lists ---------------------------------------------------------------------------

void frmLinesOdds::CheckForChanges()
{
    if (bCheckChanges)
        m_oLinesOdds->DataChanged(); // raises RecordChanged, which may ask to save
}

bool frmLinesOdds::GiveUpChanges()
{
    CheckForChanges();
    if (bKeepChoice) {
        // The save asked for failed: the changed lines and the choice stay.
        bKeepChoice = false;
        bCheckChanges = true;
        return false;
    }
    bCheckChanges = false;
    return true;
}

void frmLinesOdds::choiceFailed(const CorbaltError &e)
{
    Prompts().Show(QStringLiteral("The following error has occurred:") + ScreenKit::kCrLf + ScreenKit::kCrLf + e.Description(),
                   MsgBox::Critical, QStringLiteral("Error: ") + QString::number(e.Number()));
}

void frmLinesOdds::cboData_Click(int Index)
{
    if (Loading())
        return;
    m_tools.value(QStringLiteral("FindTeam"))->setEnabled(true);
    if (!GiveUpChanges())
        return;
    const int seasonIndex = m_cboData[0]->currentIndex();
    if (seasonIndex < 0)
        return; // no season chosen: nothing to read
    ScreenKit::BusyCursor busy;
    try {
        lSeasonID = m_cboData[0]->itemData(seasonIndex).toInt();
        iFirstRow = 1;
        ResetEntryPage();
        if (Index == 0) {
            {
                ScreenKit::FlagGuard loading(Loading());
                CCorbalt data;
                data.SetActiveConnection(m_context.connection);
                Platform::Recordset dates = data.GetData(GetDataType::GameDates, nullptr, QVariant(lSeasonID));
                ScreenKit::FillDateList(*m_cboData[1], dates);
            }
            sDateOrWeek = m_oSchedules->GetUpcomingGameDate(lSeasonID);
            sBetStyle = m_oSeason->SeasonBetStyle(lSeasonID);
            bAllowTies = sBetStyle == QLatin1String("Money Line") && m_oSeason->AllowTies(lSeasonID);
            iPageKind = sBetStyle == kFuture ? 1 : 0;
            bWeeks = m_oSeason->Weeks(lSeasonID);
            m_lblGameDate->setText(bWeeks ? QStringLiteral("Week:")
                                   : iPageKind == 1 ? QStringLiteral("Event Date:")
                                                    : QStringLiteral("Game Date:"));
            if (bGetGameDate) {
                if (!sDateOrWeek.isEmpty()) {
                    m_cmdGameDate->setEnabled(true);
                    // The nested load of the date or week, run as the list's own choice.
                    const int entry = ScreenKit::FindDateOrWeek(*m_cboData[1], sDateOrWeek);
                    if (entry >= 0) {
                        ScreenKit::FlagGuard loading(Loading());
                        m_cboData[1]->setCurrentIndex(entry);
                    }
                    if (entry >= 0)
                        cboData_Click(1);
                } else {
                    if (iPageKind == 1)
                        ShowOddsFrame();
                    else
                        ShowLinesFrame();
                    if (m_cboData[1]->count() == 0) {
                        ShowNoSchedule();
                        SetWebImportButtons();
                        m_cmdGameDate->setEnabled(false);
                    } else {
                        m_cmdGameDate->setEnabled(true);
                        {
                            ScreenKit::FlagGuard loading(Loading());
                            m_cboData[1]->setCurrentIndex(m_cboData[1]->count() - 1);
                        }
                        cboData_Click(1);
                    }
                }
            }
        } else {
            const int dateIndex = m_cboData[1]->currentIndex();
            if (dateIndex < 0)
                return;
            if (bGetGameDate) {
                ScreenKit::FlagGuard loading(Loading());
                LoadPeriodComboBox();
            }
            if (iPageKind == 1)
                ShowOddsFrame();
            else
                ShowLinesFrame();
            sDateOrWeek = ScreenKit::DateOrWeekOf(*m_cboData[1], dateIndex);
            m_oSchedules->GetScheduleForDate(lSeasonID, sDateOrWeek, false, iPeriod, bSortByRot, iPeriod == 0);
            if (iPageKind == 1) {
                LoadOddsPage();
                FillOddsPage();
            } else {
                LoadLinesPage();
                FillLinesPage();
            }
            SetWebImportButtons();
            bCheckChanges = true;
        }
        ShowStatusPrompt(QString());
        focusRows();
    } catch (const CorbaltError &e) {
        busy.release();
        choiceFailed(e);
    }
}

void frmLinesOdds::cboPeriod_Click()
{
    if (Loading())
        return;
    if (!GiveUpChanges())
        return;
    const int index = m_cboPeriod->currentIndex();
    if (index < 0 || m_cboData[0]->currentIndex() < 0)
        return;
    ScreenKit::BusyCursor busy;
    try {
        iPeriod = qint16(m_cboPeriod->itemData(index).toInt());
        ResetEntryPage();
        m_oSchedules->GetScheduleForDate(lSeasonID, sDateOrWeek, false, iPeriod, bSortByRot, iPeriod == 0);
        bRowsLoaded = false;
        LoadLinesPage();
        FillLinesPage();
        SetWebImportButtons();
        bCheckChanges = true;
        ShowStatusPrompt(QString());
        focusRows();
    } catch (const CorbaltError &e) {
        busy.release();
        choiceFailed(e);
    }
}

void frmLinesOdds::LoadPeriodComboBox()
{
    ScreenKit::ComboListBox periods(*m_cboPeriod);
    const bool halves = m_oSeason->PeriodWagering(lSeasonID, &periods);
    if (halves) {
        m_cboPeriod->setCurrentIndex(0); // raises cboPeriod_Click unless the caller set bLoading
        m_lblPeriod->show();
        m_cboPeriod->show();
    } else {
        m_cboPeriod->clear();
        m_lblPeriod->hide();
        m_cboPeriod->hide();
    }
    bPeriodWagering = halves;
    iPeriod = 0;
}

void frmLinesOdds::ResetEntryPage()
{
    const int page = iPageKind == 1 ? 1 : 0;
    m_picInner[page]->hide();
    const PageHeights heights =
        PageHeightsOf(formHeightTwips(), frameTopTwips(), statusHeightTwips(), page == 1 ? iOddsRowHeight : kLinesRowHeight);
    if (heights.window >= 0) {
        m_outerHeight[page] = heights.window;
        applyGeometry(page);
    }
    m_vsrScroll->SetVisible(false);
    ShowLoadingSchedule();
    ShowPageLinks(true);
    if (bRowsLoaded) {
        m_oSchedules->GetScheduleForDate(-1, Clock::Now().date().toString(QStringLiteral("MM/dd/yyyy")), false, 0, false, false);
        for (Platform::XBLines *row : std::as_const(m_linesRows))
            row->SetLinesOddsID(Platform::EntryRow::kNoRecord);
        for (Platform::XBOdds *row : std::as_const(m_oddsRows))
            row->SetLinesOddsID(Platform::EntryRow::kNoRecord);
        bRowsLoaded = false;
        m_oLinesOdds->Clear();
        m_oSchedules->Clear();
        update();
    }
}

void frmLinesOdds::RestoreSelection()
{
    bKeepChoice = true;
    ScreenKit::FlagGuard loading(Loading());
    m_bar->Restore(lSeasonID, iPeriod, sDateOrWeek);
}

// ---- Status bar --------------------------------------------------------------------------------

void frmLinesOdds::ShowStatusPrompt(const QString &sPrompt)
{
    if (!sPrompt.trimmed().isEmpty()) {
        m_stbStatus->SetText(QStringLiteral("Prompt"), sPrompt);
    } else {
        m_stbStatus->SetText(QStringLiteral("Prompt"), DefaultPrompt(iPageKind));
        if (iPageKind == 0 || iPageKind == 1) {
            Platform::Recordset &games = m_oSchedules->rstData();
            qint64 count = 0;
            try {
                count = games.IsOpen() ? games.RecordCount() : 0;
            } catch (const CorbaltError &) {
                count = 0; // a count that cannot be read shows 0
            }
            m_stbStatus->SetPanelVisible(QStringLiteral("GameCount"), true);
            m_stbStatus->SetText(QStringLiteral("GameCount"), CountText(iPageKind, count));
        } else {
            m_stbStatus->SetText(QStringLiteral("GameCount"), QString());
            m_stbStatus->SetPanelVisible(QStringLiteral("GameCount"), false);
        }
    }
    m_stbStatus->SetText(QStringLiteral("Date"), DateText(Clock::Now().date()));
    m_stbStatus->SetCentred(QStringLiteral("Date"), true);
}

// ---- Paging ------------------------------------------------------------------------------------

int frmLinesOdds::SetPageLinks(int nTotal)
{
    const int page = iPageKind == 1 ? 1 : 0;
    const ScreenKit::PageLinks links = ScreenKit::PageLinksOf(iFirstRow, iRowsPerPage, nTotal);
    bool *tags = m_pageTags[page];
    tags[0] = links.prev;
    tags[1] = links.prevOff;
    tags[2] = links.next;
    tags[3] = links.nextOff;
    tags[4] = links.page;
    if (links.page)
        m_lblPage[page]->setText(links.caption);
    return links.last;
}

void frmLinesOdds::ShowPageLinks(bool bHide)
{
    for (int i = 0; i < 2; ++i) {
        if (!bHide && i != (iPageKind == 1 ? 1 : 0))
            continue;
        QWidget *controls[] = {m_hlPrev[i], m_lblPrev[i], m_hlNext[i], m_lblNext[i], m_lblPage[i]};
        for (int c = 0; c < 5; ++c) {
            if (bHide)
                m_pageTags[i][c] = false;
            controls[c]->setVisible(!bHide && m_pageTags[i][c]);
        }
    }
}

void frmLinesOdds::hlPrev_Click(int Index)
{
    iFirstRow -= iRowsPerPage;
    resizeWindow(Index);
}

void frmLinesOdds::hlNext_Click(int Index)
{
    iFirstRow += iRowsPerPage;
    resizeWindow(Index);
}

void frmLinesOdds::resizeWindow(int Index)
{
    if (Index != 0 && Index != 1)
        return;
    const PageHeights heights = PageHeightsOf(formHeightTwips(), frameTopTwips(), statusHeightTwips(),
                                              Index == 1 ? iOddsRowHeight : kLinesRowHeight);
    if (heights.window >= 0)
        m_outerHeight[Index] = heights.window;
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
    m_busy.reset();
}

void frmLinesOdds::LoadLinesPage()
{
    iRowsOnPage = 0;
    if (!m_busy)
        m_busy = std::make_unique<ScreenKit::BusyCursor>(); // FillLinesPage gives it back
    iRowHeight = kLinesRowHeight;
    iPageKind = 0;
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
    for (int g = iFirstRow; g <= iLastRow; ++g) {
        const CSchedule *game = m_oSchedules->Item(g);
        if (!game)
            break;
        r = g - iFirstRow + 1;
        Platform::XBLines *row = linesRow(r);
        row->SetApplyVig(bApplyVig);
        row->SetBetStyle(sBetStyle);
        row->SetAllowTies(bAllowTies);
        // The record is bound by FillLinesPage; until then the row writes nowhere.
        row->SetLinesOddsID(Platform::EntryRow::kNoRecord);
        row->SetScheduleID(qint32(game->Number(QStringLiteral("ScheduleID"))));
        row->SetText(QStringLiteral("GameDate"), GameDateText(game->Fields().Item(QStringLiteral("GameDate"))));
        row->SetText(QStringLiteral("GameTime"), game->Text(QStringLiteral("GameTime")));
        row->SetText(QStringLiteral("AwayTeam"), game->Text(QStringLiteral("Away Team")));
        row->SetAwayTeamID(qint32(game->Number(QStringLiteral("AwayTeamID"))));
        row->SetText(QStringLiteral("HomeTeam"), game->Text(QStringLiteral("Home Team")));
        row->SetHomeTeamID(qint32(game->Number(QStringLiteral("HomeTeamID"))));
        // By the game's place in the whole list: the first row of page 2 (game 26) is grey.
        row->SetBackColor(ScreenKit::RowColour(g));
        row->SetAwayBackColor(row->BackColor());
        row->SetHomeBackColor(row->BackColor());
        row->show();
    }
    iRowsOnPage = r;
    // Rows of a longer page before stay hidden, out of the Tab order, and bound to no record.
    for (int k = r + 1; k <= m_linesRows.size(); ++k) {
        m_linesRows.at(k - 1)->hide();
        m_linesRows.at(k - 1)->SetLinesOddsID(Platform::EntryRow::kNoRecord);
    }
}

void frmLinesOdds::FillLinesPage()
{
    if (m_cboData[1]->currentIndex() < 0)
        return;
    try {
        if (!bRowsLoaded)
            m_oLinesOdds->GetLinesOdds(lSeasonID, sDateOrWeek, false, QDateTime(), iPeriod, bSortByRot, false, 0, 0,
                                       iPeriod == 0);
        const bool defaultVig = sBetStyle.contains(QLatin1String("Point Spread")) && bApplyVig;
        {
            ScreenKit::FlagGuard loading(Loading()); // the boxes set below write nothing back
            for (auto &item : *m_oLinesOdds) {
                CLineOdd &line = *item;
                // The row of the game, among the rows of this page only.
                const auto scheduleID = qint32(line.Number(QStringLiteral("ScheduleID")));
                Platform::XBLines *row = nullptr;
                for (int k = 1; k <= iRowsOnPage && !row; ++k) {
                    if (m_linesRows.at(k - 1)->ScheduleID() == scheduleID)
                        row = m_linesRows.at(k - 1);
                }
                if (!row)
                    continue;
                row->SetText(QStringLiteral("GameDate"), GameDateText(line.Fields().Item(QStringLiteral("GameDate"))));
                row->SetText(QStringLiteral("GameTime"), line.Text(QStringLiteral("GameTime")));
                row->SetLinesOddsID(qint32(line.Number(QStringLiteral("LinesOddsID"))));
                row->SetScheduleID(scheduleID);
                row->SetIgnoreWeb(qint16(line.Number(QStringLiteral("IgnoreWeb"))));
                row->SetInactive(qint16(line.Number(QStringLiteral("Inactive"))));
                for (const char *field : {"RotAway", "RotHome", "InfoAway", "InfoHome", "MoneyLineAway",
                                          "MoneyLineHome", "MoneyLineTie", "OverUnder", "Line"})
                    row->SetText(QLatin1String(field), line.Text(QLatin1String(field)));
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
                    line.Fields().Item(field)->SetValue(row->Text(field));
                }
            }
        }
        if (m_oSchedules->Count() > 0)
            sizeRows(0);
        ShowPageLinks(false);
        m_picInner[0]->show();
        HideLoadingSchedule();
        endBusy();
        update();
        bRowsLoaded = true;
        focusRows();
    } catch (const CorbaltError &e) {
        endBusy();
        choiceFailed(e);
    }
}

void frmLinesOdds::LoadOddsPage()
{
    iRowsOnPage = 0;
    if (!m_busy)
        m_busy = std::make_unique<ScreenKit::BusyCursor>(); // FillOddsPage gives it back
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
        if (!proposition)
            break;
        r = p - iFirstRow + 1;
        Platform::XBOdds *row = oddsRow(r);
        row->SetApplyVig(bApplyVig);
        row->SetBetStyle(sBetStyle);
        row->SetLinesOddsID(Platform::EntryRow::kNoRecord);
        row->SetScheduleID(qint32(proposition->Number(QStringLiteral("ScheduleID"))));
        row->SetText(QStringLiteral("GameDate"), GameDateText(proposition->Fields().Item(QStringLiteral("GameDate"))));
        row->SetText(QStringLiteral("Entity"), proposition->Text(QStringLiteral("Entity")));
        row->SetEntityID(qint32(proposition->Number(QStringLiteral("EntityID"))));
        row->SetBackColor(ScreenKit::RowColour(p));
        row->SetEntityBackColor(row->BackColor());
        row->show();
    }
    iRowsOnPage = r;
    for (int k = r + 1; k <= m_oddsRows.size(); ++k) {
        m_oddsRows.at(k - 1)->hide();
        m_oddsRows.at(k - 1)->SetLinesOddsID(Platform::EntryRow::kNoRecord);
    }
}

void frmLinesOdds::FillOddsPage()
{
    if (m_cboData[1]->currentIndex() < 0)
        return;
    try {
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
        bRowsLoaded = true;
        focusRows();
    } catch (const CorbaltError &e) {
        endBusy();
        choiceFailed(e);
    }
}

QString frmLinesOdds::managerVig()
{
    Platform::Recordset &manager = m_oManager->rstData();
    const QVariant vig = manager.IsOpen() && !manager.IsEOF() ? manager.Field(QStringLiteral("VigAmt")).Value() : QVariant();
    if (!vig.isValid() || vig.isNull())
        RuntimeError::Raise(RuntimeError::InvalidUseOfNull, QStringLiteral("frmLinesOdds"));
    return Variant::TrimmedText(vig);
}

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
        m_vsrScroll->SetVisible(true);
    } else {
        m_vsrScroll->SetVisible(false);
        m_outerHeight[page] = m_innerHeight[page]; // the panel shrinks to the rows
    }
    applyGeometry(page);
}

void frmLinesOdds::refillPage()
{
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
    const int code = ColumnCodeOf(sBetStyle, bAllowTies);
    if (code >= 0 && code != kOddsLayout)
        SetColumnLayout(code);
    update();
}

void frmLinesOdds::ShowOddsFrame()
{
    m_fra[0]->hide();
    m_fra[1]->show();
    SetColumnLayout(kOddsLayout);
    update();
}

void frmLinesOdds::ResetScrollArea()
{
    const int page = iPageKind == 1 ? 1 : 0;
    m_vsrScroll->SetMin(0);
    m_vsrScroll->SetValue(1);
    m_vsrScroll->SetLargeChange(iRowHeight);
    m_vsrScroll->SetSmallChange(iRowHeight);
    // A 16-bit height, as the panels had.
    m_innerHeight[page] = std::min(iVisibleRows * iRowHeight, 32767);
    m_outerHeight[page] = m_innerHeight[page];
    m_innerTop[page] = 0;
    applyGeometry(page);
}

void frmLinesOdds::placeNotice(QLabel *notice)
{
    const int page = notice == m_lblNoSchedule[1] || notice == m_lblLoadingSchedule[1] ? 1 : 0;
    const int toolbar = int(Widgets::PixelsToTwipsY(m_tlbSearch->height(), this));
    // Centred on the lines frame's height on both pages.
    const int top = m_frameHeight[0] / 2 - kNoticeHeight / 2 - toolbar / 2 + 500;
    placeTwips(notice, kOuterLeft + 30, std::max(top, kOuterTop), m_outerWidth[page] - 100, kNoticeHeight);
    notice->raise();
}

void frmLinesOdds::ShowLoadingSchedule()
{
    HideNoSchedule();
    const int page = iPageKind == 1 ? 1 : 0;
    m_lblLoadingSchedule[page]->show();
    placeNotice(m_lblLoadingSchedule[page]);
    update();
}

void frmLinesOdds::ShowNoSchedule()
{
    HideLoadingSchedule();
    const int page = iPageKind == 1 ? 1 : 0;
    m_lblNoSchedule[page]->show();
    placeNotice(m_lblNoSchedule[page]);
    update();
}

void frmLinesOdds::HideLoadingSchedule()
{
    for (QLabel *notice : m_lblLoadingSchedule)
        notice->hide();
    update();
}

void frmLinesOdds::HideNoSchedule()
{
    for (QLabel *notice : m_lblNoSchedule)
        notice->hide();
}

void frmLinesOdds::vsrScroll_Change()
{
    vsrScroll_Scroll();
    focusRows();
}

void frmLinesOdds::vsrScroll_Scroll()
{
    const int page = iPageKind == 1 ? 1 : 0;
    m_innerTop[page] = -m_vsrScroll->Value();
    placeRows(page);
}

void frmLinesOdds::MWheel1_MouseWheel(int direction)
{
    if (!m_vsrScroll->Visible())
        return;
    const int step = m_vsrScroll->SmallChange();
    const int value = direction < 0 ? m_vsrScroll->Value() + step : m_vsrScroll->Value() - step;
    // The bar keeps its value within its range and tells of a real change only.
    m_vsrScroll->SetValue(std::clamp(value, m_vsrScroll->Min(), std::max(m_vsrScroll->Min(), m_vsrScroll->Max())));
}

// ---- Toolbar state -----------------------------------------------------------------------------

void frmLinesOdds::SetWebImportButtons()
{
    QToolButton *web = m_tools.value(QStringLiteral("Web"));
    QToolButton *import = m_tools.value(QStringLiteral("Import"));
    web->setEnabled(false);
    import->setEnabled(false);
    if (sBetStyle == kFuture) {
        web->setPopupMode(QToolButton::DelayedPopup);
        web->setMenu(nullptr);
        return;
    }
    try {
        if (!m_cboData[1]->currentText().isEmpty()) {
            QDate gameDate;
            if (bWeeks) {
                gameDate = QDate(1900, 1, 1);
                Platform::Recordset &games = m_oSchedules->rstData();
                if (games.IsOpen() && games.RecordCount() > 0) {
                    for (games.MoveFirst(); !games.IsEOF(); games.MoveNext()) {
                        const QVariant value = games.Field(QStringLiteral("GameDate")).Value();
                        const QDate day = Conv::IsDate(value) ? Conv::CDate(value).date() : QDate();
                        if (day.isValid() && day > gameDate)
                            gameDate = day;
                    }
                    games.MoveFirst();
                }
            } else {
                gameDate = QDate::fromString(ScreenKit::DateOrWeekOf(*m_cboData[1], m_cboData[1]->currentIndex()),
                                             QStringLiteral("MM/dd/yyyy"));
            }
            if (m_oSchedules->DownloadFromWeb(lSeasonID, gameDate, false))
                web->setEnabled(true);
        }
        if (m_oSchedules->AllowImport(lSeasonID, Clock::Now().date()))
            import->setEnabled(true);
    } catch (const CorbaltError &) {
        // The buttons keep the state reached so far.
    }
    const bool dropDown = web->isEnabled() && WebOffersVigChoice(m_cboData[0]->currentText(), bApplyVig);
    if (web->isEnabled()) {
        for (QAction *entry : std::as_const(m_webEntries))
            entry->setVisible(dropDown);
    }
    web->setMenu(dropDown ? m_webMenu : nullptr);
    web->setPopupMode(dropDown ? QToolButton::MenuButtonPopup : QToolButton::DelayedPopup);
}

// ---- Calendar ----------------------------------------------------------------------------------

void frmLinesOdds::cmdGameDate_Click()
{
    m_bar->OpenCalendar(bWeeks, false);
}

void frmLinesOdds::mvGameDate_DateClick(const QDate &DateClicked)
{
    m_bar->ChooseDay(
        [&] {
            if (bWeeks) {
                const QString week = m_oSchedules->GetWeekOfGameDate(lSeasonID, DateClicked);
                return week.isEmpty() ? -1 : ScreenKit::FindDateOrWeek(*m_cboData[1], week);
            }
            return ScreenKit::SelectByText(*m_cboData[1], Conv::Format(DateClicked, kListDate))
                       ? m_cboData[1]->currentIndex()
                       : -1;
        },
        QLocale().toString(DateClicked, QLocale::ShortFormat), sBetStyle == kFuture);
}

void frmLinesOdds::mvGameDate_Validate()
{
    m_bar->CloseCalendar();
}

// ---- Editing -----------------------------------------------------------------------------------

void frmLinesOdds::writeEntry(const Platform::EntryRow &row, const QString &field, const QString &text, bool checkBox)
{
    // Filling the rows sets their boxes from code; only the clerk's ticks reach the records.
    if (checkBox && Loading())
        return;
    if (row.LinesOddsID() == Platform::EntryRow::kNoRecord)
        return;
    CLineOdd *line = m_oLinesOdds->Item(QString::number(row.LinesOddsID()));
    CField *column = line ? line->Fields().Item(field) : nullptr;
    if (!column) {
        // The entry stays in the row, written to no record.
        Prompts().Show(line ? QStringLiteral("The line has no field %1.").arg(field)
                            : QStringLiteral("The line %1 is not loaded.").arg(row.LinesOddsID()),
                       MsgBox::Exclamation, QStringLiteral("frmLinesOdds"));
        return;
    }
    column->SetValue(text);
}

// ---- Saving ------------------------------------------------------------------------------------

bool frmLinesOdds::mayModify() const
{
    return !m_context.permissions || m_context.permissions(kModifyLines);
}

void frmLinesOdds::accessDenied()
{
    if (m_context.showAccessDenied) {
        m_context.showAccessDenied(QString());
        return;
    }
    Prompts().Show(QStringLiteral("You do not have the necessary permissions to perform this function. "),
                   MsgBox::Critical, QStringLiteral("Access Denied"));
}

bool frmLinesOdds::sportWordIn(const QStringList &words) const
{
    const QString season = m_cboData[0]->currentText().toUpper();
    for (const QString &word : words) {
        if (season.contains(word))
            return true;
    }
    return false;
}

void frmLinesOdds::SaveLines()
{
    if (!mayModify()) {
        accessDenied();
        return;
    }
    // Game times are written back only where a web download could have brought them.
    const bool saveGameTime = sportWordIn({QStringLiteral("NBA"), QStringLiteral("WNBA"), QStringLiteral("NHL"),
                                           QStringLiteral("NFL"), QStringLiteral("MLB"), QStringLiteral("NCAA")})
        && m_tools.value(QStringLiteral("Web"))->isEnabled();
    try {
        m_oLinesOdds->Save(saveGameTime); // the record events show how it went
    } catch (const CorbaltError &e) {
        endBusy();
        ShowStatusPrompt(QString());
        choiceFailed(e);
    }
}

void frmLinesOdds::oLinesOdds_BeforeRecordSave(short &)
{
    if (!m_busy)
        m_busy = std::make_unique<ScreenKit::BusyCursor>();
    ShowStatusPrompt(QStringLiteral("Saving lines. Please wait..."));
}

void frmLinesOdds::oLinesOdds_RecordInvalid()
{
    QString list;
    for (auto &item : *m_oLinesOdds) {
        if (item->Errors().isEmpty())
            continue;
        const QString title = sBetStyle == kFuture
            ? item->Text(QStringLiteral("Entity")).trimmed()
            : item->Text(QStringLiteral("Away Team")).trimmed() + QStringLiteral(" @ ")
                + item->Text(QStringLiteral("Home Team")).trimmed();
        list += ScreenKit::TitledBulletList(title, item->Errors());
    }
    ShowStatusPrompt(QString());
    endBusy();
    showProblems(QStringLiteral("Problem Saving Lines/Odds Information"),
                 QStringLiteral("The following issues need to be corrected:") + ScreenKit::kCrLf + ScreenKit::kCrLf + list);
}

void frmLinesOdds::oLinesOdds_RecordSaveComplete()
{
    bCheckChanges = false;
    const bool future = sBetStyle == kFuture;
    try {
        if (bSortByRot) {
            // The save may have changed the rotation numbers the games are listed by.
            m_oSchedules->GetScheduleForDate(lSeasonID, sDateOrWeek, false, iPeriod, bSortByRot, iPeriod == 0);
            if (future)
                LoadOddsPage();
            else
                LoadLinesPage();
        }
    } catch (const CorbaltError &e) {
        endBusy();
        choiceFailed(e);
        return;
    }
    bRowsLoaded = false;
    refillPage(); // the rows show the records as read back
    const PicksScreenLink &picks = m_context.picks;
    if (bFromPicksForm && !m_cboData[0]->currentText().isEmpty() && picks.seasonText && picks.dateOrWeekText
        && picks.reloadPicks && picks.seasonText() == m_cboData[0]->currentText()
        && picks.dateOrWeekText() == m_cboData[1]->currentText()) {
        if (picks.periodListEmpty && picks.periodListEmpty())
            picks.reloadPicks();
        else if (m_cboPeriod->isVisibleTo(this) && picks.periodChosen && picks.periodChosen() == iPeriod)
            picks.reloadPicks();
    }
    ShowStatusPrompt(QString());
    endBusy();
}

ScreenKit::ChangesOutcome frmLinesOdds::askToSaveLines(const std::function<bool()> &changed)
{
    if (!mayModify())
        return ScreenKit::ChangesOutcome::Unchanged;
    // Not the toolbar save's list of sports (that one adds the NHL and MLB): kept apart on purpose.
    const bool saveGameTime = sportWordIn({QStringLiteral("NBA"), QStringLiteral("WNBA"), QStringLiteral("NFL"),
                                           QStringLiteral("NCAA")})
        && m_tools.value(QStringLiteral("Web"))->isEnabled();
    const ScreenKit::ChangesOutcome outcome = ScreenKit::AskAboutChanges(
        changed,
        {QStringLiteral("Information has changed.") + ScreenKit::kCrLf + ScreenKit::kCrLf +
             QStringLiteral("Do you want to save your changes?"),
         QStringLiteral("Information Changed")},
        [this, saveGameTime] {
            QCoreApplication::processEvents();
            try {
                return m_oLinesOdds->Save(saveGameTime);
            } catch (const CorbaltError &e) {
                endBusy();
                choiceFailed(e);
                return false;
            }
        });
    if (outcome == ScreenKit::ChangesOutcome::Discarded) {
        bKeepChoice = false;
        bCheckChanges = false;
    }
    return outcome;
}

void frmLinesOdds::oLinesOdds_RecordChanged()
{
    if (!bCheckChanges)
        return;
    if (askToSaveLines([] { return true; }) == ScreenKit::ChangesOutcome::Kept)
        RestoreSelection();
}

void frmLinesOdds::UndoLines()
{
    ScreenKit::BusyCursor busy;
    try {
        // The change test below asks nothing.
        ScreenKit::FlagGuard quiet(bCheckChanges, false);
        if (m_oLinesOdds->DataChanged()) {
            bRowsLoaded = false;
            refillPage();
        }
    } catch (const CorbaltError &e) {
        busy.release();
        choiceFailed(e);
    }
}

void frmLinesOdds::showProblems(const QString &caption, const QString &text, int widthTwips)
{
    if (m_context.showMessage) {
        m_context.showMessage(caption, text);
        return;
    }
    ScreenKit::frmMessage &window = ScreenKit::frmMessage::Shared();
    window.SetText(text);
    window.SetCaption(caption);
    if (widthTwips > 0)
        window.SetFormWidth(widthTwips);
    window.SetMessageStyle(MsgBox::Exclamation);
    window.ShowMessage();
}

int frmLinesOdds::runDialog(QDialog &dialog)
{
    return m_context.runDialog ? m_context.runDialog(dialog) : dialog.exec();
}

// ---- Commands ----------------------------------------------------------------------------------

void frmLinesOdds::tlbSearch_ButtonClick(const QString &key)
{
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
        if (m_context.showAbout)
            m_context.showAbout(this);
    } else if (key == QLatin1String("Help")) {
        if (m_context.showHelp)
            m_context.showHelp(kLinesHelp);
    } else if (key == QLatin1String("Exit")) {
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

bool frmLinesOdds::Form_KeyDown(int KeyCode, Qt::KeyboardModifiers Shift)
{
    m_mvGameDate->hide();
    if (Shift != Qt::ControlModifier)
        return false;
    const auto enabled = [this](const char *key) { return m_tools.value(QLatin1String(key))->isEnabled(); };
    switch (KeyCode) {
    case Qt::Key_S:
        if (m_cboData[0]->currentIndex() != -1) {
            ValidatePendingEntries();
            SaveLines();
        }
        return true;
    case Qt::Key_F:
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
    if (m_context.popupMenu)
        m_context.popupMenu(menu, m_popupPlace);
    else
        menu.exec(m_popupPlace);
    button->setDown(false);
}

void frmLinesOdds::ShowOffMenu()
{
    if (sBetStyle == kFuture || m_oLinesOdds->Count() == 0)
        return;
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
    frmHistory history(m_context.connection, this);
    history.SeasonID = lSeasonID;
    history.AllowTies = bAllowTies;
    history.setWindowTitle(QStringLiteral("Lines History"));
    try {
        history.GetHistory(row->LinesOddsID(), frmHistory::kGame);
    } catch (const CorbaltError &e) {
        choiceFailed(e);
        return;
    }
    if (history.grdSearch().RowCount() > 0) {
        runDialog(history);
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
    if (!m_tools.value(QStringLiteral("Vig"))->isEnabled())
        return;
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
    const QString vig = Prompts().InputBox(prompt, QStringLiteral("Change Vigorish")).toUpper();
    if (vig.trimmed().isEmpty())
        return;
    QString message;
    // Blanks around the amount make it invalid: only the emptiness test trimmed it.
    if (!CManager::ValidateVig(vig, message) || !message.isEmpty()) {
        Prompts().Show(message, MsgBox::Exclamation, QStringLiteral("Invalid Vig"));
        return;
    }
    // Every loaded game, on every page, not only the rows shown.
    for (int i = 1; i <= m_oLinesOdds->Count(); ++i) {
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
    FillLinesPage();
}

// ---- Finding a team ----------------------------------------------------------------------------

void frmLinesOdds::LocateTeam()
{
    if (!m_tools.value(QStringLiteral("FindTeam"))->isEnabled())
        return;
    try {
        const bool odds = iPageKind != 0;
        WagerCommands::frmTeamSearch search(this);
        search.ShowSport = false;
        const int count = m_oLinesOdds->Count();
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
        if (search.Team.isEmpty())
            return;
        // The record the user picked, by its game and team.
        const CLineOdd *target = nullptr;
        for (auto &item : *m_oLinesOdds) {
            const CLineOdd &line = *item;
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
        if (position == 0) {
            Prompts().Show(QStringLiteral("Could not find team: ") + search.Team, MsgBox::Exclamation,
                           QStringLiteral("Team Not Found"));
            return;
        }
        const int page = iPageKind == 1 ? 1 : 0;
        int current = 1;
        if (m_lblPage[page]->isVisibleTo(this)) {
            QString caption = m_lblPage[page]->text();
            caption.remove(QStringLiteral("Page "));
            current = qMax(1, int(Conv::Val(caption.left(caption.toUpper().indexOf(QLatin1String("OF"))))));
        }
        const int n = iRowsPerPage;
        const int r = position % n == 0 ? n : position % n;
        const int p = position / n + (position % n != 0 ? 1 : 0);
        if (p < current) {
            for (int k = 0; k < current - p; ++k)
                hlPrev_Click(iPageKind);
        } else {
            for (int k = 0; k < p - current; ++k)
                hlNext_Click(iPageKind);
        }
        if (m_vsrScroll->Visible())
            m_vsrScroll->SetValue(std::min((r - 1) * iRowHeight, m_vsrScroll->Max()));
        constexpr qint32 kFound = 0xC0E0FF; // light orange, BGR
        if (odds) {
            if (Platform::XBOdds *row = OddsRow(r))
                row->SetEntityBackColor(kFound);
        } else if (Platform::XBLines *row = LinesRow(r)) {
            if (search.TeamID == qint32(target->Number(QStringLiteral("AwayTeamID"))))
                row->SetAwayBackColor(kFound);
            else
                row->SetHomeBackColor(kFound);
        }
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
        if (!m_bar->InCalendar(key->widget) && Form_KeyDown(key->key, key->modifiers))
            return true;
    }
    if (event->type() == QEvent::Wheel && (watched == m_picInner[0] || watched == m_picInner[1])) {
        if (watched == m_picInner[iPageKind == 1 ? 1 : 0])
            MWheel1_MouseWheel(static_cast<QWheelEvent *>(event)->angleDelta().y());
        return true;
    }
    if (event->type() == QEvent::MouseButtonPress && (watched == m_fra[0] || watched == m_fra[1]))
        m_mvGameDate->hide();
    return QWidget::eventFilter(watched, event);
}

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
        return;
    }
    QWidget::keyPressEvent(event);
}

void frmLinesOdds::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (!isMinimized())
        LayoutPages();
}

void frmLinesOdds::mousePressEvent(QMouseEvent *event)
{
    Form_Click();
    QWidget::mousePressEvent(event);
}

bool frmLinesOdds::queryUnload(bool fromCloseBox)
{
    if ((fromCloseBox || bExiting) && !m_cboData[1]->currentText().trimmed().isEmpty())
        ValidatePendingEntries();
    bCheckChanges = true;
    const ScreenKit::ChangesOutcome outcome = askToSaveLines([this] {
        const ScreenKit::FlagGuard quiet(bCheckChanges, false); // asked here, not by RecordChanged
        return m_oLinesOdds->DataChanged();
    });
    if (!ScreenKit::MayClose(outcome)) {
        bCheckChanges = true;
        bExiting = false;
        return false;
    }
    return true;
}

void frmLinesOdds::unload()
{
    if (m_unloaded)
        return;
    m_unloaded = true;
    ScreenKit::BusyCursor busy;
    // Rows made at run time go; element 1 of each stays.
    while (m_linesRows.size() > 1)
        delete m_linesRows.takeLast();
    while (m_oddsRows.size() > 1)
        delete m_oddsRows.takeLast();
    if (bFromPicksForm) {
        // The opener's resume runs once this window has closed (the navigation's onClosed).
        bFromPicksForm = false;
        hide();
        QCoreApplication::processEvents();
    }
}

void frmLinesOdds::closeEvent(QCloseEvent *event)
{
    // The toolbar's Exit and the close box both arrive here; Esc has set bExiting.
    const bool fromCloseBox = event->spontaneous();
    if (!queryUnload(fromCloseBox)) {
        event->ignore();
        return;
    }
    unload();
    event->accept();
}

} // namespace Corbalt::Lines
