#pragma once

#include "app/screenkit/CloseQuestion.h"
#include "app/screenkit/Navigation.h"
#include "app/screenkit/PermissionCheck.h"
#include "app/screenkit/ScopedGuards.h"
#include "business/games/CSchedules.h"
#include "business/reference/CSeason.h"
#include "platform/recordset/Connection.h"
#include "printing/print/PrinterChoice.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QCalendarWidget;
class QCheckBox;
class QDialog;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QToolBar;
class QToolButton;

namespace Corbalt::Controls {
class HyperlinkLabel;
class WinScroll;
} // namespace Corbalt::Controls
namespace Corbalt::Platform {
class XBLinesScore;
class XBOddsScore;
} // namespace Corbalt::Platform
namespace Corbalt::ScreenKit {
class KeyedStatusBar;
class SeasonDateBar;
}
namespace Corbalt::Players {
class PayoutsRefresh;
}
namespace Corbalt::Printing {
class CPrint;
class PrintSurface;
} // namespace Corbalt::Printing
namespace Corbalt {
class CWebScores;
}

namespace Corbalt::Scores {

// What the scores screen gets from the program that opens it.
struct ScoresContext
{
    Platform::Connection connection;
    ScreenKit::PermissionCheck permissions;
    ScreenKit::Navigation *navigation = nullptr; // not owned; the payouts screen is opened through it
    std::function<void(int contextID)> showHelp;
    std::function<void(const QString &extraText)> showAccessDenied;
    std::function<void()> showAbout;
    bool *loading = nullptr; // the program's bLoadingControls; not owned (a flag of the screen's own when null)
    // Shows a dialog modally and gives its result (exec when null; tests answer it).
    std::function<int(QDialog &dialog)> runDialog;
    // The shared message window with a list (frmMessage when null): caption, text, exclamation
    // icon, its least width in twips (0: its own).
    std::function<void(const QString &caption, const QString &text, int widthTwips)> showMessage;
    // The web scores service of one download (a CWebScores when null; tests hand a fake).
    std::function<std::unique_ptr<CWebScores>()> makeWebScores;
    // The printer dialog: where the scores print, or nothing when it was cancelled (the
    // platform's dialog over a QPrinter when null).
    using Printer = Printing::ChosenPrinter;
    std::function<std::optional<Printer>()> choosePrinter;
};

// "Final Scores": the scores of one season's games on a date or in a week, for the full game or
// one period, on the games board; or a futures season's propositions with their winner on the
// propositions board. Rows come in pages of 35 that scroll by bar and wheel; every entry on a row
// goes at once into the game's (or period's) record of oSchedules.
class frmScores final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kDesignWidth = 9000; // twips
    static constexpr int kDesignHeight = 9600;
    static constexpr int kHelpContext = 60;

    explicit frmScores(ScoresContext context, QWidget *parent = nullptr);
    ~frmScores() override;

    // Screen state, named as every part of the screen names it.
    qint32 lSeasonID = 0;
    QString sDateOrWeek;
    qint16 iPeriod = 0;
    QString sBetStyle;
    bool bWeeks = false;
    int iBoard = -99;
    bool bBoardLoaded = false;
    bool bTrackChanges = false;
    bool bSelectionRestored = false;
    bool bExitRequested = false;
    int iRowHeight = 810;
    int iOddsRowHeight = 570;
    int iVisibleRows = 0;
    int iFirstRow = 1;
    int iLastRow = 35;
    int iRowsPerPage = 35;
    QString sBookCode;

    void Form_Load();
    void Form_Activate();
    void Form_Click();
    void LoadScoresSettings();
    void ArrangeBoard();
    void ShowBoard(int iWhich);
    void cboData_Click(int Index);
    void cboPeriod_Click();
    void LoadPeriodComboBox();
    void SetWebButton();
    void ClearBoard();
    void CheckForChanges();
    void RestoreSelection();
    void ShowPayouts();
    void UpdateStatusBar(const QString &sPrompt);

    // Saving and grading.
    bool SaveScores();
    void UndoChanges();
    void oSchedules_BeforeRecordSave(short &Cancel);
    void oSchedules_RecordInvalid();
    void oSchedules_RecordSaveComplete();
    void oSchedules_RecordChanged();
    // The payouts screen this one opened, while it exists; refreshed after grading, closed with
    // this screen. Not owned.
    void SetPayoutsScreen(QWidget *screen) { m_payouts = screen; }
    Players::PayoutsRefresh *PayoutsScreen() const;

