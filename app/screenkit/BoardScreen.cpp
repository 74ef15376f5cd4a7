/*
 * Builds and runs a two-page board window that derived screens fill with rows. Construction runs
 * toolbar, then buildBoard, then buildPage for each page, then buildScrollBar, because each step
 * parents its widgets to ones made earlier. Clicks and choices come in as signals and go out
 * through the virtual handlers, while PageKind decides which page the shared scroll bar, wheel and
 * paging line act on. Sizes live in per-page twips arrays: the layout methods write them, and
 * applyGeometry turns them into widget positions.
 */
#include "app/screenkit/BoardScreen.h"

#include "app/screenkit/BoardPaging.h"
#include "app/screenkit/Icons.h"
#include "app/screenkit/KeyedStatusBar.h"
#include "app/screenkit/ScreenControls.h"
#include "app/screenkit/SeasonDateBar.h"
#include "business/games/CSchedules.h"
#include "common/Clock.h"
#include "common/CorbaltError.h"
#include "common/widgets/Twips.h"
#include "controls/hyperlink/HyperlinkLabel.h"
#include "controls/winscroll/WinScroll.h"

#include <QCalendarWidget>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QScrollArea>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>

namespace Corbalt::ScreenKit {

// The toolbar is the button's parent and deletes it, so the pointer returned is for use only, not
// for deletion.
QToolButton *AddToolButton(QToolBar *toolbar, const QString &key, const QString &caption, const QString &icon,
                           const QString &tip)
{
    auto *button = new QToolButton(toolbar);
    button->setObjectName(QStringLiteral("tlb") + key);
    button->setText(caption);
    button->setToolTip(tip);
    button->setIcon(Icon(icon));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setFocusPolicy(Qt::NoFocus);
    toolbar->addWidget(button);
    return button;
}

// Qt::Window keeps the screen a top-level window even when it has a parent, which still owns it. A
// shared loading flag must outlive the screen, since Loading() hands out a reference to it on
// every call. The board itself is left to the derived screen, whose overrides the later steps
// call.
BoardScreen::BoardScreen(bool *sharedLoading, QWidget *parent)
    : QWidget(parent, Qt::Window),
      m_layout(new QVBoxLayout(this)),
      m_sharedLoading(sharedLoading)
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_tlbSearch = ScreenToolBar(this, true);
    m_layout->addWidget(m_tlbSearch);
}

// Child widgets are deleted by the QWidget base destructor, after this body has ended. A signal
// they sent then would run a lambda or slot on a half-destroyed object and reach pure virtual
// handlers. Both pointers stay null if the build steps never ran, hence the tests.
BoardScreen::~BoardScreen()
{
    // The screen's own part is gone: nothing the bar or the scroll bar says may reach it.
    if (m_bar)
        m_bar->disconnect(this);
    if (m_vsrScroll)
        m_vsrScroll->disconnect(this);
}

QToolButton *BoardScreen::addTool(const QString &key, const QString &caption, const QString &icon, const QString &tip)
{
    QToolButton *button = AddToolButton(m_tlbSearch, key, caption, icon, tip);
    // Keys must be unique: a second button with the same key replaces the first in this lookup,
    // though both stay on the toolbar.
    m_tools.insert(key, button);
    // The key is captured by value because the argument is gone by the time of the click. The
    // calendar is looked up at the click too, so tools may be added before buildBoard, but it must
    // have run before one is pressed.
    connect(button, &QToolButton::clicked, this, [this, key] {
        m_mvGameDate->hide();
        runTool(key);
    });
    return button;
}

