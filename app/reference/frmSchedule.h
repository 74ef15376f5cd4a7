#pragma once

#include "app/reference/MaintenanceHelpers.h"
#include "business/games/CSchedules.h"
#include "business/reference/CSeason.h"
#include "common/widgets/CAnchor.h"
#include "platform/recordset/Connection.h"

#include <QDate>
#include <QHash>
#include <QWidget>

#include <functional>
#include <memory>

class QAction;
class QCalendarWidget;
class QGroupBox;
class QLabel;
class QMenu;
class QToolBar;
class QToolButton;

namespace Corbalt::Controls {
class HyperlinkLabel;
}

namespace Corbalt::Platform {
class DataGrid;
}

namespace Corbalt::Reference {

class MaintenanceEditor;
class frmImport;

// The seasons of every sport beside the schedule of the current season: games by dates, games by
// weeks, or a futures season's propositions with their odds. The seasons are added, edited,
// copied and deleted here; the schedule items are added, edited, found by date, deleted one at a
// time or a date at a time, and imported from the web. Inactive seasons are drawn in red. The
// maintenance menu opens it modeless; the lines screen opens it as a picker (bFromLinesOddsScreen),
// which hides Import and keeps the menu away on closing.
class frmSchedule final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kHelpContext = 1550;
    static constexpr int kDoubleHeaderHelp = 1820;
    static constexpr int kMaxWidthTwips = 19200;
    static constexpr int kMaxHeightTwips = 15360;

    explicit frmSchedule(const Platform::Connection &connection, QWidget *parent = nullptr);
    ~frmSchedule() override;

    void SetOnAbout(std::function<void()> about) { m_onAbout = std::move(about); }
    void SetOnHelp(std::function<void(int)> help) { m_onHelp = std::move(help); }
    void SetOnRecordsDeleted(std::function<void()> deleted) { m_onRecordsDeleted = std::move(deleted); }
    void SetLoadingFlag(bool *loading) { m_loading = loading ? loading : &m_ownLoading; }
    // The wager book, through which the deletes of a season, a game and a date's games take their
    // wagers, here and in the editors (not owned).
    void SetWagerRemover(WagerRemover *remover);
    // How an editor or dialog is run: modally until it closes by default; tests act on it instead.
    using ModalRunner = std::function<void(QWidget &window)>;
    void SetModalRunner(ModalRunner runner) { m_runModal = std::move(runner); }
    // How the import dialog is prepared before it is set up (the tests hand it a fake download).
    void SetImportSetUp(std::function<void(frmImport &)> setUp) { m_importSetUp = std::move(setUp); }

    // The screen's loading: the seasons, and the schedule of the first.
    void Form_Load();

    // The seasons; the schedule of the first season follows unless bDisableGridUpdate is set.
    void LoadSeasonsGrid(const RowsFilter &filter = {}, const QString &sort = QString());
    // The schedule of a season (0: none). The rows are the grid's, so a caller may search
    // oSchedules().rstData() and make the found row current by its position.
    void LoadSchedulesGrid(qint32 lSeasonID, const RowsFilter &filter = {}, const QString &sort = QString());
    // The seasons grid on the season's row (searched from the current row on); false when none.
    bool ShowSeason(qint32 lSeasonID);
    // The schedule grid on the item's row; false when none.
    bool ShowScheduleItem(qint32 lScheduleID);

    // The seasons half.
    void NewSeason();
    void EditSeason();
    void CopySeason();
    void DeleteSeason();
    void SeasonsHeadClick(int column);

    // The schedule half.
    void AddScheduleItem();
    void EditScheduleItem();
    void ShowGameDateFinder();
    void mvGameDate_DateClick(const QDate &dateClicked);
    void ShowScheduleDeleteMenu();
    void DeleteSelectedGame();
    void DeleteGamesOfDate();
    void ImportSchedule();
    void ScheduleHeadClick(int column);

    // Public for the editors and the lines screen.
    bool bDisableGridUpdate = false;
    bool bFromLinesOddsScreen = false;
    CSeason &oSeason() { return *m_season; }
    CSchedules &oSchedules() { return *m_schedules; }

    // The current seasons row, read as the editors and the dialogs read it.
    qint32 CurrentSeasonID() const;
    qint32 CurrentScheduleID() const;
    QString SeasonText(const QString &column) const; // trimmed; "" when no row
    bool CurrentSeasonFutures() const;
    bool CurrentSeasonWeeks() const;
    // "MLB Baseball" exactly, trailing blanks aside.
    static bool IsDoubleHeaderSport(const QString &sport);

