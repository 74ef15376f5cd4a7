#pragma once

#include "dbtools/install/Installer.h"
#include "dbtools/install/ServerInstall.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace Corbalt::Install {

// The setup package's command line of the installer: "/DB=Corbalt*QZV*", "/BAK_PATH=<folder>",
// "/SQL_INSTANCE_PATH=<folder>", "/SHOW_SPLASH". Switches are matched in their exact letter case,
// anywhere inside an argument.
struct InstallerCommandLine
{
    QString sDatabases;       // names, each followed by "*"
    QString sBakPath;         // with a trailing "/"
    QString sSQLInstancePath; // with a trailing "/"; empty when not given
    bool bShowSplash = false;
};

// Splits a raw command line at blanks and tabs; a double quote starts or ends a stretch in which
// they belong to the argument, and is dropped. Only the first maxArguments are kept.
QStringList SplitInstallerArguments(const QString &raw, int maxArguments = 10);

// "." is the installer's own folder; any folder gets a trailing "/" unless it has one ("\" counts).
QString EnsureTrailingBackslash(const QString &folder, const QString &installerFolder);

// Reads the switches of the first maxArguments arguments. False, after the box the setup package
// knows ("Database Info Not Found", "BAK Files Not Found"), when "/DB=" or "/BAK_PATH=" is missing.
bool ParseInstallerCommandLine(const QString &raw, const QString &installerFolder, InstallerCommandLine &out,
                               int maxArguments = 10);

// The computer's name, as the operating system gives it.
QString GetComputerNameText();

// The databases "/DB=" names, in order: the text before each "*" ("Corbalt" or "QZV", in any
// case); text after the last "*" is not a name. Any other name is refused (kNotOurDatabase),
// never taken as a file or database name.
QList<Schema::Database> NamedDatabases(const QString &sDatabases);

// Installs each named database from its backup file "<sBakPath><name>.bak" into the data folder:
// "<sSQLInstancePath>Data/" when given, else the installation tree's. A database that exists is
// never replaced: it is brought up to date in place and reported as kept. A new one is copied from
// its backup under a temporary name, checked (sound, ours, not newer than this program), brought
// up to date and renamed into place, all under the folder's lock; the product database gets its
// staging database beside it. A database that the company INI file of the tree
// ("<root>/QZVSystems.ini") puts on a server is installed there instead, from its dump
// (InstallServerFromBackup), as servers say (the settings when null). The first failure stops the
// run and is raised; the databases installed before it stay. message is told which database is
// being installed.
QList<Outcome> InstallFromBackups(const InstallerCommandLine &commandLine, const LocalTree &tree,
                                  const std::function<void(const QString &)> &message = {},
                                  const ServerNames *servers = nullptr);

} // namespace Corbalt::Install