void BoardScreen::buildBoard(const QString &areaName, const QString &hostName)
{
    m_Line1[0] = SeparatorLine(this, ControlArrayName("Line1", 0));
    m_layout->addWidget(m_Line1[0]);
    // With only the toolbar and the first line in the layout this is 2, so the bar later lands
    // between that line and linSeperator.
    const int barAt = m_layout->count(); // the bar goes here once built, after what it lies over
    m_linSeperator = SeparatorLine(this, QStringLiteral("linSeperator"));
    m_layout->addWidget(m_linSeperator);
    m_boardArea = MakeBoardArea(this, areaName, hostName, m_boardHost);
    m_layout->addWidget(m_boardArea, 1);
    m_Line1[1] = SeparatorLine(this, ControlArrayName("Line1", 1));
    m_layout->addWidget(m_Line1[1]);
    m_stbStatus = MakeBoardStatusBar(this, StatusDateText(Clock::Now().date()));
    m_layout->addWidget(m_stbStatus);

    // Created after the board area so that it stacks above it as a later sibling; the layout index
    // alone decides where it sits.
    m_bar = new SeasonDateBar(this);
    // Hands over the bar's own widgets; until this call the calendar and list pointers are null.
    m_bar->Controls(m_cboData, m_cboPeriod, m_cmdGameDate, m_mvGameDate, m_lblGameDate, m_lblPeriod);
    connect(m_bar, &SeasonDateBar::DayClicked, this, [this](const QDate &day) { mvGameDate_DateClick(day); });
    connect(m_bar, &SeasonDateBar::CalendarAsked, this, [this] { cmdGameDate_Click(); });
    // A choice made in code runs the handlers as the clerk's does; the loading flag keeps them out.
    connect(m_bar, &SeasonDateBar::SeasonChosen, this, [this] { cboData_Click(0); });
    connect(m_bar, &SeasonDateBar::DateChosen, this, [this] { cboData_Click(1); });
    connect(m_bar, &SeasonDateBar::PeriodChosen, this, [this] { cboPeriod_Click(); });
    m_layout->insertWidget(barAt, m_bar);
}

// Page i must be 0 or 1, as it indexes every per-page array. The page gets no size here: its frame
// and window are placed once applyGeometry runs.
QGroupBox *BoardScreen::buildPage(int i, const QString &caption, std::span<const BoardHeader> headers,
                                  const std::function<void()> &makeRows)
{
    auto *frame = new QGroupBox(caption, m_boardHost);
    frame->setObjectName(i == 0 ? QStringLiteral("fraLines") : QStringLiteral("fraOdds"));
    m_fra[i] = frame;
    QFont headerFont = frame->font();
    headerFont.setPointSizeF(headerFont.pointSizeF() * 0.8);
    for (const BoardHeader &design : headers) {
        if (design.page != i)
            continue;
        auto *box = new QLabel(QString::fromLatin1(design.text), frame);
        box->setObjectName(QLatin1String(design.name));
        box->setAlignment(Qt::AlignCenter);
        // Narrow columns: a smaller type, the box's colour instead of a border.
        box->setFont(headerFont);
        box->setBackgroundRole(QPalette::Midlight);
        box->setAutoFillBackground(true);
        // Follows setFont because the text is fitted starting from the label's current font.
        placeHeader(box, design.left, design.width);
        // One table serves both pages, so header names must differ across them or the later label
        // hides the earlier one from lookup.
        m_headers.insert(QLatin1String(design.name), box);
    }

    const RowsWindow window = MakeRowsWindow(frame, i);
    m_picOutter[i] = window.outer;
    m_picInner[i] = window.inner;
    // Runs only once m_picInner[i] is set, so the callback can parent its rows to that panel.
    makeRows();

    const ScheduleNotices notices = MakeScheduleNotices(frame, i);
    m_lblLoadingSchedule[i] = notices.loading;
    m_lblNoSchedule[i] = notices.none;

    const PagingLine paging = MakePagingLine(
        frame, i, [this, i] { hlPrev_Click(i); }, [this, i] { hlNext_Click(i); });
    m_hlPrev[i] = paging.hlPrev;
    m_hlNext[i] = paging.hlNext;
    m_lblPrev[i] = paging.lblPrev;
    m_lblNext[i] = paging.lblNext;
    m_lblPage[i] = paging.lblPage;
    return frame;
}

void BoardScreen::buildScrollBar()
{
    m_vsrScroll = MakeBoardScrollBar(m_boardHost, m_scrollHost);
    // Both signals move the rows, but only Change goes on to give them the focus.
    connect(m_vsrScroll, &Controls::WinScroll::Change, this, &BoardScreen::vsrScroll_Change);
    connect(m_vsrScroll, &Controls::WinScroll::Scroll, this, &BoardScreen::vsrScroll_Scroll);
}

void BoardScreen::placeTwips(QWidget *widget, int left, int top, int width, int height) const
{
    PlaceTwips(widget, this, left, top, width, height);
}

// Top 300 plus height 480 ends at 780, exactly kBoardOuterTop, so the headers meet the window of
// rows; change these constants together.
void BoardScreen::placeHeader(QLabel *header, int left, int width) const
{
    PlaceColumnHeader(header, this, left, kBoardHeaderTop, width, kBoardHeaderHeight);
}

