#pragma once

#include "platform/grid/ArrayRows.h"

#include <QDialog>
#include <QString>

#include <memory>

class QLineEdit;
class QPushButton;

namespace Corbalt::Platform {
class DataGrid;
}

namespace Corbalt::WagerCommands {

// "Search For Team": the user picks one team (or entity of a futures season) out of the rows a
// caller adds, by typing the start of its name (completed from the sorted list) or by choosing a
// row. The caller sets ShowSport, calls InitArray, AddRow per row and FormatGrid, shows the
// dialog modally and reads Team, TeamID and ScheduleID after it closed: an empty Team means
// nothing was chosen; a Team with both IDs -99 is a text that names no row.
//
// The list is sorted and searched without regard to case, in one collation, so that the typed
// text and the sorted order agree.
class frmTeamSearch : public QDialog
{
    Q_OBJECT

public:
    explicit frmTeamSearch(QWidget *parent = nullptr);
    ~frmTeamSearch() override;

    // The outcome; kept after the dialog closed. A caller may also write the IDs itself.
    qint32 TeamID = -99;
    QString Team;
    qint32 ScheduleID = -99;
    // Set by the caller before it adds rows: the rows carry a sport and a game date, shown in
    // the list. Not reset by InitArray.
    bool ShowSport = false;

    // The row store: rows by TeamID, Team, Game Date, Sport, ScheduleID; null while unloaded.
    std::unique_ptr<Platform::ArrayRows> TeamArray;

    void InitArray(qint16 iRows);
    // A sport or game date only when ShowSport is set and the sport is not blank; the date is
    // written "mm/dd/yyyy". More rows than InitArray announced raise 9.
    void AddRow(qint32 lTeamID, const QString &sTeam, qint32 lScheduleID, const QString &sSport,
                const QString &sGameDate);
    void FormatGrid();

    // A key released in the text box: the typing search, except after Backspace, Shift, Home
    // and Delete, so that deleting never completes the text again.
    void txtTeam_KeyUp(int key); // a Qt::Key
    void SearchTeamList();

    void cmdOK_Click();
    void cmdCancel_Click();

    QLineEdit *txtTeam() const { return m_txtTeam; }
    Platform::DataGrid *grdTeam() const { return m_grdTeam; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void reject() override; // Esc and the close box: the Cancel outcome
    void done(int result) override;

private:
    void grdTeam_RowColChange();
    void grdTeam_DblClick();

    QLineEdit *m_txtTeam;
    Platform::DataGrid *m_grdTeam;
    QPushButton *m_cmdOK;
    QPushButton *m_cmdCancel;
    qint16 m_iNextRow = 0;
    // The current row was last moved by the typing search (or the list is new): a row change
    // then leaves the typed text alone. A click in the grid clears it.
    bool m_bSearching = true;
};

} // namespace Corbalt::WagerCommands
