#pragma once

#include "app/reference/MaintenanceHelpers.h"
#include "business/reference/CSport.h"
#include "business/reference/CTeam.h"
#include "platform/recordset/Connection.h"

#include <QHash>
#include <QWidget>

#include <functional>
#include <memory>

class QGroupBox;
class QLabel;
class QToolBar;
class QToolButton;

namespace Corbalt::Platform {
class DataGrid;
}

namespace Corbalt::Reference {

class MaintenanceEditor;

// The sports of the book beside the teams of the current sport, each grid with its toolbar: the
// door to adding, editing, deleting and copying sports and adding, editing and deleting teams.
// An empty grid gives way to a "No ... Setup" frame. A header click sorts, flipping the direction
// of the previous sort; a delete or copy reloads with the filter and sort in force. The editors
// open modally, with this screen's keys and its Esc button off meanwhile, and refresh the grids
// themselves. The maintenance menu opens it and comes back when it closes.
class frmSportsTeams final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kHelpContext = 1560;

    explicit frmSportsTeams(const Platform::Connection &connection, QWidget *parent = nullptr);
    ~frmSportsTeams() override;

    void SetOnAbout(std::function<void()> about) { m_onAbout = std::move(about); }
    void SetOnHelp(std::function<void(int)> help) { m_onHelp = std::move(help); }
    void SetOnRecordsDeleted(std::function<void()> deleted) { m_onRecordsDeleted = std::move(deleted); }
    // The program's flag that quiets the grids' row handlers while code loads them.
    void SetLoadingFlag(bool *loading) { m_loading = loading ? loading : &m_ownLoading; }
    // The wager book, through which the deletes of a sport and a team take their wagers, here and
    // in the editors (not owned).
    void SetWagerRemover(WagerRemover *remover);
    // How a modal window (an editor, the copy dialog) is run: shown modally until it closes by
    // default; tests and the gallery act on it instead.
    using ModalRunner = std::function<void(QWidget &window)>;
    void SetModalRunner(ModalRunner runner) { m_runModal = std::move(runner); }

    // The screen's loading: the sports, and the teams of the first.
    void Form_Load();

    // The editors' and the screen's reloads. A filter and sort given are set on the fresh rows.
    void LoadSportsGrid(const RowsFilter &filter = {}, const QString &sort = QString());
    void LoadTeamsGrid(qint32 lSportID, const RowsFilter &filter = {}, const QString &sort = QString());
    // The grid moved to the row of that key, searching forward from the current row; left where
    // it is when no such row follows.
    bool ShowSport(qint32 lSportID); // false when the list does not show it
    void ShowTeam(qint32 lTeamID);

    // The commands.
    void NewSport();
    void EditSport();
    void NewTeam();
    void EditTeam();
    void CopySport();
    void DeleteSport();
    void DeleteTeam();
    void SportsHeadClick(int column);
    void TeamsHeadClick(int column);

    // While a sport editor is open its saves reload the sports alone.
    bool bDisableGridUpdate = false;

    CSport &oSports() { return *m_sports; }
    CTeam &oTeams() { return *m_teams; }
    Platform::DataGrid *grdSports() const { return m_grdSports; }
    Platform::DataGrid *grdTeams() const { return m_grdTeams; }
    QWidget *fraNoSports() const { return m_fraNoSports; }
    QWidget *fraNoTeams() const { return m_fraNoTeams; }
    QLabel *lblNoSports() const { return m_lblNoSports; }
    QLabel *lblNoTeams() const { return m_lblNoTeams; }
    QToolButton *SportsButton(const QString &key) const { return m_sportButtons.value(key); }
    QToolButton *TeamsButton(const QString &key) const { return m_teamButtons.value(key); }
    bool KeysOn() const { return m_keysOn; }
    qint32 CurrentSportID() const;
    qint32 CurrentTeamID() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QGroupBox *buildSide(const QString &caption, const QString &name, QToolBar *&toolbar,
                         QHash<QString, QToolButton *> &buttons, Platform::DataGrid *&grid, QWidget *&frame,
                         QLabel *&label, const QString &noRecords);
    void FormatSportsGrid();
    void FormatTeamsGrid();
    void PositionNoRecordsFrame(QWidget *frame, QLabel *label, Platform::DataGrid *grid, QGroupBox *outer,
                                QToolBar *toolbar);
    void PositionFrames();
    void SportsRowChange();
    void TeamsRowChange();
    // Runs a modal window with this screen's keys and its Esc button off meanwhile.
    void RunEditor(QWidget &window, bool master);
    // An editor set up as this screen's editors are, loaded by `load` (its failure shown), then run.
    void OpenEditor(MaintenanceEditor &editor, bool master, const std::function<void()> &load);
    void recordsDeleted();

    Platform::Connection m_connection;
    std::unique_ptr<CSport> m_sports;
    std::unique_ptr<CTeam> m_teams;
    WagerRemover *m_wagerRemover = nullptr; // not owned
    std::function<void()> m_onAbout;
    std::function<void(int)> m_onHelp;
    std::function<void()> m_onRecordsDeleted;
    ModalRunner m_runModal;
    bool m_ownLoading = false;
    bool *m_loading = &m_ownLoading; // not owned when the program's
    bool m_keysOn = true;
    int m_teamsLabelTwips = 315;

    QGroupBox *m_fraSports = nullptr;
    QGroupBox *m_fraTeams = nullptr;
    QToolBar *m_tlbSports = nullptr;
    QToolBar *m_tlbTeams = nullptr;
    QHash<QString, QToolButton *> m_sportButtons;
    QHash<QString, QToolButton *> m_teamButtons;
    Platform::DataGrid *m_grdSports = nullptr;
    Platform::DataGrid *m_grdTeams = nullptr;
    QWidget *m_fraNoSports = nullptr;
    QWidget *m_fraNoTeams = nullptr;
    QLabel *m_lblNoSports = nullptr;
    QLabel *m_lblNoTeams = nullptr;
    QToolButton *m_cmdAbout = nullptr;
    QToolButton *m_cmdExit = nullptr;
};

} // namespace Corbalt::Reference
