// Opens each built window of the program on a demo book, offscreen, and saves a picture of it
// with its caption into the folder given (<name>.png), with the window's Tab order beside it
// (<name>.tab.txt), so that every screen can be looked at without clicking through the
// program. The screen is a laptop's, 1366 x 768. It fails (status 1, each failure on standard
// error) when a window cannot be made, shows a critical message, draws nothing, is larger than
// the screen's work area, or cuts the text of a label, button or grid.
//
//     CorbaltGallery <folder>
//     CorbaltGallery --framed <folder>
//
// Framed, the windows are shown on the X display of DISPLAY (of a laptop's size) under its window
// manager, as a user's desktop shows them (framed-gallery.sh starts both): the pictures are of the
// screen with the desktop's frame, and a window also fails when the desktop draws it no title bar,
// or its frame leaves the work area.

#include "testing/gallery/Gallery.h"
#include "testing/gallery/GalleryChecks.h"

#include "app/shell/Application.h"
#include "app/shell/ProgramScreens.h"
#include "app/shell/QtNavigation.h"
#include "app/screenkit/GuardedApplication.h"
#include "app/screenkit/WindowSize.h"
#include "business/datacore/CCorbalt.h"
#include "common/PromptService.h"
#include "dbtools/install/Installer.h"
#include "platform/recordset/Command.h"
#include "testing/SmallBook.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QScreen>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <functional>
#include <optional>

using namespace Corbalt;

namespace {

// The program's navigation as far as the gallery needs it: the program's screens registered, so
// the menus enable what the program's do; nothing is ever opened.
class GalleryNavigation final : public ScreenKit::Navigation
{
public:
    Shell::QtNavigation &Program() { return m_program; }

    void ShowLogin() override {}
    void ShowMainMenu() override {}
    void ShowTimeZoneSetup() override {}
    void StartUpFailed(const CorbaltError &e) override
    {
        std::fprintf(stderr, "CorbaltGallery: %s\n", qPrintable(e.Description()));
    }
    void ShowPackingNotice(const QString &) override {}
    void SetBusy(bool) override {}
    bool CanShowScreen(Screen screen) const override { return m_program.CanShowScreen(screen); }

private:
    Shell::QtNavigation m_program{Shell::Display::Hidden};
};

// Answers every prompt with its default and keeps the critical ones: a window that tells of an
// error has failed.
class GalleryPrompts final : public PromptService
{
public:
    GalleryPrompts() { SetPromptService(this); }
    ~GalleryPrompts() override { SetPromptService(nullptr); }

    int Show(const QString &text, int style, const QString &title) override
    {
        if ((style & MsgBox::IconMask) == MsgBox::Critical)
            critical << title + QStringLiteral(": ") + text;
        switch (style & MsgBox::ButtonsMask) {
        case MsgBox::YesNo:
        case MsgBox::YesNoCancel:
            return MsgBox::Yes;
        case MsgBox::RetryCancel:
            return MsgBox::Cancel;
        default:
            return MsgBox::OK;
        }
    }

    QStringList critical;
};

class GalleryDemo final : public Gallery::Demo
{
public:
    GalleryDemo(const QString &tree, GalleryNavigation &navigation)
        : m_tree(tree)
        , m_navigation(navigation)
        , m_application(programFolder(), navigation)
    {
    }
    ~GalleryDemo() override
    {
        if (m_multiUser)
            m_multiUser->ExitSequence();
        m_application.ExitSequence();
    }

    bool Start()
    {
        if (m_application.Main() == Shell::Application::Start::Failed)
            return false;
        Shell::RegisterProgramScreens(m_navigation.Program(), m_application);
        writeWithoutWaitingForTheDisk(connection());
        allowDemoRows();
        m_book.emplace(connection());
        Gallery::WriteDemoBook(*this);
        return true;
    }

