#include "app/lines/frmLinesOdds.h"

#include "app/lines/LinesLayout.h"
#include "app/screenkit/Icons.h"
#include "app/screenkit/KeyedStatusBar.h"
#include "app/screenkit/RecordScreen.h"
#include "app/screenkit/ScopedGuards.h"
#include "app/screenkit/ScreenHelpers.h"
#include "app/screenkit/WindowSize.h"
#include "app/screenkit/BoardPaging.h"
#include "business/datacore/CAppConfig.h"
#include "business/datacore/CCorbalt.h"
#include "business/datacore/CField.h"
#include "business/games/CLineOdd.h"
#include "common/Clock.h"
#include "common/Conversion.h"
#include "common/CorbaltError.h"
#include "common/PromptService.h"
#include "common/Variant.h"
#include "common/widgets/Twips.h"
#include "controls/hyperlink/HyperlinkLabel.h"
#include "controls/winscroll/WinScroll.h"
#include "platform/pickcontrols/XBLines.h"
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

QFrame *separator(const QString &name, QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setObjectName(name);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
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

// The commands whose work comes later say so rather than doing nothing.
void notYet(const QString &command)
{
    Prompts().Show(QStringLiteral("The %1 command is not available in this version.").arg(command), MsgBox::Information,
                   QStringLiteral("Lines And Odds Maintenance"));
}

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
    m_tlbSearch = new QToolBar(this);
    m_tlbSearch->setObjectName(QStringLiteral("tlbSearch"));
    m_tlbSearch->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_tlbSearch->setIconSize(QSize(24, 24));
    addTool(QStringLiteral("Save"), QStringLiteral("Save"), QStringLiteral("save"), QStringLiteral("Save the lines (Ctrl+S)"));
    addTool(QStringLiteral("Undo"), QStringLiteral("Undo"), QStringLiteral("undo"), QStringLiteral("Undo the changes (Ctrl+Z)"));
    addTool(QStringLiteral("FindTeam"), QStringLiteral("Find Team"), QStringLiteral("sports"), QStringLiteral("Find a team (Ctrl+F)"));
    addTool(QStringLiteral("Web"), QStringLiteral("Web"), QStringLiteral("lines"), QStringLiteral("Download lines from the web"));
    addTool(QStringLiteral("Import"), QStringLiteral("Import"), QStringLiteral("schedule"), QStringLiteral("Import the schedule from the web"));
    addTool(QStringLiteral("Vig"), QStringLiteral("Vig"), QStringLiteral("payouts"), QStringLiteral("Change the vig of the listed games"));
    addTool(QStringLiteral("Print"), QStringLiteral("Print"), QStringLiteral("print"), QStringLiteral("Print the lines (Ctrl+P)"));
    addTool(QStringLiteral("Help"), QStringLiteral("Help"), QStringLiteral("help"), QStringLiteral("Help (Ctrl+H)"));
    addTool(QStringLiteral("Exit"), QStringLiteral("Exit"), QStringLiteral("exit"), QStringLiteral("Close the screen (Esc)"));
    m_webMenu = new QMenu(this);
    m_webMenu->setObjectName(QStringLiteral("mnuWeb"));
    // The menu shows "&&" as one ampersand.
    m_webEntries.insert(QStringLiteral("DownloadLinesOnly"), m_webMenu->addAction(QStringLiteral("Download Lines Only")));
    m_webEntries.insert(QStringLiteral("DownloadLinesVig"), m_webMenu->addAction(QStringLiteral("Download Lines && Vig")));
    for (QAction *entry : std::as_const(m_webEntries))
        connect(entry, &QAction::triggered, this, [] { notYet(QStringLiteral("Web")); });
    // Nothing is chosen yet: nothing to find, download or import.
    for (const char *key : {"FindTeam", "Web", "Import"})
        m_tools.value(QLatin1String(key))->setEnabled(false);
    layout->addWidget(m_tlbSearch);

    m_Line1[0] = separator(arrayName("Line1", 0), this);
    layout->addWidget(m_Line1[0]);
    auto *header = new QWidget(this);
    layout->addWidget(header);
    m_linSeperator = separator(QStringLiteral("linSeperator"), this);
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
    m_Line1[1] = separator(arrayName("Line1", 1), this);
    layout->addWidget(m_Line1[1]);
    m_stbStatus = new ScreenKit::KeyedStatusBar(this);
    m_stbStatus->setObjectName(QStringLiteral("stbStatus"));
    m_stbStatus->AddPanel(QStringLiteral("Prompt"), QString(), {.spring = true});
    m_stbStatus->AddPanel(QStringLiteral("GameCount"), QString(), {.widthTwips = 2200, .visible = false});
    m_stbStatus->AddPanel(QStringLiteral("Date"), DateText(Clock::Now().date()), {.widthTwips = 2400, .centred = true});
    layout->addWidget(m_stbStatus);

    buildHeader(header);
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
    connect(m_oLinesOdds.get(), &CLinesOdds::RecordChanged, this, &frmLinesOdds::oLinesOdds_RecordChanged);
    connect(m_oLinesOdds.get(), &CLinesOdds::RecordInvalid, this, [this] {
        QString list;
        for (auto &item : *m_oLinesOdds) {
            if (item->Errors().isEmpty())
                continue;
            const QString title = sBetStyle == kFuture
                ? item->Text(QStringLiteral("Entity"))
                : item->Text(QStringLiteral("Away Team")) + QStringLiteral(" @ ") + item->Text(QStringLiteral("Home Team"));
            list += title + ScreenKit::kCrLf + ScreenKit::CollectionToBulletList(item->Errors()) + ScreenKit::kCrLf;
        }
        ShowStatusPrompt(QString());
        Prompts().Show(QStringLiteral("The following issues need to be corrected:") + ScreenKit::kCrLf + ScreenKit::kCrLf + list,
                       MsgBox::Exclamation, QStringLiteral("Problem Saving Lines/Odds Information"));
    });

    installEventFilter(this);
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
    // Any toolbar button closes the calendar first.
    connect(button, &QToolButton::clicked, this, [this] { m_mvGameDate->hide(); });
    if (key == QLatin1String("Help"))
        connect(button, &QToolButton::clicked, this, [this] {
            if (m_context.showHelp)
                m_context.showHelp(kLinesHelp);
        });
    else if (key == QLatin1String("Exit"))
        connect(button, &QToolButton::clicked, this, [this] { close(); });
    else if (key == QLatin1String("Save"))
        connect(button, &QToolButton::clicked, this, [this] { SaveLines(); });
    else
        connect(button, &QToolButton::clicked, this, [caption] { notYet(caption); });
    return button;
}

