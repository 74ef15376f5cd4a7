#pragma once

#include "dbtools/backup/DbMaintenance.h"
#include "dbtools/loader/LoaderSwitches.h"

#include <QString>

namespace Corbalt {
class CQZV;
}

namespace Corbalt::Loader {

// The progress window as the operations see it.
class StepView
{
public:
    virtual ~StepView() = default;
    // Shows the step's text and lets the window repaint before the step goes on.
    virtual void ShowStepMessage(const QString &message) = 0;
    // Around a message shown while the window is up.
    virtual void HideWindow() = 0;
    virtual void ShowWindow() = 0;
    // The operation's end.
    virtual void CloseWindow() = 0;
};

// The texts of the loader's files and boxes that callers and tests share.
inline const QString kInstallIni = QStringLiteral("Install.ini");
inline const QString kFailMarker = QStringLiteral("Fail.txt");
inline const QString kDefaultFailText = QStringLiteral("Database modifications failed.");
inline const QString kModificationsFailedTitle = QStringLiteral("Database Modifications Failed");

// The operations of one loader run, each reporting its own failures in boxes, in the failure
// marker "Fail.txt" beside the loader and in Failed(), which the program turns into its exit
// status. The restore points are the backup engine's: on the embedded book its dated folders,
// on a server its dumps.
class CLoader
{
public:
    // folder: the loader's own folder (Install.ini, Fail.txt, the scripts). qzv: the maker's
    // database with its product; product: the product database; maintenance: the backup engine
    // of that database. None is owned.
    CLoader(QString folder, LoaderSwitches switches, CQZV &qzv, Backup::ProductDatabaseLink &product,
            Backup::DbMaintenanceService &maintenance, StepView &view);

    // "/VERSION": the installed application is at least the version Install.ini asks for.
    bool ValidVersion(bool bUnload);
    // "/BACKUP DATABASE": one restore point.
    void BackupDatabase();
    // "/MODIFY DATABASE": a restore point, then the script sections of Install.ini in one
    // transaction on the database "/DB CONN=" names; a failure puts the product database back.
    void ModifyDatabase();
    // "/CONVERT": there is nothing left to convert.
    void ConvertDatabase() {}

    // Takes a restore point of the product database and hands back its stamp, "yyyy-mm-dd
    // (hh,mm,ss)" (with " #2" ... for a later one of the same second); false (after the
    // full error box) when the backup failed. A missing Install.ini is raised to the caller.
    bool CreateRestorePoint(QString &stamp);
    // Puts the product database back as the restore point of that stamp holds it.
    bool RestoreRestorePoint(const QString &stamp);

    void WriteFailMarker(const QString &message);
    void DeleteFailMarker();

    QString InstallIniFile() const;
    QString FailMarkerFile() const;
    // The stamp of the restore point taken in this run.
    const QString &RestorePoint() const { return sRestorePoint; }
    // Whether anything failed in this run.
    bool Failed() const { return m_failed; }

private:
    void fail(const QString &marker = QString());
    QString productName() const;

    QString m_folder;
    LoaderSwitches m_switches;
    CQZV &m_qzv;                                 // not owned
    Backup::ProductDatabaseLink &m_product;      // not owned
    Backup::DbMaintenanceService &m_maintenance; // not owned
    StepView &m_view;                            // not owned
    QString sRestorePoint;
    bool m_failed = false;
};

} // namespace Corbalt::Loader
