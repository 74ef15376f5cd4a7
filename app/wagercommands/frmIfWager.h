#pragma once

#include "platform/grid/ArrayRows.h"

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;

namespace Corbalt::Platform {
class DataGrid;
}

namespace Corbalt::WagerCommands {

// "If Wager Order": the chosen parts of an if-wager, one row each, moved up and down until the
// first row is the one played first. The caller calls InitArray, AddRow per part and FormatGrid,
// shows the dialog modally and reads PicksOrdered and TeamArray, which outlive the close.
class frmIfWager : public QDialog
{
    Q_OBJECT

public:
    enum Column { kOrder = 0, kPickType = 1, kScheduleID = 2, kDate = 3, kGame = 4, kPick = 5, kColumns = 6 };

    explicit frmIfWager(QWidget *parent = nullptr);
    ~frmIfWager() override;

    // True only after OK.
    bool PicksOrdered = false;
    Platform::ArrayRows TeamArray;

    void InitArray(qint16 iRows);
    // The date is shown "mm/dd/yyyy". More rows than InitArray announced raise 9.
    void AddRow(qint16 iOrder, qint32 lScheduleID, const QString &sGameDate, const QString &sGame,
                const QString &sPick, const QString &sPickType);
    // Rows never added are dropped, so no blank row takes an order; the rest are sorted and
    // numbered 1 to n.
    void FormatGrid();

    void cmdUp_Click();
    void cmdDown_Click();
    void cmdOK_Click();
    void cmdCancel_Click();

    QLabel *lblMessage() const { return m_lblMessage; }
    Platform::DataGrid *grdTeam() const { return m_grdTeam; }

protected:
    void reject() override; // Esc acts as Cancel; the close box leaves PicksOrdered False

private:
    void moveRow(int step);
    void sortRows();

    QLabel *m_lblMessage;
    Platform::DataGrid *m_grdTeam;
    QPushButton *m_cmdUp;
    QPushButton *m_cmdDown;
    QPushButton *m_cmdOK;
    QPushButton *m_cmdCancel;
    qint16 m_iRows = 0;
};

} // namespace Corbalt::WagerCommands
