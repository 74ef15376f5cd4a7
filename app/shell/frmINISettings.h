#pragma once

#include "business/datacore/WriteGuard.h"
#include "platform/recordset/Connection.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace Corbalt::Shell {

// The settings every computer of the installation shares (AppConfig): auto-copy and the other
// wager entry switches, the days the picks grid shows, the lines' HTML refresh and rounding,
// the in-progress games' inactivation (book KT only), the book's code and name. Every key is
// read when the dialog opens and all are written together on OK.
class frmINISettings final : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kHelpContext = 1860;

    explicit frmINISettings(const Platform::Connection &connection, QWidget *parent = nullptr);

    void SetOnHelp(std::function<void(int)> help) { m_onHelp = std::move(help); }

    // Reads every key into its control; a failure is shown and the controls after it stay
    // as built.
    void LoadDefaults();
    void cmdOK_Click();

    QLineEdit *txtAutoRefresh = nullptr;
    QCheckBox *chkAutoInactivate = nullptr;
    QLineEdit *txtAutoInactivateDelay = nullptr;
    QComboBox *cboRoundLines = nullptr;
    QCheckBox *chkAutoCopyOnLoad = nullptr;
    QCheckBox *chkCopyPicks = nullptr;
    QCheckBox *chkPlayerAutoComplete = nullptr;
    QCheckBox *chkOnlyTodaysGames = nullptr;
    QCheckBox *chkCombineMultiStraight = nullptr;
    QLineEdit *txtDaysToShow = nullptr;
    QLineEdit *txtCorbaltCode = nullptr;
    QLineEdit *txtCorbaltName = nullptr;
    QLabel *lblAutoInactivate = nullptr;
    QLabel *lblAutoInactivateDelay = nullptr;

private:
    Platform::Connection m_connection;
    // The book's restore mark as the settings shown were read: the save stands on it.
    WriteGuard::Mark m_readMark;
    std::function<void(int)> m_onHelp;
};

} // namespace Corbalt::Shell