    // The web download and the first half pushed to the full game.
    void DownloadScores();
    void oWeb_ScoresDownloadComplete();
    void oWeb_DownloadErrors();
    void cmdPushToFull_Click();

    // The team search, game times, pending entries and closing.
    void LocateTeam();
    static void GameDateTimeText(const QString &sGameDate, const QString &sGameTime, QString &sDateText,
                                 QString &sTimeText);
    void ValidateAllControls();
    // UnloadMode 0: the close box; 1: the screen's own code.
    void Form_QueryUnload(int &Cancel, int UnloadMode);
    void Form_Unload();

    // Printing.
    void PrintScores();
    void oPrint_NewPageGenerated();

    // The board: loading a page, refreshing the shown rows from the records.
    void LoadLinesScores();
    void LoadOddsScores();
    void RefreshLinesScores();
    void RefreshOddsScores();

    // Paging and scrolling.
    int SetPageNavigation(int count);
    void ShowPageLinks(int flag);
    void hlPrev_Click(int Index);
    void hlNext_Click(int Index);
    void ResetBoardScroll();
    void ShowLinesBoard();
    void ShowOddsBoard();
    void ShowLoadingSchedule();
    void ShowNoSchedule();
    void HideLoadingSchedule();
    void HideNoSchedule();
    void vsrScroll_Change();
    void vsrScroll_Scroll();
    // One wheel turn over the rows: a negative rotation shows later rows.
    void MWheel1_MouseWheel(int rotation);

    // The row events and the "Event Postponed" box.
    void xbLinesScore_PostponedClick(int Index, const QString &field);
    void xbLinesScore_IgnoreWebClick(int Index, const QString &field);
    void xbLinesScore_NotRegGameClick(int Index, const QString &field);
    void xbLinesScore_ScoreValidate(int Index, const QString &field);
    void xbOddsScore_PropWinnerClick(int Index, const QString &field);
    void xbLinesScore_Validate(int Index);
    void chkOddsPostponed_Click();
    // Commits the score being typed on every shown game row.
    void CommitAllEntries();

    // The form's keys (Esc, Enter and the Ctrl shortcuts); true when the key was the form's.
    bool FormKey(int key, Qt::KeyboardModifiers modifiers);

    void cmdGameDate_Click();
    void mvGameDate_DateClick(const QDate &DateClicked);
    void mvGameDate_Validate();

    // The program's bLoadingControls (or the screen's own): while set, the click handlers do nothing.
    bool &Loading() { return m_context.loading ? *m_context.loading : m_ownLoading; }

