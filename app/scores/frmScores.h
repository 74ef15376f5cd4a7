#pragma once

#include "app/screenkit/BoardScreen.h"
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

class QCheckBox;
class QDialog;

namespace Corbalt::Platform {
class XBLinesScore;
class XBOddsScore;
} // namespace Corbalt::Platform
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
class frmScores final : public ScreenKit::BoardScreen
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

    int PageKind() const override { return iBoard; }

    void Form_Load();
    void Form_Activate();
    void Form_Click();
    void LoadScoresSettings();
    void ArrangeBoard();
    void ShowBoard(int iWhich);
    void cboData_Click(int Index) override;
    void cboPeriod_Click() override;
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
    // A period's score above the game's final score: the clerk is asked, No the default; No
    // saves nothing.
    void oSchedules_Warning(short &Cancel);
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
    void hlPrev_Click(int Index) override;
    void hlNext_Click(int Index) override;
    void ResetBoardScroll();
    void ShowLinesBoard();
    void ShowOddsBoard();
    void ShowLoadingSchedule();
    void ShowNoSchedule();
    void HideLoadingSchedule();
    void HideNoSchedule();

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

    void cmdGameDate_Click() override;
    void mvGameDate_DateClick(const QDate &DateClicked) override;
    void mvGameDate_Validate();

    // What the screen shows, for its tests and the gallery.
    CSchedules &oSchedules() { return *m_oSchedules; }
    Platform::XBLinesScore *LinesRow(int index) const;
    Platform::XBOddsScore *OddsRow(int index) const;
    int LinesRowCount() const { return int(m_linesRows.size()); }
    int OddsRowCount() const { return int(m_oddsRows.size()); }
    int RowsOnPage() const { return m_rowsOnPage; }
    QCheckBox &EventPostponed() { return *m_chkOddsPostponed; }
    QWidget &BoardRows(int i) { return *m_picInner[i]; }
    QComboBox &PeriodBox() { return *m_cboPeriod; }
    QPushButton &PushToFull() { return *m_cmdPushToFull; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildHeader();
    void buildPage(int i);
    void runTool(const QString &key) override;
    void placeRows(int i) override;
    void placePageExtras(int i) override;
    void fitOuter(int i);
    void showFailure(const CorbaltError &e);
    // A save or copy refused because scores moved on another computer since the board was read.
    void showScoresMoved(const CorbaltError &e);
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
    // Grades the wagers of the date or week for the period on its saved scores, names what it
    // could not grade, and brings the payouts screens that show wagers up to date.
    void gradeWagers(qint16 period);
    // The save question, when the user may save scores (for any other the edits are dropped).
    ScreenKit::ChangesOutcome askToSaveScores(const std::function<bool()> &changed);
    void printGames();
    void printPropositions();

    ScoresContext m_context;
    std::unique_ptr<CSeason> m_oSeason;
    std::unique_ptr<CSchedules> m_oSchedules;

    QLabel *m_lblMessage;
    QPushButton *m_cmdPushToFull;
    QCheckBox *m_chkOddsPostponed;
    QList<Platform::XBLinesScore *> m_linesRows; // element 0 is row 1
    QList<Platform::XBOddsScore *> m_oddsRows;
    int m_rowsOnPage = 0;

    bool m_closed = false;
    QPointer<QWidget> m_payouts;
    CWebScores *m_oWeb = nullptr;           // during a download only
    // The hourglass from the start of a save to its end, however it ends.
    std::optional<ScreenKit::BusyCursor> m_saving;
    // The clerk answered No to the warning of the save under way: nothing was written.
    bool m_warningDeclined = false;
    Printing::CPrint *m_oPrint = nullptr;   // during a print only
};

} // namespace Corbalt::Scores