// Reads the stored sizes and changes none, so callers set the arrays first. Heights can be
// negative when a caller stored one from too short a screen, hence the clamps to 0.
void BoardScreen::applyGeometry(int i)
{
    placeTwips(m_fra[i], kBoardFrameLeft, 0, m_frameWidth[i], std::max(m_frameHeight[i], 0));
    placeTwips(m_picOutter[i], kBoardOuterLeft, kBoardOuterTop, m_outerWidth[i], std::max(m_outerHeight[i], 0));
    placeRows(i);
    // The line stands 30 twips below the window: a window 4500 high gives 780 + 4500 + 30 = 5310.
    const int linksTop = kBoardOuterTop + std::max(m_outerHeight[i], 0) + 30;
    PlacePagingLine({m_hlPrev[i], m_hlNext[i], m_lblPrev[i], m_lblNext[i], m_lblPage[i]}, this, kBoardOuterLeft,
                    linksTop, m_outerWidth[i], kBoardLinkHeight);
    placePageExtras(i);
    for (QLabel *notice : {m_lblLoadingSchedule[i], m_lblNoSchedule[i]})
        if (notice->isVisibleTo(this))
            placeNotice(notice);
}

// The board is measured once for both pages. Each page's heights are stored before applyGeometry,
// which reads them, and window and panel get the same height, so whatever scroll range a screen
// needs is set elsewhere.
int BoardScreen::layoutPages(int gamesRowHeight, int oddsRowHeight, int visibleRows)
{
    const BoardMeasures board = MeasureBoard(this, m_boardArea, m_stbStatus);
    for (int i : {1, 0}) {
        const PageHeights heights = PageHeightsOf(board.formHeight, board.frameTop, board.statusHeight,
                                                  i == 1 ? oddsRowHeight : gamesRowHeight);
        if (heights.window < 0)
            continue; // too short a screen keeps the page as it was
        m_outerHeight[i] = heights.window;
        m_frameHeight[i] = heights.frame;
        m_innerHeight[i] = heights.window;
        if (i == 0)
            visibleRows = heights.visibleRows;
        applyGeometry(i);
    }
    return visibleRows;
}

// Stores the window height only. The frame and panel heights stay as they were and no widget moves
// until applyGeometry is called.
bool BoardScreen::fitWindow(int i, int rowHeight)
{
    const BoardMeasures board = MeasureBoard(this, m_boardArea, m_stbStatus);
    const PageHeights heights = PageHeightsOf(board.formHeight, board.frameTop, board.statusHeight, rowHeight);
    if (heights.window < 0)
        return false;
    m_outerHeight[i] = heights.window;
    return true;
}

void BoardScreen::resetRowsScroll(int i, int rowHeight, int innerHeight)
{
    m_vsrScroll->SetMin(0);
    m_vsrScroll->SetValue(1);
    m_vsrScroll->SetLargeChange(rowHeight);
    m_vsrScroll->SetSmallChange(rowHeight);
    m_innerHeight[i] = innerHeight;
    m_outerHeight[i] = innerHeight;
    // Set after SetValue(1), which can run vsrScroll_Change and leave the panel's top at -1; the
    // rows must start at 0.
    m_innerTop[i] = 0;
    applyGeometry(i);
}

void BoardScreen::focusRows()
{
    // shownPage() answers 0 before the first choice, so without this test the games rows would
    // take the focus too early.
    if (PageKind() == -99)
        return;
    QWidget *rows = m_picInner[shownPage()];
    if (rows->isVisibleTo(this) && rows->isEnabled())
        rows->setFocus();
}

void BoardScreen::vsrScroll_Change()
{
    vsrScroll_Scroll();
    focusRows();
}

void BoardScreen::vsrScroll_Scroll()
{
    const int i = shownPage();
    // The scroll value is a distance in twips, so 600 puts the panel's top at -600, above the
    // window's edge.
    m_innerTop[i] = -m_vsrScroll->Value();
    placeRows(i);
    update();
}

// SetValue leads back through the Change signal, so the wheel moves and focuses the rows by the
// same path as the bar. At value 600 with a small change of 300, a rotation of -120 asks for 900,
// or the maximum if that is lower.
void BoardScreen::MWheel1_MouseWheel(int rotation)
{
    if (!m_vsrScroll->Visible())
        return;
    // The bar keeps its value within its range and tells of a real change only.
    m_vsrScroll->SetValue(WheelValue(m_vsrScroll->Value(), m_vsrScroll->SmallChange(), rotation, m_vsrScroll->Min(),
                                     m_vsrScroll->Max()));
}

