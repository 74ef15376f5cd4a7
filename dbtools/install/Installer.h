#pragma once

#include "dbtools/schema/Migrations.h"

#include <QString>
#include <QStringList>

#include <chrono>

namespace Corbalt::Install {

// Where the databases of an installation live.
struct LocalTree
{
    QString root; // the installation folder: <root>/Data/QZV.db, <root>/Corbalt/Data/Corbalt.db

    QString MakerDatabaseFile() const;
    QString ProductDatabaseFile() const;
    // The staging tables of the reference-data load, beside the book.
    QString StagingDatabaseFile() const;
    // Held by the installer at work on the tree (<root>/InstallXBdb.lock).
    QString LockFile() const;
};

struct Outcome
{
    QString database; // what was installed, for the report
    int fromVersion = 0;
    int toVersion = 0;
    bool created = false;
};

inline const QString kInstallSource = QStringLiteral("Install Database");

// An SQLite database file with its journal and write-ahead files.
void RemoveDatabaseFiles(const QString &file);

// A new database is built under this name beside its file ("Corbalt.db.installing-XXXXXX") and
// renamed into place once complete, so that the file's own name never holds a half-made one.
inline constexpr char kTemporarySuffix[] = ".installing-";

// Creates the SQLite file when missing, then migrates it. An existing file is first looked at
// read-only: one that is up to date is not written at all, and one that is not ours, damaged
// (PRAGMA quick_check) or newer than this program is left untouched and reported.
Outcome InstallLocal(const QString &file, Schema::Database database);

// The databases of a tree (the maker's, the product's, then its staging database), under the
// tree's lock: another installer at work on it is waited for up to `wait`, then refused
// (kInstallerBusy). Left-over databases of an installer that was stopped while creating are
// removed first.
QList<Outcome> InstallTree(const LocalTree &tree, std::chrono::milliseconds wait);

// Migrates a database on a PostgreSQL server; the database itself must exist (the server's
// administrator creates it and the login role).
Outcome InstallServer(const Platform::ServerLogin &login, Schema::Database database);

QString Describe(const Outcome &outcome);

// The installation mode as the installer's --mode names it: "single-user" or "multi-user" (without
// regard to case or the hyphen) gives Schema::kSingleUserMode or kMultiUserMode; anything else
// gives an empty text.
QString InstallationModeOf(const QString &text);

// The installation mode to write into the product database the outcome describes: the mode given;
// without one, single-user for a book this run set up (created, or found without tables) and
// nothing (empty) for an existing book, which keeps the mode it has.
QString InstallationModeToWrite(const Outcome &book, const QString &mode);
// Writes the installation mode (one row of its key in AppConfig), in one transaction.
void WriteInstallationMode(const Platform::Connection &product, const QString &mode);

} // namespace Corbalt::Install
