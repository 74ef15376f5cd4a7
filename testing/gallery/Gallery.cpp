// Opens each built window of the program on a small demo book, offscreen, and saves a PNG of it
// into the folder given, so that every screen can be looked at without clicking through the
// program.
//
//     CorbaltGallery <folder>

#include "app/screenkit/PlayerInformation.h"
#include "app/screenkit/frmMessage.h"
#include "app/shell/Application.h"
#include "app/shell/frmAbout.h"
#include "app/shell/frmCorbalt.h"
#include "app/shell/frmLogin.h"
#include "app/shell/frmMaintenance.h"
#include "app/shell/frmManager.h"
#include "app/shell/frmUserMaint.h"
#include "common/Currency.h"
#include "dbtools/install/Installer.h"
#include "platform/recordset/Command.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QTextStream>

#include <cstdio>

using namespace Corbalt;

namespace {

// The menus open the screens themselves here; the gallery only looks.
class GalleryNavigation final : public ScreenKit::Navigation
{
public:
    void ShowLogin() override {}
    void ShowMainMenu() override {}
    void ShowTimeZoneSetup() override {}
    void StartUpFailed(const CorbaltError &e) override
    {
        std::fprintf(stderr, "CorbaltGallery: %s\n", qPrintable(e.Description()));
    }
    void ShowPackingNotice(const QString &) override {}
    void SetBusy(bool) override {}
};

Currency Money(const char *text)
{
    return *Currency::FromText(QString::fromLatin1(text));
}

// A player with contact data, limits, a lost and a pending wager and notes.
qint32 DemoPlayer(const Platform::Connection &connection)
{
    Platform::Command sql(connection);
    sql.Execute(QStringLiteral("INSERT INTO Player (Alias, FirstName, LastName, Phone, Email, CreditLimit, WagerLimit, "
                               "Notes, Active) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                QVariantList{QStringLiteral("AnnL"), QStringLiteral("Ann"), QStringLiteral("Lee"),
                             QStringLiteral("555-0100"), QStringLiteral("ann@example.com"),
                             QVariant::fromValue(Money("1000")), QVariant::fromValue(Money("500")),
                             QStringLiteral("Pays on Fridays."), 1});
    const qint32 id =
        sql.ExecuteScalar(QStringLiteral("SELECT PlayerID FROM Player WHERE Alias = ?"), QVariantList{QStringLiteral("AnnL")})
            .toInt();
    const auto wager = [&sql, id](int result, const char *amount) {
        sql.Execute(QStringLiteral("INSERT INTO Wager (PlayerID, WagerResultID, WagerAmt, PayOut, AmtPaid) "
                                   "VALUES (?, ?, ?, ?, ?)"),
                    QVariantList{id, result, QVariant::fromValue(Money(amount)), QVariant::fromValue(Currency()),
                                 QVariant::fromValue(Currency())});
    };
    wager(3, "250");
    wager(1, "110");
    return id;
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Start-up writes the program's date format to its settings store: a store of its own here.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Corbalt"));
    if (argc != 2) {
        std::fprintf(stderr, "usage: CorbaltGallery <folder for the pictures>\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    if (!QDir().mkpath(out.path())) {
        std::fprintf(stderr, "CorbaltGallery: cannot make %s\n", argv[1]);
        return 1;
    }

    QTemporaryDir tree;
    int saved = 0;
    const auto picture = [&out, &saved](QWidget &window, const QString &name) {
        QApplication::processEvents();
        const QString file = out.filePath(name + QStringLiteral(".png"));
        if (!window.grab().save(file)) {
            std::fprintf(stderr, "CorbaltGallery: cannot write %s\n", qPrintable(file));
            return;
        }
        std::printf("%s\n", qPrintable(file));
        ++saved;
    };
    const auto save = [&picture](QWidget &window, const QString &name) {
        window.show();
        picture(window, name);
        window.hide();
    };
    // The message window as its callers show it: modal, pictured while it waits.
    const auto saveMessage = [&picture](ScreenKit::frmMessage &message, const QString &name) {
        QTimer::singleShot(0, &message, [&picture, &message, name] {
            picture(message, name);
            message.cmdOK_Click();
        });
        message.ShowMessage();
    };
    try {
        Install::LocalTree local{tree.path()};
        Install::InstallLocal(local.MakerDatabaseFile(), Schema::Database::Maker);
        Install::InstallLocal(local.ProductDatabaseFile(), Schema::Database::Product);

        GalleryNavigation navigation;
        Shell::Application application(QDir(tree.path()).filePath(QStringLiteral("Corbalt")), navigation);
        if (application.Main() == Shell::Application::Start::Failed)
            return 1;
        const Platform::Connection &connection = application.oCorbalt().ActiveConnection();
        const qint32 ann = DemoPlayer(connection);

        {
            Shell::frmCorbalt menu(application, navigation);
            menu.SetupMainMenu();
            save(menu, QStringLiteral("frmCorbalt"));
        }
        {
            Shell::frmMaintenance maintenance(application, navigation);
            maintenance.Load();
            save(maintenance, QStringLiteral("frmMaintenance"));
        }
        {
            Shell::frmLogin login(application, navigation);
            save(login, QStringLiteral("frmLogin"));
        }
        {
            Shell::frmAbout about(Shell::AboutInfoOf(application));
            save(about, QStringLiteral("frmAbout"));
        }
        {
            Platform::Command(connection)
                .Execute(QStringLiteral("UPDATE Manager SET FirstName = ?, LastName = ?, Balance = ?, ApplyVig = 1"),
                         QVariantList{QStringLiteral("Pat"), QStringLiteral("Moss"),
                                      QVariant::fromValue(Money("12500"))});
            Shell::frmManager manager(connection, QStringLiteral("Corbalt"), false);
            manager.GetManager();
            save(manager, QStringLiteral("frmManager"));
        }
        {
            Platform::Command(connection)
                .Execute(QStringLiteral("INSERT INTO Role (Role, Active) VALUES (?, 1)"), QVariantList{QStringLiteral("Clerk")});
            Platform::Command(connection)
                .Execute(QStringLiteral("INSERT INTO \"user\" (UserID, UserName, RoleID, Active, PasswordRequired) "
                                        "SELECT ?, ?, RoleID, 1, 0 FROM Role WHERE Role = ?"),
                         QVariantList{QStringLiteral("jdoe"), QStringLiteral("Jane Doe"), QStringLiteral("Clerk")});
            Shell::frmUserMaint user(connection);
            user.GetUser(QStringLiteral("jdoe"));
            save(user, QStringLiteral("frmUserMaint"));
        }
        {
            ScreenKit::frmMessage message;
            ScreenKit::SetUpPlayerInformation(
                message, ScreenKit::PlayerInformationText(connection, ann, QStringLiteral("AnnL")), QStringLiteral("AnnL"));
            saveMessage(message, QStringLiteral("frmMessage-PlayerInformation"));
        }
        {
            ScreenKit::frmMessage message;
            message.SetText(Shell::WagerCountAdvice(15001, QStringLiteral("Corbalt")));
            message.SetCaption(QStringLiteral("Corbalt"));
            message.SetMessageStyle(48);
            saveMessage(message, QStringLiteral("frmMessage-Advice"));
        }
        {
            ScreenKit::frmMessage message;
            message.SetText(QStringLiteral("Wager #1042   AnnL\r\n\r\n  NFL  Dallas -3.5 (-110)\r\n"
                                           "  Risk $110.00 to win $100.00\r\n"));
            message.SetCaption(QStringLiteral("Wager Ticket"));
            message.SetMessageKind(ScreenKit::frmMessage::kWagerTicket);
            message.SetEmailSubject(QStringLiteral("Your wager"));
            message.SetEmailAddress(QStringLiteral("ann@example.com"));
            saveMessage(message, QStringLiteral("frmMessage-Ticket"));
        }
        application.ExitSequence();
    } catch (const CorbaltError &e) {
        std::fprintf(stderr, "CorbaltGallery: %s: %s\n", qPrintable(e.Source()), qPrintable(e.Description()));
        return 1;
    }
    return saved == 9 ? 0 : 1;
}