    Shell::Application &application() override { return m_application; }
    Shell::Application &multiUserApplication() override
    {
        if (!m_multiUser) {
            // Only this start reads the mode: the single-user windows go on as they were.
            const Platform::Command sql(connection());
            const auto setMode = [&sql](const QString &mode) {
                sql.Execute(QStringLiteral("DELETE FROM AppConfig WHERE \"key\" = ?"), QVariantList{Shell::kInstallationModeKey});
                sql.Execute(QStringLiteral("INSERT INTO AppConfig (\"key\", \"value\") VALUES (?, ?)"),
                            QVariantList{Shell::kInstallationModeKey, mode});
            };
            setMode(Shell::kMultiUserMode);
            m_multiUser = std::make_unique<Shell::Application>(programFolder(), m_navigation);
            m_multiUser->SetLoginNameSource([] { return QStringLiteral("jdoe"); });
            const Shell::Application::Start start = m_multiUser->Main();
            writeWithoutWaitingForTheDisk(m_multiUser->oCorbalt().ActiveConnection());
            allowDemoRows();
            setMode(Shell::kSingleUserMode);
            if (start != Shell::Application::Start::Login)
                throw std::runtime_error("the multi-user start did not ask for the login");
        }
        return *m_multiUser;
    }
    ScreenKit::Navigation &navigation() override { return m_navigation; }
    const Platform::Connection &connection() override { return m_application.oCorbalt().ActiveConnection(); }
    Testing::SmallBook &book() override { return *m_book; }
    QString folder() const override { return m_tree; }

private:
    // The demo's rows are the gallery's own fixture, written beside the program on its connection;
    // the windows pictured still open their own guarded writes.
    void allowDemoRows() { Platform::SetWriteGate(connection(), {}); }
    // The demo book is thrown away at the end and need not outlast a crash: its commits (some
    // thousand, most of them the fixture's rows, one at a time) neither wait for the disk to
    // confirm them nor make and remove a journal file each. On a machine whose disk is busy with
    // other builds and tests those waits, not the gallery's own work, were most of its time.
    static void writeWithoutWaitingForTheDisk(const Platform::Connection &connection)
    {
        if (connection.backend() != Platform::Backend::SQLite)
            return;
        QSqlQuery pragma(connection.database());
        for (const char *statement : {"PRAGMA synchronous = OFF", "PRAGMA journal_mode = MEMORY"}) {
            if (!pragma.exec(QLatin1String(statement)))
                throw std::runtime_error(qPrintable(pragma.lastError().text()));
        }
    }
    QString programFolder() const { return QDir(m_tree).filePath(QStringLiteral("Corbalt")); }

    QString m_tree;
    GalleryNavigation &m_navigation;
    Shell::Application m_application;
    std::unique_ptr<Shell::Application> m_multiUser;
    std::optional<Testing::SmallBook> m_book;
};

bool writeText(const QString &path, const QStringList &lines)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return false;
    for (const QString &line : lines)
        file.write(line.toUtf8() + '\n');
    return true;
}

// The smallest screen the program is made for: a laptop's.
const QSize kScreen(1366, 768);

// Empty when the window, with the frame the desktop puts around it, fits the work area.
QString oversize(const QWidget &window)
{
    const QSize room = ScreenKit::WindowRoom(window);
    const QSize work = window.screen()->availableGeometry().size();
    if (window.width() <= room.width() && window.height() <= room.height() &&
        window.frameGeometry().width() <= work.width() && window.frameGeometry().height() <= work.height())
        return {};
    return QStringLiteral("larger than its work area: %1 x %2 px (its least %7 x %8), room for %3 x %4 px within %5 x %6")
        .arg(window.width())
        .arg(window.height())
        .arg(room.width())
        .arg(room.height())
        .arg(work.width())
        .arg(work.height())
        .arg(window.minimumWidth())
        .arg(window.minimumHeight());
}