    // What the screen shows, for its tests and the gallery.
    CSchedules &oSchedules() { return *m_oSchedules; }
    ScreenKit::KeyedStatusBar &StatusBar() { return *m_stbStatus; }
    Controls::WinScroll &ScrollBar() { return *m_vsrScroll; }
    QToolButton *ToolButton(const QString &key) const { return m_tools.value(key); }
    Platform::XBLinesScore *LinesRow(int index) const;
    Platform::XBOddsScore *OddsRow(int index) const;
    int LinesRowCount() const { return int(m_linesRows.size()); }
    int OddsRowCount() const { return int(m_oddsRows.size()); }
    int RowsOnPage() const { return m_rowsOnPage; }
    QCheckBox &EventPostponed() { return *m_chkOddsPostponed; }
    QWidget &BoardRows(int i) { return *m_picInner[i]; }
    // Twips as the layout procedures leave them (element 0 games, 1 propositions).
    int PicOutterHeight(int i) const { return m_outerHeight[i]; }
    int PicOutterWidth(int i) const { return m_outerWidth[i]; }
    int PicInnerHeight(int i) const { return m_innerHeight[i]; }
    int PicInnerTop(int i) const { return m_innerTop[i]; }
    int FrameHeight(int i) const { return m_frameHeight[i]; }
    QString PageTags(int i) const; // "hlPrev lblPrev hlNext lblNext lblPage" as five 0/1
    QString PageCaption(int i) const;
    QCalendarWidget &Calendar() { return *m_mvGameDate; }
    QComboBox &PeriodBox() { return *m_cboPeriod; }
    QPushButton &PushToFull() { return *m_cmdPushToFull; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildHeader(ScreenKit::SeasonDateBar *bar);
    void buildBoard(int i);
    QToolButton *addTool(const QString &key, const QString &caption, const QString &icon, const QString &tip);
    void runTool(const QString &key);
    void placeTwips(QWidget *widget, int left, int top, int width, int height) const;
    void applyGeometry(int i);
    void placeRows(int i);
    void placeNotice(QLabel *notice);
    int boardIndex() const { return iBoard == 1 ? 1 : 0; }
    void fitOuter(int i);
    void focusRows();
    void showFailure(const CorbaltError &e);
    Platform::XBLinesScore *linesRow(int index);
    Platform::XBOddsScore *oddsRow(int index);
    // The game of a shown row, or nullptr for a row that holds none.
    CSchedule *gameOf(qint32 scheduleID);
    // The record an entry of the game goes to: the game's fields for the full game, else its
    // period score's. Raises when the game has no score record for the period.
    CFields &scoreRecordOf(CSchedule &game);
    void fillLinesRow(Platform::XBLinesScore &row, CSchedule &game, int position);
    void fillOddsRow(Platform::XBOddsScore &row, CSchedule &game, int position);
    void setEventPostponed(bool postponed);
    void applyScroll(int i, int rows);
    bool hasScoresRight() const;
    int runDialog(QDialog &dialog);
    void showList(const QString &caption, const QString &text, int widthTwips);
    void refreshBoard();
    bool saveSchedules();
    // The save question, when the user may save scores (for any other the edits are dropped).
    ScreenKit::ChangesOutcome askToSaveScores(const std::function<bool()> &changed);
    void printGames();
    void printPropositions();

    ScoresContext m_context;
    std::unique_ptr<CSeason> m_oSeason;
    std::unique_ptr<CSchedules> m_oSchedules;

    QToolBar *m_tlbSearch;
    QHash<QString, QToolButton *> m_tools;
    ScreenKit::KeyedStatusBar *m_stbStatus;
    ScreenKit::SeasonDateBar *m_bar = nullptr;
    QComboBox *m_cboData[2];
    QLabel *m_lblGameDate;
    QLabel *m_lblPeriod;
    QComboBox *m_cboPeriod;
    QLabel *m_lblMessage;
    QPushButton *m_cmdGameDate;
    QPushButton *m_cmdPushToFull;
    QCalendarWidget *m_mvGameDate;
    QFrame *m_linSeperator;
    QFrame *m_Line1[2];
    QScrollArea *m_boardScroll;
    QWidget *m_boardHost;
    QGroupBox *m_fra[2];
    QCheckBox *m_chkOddsPostponed;
    QFrame *m_picOutter[2];
    QWidget *m_picInner[2];
    QLabel *m_lblLoadingSchedule[2];
    QLabel *m_lblNoSchedule[2];
    Controls::HyperlinkLabel *m_hlPrev[2];
    Controls::HyperlinkLabel *m_hlNext[2];
    QLabel *m_lblPrev[2];
    QLabel *m_lblNext[2];
    QLabel *m_lblPage[2];
    bool m_pageTags[2][5] = {};
    QWidget *m_scrollHost;
    Controls::WinScroll *m_vsrScroll;
    QList<Platform::XBLinesScore *> m_linesRows; // element 0 is row 1
    QList<Platform::XBOddsScore *> m_oddsRows;
    int m_rowsOnPage = 0;

    int m_outerHeight[2] = {0, 0};
    int m_outerWidth[2] = {7490, 4495};
    int m_innerHeight[2] = {0, 0};
    int m_innerTop[2] = {0, 0};
    int m_frameHeight[2] = {0, 0};
    int m_frameWidth[2] = {7930, 4930};
    int m_scrollLeft = 7655;
    int m_scrollWidth = 235;
    bool m_ownLoading = false;
    bool m_closed = false;
    QPointer<QWidget> m_payouts;
    CWebScores *m_oWeb = nullptr;           // during a download only
    // The hourglass from the start of a save to its end, however it ends.
    std::optional<ScreenKit::BusyCursor> m_saving;
    Printing::CPrint *m_oPrint = nullptr;   // during a print only
};

} // namespace Corbalt::Scores