void frmLinesOdds::buildHeader(QWidget *header)
{
    auto *grid = new QGridLayout(header);
    grid->setContentsMargins(8, 6, 8, 6);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(4);
    const auto label = [header](const char *name, const QString &text) {
        auto *l = new QLabel(text, header);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    auto *Label1 = label("Label1", QStringLiteral("Season:"));
    m_cboData[0] = new QComboBox(header);
    m_cboData[0]->setObjectName(arrayName("cboData", 0));
    m_cboData[0]->setMinimumContentsLength(22);
    Label1->setBuddy(m_cboData[0]);
    m_lblGameDate = label("lblGameDate", QStringLiteral("Game Date:"));
    m_cboData[1] = new QComboBox(header);
    m_cboData[1]->setObjectName(arrayName("cboData", 1));
    m_cboData[1]->setMinimumContentsLength(18);
    m_lblGameDate->setBuddy(m_cboData[1]);
    m_cmdGameDate = new QPushButton(QStringLiteral("..."), header);
    m_cmdGameDate->setObjectName(QStringLiteral("cmdGameDate"));
    m_cmdGameDate->setToolTip(QStringLiteral("Choose the game date on a calendar"));
    m_cmdGameDate->setFixedWidth(Widgets::TwipsToPixelsX(450, this));
    m_cmdGameDate->setEnabled(false);
    m_lblPeriod = label("lblPeriod", QStringLiteral("Period:"));
    m_cboPeriod = new QComboBox(header);
    m_cboPeriod->setObjectName(QStringLiteral("cboPeriod"));
    m_cboPeriod->setMinimumContentsLength(10);
    m_lblPeriod->setBuddy(m_cboPeriod);
    m_lblPeriod->hide();
    m_cboPeriod->hide();
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(m_cboData[0], 0, 1, 1, 4);
    grid->addWidget(m_lblGameDate, 1, 0);
    grid->addWidget(m_cboData[1], 1, 1);
    grid->addWidget(m_cmdGameDate, 1, 2);
    grid->addWidget(m_lblPeriod, 1, 3);
    grid->addWidget(m_cboPeriod, 1, 4);
    grid->setColumnStretch(5, 1);

    m_mvGameDate = new QCalendarWidget(this);
    m_mvGameDate->setObjectName(QStringLiteral("mvGameDate"));
    m_mvGameDate->setAutoFillBackground(true);
    m_mvGameDate->hide();
    m_mvGameDate->installEventFilter(this);
    connect(m_mvGameDate, &QCalendarWidget::clicked, this, &frmLinesOdds::mvGameDate_DateClick);
    connect(m_mvGameDate, &QCalendarWidget::activated, this, &frmLinesOdds::mvGameDate_DateClick);
    connect(m_cmdGameDate, &QPushButton::clicked, this, &frmLinesOdds::cmdGameDate_Click);

    // A choice made in code runs the handlers as the clerk's does; bLoading keeps them out.
    connect(m_cboData[0], &QComboBox::currentIndexChanged, this, [this] { cboData_Click(0); });
    connect(m_cboData[1], &QComboBox::currentIndexChanged, this, [this] { cboData_Click(1); });
    connect(m_cboPeriod, &QComboBox::currentIndexChanged, this, [this] { cboPeriod_Click(); });

    setTabOrder(m_cboData[0], m_cboData[1]);
    setTabOrder(m_cboData[1], m_cmdGameDate);
    setTabOrder(m_cmdGameDate, m_cboPeriod);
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

    m_hlPrev[i] = new Controls::HyperlinkLabel(frame);
    m_hlPrev[i]->setObjectName(arrayName("hlPrev", i));
    m_hlPrev[i]->SetCaption(QStringLiteral("<-- Prev"));
    m_hlNext[i] = new Controls::HyperlinkLabel(frame);
    m_hlNext[i]->setObjectName(arrayName("hlNext", i));
    m_hlNext[i]->SetCaption(QStringLiteral("Next -->"));
    // The links carry no address: a click only pages.
    connect(m_hlPrev[i], &Controls::HyperlinkLabel::Click, this, [this, i](const QString &, bool &open) {
        open = false;
        hlPrev_Click(i);
    });
    connect(m_hlNext[i], &Controls::HyperlinkLabel::Click, this, [this, i](const QString &, bool &open) {
        open = false;
        hlNext_Click(i);
    });
    m_lblPrev[i] = new QLabel(QStringLiteral("<-- Prev"), frame);
    m_lblPrev[i]->setObjectName(arrayName("lblPrev", i));
    m_lblNext[i] = new QLabel(QStringLiteral("Next -->"), frame);
    m_lblNext[i]->setObjectName(arrayName("lblNext", i));
    for (QLabel *grey : {m_lblPrev[i], m_lblNext[i]})
        grey->setForegroundRole(QPalette::PlaceholderText);
    m_lblPage[i] = new QLabel(QStringLiteral("Page 1 of 3"), frame);
    m_lblPage[i]->setObjectName(arrayName("lblPage", i));
    m_lblPage[i]->setAlignment(Qt::AlignCenter);
    for (QWidget *w : {static_cast<QWidget *>(m_hlPrev[i]), static_cast<QWidget *>(m_hlNext[i]),
                       static_cast<QWidget *>(m_lblPrev[i]), static_cast<QWidget *>(m_lblNext[i]),
                       static_cast<QWidget *>(m_lblPage[i])})
        w->hide();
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
                [this, row](int, const QString &field, bool &) { writeEntry(*row, field, row->Text(field)); });
        connect(row, &Platform::XBLines::IgnoreWebClick, this,
                [this, row](int, const QString &field) { writeEntry(*row, field, QString::number(row->IgnoreWeb())); });
        connect(row, &Platform::XBLines::InactiveClick, this,
                [this, row](int, const QString &field) { writeEntry(*row, field, QString::number(row->Inactive())); });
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
                [this, row](int, const QString &field, bool &) { writeEntry(*row, field, row->Text(field)); });
        connect(row, &Platform::XBOdds::InactiveClick, this,
                [this, row](int, const QString &field) { writeEntry(*row, field, QString::number(row->Inactive())); });
        row->hide();
        m_oddsRows.append(row);
    }
    return m_oddsRows.at(index - 1);
}

