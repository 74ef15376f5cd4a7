// InstallXBdb: installs the product and maker's databases. A setup package starts it with
// "/DB=Corbalt*QZV* /BAK_PATH=<folder> [/SQL_INSTANCE_PATH=<folder>] [/SHOW_SPLASH]" to install them
// from backups; "--local <folder>" or "--server <host[:port]>" creates or brings up to date the
// databases of an installation folder or a PostgreSQL server, and "--mode" sets the book's
// installation mode.

#include "app/screenkit/GuardedApplication.h"
#include "app/screenkit/QtPromptService.h"
#include "common/PromptService.h"
#include "dbtools/install/Installer.h"
#include "dbtools/install/InstallerCommandLine.h"
#include "dbtools/install/frmSplash.h"
#include "dbtools/schema/InstalledDatabase.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QSettings>
#include <QTextStream>

#include <chrono>
#include <cstdio>
#include <memory>

using namespace Corbalt;

namespace {

// The package's switches, from the arguments as the shell split them: one with blanks in it is
// quoted again, so that the installer reads the line the package wrote.
int InstallFromPackage(int argc, char *argv[])
{
    // Returns 0 when nothing was raised, 1 when a CorbaltError stopped the installation and 2 when
    // the command line could not be parsed. The status is kept in a variable instead of being
    // returned at once, so that these ways out all pass the SetPromptService(nullptr) at the end.
    ScreenKit::GuardedApplication app(argc, argv);
    ScreenKit::QtPromptService prompts;
    SetPromptService(&prompts);
    QStringList quoted;
    // mid(1) drops the program's own name. An argument such as /BAK_PATH=C:\My Backups arrives
    // without its quotes and is joined again with quotes around the whole switch, so that its
    // blank does not split it in two.
    for (const QString &argument : QApplication::arguments().mid(1))
        quoted << (argument.contains(QLatin1Char(' ')) || argument.contains(QLatin1Char('\t'))
                       ? QLatin1Char('"') + argument + QLatin1Char('"')
                       : argument);
    const QString folder = QApplication::applicationDirPath();
    int status = 0;
    Install::InstallerCommandLine commandLine;
    if (!Install::ParseInstallerCommandLine(quoted.join(QLatin1Char(' ')), folder, commandLine)) {
        status = 2;
    } else {
        // Declared outside the try block so that the handler can still close the window. It stays
        // null unless the splash was asked for, which is why the later uses test it first.
        std::unique_ptr<Install::frmSplash> splash;
        if (commandLine.bShowSplash) {
            splash = std::make_unique<Install::frmSplash>();
            splash->SetMessage(QStringLiteral("Restoring Corbalt Database"));
            splash->show();
            // No event loop runs in this function, so the window gets its first painting from the
            // events handled here, before the restore begins.
            QApplication::processEvents();
        }
        // The tree to install into is the parent of the program's folder: for a program in
        // /opt/corbalt/Install it is /opt/corbalt.
        QDir root(folder);
        root.cdUp();
        try {
            QTextStream out(stdout);
            const QList<Install::Outcome> outcomes = Install::InstallFromBackups(
                commandLine, Install::LocalTree{root.absolutePath()}, [&splash](const QString &message) {
                    if (splash)
                        splash->SetMessage(message);
                });
            for (const Install::Outcome &outcome : outcomes)
                out << Install::Describe(outcome) << '\n';
        } catch (const CorbaltError &e) {
            // The package sees the failure in the exit status as well as in the box.
            if (splash)
                splash->CloseWindow();
            // The splash is closed before this, so that it does not stand over the box. The
            // error's number, as text, becomes the title.
            Prompts().Show(e.Description(), MsgBox::Critical, QString::number(static_cast<qint32>(e.Number())));
            status = 1;
        }
    }
    // The service is a local object of this function, so the registered pointer has to be cleared
    // before the object is destroyed.
    SetPromptService(nullptr);
    return status;
}

} // namespace