// Runs the events until `done` holds, or for `limitMs` at most. It sleeps between events: what
// the gallery waits for is done by others (the window manager and the X server framed, a modal
// window's loop otherwise), and on a busy machine a loop that polls takes the processor they need.
void waitFor(const std::function<bool()> &done, int limitMs)
{
    QElapsedTimer waited;
    waited.start();
    // Wakes the sleeping loop to look again, and to give up on time.
    QTimer look;
    look.start(10);
    while (!done() && waited.elapsed() < limitMs)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// Framed: waits until the desktop has mapped and framed the window (a window the desktop frames
// not at all, after a while: a loaded machine's window manager may take seconds). Whether it
// was exposed.
bool awaitDesktop(QWidget &window)
{
    const auto framed = [&window] {
        const QWindow *handle = window.windowHandle();
        return handle && handle->isExposed() && (!Gallery::DesktopFrames(window) || handle->frameMargins().top() > 0);
    };
    waitFor(framed, 15000);
    // What the window manager does on mapping (its placing, the frame's moves) reaches the window.
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    return window.windowHandle() && window.windowHandle()->isExposed();
}

// The screen where the window is, with the desktop's frame around it.
QImage framedPicture(QWidget &window)
{
    const QMargins margins = window.windowHandle()->frameMargins();
    const QRect frame = window.geometry().marginsAdded(margins).intersected(window.screen()->geometry());
    return window.screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height()).toImage();
}

// Pictures one entry's window as it opens; the failures found, each a line.
QStringList picture(const Gallery::Entry &entry, Gallery::Demo &demo, GalleryPrompts &prompts, const QDir &out, bool framed)
{
    QStringList failures;
    prompts.critical.clear();
    try {
        Gallery::Window made = entry.factory(demo);
        QWidget &window = *made.widget();
        bool pictured = false;
        // Runs inside a modal window's own loop too; nothing may escape into Qt's.
        QTimer::singleShot(0, &window, [&] {
            try {
                window.activateWindow();
                for (int i = 0; i < 3; ++i)
                    QApplication::processEvents();
                if (framed && !awaitDesktop(window))
                    failures << QStringLiteral("the desktop never showed the window");
                const QImage image = framed ? framedPicture(window) : Gallery::PictureWithTitle(window);
                const QString file = out.filePath(entry.name + QStringLiteral(".png"));
                if (!image.save(file))
                    failures << QStringLiteral("cannot write ") + file;
                if (Gallery::IsBlank(window.grab().toImage()))
                    failures << QStringLiteral("the window draws nothing");
                if (const QString over = oversize(window); !over.isEmpty())
                    failures << over;
                for (const QString &cut : Gallery::CutTexts(window))
                    failures << QStringLiteral("cut text: ") + cut;
                for (const QString &cut : Gallery::CutGridTexts(window))
                    failures << QStringLiteral("cut grid: ") + cut;
                for (const QString &together : Gallery::RunTogetherTexts(window))
                    failures << QStringLiteral("texts run together: ") + together;
                if (framed)
                    failures << Gallery::FrameFaults(window);
                else if (!writeText(out.filePath(entry.name + QStringLiteral(".tab.txt")), Gallery::TabOrder(window)))
                    failures << QStringLiteral("cannot write the Tab order");
            } catch (const std::exception &e) {
                failures << QStringLiteral("threw while pictured: ") + QString::fromLocal8Bit(e.what());
            }
            pictured = true;
            if (auto *dialog = qobject_cast<QDialog *>(&window); dialog && entry.open)
                dialog->done(QDialog::Rejected);
        });
        if (entry.open)
            entry.open(window);
        else
            window.show();
        waitFor([&pictured] { return pictured; }, 10000);
        if (!pictured)
            failures << QStringLiteral("was never shown");
        window.hide();
    } catch (const CorbaltError &e) {
        failures << QStringLiteral("threw %1: %2").arg(e.Source(), e.Description());
    } catch (const std::exception &e) {
        failures << QStringLiteral("threw: ") + QString::fromLocal8Bit(e.what());
    }
    for (const QString &message : std::as_const(prompts.critical))
        failures << QStringLiteral("showed an error: ") + message;
    return failures;
}

// The offscreen platform says of each window that it cannot raise it or hint its size; the
// gallery's own lines stay readable without them.
QtMessageHandler g_qtMessages = nullptr;

void quietOffscreen(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message.startsWith(QLatin1String("This plugin does not support")))
        return;
    if (g_qtMessages)
        g_qtMessages(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

} // namespace

