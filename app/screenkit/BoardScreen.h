#pragma once

#include <QHash>
#include <QString>
#include <QWidget>

#include <functional>
#include <span>

class QCalendarWidget;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QToolBar;
class QToolButton;
class QVBoxLayout;

namespace Corbalt {
class CSchedules;
} // namespace Corbalt
namespace Corbalt::Controls {
class HyperlinkLabel;
class WinScroll;
} // namespace Corbalt::Controls

namespace Corbalt::ScreenKit {

class KeyedStatusBar;
class SeasonDateBar;

// Where a board's parts stand in its frames, in twips.
inline constexpr int kBoardFrameLeft = 60;
inline constexpr int kBoardOuterLeft = 120; // the windows' left inside their frames
inline constexpr int kBoardOuterTop = 780;
inline constexpr int kBoardHeaderTop = 300;
inline constexpr int kBoardHeaderHeight = 480;
inline constexpr int kBoardLinkHeight = 300;
inline constexpr int kBoardNoticeHeight = 375;

// The bet style of a futures season, whose schedule holds propositions instead of games.
inline const QString kFuture = QStringLiteral("Future");

// A column header over a page's rows, as the page is designed: its page, name, left and width
// in twips and its lines of text.
struct BoardHeader
{
    int page;
    const char *name;
    int left;
    int width;
    const char *text;
};

// A toolbar button of a screen, found by its key: named "tlb" and the key, its caption under its
// icon, never taking the focus (the keys and the mouse reach the commands, not Tab).
QToolButton *AddToolButton(QToolBar *toolbar, const QString &key, const QString &caption, const QString &icon,
                           const QString &tip);

// What the lines and the scores screens share: the toolbar, the season, date and period bar, and
// under it a board of two pages (element 0 games, 1 propositions), each in a frame of its own
// with its column headers, its window of rows, its two notices and its paging line, one page
// shown at a time; one scroll bar for the rows of the page shown; the status bar. The screen
// keeps its rows and what they load, and says which page is shown (PageKind); the board keeps
// where everything stands, in twips as the layout procedures leave them.
class BoardScreen : public QWidget
{
    Q_OBJECT

public:
    ~BoardScreen() override;

    // The page the screen shows: 0 games, 1 propositions, -99 before the first choice.
    virtual int PageKind() const = 0;

    // The rows follow the scroll bar; a change (by the bar, the wheel or code) also gives the
    // rows the focus.
    void vsrScroll_Change();
    void vsrScroll_Scroll();
    // One wheel turn over the rows: a negative rotation shows later rows. Nothing while the rows
    // fit their window.
    void MWheel1_MouseWheel(int rotation);

    // The program's loading flag (or the screen's own): while set, the handlers of lists and
    // boxes set by code do nothing.
    bool &Loading() { return m_sharedLoading ? *m_sharedLoading : m_ownLoading; }

    // What the screen shows, for its tests and the gallery.
    KeyedStatusBar &StatusBar() { return *m_stbStatus; }
    Controls::WinScroll &ScrollBar() { return *m_vsrScroll; }
    QToolButton *ToolButton(const QString &key) const { return m_tools.value(key); }
    QCalendarWidget &Calendar() { return *m_mvGameDate; }
    int PicOutterHeight(int i) const { return m_outerHeight[i]; }
    int PicOutterWidth(int i) const { return m_outerWidth[i]; }
    int PicInnerHeight(int i) const { return m_innerHeight[i]; }
    int PicInnerTop(int i) const { return m_innerTop[i]; }
    int FrameHeight(int i) const { return m_frameHeight[i]; }
    int FrameWidth(int i) const { return m_frameWidth[i]; }
    QString PageTags(int i) const; // "hlPrev lblPrev hlNext lblNext lblPage" as five 0/1
    QString PageCaption(int i) const;

protected:
    // sharedLoading: the program's loading flag; not owned (a flag of the screen's own when null).
    BoardScreen(bool *sharedLoading, QWidget *parent);

    // The choices of the bar and a toolbar button's command, the screen's own.
    virtual void cboData_Click(int Index) = 0;
    virtual void cboPeriod_Click() = 0;
    virtual void cmdGameDate_Click() = 0;
    virtual void mvGameDate_DateClick(const QDate &DateClicked) = 0;
    virtual void runTool(const QString &key) = 0;
    // The paging links of a page (Index 0 games, 1 propositions).
    virtual void hlPrev_Click(int Index) = 0;
    virtual void hlNext_Click(int Index) = 0;
    // The rows of a page on its panel, and what the screen places beside a page.
    virtual void placeRows(int i) = 0;
    virtual void placePageExtras(int i) = 0;