    Platform::DataGrid *grdSeasons() const { return m_grdSeasons; }
    Platform::DataGrid *grdSchedule() const { return m_grdSchedule; }
    QGroupBox *fraSchedule() const { return m_fraSchedule; }
    QWidget *fraNoSeasons() const { return m_fraNoSeasons; }
    QWidget *fraNoSchedule() const { return m_fraNoSchedule; }
    QLabel *lblNoSeasons() const { return m_lblNoSeasons; }
    QLabel *lblNoSchedule() const { return m_lblNoSchedule; }
    QCalendarWidget *mvGameDate() const { return m_mvGameDate; }
    Controls::HyperlinkLabel *hlDoubleHeader() const { return m_hlDoubleHeader; }
    QMenu *mnuScheduleDelete() const { return m_mnuScheduleDelete; }
    QAction *mnuDeleteMultiGames() const { return m_mnuDeleteMultiGames; }
    QToolButton *SeasonsButton(const QString &key) const { return m_seasonButtons.value(key); }
    QToolButton *ScheduleButton(const QString &key) const { return m_scheduleButtons.value(key); }
    bool KeysOn() const { return m_keysOn; }
    bool ExitIsEscape() const { return m_exitIsEscape; }

Q_SIGNALS:
    // The screen has closed: the menu comes back unless the lines screen opened it.
    void Closed(bool resumeMenu);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QGroupBox *buildSide(const QString &caption, const QString &name, QToolBar *&toolbar,
                         Platform::DataGrid *&grid, QWidget *&frame, QLabel *&label, const QString &noRecords);
    void FormatSeasonsGrid();
    void FormatScheduleGrid();
    void PositionNoRecordsFrame(QWidget *frame, QLabel *label, Platform::DataGrid *grid, QGroupBox *outer,
                                QToolBar *toolbar, int labelTwips);
    void PositionFrames();
    void SeasonsRowChange();
    void ScheduleRowChange();
    void HideCalendar(bool repaintScreen = false);
    void RunModal(QWidget &window);
    void OpenSeasonEditor(const std::function<void(class frmSeasonMaint &)> &load);
    void OpenScheduleEditor(bool isNew, qint32 lScheduleID);
    // The grid back on the remembered position after a delete, or the one before it.
    void RestorePosition(int position);
    void recordsDeleted();
    QDate CurrentGameDate() const;

    Platform::Connection m_connection;
    std::unique_ptr<CSeason> m_season;
    std::unique_ptr<CSchedules> m_schedules;
    WagerRemover *m_wagerRemover = nullptr; // not owned
    std::unique_ptr<CAnchor> m_anchor;
    std::function<void()> m_onAbout;
    std::function<void(int)> m_onHelp;
    std::function<void()> m_onRecordsDeleted;
    std::function<void(frmImport &)> m_importSetUp;
    ModalRunner m_runModal;
    bool m_ownLoading = false;
    bool *m_loading = &m_ownLoading; // not owned when the program's
    bool m_keysOn = true;
    bool m_exitIsEscape = true;
    int m_scheduleLabelTwips = 315;

    QGroupBox *m_fraSeasons = nullptr;
    QGroupBox *m_fraSchedule = nullptr;
    QToolBar *m_tlbSeasons = nullptr;
    QToolBar *m_tlbSchedule = nullptr;
    QHash<QString, QToolButton *> m_seasonButtons;
    QHash<QString, QToolButton *> m_scheduleButtons;
    Platform::DataGrid *m_grdSeasons = nullptr;
    Platform::DataGrid *m_grdSchedule = nullptr;
    QWidget *m_fraNoSeasons = nullptr;
    QWidget *m_fraNoSchedule = nullptr;
    QLabel *m_lblNoSeasons = nullptr;
    QLabel *m_lblNoSchedule = nullptr;
    QCalendarWidget *m_mvGameDate = nullptr;
    Controls::HyperlinkLabel *m_hlDoubleHeader = nullptr;
    QMenu *m_mnuScheduleDelete = nullptr;
    QAction *m_mnuDeleteSelectedGame = nullptr;
    QAction *m_mnuDeleteMultiGames = nullptr;
    QLabel *m_lblDate = nullptr;
    QToolButton *m_cmdAbout = nullptr;
    QToolButton *m_cmdExit = nullptr;
};

} // namespace Corbalt::Reference
