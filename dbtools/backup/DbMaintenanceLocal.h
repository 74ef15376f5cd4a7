#pragma once

#include "dbtools/backup/DbMaintenance.h"

#include <QStringList>

namespace Corbalt::Backup {

// Backup and restore of the embedded book. A restore point is a folder named by its backup
// time in the data folder's "Backup" folder, holding a consistent copy of each database file
// (VACUUM INTO, never a plain copy of a file that is open) and Info.txt with the description.
//
// A restore checks each copy of the point first (PRAGMA integrity_check, that it is our book,
// its schema version: a newer one is refused), makes a new book from the program's own scripts
// of that version and copies the point's rows into its tables (nothing else of the point: its
// views, triggers and indexes never come back), brings it up to date, takes the automatic backup,
// lets go of the program's connection, sets every key counter past what the live book handed out,
// moves the setup marks, makes every player's debit/credit parts sum to it, counts again the work
// its question named (refusing when the book changed meanwhile), writes the new book into the
// live file through SQLite's online backup API (which takes the database's locks, so every
// connection open on the file sees the restored book) and opens the connection again. The count
// is the last read before the write: the backup API cannot write under a transaction held beside
// it. Only the database files are written back, never Info.txt or other files of the point.
class LocalDbMaintenance final : public DbMaintenanceService
{
public:
    // dataFolder: the folder of the live database files.
    LocalDbMaintenance(QString dataFolder, QString productName, ProductDatabaseLink &link);

    // The database files of the data folder that a backup copies: the product database.
    static QStringList DatabaseFiles();
    // The folder of the restore points: the data folder's "Backup" folder.
    static QString BackupRoot(const QString &dataFolder);

    QString BackupFolder() const override;
    RestorePoint Backup(const BackupRequest &request) override;
    QList<RestorePoint> RestorePoints() const override;
    bool Exists(const RestorePoint &point) const override;
    QString Comment(const RestorePoint &point) const override;
    RestorePoint Restore(const RestorePoint &point, const BackupRequest &automatic,
                         const RestoreOutlook *asked = nullptr) override;
    RestorePoint PutBack(const RestorePoint &point, const BackupRequest &automatic) override;
    void Delete(const RestorePoint &point) override;
    RestoreOutlook Outlook(const RestorePoint &point) const override;
    QStringList RemoveLeftovers() const override;

    // The folder of a point (by its own name).
    QString PointFolder(const RestorePoint &point) const;

private:
    RestorePoint restore(const RestorePoint &point, const BackupRequest &automatic, bool whole,
                         const RestoreOutlook *asked);

    QString m_dataFolder;
    QString m_root;
    ProductDatabaseLink &m_link; // not owned
};

} // namespace Corbalt::Backup
