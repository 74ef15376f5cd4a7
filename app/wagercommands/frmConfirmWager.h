#pragma once

#include "platform/grid/ArrayRows.h"

#include <QDialog>
#include <QString>
#include <QStringList>

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;

namespace Corbalt::Controls {
class HyperlinkLabel;
}
namespace Corbalt::Platform {
class DataGrid;
}

namespace Corbalt::WagerCommands {

// The wager being entered, one line per pick (or per wager of a multiple straight wager) under
// its header. Mode 0 "Confirm Wager": asked while a save runs; Confirm lets it go on. Mode 1
// "Review Wager": only shows it. In both a double-click on a line closes the window and names
// that line's game, so the entry screen can bring it into view.
//
// The caller sets Mode, calls InitArray, AddRow per line, fills the header boxes, calls
// FormatGrid and SetupForm, shows the window modally and reads Confirmed, ScheduleID and
// HomeTeamID after it closed. Esc and Enter cancel and confirm whatever has the focus; the close
// box leaves the outcome InitArray set (not confirmed, no game).
class frmConfirmWager : public QDialog
{
    Q_OBJECT

public:
    explicit frmConfirmWager(QWidget *parent = nullptr);
    ~frmConfirmWager() override;

    qint32 Mode = 0; // 0 confirm, 1 review
    bool Confirmed = false;
    qint32 ScheduleID = -99;
    qint32 HomeTeamID = -99;

    // Rows by Date/Time, Game, Pick, ScheduleID, HomeTeamID; null while unloaded.
    std::unique_ptr<Platform::ArrayRows> TeamArray;

    void InitArray(qint16 iRows);
    // A pick text without a line break gets one in front, so that in three-line rows the pick
    // stands on the second line. More rows than InitArray announced raise 9.
    void AddRow(const QString &sDateTime, const QString &sGame, const QString &sPick, qint32 lScheduleID,
                qint32 lHomeTeamID);
    void FormatGrid();
    // The bet types the book offers: the Bet Type box is as wide as the longest, so every wager's
    // shows whole. Called before SetupForm.
    void SetBetTypes(const QStringList &betTypes);
    void SetupForm(bool bMultipleWagers);
    // What a round robin or a reverse puts at risk, as the credit check counts it, on a line of
    // its own under the amounts; an empty text leaves the line out. Called before SetupForm.
    void SetAtRisk(const QString &text);

    void cmdOK_Click();
    void cmdCancel_Click();
    void grdTeam_DblClick();

    QLineEdit *txtPlayer() const { return m_txtPlayer; }
    QLineEdit *txtSeason() const { return m_txtSeason; }
    QLineEdit *txtGameDate() const { return m_txtGameDate; }
    QLineEdit *txtBetType() const { return m_txtBetType; }
    QLineEdit *txtWager() const { return m_txtWager; }
    QLineEdit *txtPayout() const { return m_txtPayout; }
    QLineEdit *txtAtRisk() const { return m_txtAtRisk; }
    QLabel *lblPicksCount() const { return m_lblPicksCount; }
    QPushButton *cmdOK() const { return m_cmdOK; }
    QPushButton *cmdCancel() const { return m_cmdCancel; }
    Platform::DataGrid *grdTeam() const { return m_grdTeam; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void reject() override; // the close box: the outcome InitArray set
    void done(int result) override;

private:
    QLineEdit *readOnlyBox(const QString &name);

    Controls::HyperlinkLabel *m_hlPlayer;
    QLineEdit *m_txtPlayer;
    QLineEdit *m_txtSeason;
    QLineEdit *m_txtGameDate;
    QLineEdit *m_txtBetType;
    QLineEdit *m_txtWager;
    QLineEdit *m_txtPayout;
    QLineEdit *m_txtAtRisk;
    QLabel *m_lblWagerAmt;
    QLabel *m_lblWagerDollar;
    QLabel *m_lblPayout;
    QLabel *m_lblPayoutDollar;
    QLabel *m_lblAtRisk;
    QLabel *m_lblPicksCount;
    QLabel *m_lblInfo;
    Platform::DataGrid *m_grdTeam;
    QPushButton *m_cmdOK;
    QPushButton *m_cmdCancel;
    qint16 m_iNextRow = 0;
    QStringList m_betTypes;
    QString m_countCaption = QStringLiteral("Total Picks:");
};

} // namespace Corbalt::WagerCommands