    // The index of the page shown (the games page before a choice).
    int shownPage() const { return PageKind() == 1 ? 1 : 0; }

    // A toolbar button whose click hides the calendar and runs runTool(key).
    QToolButton *addTool(const QString &key, const QString &caption, const QString &icon, const QString &tip);
    // Under the toolbar: a line, the bar (with its lists, calendar and signals), a line, the board's
    // area that scrolls sideways (named areaName, its host hostName), a line and the status bar.
    void buildBoard(const QString &areaName, const QString &hostName);
    // A page in its frame (fraLines or fraOdds) on the board's host: its headers (those of the page
    // from the table), its window of rows, in which makeRows puts the rows it starts with, its
    // notices and its paging line.
    QGroupBox *buildPage(int i, const QString &caption, std::span<const BoardHeader> headers,
                         const std::function<void()> &makeRows);
    // The rows' scroll bar over the pages, made after them so that it stands over them.
    void buildScrollBar();

    void placeTwips(QWidget *widget, int left, int top, int width, int height) const;
    // A column header at its left and width in twips, its text whole in any face.
    void placeHeader(QLabel *header, int left, int width) const;
    // A page's frame, window, rows, paging line, the screen's extras and any notice shown.
    void applyGeometry(int i);
    // Both pages to the screen's height, the odds page first; the games page's whole rows, or
    // visibleRows unchanged when the screen is too short for them.
    int layoutPages(int gamesRowHeight, int oddsRowHeight, int visibleRows);
    // A page's window to the screen's height in whole rows; false (nothing changed) when the
    // screen is too short.
    bool fitWindow(int i, int rowHeight);
    // The scroll bar moves a row at a time from the top, and both panels hold innerHeight.
    void resetRowsScroll(int i, int rowHeight, int innerHeight);
    void focusRows();

    // The paging line of a page from its first row: its five flags and caption; the page's last row.
    int setPageLinks(int i, qint32 firstRow, qint32 rowsPerPage, qint32 count);
    // Hiding clears the flags of both pages; showing applies the flags of the page shown.
    void showPageLinks(bool hide);
    // A notice over the rows of its page, centred on the games frame's height on both pages.
    void placeNotice(QLabel *notice);
    void showNotice(QLabel *notice);

    // The status bar: the prompt given (else defaultPrompt), the count of the loaded schedule
    // while a page is shown (hidden before a choice), and today's date.
    void showStatus(const QString &prompt, const QString &defaultPrompt, CSchedules &schedules);

    // The wheel over the page's rows and a click on a frame (the calendar closes); true when the
    // event was the rows' wheel.
    bool boardEvent(QObject *watched, QEvent *event);

    QVBoxLayout *m_layout;
    QToolBar *m_tlbSearch;
    QHash<QString, QToolButton *> m_tools;
    KeyedStatusBar *m_stbStatus = nullptr;
    SeasonDateBar *m_bar = nullptr;
    QComboBox *m_cboData[2] = {};
    QLabel *m_lblGameDate = nullptr;
    QLabel *m_lblPeriod = nullptr;
    QComboBox *m_cboPeriod = nullptr;
    QPushButton *m_cmdGameDate = nullptr;
    QCalendarWidget *m_mvGameDate = nullptr;
    QFrame *m_linSeperator = nullptr;
    QFrame *m_Line1[2] = {};
    QScrollArea *m_boardArea = nullptr;
    QWidget *m_boardHost = nullptr;
    QGroupBox *m_fra[2] = {};
    QHash<QString, QLabel *> m_headers;
    QFrame *m_picOutter[2] = {};
    QWidget *m_picInner[2] = {};
    QLabel *m_lblLoadingSchedule[2] = {};
    QLabel *m_lblNoSchedule[2] = {};
    Controls::HyperlinkLabel *m_hlPrev[2] = {};
    Controls::HyperlinkLabel *m_hlNext[2] = {};
    QLabel *m_lblPrev[2] = {};
    QLabel *m_lblNext[2] = {};
    QLabel *m_lblPage[2] = {};
    bool m_pageTags[2][5] = {};
    QWidget *m_scrollHost = nullptr;
    Controls::WinScroll *m_vsrScroll = nullptr;

    int m_outerHeight[2] = {0, 0};
    int m_outerWidth[2] = {0, 0};
    int m_innerHeight[2] = {0, 0};
    int m_innerTop[2] = {0, 0};
    int m_frameHeight[2] = {0, 0};
    int m_frameWidth[2] = {0, 0};
    int m_scrollLeft = 0;
    int m_scrollWidth = 235;

private:
    bool *m_sharedLoading; // not owned
    bool m_ownLoading = false;
};

} // namespace Corbalt::ScreenKit
