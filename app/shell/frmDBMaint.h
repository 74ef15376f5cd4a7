#pragma once

#include "common/PromptService.h"
#include "dbtools/backup/DbMaintenance.h"

#include <QDateTime>
#include <QDialog>

#include <functional>
#include <memory>

class QGroupBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace Corbalt::Shell {

class Application;

// The database maintenance wizard: backs up the book, lists the restore points, restores one
// after an automatic backup of the present book, and deletes one. The work is done by a
// DbMaintenanceService (the server's or the data folder's); the window asks and tells.
class frmDBMaint final : public QDialog
{
    Q_OBJECT

public:
    enum Action { BackupAction = 0, RestoreAction = 1, DeleteAction = 2 };
    enum Button { RunButton = 0, ExitButton = 1, HelpButton = 2, SearchButton = 3 };
    static constexpr int kHelpContext = 1640;
    static constexpr int kMaxComment = 250;

    // service is not owned (see Adopt); clientServer picks the texts that differ by mode.
    frmDBMaint(Backup::DbMaintenanceService &service, bool clientServer, QWidget *parent = nullptr);
    ~frmDBMaint() override;

    // The window for the running program, modeless and deleted when it closes; onClosed runs
    // then (the maintenance menu resumes). Raises when the services cannot be set up. Not shown
    // yet: the navigation shows it after a screen's set-up.
    static frmDBMaint *Create(Application &application, QWidget *parent, std::function<void()> onClosed);

    // Keeps the service (and what it works through) for the window's lifetime.
    void Adopt(std::shared_ptr<void> owned) { m_owned = std::move(owned); }
    void SetOnClosed(std::function<void()> onClosed) { m_onClosed = std::move(onClosed); }
    // Help for kHelpContext, by whoever shows help pages.
    void SetOnHelp(std::function<void(int)> onHelp) { m_onHelp = std::move(onHelp); }

    // The window's events, as its controls raise them.
    void optAction_Click(int index);
    void cmdButton_Click(int index);
    void lstRestore_Click();

    // The question before a restore: what it ends (the other computers connected, and the
    // wagers, cash payments, players, scores and lines the book has had since the point), then the
    // warning about program updates. No is its default: a restore takes work away.
    static QString RestoreWarning(const Backup::RestoreOutlook &outlook);
    static constexpr int kRestoreQuestionStyle = MsgBox::YesNo | MsgBox::Exclamation | MsgBox::DefaultButton2;

    // The restore points listed, in list order.
    const QList<Backup::RestorePoint> &Points() const { return m_points; }

private:
    void BackupData();
    void RestoreData();
    void DeleteRestorePoint();
    void LoadRestorePoints();
    int selectedAction() const;
    const Backup::RestorePoint *selectedPoint() const;
    void setBackupFields(const QDateTime &stamp, const QString &comment);

    Backup::DbMaintenanceService &m_service; // not owned
    std::shared_ptr<void> m_owned;
    bool m_clientServer;
    std::function<void()> m_onClosed;
    std::function<void(int)> m_onHelp;
    QDateTime m_backupStamp;
    QList<Backup::RestorePoint> m_points;

    QRadioButton *m_optAction[3] = {};
    QPushButton *m_cmdButton[4] = {};
    QGroupBox *m_fraBackup = nullptr;
    QGroupBox *m_fraRestore = nullptr;
    QLineEdit *m_txtBackupFolder = nullptr;
    QLineEdit *m_txtBackupDate = nullptr;
    QPlainTextEdit *m_txtBackupComment = nullptr;
    QListWidget *m_lstRestore = nullptr;
    QPlainTextEdit *m_txtRestoreComment = nullptr;
};

} // namespace Corbalt::Shell