void frmLinesOdds::writeEntry(const Platform::EntryRow &row, const QString &field, const QString &text)
{
    // Filling the rows sets their boxes from code; only the clerk's entries reach the records.
    if (Loading() || row.LinesOddsID() == Platform::EntryRow::kNoRecord)
        return;
    CLineOdd *line = m_oLinesOdds->Item(QString::number(row.LinesOddsID()));
    if (CField *column = line ? line->Fields().Item(field) : nullptr)
        column->SetValue(text);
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
    if (!bApplyVig) {
        // The form narrows to the lines frame, as far as its own controls allow.
        m_formWidth = kFrameLeft + m_frameWidth[0] + 150;
        const int least = minimumSizeHint().width();
        resize(std::max(Widgets::TwipsToPixelsX(m_formWidth, this), least), height());
    }
    m_tools.value(QStringLiteral("Vig"))->setVisible(bApplyVig);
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
    CheckForChanges();
    if (bKeepChoice) {
        bKeepChoice = false;
        bCheckChanges = true;
        return;
    }
    bCheckChanges = false;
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
    CheckForChanges();
    if (bKeepChoice) {
        bKeepChoice = false;
        bCheckChanges = true;
        return;
    }
    bCheckChanges = false;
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
    const int season = m_cboData[0]->findData(lSeasonID);
    if (season >= 0)
        m_cboData[0]->setCurrentIndex(season);
    const int period = m_cboPeriod->findData(iPeriod);
    if (period >= 0)
        m_cboPeriod->setCurrentIndex(period);
    if (sDateOrWeek.isEmpty())
        return;
    const int entry = ScreenKit::FindDateOrWeek(*m_cboData[1], sDateOrWeek);
    if (entry >= 0)
        m_cboData[1]->setCurrentIndex(entry);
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

void frmLinesOdds::LoadLinesPage()
{
    iRowHeight = kLinesRowHeight;
    if (!bRowsLoaded)
        m_oLinesOdds->GetLinesOdds(lSeasonID, sDateOrWeek, false, QDateTime(), iPeriod, bSortByRot, false, 0, 0,
                                   iPeriod == 0);
    Platform::Recordset &games = m_oSchedules->rstData();
    const int total = games.IsOpen() ? int(games.RecordCount()) : 0;
    iRowsOnPage = 0;
    if (total == 0) {
        ShowNoSchedule();
        return;
    }
    iFirstRow = FirstRowWithin(iFirstRow, iRowsPerPage, total);
    iLastRow = SetPageLinks(total);
    ResetScrollArea();
    ScreenKit::FlagGuard loading(Loading()); // the rows' boxes set from code raise nothing here
    int k = 0;
    qint32 temporary = -99; // the collection's keys of games without a stored line, in their order
    for (int position = 1; position <= iLastRow; ++position) {
        CLineOdd *line = m_oLinesOdds->Item(position);
        if (!line)
            break;
        const auto stored = qint32(line->Number(QStringLiteral("LinesOddsID")));
        const qint32 key = stored != 0 ? stored : temporary--;
        if (position < iFirstRow)
            continue;
        ++k;
        Platform::XBLines *row = linesRow(k);
        row->SetBetStyle(sBetStyle);
        row->SetApplyVig(bApplyVig);
        row->SetAllowTies(bAllowTies);
        row->SetLinesOddsID(key);
        row->SetScheduleID(qint32(line->Number(QStringLiteral("ScheduleID"))));
        row->SetAwayTeamID(qint32(line->Number(QStringLiteral("AwayTeamID"))));
        row->SetHomeTeamID(qint32(line->Number(QStringLiteral("HomeTeamID"))));
        row->SetText(QStringLiteral("AwayTeam"), line->Text(QStringLiteral("Away Team")));
        row->SetText(QStringLiteral("HomeTeam"), line->Text(QStringLiteral("Home Team")));
        for (const char *field : {"GameDate", "GameTime", "RotAway", "RotHome", "MoneyLineAway", "MoneyLineHome",
                                  "MoneyLineTie", "OverUnder", "Line", "VigLineAway", "VigLineHome", "VigOver",
                                  "VigUnder"})
            row->SetText(QLatin1String(field), line->Text(QLatin1String(field)));
        const CField *date = line->Fields().Item(QStringLiteral("GameDate"));
        const QDate day = date && Conv::IsDate(date->Value()) ? Conv::CDate(date->Value()).date() : QDate();
        row->SetText(QStringLiteral("GameDate"), day.isValid() ? day.toString(QStringLiteral("MM/dd/yyyy")) : QString());
        row->SetIgnoreWeb(qint16(line->Number(QStringLiteral("IgnoreWeb"))));
        row->SetInactive(qint16(line->Number(QStringLiteral("Inactive"))));
        row->SetBackColor(ScreenKit::RowColour(k));
        row->show();
    }
    iRowsOnPage = k;
    // Rows of a longer page before stay hidden, out of the Tab order.
    for (int r = k + 1; r <= m_linesRows.size(); ++r) {
        m_linesRows.at(r - 1)->hide();
        m_linesRows.at(r - 1)->SetLinesOddsID(Platform::EntryRow::kNoRecord);
    }
    m_innerHeight[0] = std::max(k * kLinesRowHeight, m_outerHeight[0]);
    applyGeometry(0);
    const int hidden = k * kLinesRowHeight - m_outerHeight[0];
    m_vsrScroll->SetMax(std::max(hidden, 0));
    m_vsrScroll->SetVisible(hidden > 0);
    bRowsLoaded = true;
}

void frmLinesOdds::FillLinesPage()
{
    if (iRowsOnPage == 0)
        return;
    HideLoadingSchedule();
    HideNoSchedule();
    m_picInner[0]->show();
    ShowPageLinks(false);
}

void frmLinesOdds::LoadOddsPage()
{
    iRowHeight = kOddsRowHeight;
    if (!bRowsLoaded)
        m_oLinesOdds->GetLinesOdds(lSeasonID, sDateOrWeek, false, QDateTime(), 0, bSortByRot, false, 0, 0, true);
    Platform::Recordset &games = m_oSchedules->rstData();
    const int total = games.IsOpen() ? int(games.RecordCount()) : 0;
    iRowsOnPage = 0;
    if (total == 0) {
        ShowNoSchedule();
        return;
    }
    iFirstRow = FirstRowWithin(iFirstRow, iRowsPerPage, total);
    iLastRow = SetPageLinks(total);
    ResetScrollArea();
    ScreenKit::FlagGuard loading(Loading());
    int k = 0;
    qint32 temporary = -99;
    for (int position = 1; position <= iLastRow; ++position) {
        CLineOdd *line = m_oLinesOdds->Item(position);
        if (!line)
            break;
        const auto stored = qint32(line->Number(QStringLiteral("LinesOddsID")));
        const qint32 key = stored != 0 ? stored : temporary--;
        if (position < iFirstRow)
            continue;
        ++k;
        Platform::XBOdds *row = oddsRow(k);
        row->SetApplyVig(bApplyVig);
        row->SetBetStyle(sBetStyle);
        row->SetLinesOddsID(key);
        row->SetScheduleID(qint32(line->Number(QStringLiteral("ScheduleID"))));
        row->SetEntityID(qint32(line->Number(QStringLiteral("EntityID"))));
        for (const char *field : {"Entity", "RotAway", "Line"})
            row->SetText(QLatin1String(field), line->Text(QLatin1String(field)));
        const CField *date = line->Fields().Item(QStringLiteral("GameDate"));
        const QDate day = date && Conv::IsDate(date->Value()) ? Conv::CDate(date->Value()).date() : QDate();
        row->SetText(QStringLiteral("GameDate"), day.isValid() ? day.toString(QStringLiteral("MM/dd/yyyy")) : QString());
        row->SetInactive(qint16(line->Number(QStringLiteral("Inactive"))));
        row->SetBackColor(ScreenKit::RowColour(position));
        row->show();
    }
    iRowsOnPage = k;
    for (int r = k + 1; r <= m_oddsRows.size(); ++r) {
        m_oddsRows.at(r - 1)->hide();
        m_oddsRows.at(r - 1)->SetLinesOddsID(Platform::EntryRow::kNoRecord);
    }
    m_innerHeight[1] = std::max(k * kOddsRowHeight + 10, m_outerHeight[1]);
    applyGeometry(1);
    const int hidden = k * kOddsRowHeight + 10 - m_outerHeight[1];
    m_vsrScroll->SetMax(std::max(hidden, 0));
    m_vsrScroll->SetVisible(hidden > 0);
    bRowsLoaded = true;
}

void frmLinesOdds::FillOddsPage()
{
    if (iRowsOnPage == 0)
        return;
    HideLoadingSchedule();
    HideNoSchedule();
    m_picInner[1]->show();
    ShowPageLinks(false);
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
    m_mvGameDate->setGridVisible(true);
    m_mvGameDate->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    QDate value = Clock::Now().date();
    if (!bWeeks && !m_cboData[1]->currentText().trimmed().isEmpty()) {
        const QDate chosen = QDate::fromString(ScreenKit::DateOrWeekOf(*m_cboData[1], m_cboData[1]->currentIndex()),
                                               QStringLiteral("MM/dd/yyyy"));
        if (chosen.isValid())
            value = chosen;
    }
    m_mvGameDate->setSelectedDate(value);
    const QPoint under = m_cboData[1]->mapTo(this, QPoint(0, m_cboData[1]->height()));
    m_mvGameDate->adjustSize();
    m_mvGameDate->move(under.x() + Widgets::TwipsToPixelsX(100, this), under.y());
    m_mvGameDate->show();
    m_mvGameDate->raise();
    m_mvGameDate->setFocus();
}

void frmLinesOdds::mvGameDate_DateClick(const QDate &DateClicked)
{
    m_mvGameDate->hide();
    int entry = -1;
    try {
        if (bWeeks) {
            const QString week = m_oSchedules->GetWeekOfGameDate(lSeasonID, DateClicked);
            entry = week.isEmpty() ? -1 : ScreenKit::FindDateOrWeek(*m_cboData[1], week);
        } else {
            entry = ScreenKit::SelectByText(*m_cboData[1], Conv::Format(DateClicked, kListDate)) ? m_cboData[1]->currentIndex() : -1;
        }
    } catch (const CorbaltError &) {
        entry = -1;
    }
    if (entry < 0) {
        const QString day = QLocale().toString(DateClicked, QLocale::ShortFormat);
        if (sBetStyle == kFuture)
            Prompts().Show(QStringLiteral("No events scheduled on ") + day, MsgBox::Information, QStringLiteral("No Events Found"));
        else
            Prompts().Show(QStringLiteral("No games scheduled on ") + day, MsgBox::Information, QStringLiteral("No Games Found"));
        return;
    }
    // Selecting the entry raises the list's own choice, which loads it.
    m_cboData[1]->setCurrentIndex(entry);
}

void frmLinesOdds::mvGameDate_Validate()
{
    m_mvGameDate->hide();
    update();
}

// ---- Saving ------------------------------------------------------------------------------------

bool frmLinesOdds::mayModify() const
{
    return !m_context.permissions || m_context.permissions(kModifyLines);
}

bool frmLinesOdds::SaveLines()
{
    if (!mayModify()) {
        Prompts().Show(QStringLiteral("You do not have the necessary permissions to perform this function. "),
                       MsgBox::Critical, QStringLiteral("Access Denied"));
        return false;
    }
    const QString season = m_cboData[0]->currentText().toUpper();
    bool sportWord = false;
    for (const char *word : {"NBA", "WNBA", "NHL", "NFL", "MLB", "NCAA"})
        sportWord = sportWord || season.contains(QLatin1String(word));
    const bool saveGameTime = sportWord && m_tools.value(QStringLiteral("Web"))->isEnabled();
    try {
        ShowStatusPrompt(QStringLiteral("Saving lines. Please wait..."));
        const bool saved = m_oLinesOdds->Save(saveGameTime);
        ShowStatusPrompt(QString());
        if (saved)
            bCheckChanges = false;
        return saved;
    } catch (const CorbaltError &e) {
        ShowStatusPrompt(QString());
        choiceFailed(e);
        return false;
    }
}

void frmLinesOdds::oLinesOdds_RecordChanged()
{
    if (!bCheckChanges || !mayModify())
        return;
    const QString season = m_cboData[0]->currentText().toUpper();
    bool sportWord = false;
    for (const char *word : {"NBA", "WNBA", "NFL", "NCAA"})
        sportWord = sportWord || season.contains(QLatin1String(word));
    const bool saveGameTime = sportWord && m_tools.value(QStringLiteral("Web"))->isEnabled();
    const int answer = Prompts().Show(QStringLiteral("Information has changed.") + ScreenKit::kCrLf + ScreenKit::kCrLf +
                                          QStringLiteral("Do you want to save your changes?"),
                                      MsgBox::YesNo | MsgBox::Question, QStringLiteral("Information Changed"));
    if (answer != MsgBox::Yes) {
        bKeepChoice = false;
        bCheckChanges = false;
        return;
    }
    QCoreApplication::processEvents();
    bool saved = false;
    try {
        saved = m_oLinesOdds->Save(saveGameTime);
    } catch (const CorbaltError &e) {
        choiceFailed(e);
    }
    if (!saved)
        RestoreSelection();
}

// ---- Keys, clicks and closing ------------------------------------------------------------------

bool frmLinesOdds::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Wheel && (watched == m_picInner[0] || watched == m_picInner[1])) {
        if (watched == m_picInner[iPageKind == 1 ? 1 : 0])
            MWheel1_MouseWheel(static_cast<QWheelEvent *>(event)->angleDelta().y());
        return true;
    }
    if (event->type() == QEvent::MouseButtonPress && (watched == m_fra[0] || watched == m_fra[1]))
        m_mvGameDate->hide();
    if (watched == m_mvGameDate && event->type() == QEvent::FocusOut && !m_mvGameDate->isAncestorOf(QApplication::focusWidget()))
        mvGameDate_Validate();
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
    CheckForChanges();
    if (bKeepChoice) {
        bKeepChoice = false;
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