int main(int argc, char *argv[])
{
    g_qtMessages = qInstallMessageHandler(quietOffscreen);
    const bool framed = argc == 3 && QByteArray(argv[1]) == "--framed";
    if (argc != 2 && !framed) {
        std::fprintf(stderr, "usage: CorbaltGallery [--framed] <folder for the pictures>\n");
        return 2;
    }
    // The offscreen platform's one screen, as large as a laptop's.
    QTemporaryDir platform;
    const QString screens = platform.filePath(QStringLiteral("screens.json"));
    QFile config(screens);
    if (framed) {
        qputenv("QT_QPA_PLATFORM", "xcb");
    } else if (!config.open(QIODevice::WriteOnly) ||
        config.write(QStringLiteral(R"({"screens": [{"name": "laptop", "x": 0, "y": 0, "width": %1, "height": %2, )"
                                    R"("logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
                         .arg(kScreen.width())
                         .arg(kScreen.height())
                         .toUtf8()) < 0) {
        std::fprintf(stderr, "CorbaltGallery: cannot write the screen's settings\n");
        return 1;
    } else {
        config.close();
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(screens));
    }
    // Start-up writes the program's date format to its settings store: a store of its own here.
    QTemporaryDir settings;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(settings.path()));
    // The programs' application object: their windows are placed as the programs place them.
    ScreenKit::GuardedApplication app(argc, argv);
    if (QGuiApplication::primaryScreen()->size() != kScreen) {
        std::fprintf(stderr, "CorbaltGallery: the screen is not a laptop's %d x %d\n", kScreen.width(), kScreen.height());
        return 1;
    }
    QApplication::setApplicationName(QStringLiteral("Corbalt"));
    const char *folder = argv[argc - 1];
    const QDir out(QString::fromLocal8Bit(folder));
    if (!QDir().mkpath(out.path())) {
        std::fprintf(stderr, "CorbaltGallery: cannot make %s\n", folder);
        return 1;
    }

    Gallery::Table table;
    Gallery::AddShellEntries(table);
    Gallery::AddScreenKitEntries(table);
    Gallery::AddControlEntries(table);
    Gallery::AddPrintingEntries(table);
    Gallery::AddWagerCommandsEntries(table);
    Gallery::AddLoaderEntries(table);
    Gallery::AddWagerBoardEntries(table);
    Gallery::AddPlayersEntries(table);
    Gallery::AddReportingEntries(table);
    Gallery::AddReferenceEntries(table);
    Gallery::AddCustomBetsEntries(table);
    Gallery::AddLinesEntries(table);
    Gallery::AddScoresEntries(table);
    Gallery::AddSearchEntries(table);
    Gallery::AddPaymentHistoryEntries(table);

    QTemporaryDir tree;
    GalleryPrompts prompts;
    int failed = 0;
    try {
        Install::LocalTree local{tree.path()};
        Install::InstallLocal(local.MakerDatabaseFile(), Schema::Database::Maker);
        Install::InstallLocal(local.ProductDatabaseFile(), Schema::Database::Product);
        GalleryNavigation navigation;
        GalleryDemo demo(tree.path(), navigation);
        if (!demo.Start())
            return 1;
        // Framed, each window opens over a menu window, as in the program, where the menu stays up
        // while a screen opens: a desktop places a new window away from the ones it shows.
        QWidget menu;
        if (framed) {
            menu.setWindowTitle(QStringLiteral("Corbalt"));
            menu.resize(560, 460);
            menu.show();
            awaitDesktop(menu);
        }
        for (const Gallery::Entry &entry : table.Entries()) {
            const QStringList failures = picture(entry, demo, prompts, out, framed);
            std::printf("%s\n", qPrintable(entry.name));
            for (const QString &failure : failures)
                std::fprintf(stderr, "CorbaltGallery: %s: %s\n", qPrintable(entry.name), qPrintable(failure));
            failed += failures.isEmpty() ? 0 : 1;
        }
    } catch (const CorbaltError &e) {
        std::fprintf(stderr, "CorbaltGallery: %s: %s\n", qPrintable(e.Source()), qPrintable(e.Description()));
        return 1;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "CorbaltGallery: %s\n", e.what());
        return 1;
    }
    std::printf("%lld windows, %d failed\n", static_cast<long long>(table.Entries().size()), failed);
    return failed == 0 ? 0 : 1;
}
