// InstallXBdb: creates or brings up to date the product and maker's databases, as SQLite files of
// an installation folder or on a PostgreSQL server.

#include "dbtools/install/Installer.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

#include <chrono>
#include <cstdio>

using namespace Corbalt;

int main(int argc, char *argv[])
{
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
    const QCommandLineOption user(QStringLiteral("user"), QStringLiteral("Login role on the server."),
                                  QStringLiteral("role"), QStringLiteral("corbalt"));
    const QCommandLineOption productDb(QStringLiteral("product-db"), QStringLiteral("Product database name."),
                                       QStringLiteral("name"), QStringLiteral("corbalt"));
    const QCommandLineOption makerDb(QStringLiteral("maker-db"), QStringLiteral("Maker's database name."),
                                     QStringLiteral("name"), QStringLiteral("qzv"));
    const QCommandLineOption wait(QStringLiteral("wait"),
                                  QStringLiteral("Seconds to wait for another installer at work on the same folder."),
                                  QStringLiteral("seconds"), QStringLiteral("120"));
    parser.addOptions({local, server, user, productDb, makerDb, wait});
    parser.process(app);

    QTextStream out(stdout);
    if (parser.isSet(local) == parser.isSet(server)) {
        std::fprintf(stderr, "InstallXBdb: give either --local <folder> or --server <host[:port]>\n");
        return 2;
    }
    bool waitOk = false;
    const int waitSeconds = parser.value(wait).toInt(&waitOk);
    if (!waitOk || waitSeconds < 0) {
        std::fprintf(stderr, "InstallXBdb: --wait takes a whole number of seconds, 0 or more\n");
        return 2;
    }
    try {
        if (parser.isSet(local)) {
            const Install::LocalTree tree{parser.value(local)};
            for (const Install::Outcome &outcome : Install::InstallTree(tree, std::chrono::seconds(waitSeconds)))
                out << Install::Describe(outcome) << '\n';
        } else {
            Platform::ServerLogin login;
            login.SetAddress(parser.value(server));
            login.user = parser.value(user);
            // The password comes from PGPASSWORD or ~/.pgpass, as for every PostgreSQL client.
            login.database = parser.value(makerDb);
            out << Install::Describe(Install::InstallServer(login, Schema::Database::Maker)) << '\n';
            login.database = parser.value(productDb);
            out << Install::Describe(Install::InstallServer(login, Schema::Database::Product)) << '\n';
        }
    } catch (const CorbaltError &e) {
        out.flush();
        std::fprintf(stderr, "InstallXBdb: %s: %s\n", qPrintable(e.Source()), qPrintable(e.Description()));
        return 1;
    }
    return 0;
}