int BoardScreen::setPageLinks(int i, qint32 firstRow, qint32 rowsPerPage, qint32 count)
{
    const PageLinks links = PageLinksOf(firstRow, rowsPerPage, count);
    // The order of these five flags must match the controls array in showPageLinks and the string
    // from PageTags.
    bool *tags = m_pageTags[i];
    tags[0] = links.prev;
    tags[1] = links.prevOff;
    tags[2] = links.next;
    tags[3] = links.nextOff;
    tags[4] = links.page;
    if (links.page)
        m_lblPage[i]->setText(links.caption);
    return links.last;
}

// Showing leaves the other page's controls untouched, so switching pages calls for a hide first,
// then setPageLinks to refill the flags, then a show.
void BoardScreen::showPageLinks(bool hide)
{
    for (int i = 0; i < 2; ++i) {
        if (!hide && i != shownPage())
            continue;
        QWidget *controls[] = {m_hlPrev[i], m_lblPrev[i], m_hlNext[i], m_lblNext[i], m_lblPage[i]};
        for (int c = 0; c < 5; ++c) {
            if (hide)
                m_pageTags[i][c] = false;
            controls[c]->setVisible(!hide && m_pageTags[i][c]);
        }
    }
}

// Reports the stored flags, not widget visibility: "10101" means both links and the caption, and
// after a hide it is "00000".
QString BoardScreen::PageTags(int i) const
{
    QString tags;
    for (bool tag : m_pageTags[i])
        tags += tag ? QLatin1Char('1') : QLatin1Char('0');
    return tags;
}

QString BoardScreen::PageCaption(int i) const
{
    return m_lblPage[i]->text();
}

void BoardScreen::placeNotice(QLabel *notice)
{
    const int i = notice == m_lblNoSchedule[1] || notice == m_lblLoadingSchedule[1] ? 1 : 0;
    const int toolbar = int(Widgets::PixelsToTwipsY(m_tlbSearch->height(), this));
    // Integer arithmetic in twips: a games frame of 6000 and a toolbar of 600 give 3000 - 187 -
    // 300 + 500 = 3013. Short frames are held at kBoardOuterTop, so the notice never covers the
    // headers.
    const int top = m_frameHeight[0] / 2 - kBoardNoticeHeight / 2 - toolbar / 2 + 500;
    placeTwips(notice, kBoardOuterLeft + 30, std::max(top, kBoardOuterTop), m_outerWidth[i] - 100, kBoardNoticeHeight);
    notice->raise();
}

// applyGeometry skips hidden notices, so one may hold an outdated position and is placed again
// here.
void BoardScreen::showNotice(QLabel *notice)
{
    notice->show();
    placeNotice(notice);
    update();
}

void BoardScreen::showStatus(const QString &prompt, const QString &defaultPrompt, CSchedules &schedules)
{
    // A prompt that is not blank leaves the count panel as it was, shown or hidden.
    if (!prompt.trimmed().isEmpty()) {
        m_stbStatus->SetText(QStringLiteral("Prompt"), prompt);
    } else {
        m_stbStatus->SetText(QStringLiteral("Prompt"), defaultPrompt);
        if (PageKind() == 0 || PageKind() == 1) {
            qint64 count = 0;
            try {
                Platform::Recordset &games = schedules.rstData();
                count = games.IsOpen() ? games.RecordCount() : 0;
            } catch (const CorbaltError &) {
                count = 0; // a count that cannot be read shows 0
            }
            m_stbStatus->SetPanelVisible(QStringLiteral("GameCount"), true);
            m_stbStatus->SetText(QStringLiteral("GameCount"), CountText(PageKind(), count));
        } else {
            m_stbStatus->SetText(QStringLiteral("GameCount"), QString());
            m_stbStatus->SetPanelVisible(QStringLiteral("GameCount"), false);
        }
    }
    m_stbStatus->SetText(QStringLiteral("Date"), StatusDateText(Clock::Now().date()));
    m_stbStatus->SetCentred(QStringLiteral("Date"), true);
}

// The wheel is consumed even over the page not shown, where it scrolls nothing. A press on a frame
// returns false, so the frame still handles it after the calendar closes.
bool BoardScreen::boardEvent(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Wheel && (watched == m_picInner[0] || watched == m_picInner[1])) {
        if (watched == m_picInner[shownPage()])
            MWheel1_MouseWheel(static_cast<QWheelEvent *>(event)->angleDelta().y());
        return true;
    }
    if (event->type() == QEvent::MouseButtonPress && (watched == m_fra[0] || watched == m_fra[1]))
        m_mvGameDate->hide();
    return false;
}

} // namespace Corbalt::ScreenKit