// Chooses between the two command lines. One argument that begins with "--" is enough for the
// console form; "/DB=QZV /SHOW_SPLASH" has none and goes to the package form. With no arguments at
// all the console form runs and ends at the check for --local or --server. The console form
// returns 2 for unusable arguments, 1 for a raised error and 0 otherwise.
int main(int argc, char *argv[])
{
    bool package = true;
    for (int i = 1; i < argc; ++i)
        package = package && std::string_view(argv[i]).substr(0, 2) != "--";
    if (package && argc > 1)
        return InstallFromPackage(argc, argv);

    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("InstallXBdb"));
    QCoreApplication::setApplicationVersion(QStringLiteral(CORBALT_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Creates or updates the Corbalt databases."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption local(QStringLiteral("local"),
                                   QStringLiteral("Installation folder whose SQLite databases to create or update."),
                                   QStringLiteral("folder"));
    const QCommandLineOption server(QStringLiteral("server"),
                                    QStringLiteral("PostgreSQL server as host or host:port."), QStringLiteral("host"));
    // The role the programs log in as, from their settings store, so that the tables are made
    // for the login that uses them.
    const QCommandLineOption user(
        QStringLiteral("user"), QStringLiteral("Login role on the server (default: the program's, \"sa\")."),
        QStringLiteral("role"), Schema::DefaultServerLogin(QSettings(QStringLiteral("QZV Systems"), QStringLiteral("Corbalt"))));
    const QCommandLineOption productDb(QStringLiteral("product-db"), QStringLiteral("Product database name."),
                                       QStringLiteral("name"), QStringLiteral("corbalt"));
    const QCommandLineOption makerDb(QStringLiteral("maker-db"), QStringLiteral("Maker's database name."),
                                     QStringLiteral("name"), QStringLiteral("qzv"));
    const QCommandLineOption wait(QStringLiteral("wait"),
                                  QStringLiteral("Seconds to wait for another installer at work on the same folder."),
                                  QStringLiteral("seconds"), QStringLiteral("120"));
    const QCommandLineOption mode(QStringLiteral("mode"),
                                  QStringLiteral("Installation mode of the book: single-user (a new book's default) "
                                                 "or multi-user. Given for an existing book, it changes its mode."),
                                  QStringLiteral("mode"));
    parser.addOptions({local, server, user, productDb, makerDb, wait, mode});
    // Ends the process itself for --help, --version and an option it does not know, so the code
    // below sees only options from the list above.
    parser.process(app);

    QTextStream out(stdout);
    // The two flags are equal when both options are given or neither is; both cases are refused,
    // since exactly one target is needed.
    if (parser.isSet(local) == parser.isSet(server)) {
        std::fprintf(stderr, "InstallXBdb: give either --local <folder> or --server <host[:port]>\n");
        return 2;
    }
    bool waitOk = false;
    // "abc" leaves waitOk false and "-5" converts but is below 0, so both are refused; the default
    // "120" passes. The check runs for --server too, although just the --local branch uses the
    // value.
    const int waitSeconds = parser.value(wait).toInt(&waitOk);
    if (!waitOk || waitSeconds < 0) {
        std::fprintf(stderr, "InstallXBdb: --wait takes a whole number of seconds, 0 or more\n");
        return 2;
    }
    // An empty result is an error only when --mode was given. Without the option the run goes on,
    // and InstallationModeToWrite decides from the outcome and this text.
    const QString installationMode = Install::InstallationModeOf(parser.value(mode));
    if (parser.isSet(mode) && installationMode.isEmpty()) {
        std::fprintf(stderr, "InstallXBdb: --mode takes single-user or multi-user\n");
        return 2;
    }
    try {
        if (parser.isSet(local)) {
            const Install::LocalTree tree{parser.value(local)};
            const QList<Install::Outcome> outcomes = Install::InstallTree(tree, std::chrono::seconds(waitSeconds));
            for (const Install::Outcome &outcome : outcomes)
                out << Install::Describe(outcome) << '\n';
            // The tree's second database is the book.
            const QString write = Install::InstallationModeToWrite(outcomes.value(1), installationMode);
            // value(1) yields a default-made Outcome if the list is shorter, where indexing would
            // be out of range. An empty text means there is no mode to write, and the book is not
            // opened again.
            if (!write.isEmpty()) {
                Platform::Connection book =
                    Platform::Connection::OpenSQLite(tree.ProductDatabaseFile(), &Schema::Catalogue());
                Install::WriteInstallationMode(book, write);
                book.Close();
                // Printed after Close(), so an error while writing or closing reaches the handler
                // without this line having claimed success.
                out << "Installation mode: " << write << '\n';
            }
        } else {
            // One login serves both databases; only its database name changes between the two
            // calls. The maker's database comes first, and if it raises, the product's is not
            // attempted.
            Platform::ServerLogin login;
            login.SetAddress(parser.value(server));
            login.user = parser.value(user);
            // The password comes from PGPASSWORD or ~/.pgpass, as for every PostgreSQL client.
            login.database = parser.value(makerDb);
            out << Install::Describe(Install::InstallServer(login, Schema::Database::Maker)) << '\n';
            login.database = parser.value(productDb);
            const Install::Outcome book = Install::InstallServer(login, Schema::Database::Product);
            out << Install::Describe(book) << '\n';
            const QString write = Install::InstallationModeToWrite(book, installationMode);
            if (!write.isEmpty()) {
                Platform::Connection connection = Platform::Connection::OpenPostgreSQL(login, &Schema::Catalogue());
                Install::WriteInstallationMode(connection, write);
                connection.Close();
                out << "Installation mode: " << write << '\n';
            }
        }
    } catch (const CorbaltError &e) {
        // Pushes out the outcome lines of databases already finished, so that they are not still
        // in the stream's buffer when the error line is written.
        out.flush();
        std::fprintf(stderr, "InstallXBdb: %s: %s\n", qPrintable(e.Source()), qPrintable(e.Description()));
        return 1;
    }
    return 0;
}
