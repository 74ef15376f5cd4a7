/*
 * Carries out the operations of one loader run: it compares the installed application's version
 * with the one Install.ini asks for, takes restore points, and runs the modification scripts,
 * putting the restore point back when they fail. An operation shows its step in the view, does its
 * work and reports a failure through fail(), which sets the flag behind Failed() and writes the
 * marker file. CreateRestorePoint and RestoreRestorePoint only return false after their box;
 * marking the run as failed is left to their caller. The stamp in sRestorePoint links the two: it
 * is set before the scripts run and looked up again if they fail.
 */
#include "dbtools/loader/CLoader.h"

#include "app/screenkit/MessageTexts.h"
#include "common/CCommon.h"
#include "common/CFileVersion.h"
#include "common/Clock.h"
#include "common/PromptService.h"
#include "dbtools/loader/ModificationScripts.h"
#include "productinfo/CQZV.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace Corbalt::Loader {

using ScreenKit::kCrLf;

namespace {

// Stands in Install.ini's "Application" entry for the parent of the loader's folder: with the
// loader in /opt/qzv/Update, "%MAINDIR%/app" becomes /opt/qzv/app.
const QString kMainDir = QStringLiteral("%MAINDIR%");

void ShowShortError(const CorbaltError &e)
{
    Prompts().Show(e.Description(), MsgBox::Critical, ErrorTitle(e));
}

void Exclaim(const QString &text, const QString &title)
{
    Prompts().Show(text, MsgBox::Exclamation | MsgBox::OKOnly, title);
}

} // namespace

// The folder is made absolute here, so a later change of the working directory does not move
// Install.ini or the marker. The four objects taken by reference must outlive the loader.
CLoader::CLoader(QString folder, LoaderSwitches switches, CQZV &qzv, Backup::ProductDatabaseLink &product,
                 Backup::DbMaintenanceService &maintenance, StepView &view)
    : m_folder(QDir(folder).absolutePath())
    , m_switches(std::move(switches))
    , m_qzv(qzv)
    , m_product(product)
    , m_maintenance(maintenance)
    , m_view(view)
{
}

QString CLoader::InstallIniFile() const { return QDir(m_folder).filePath(kInstallIni); }
QString CLoader::FailMarkerFile() const { return QDir(m_folder).filePath(kFailMarker); }

// Empty while the maker's database has no product set, so that the messages can be built without a
// test of their own.
QString CLoader::productName() const { return m_qzv.Product() ? m_qzv.Product()->Name() : QString(); }

// The flag is set before the file is attempted, so the run counts as failed even if no marker can
// be written. The calls in this class pass no text, which gives the default one.
void CLoader::fail(const QString &marker)
{
    m_failed = true;
    WriteFailMarker(marker);
}

// A successful write leaves Failed() as it was; a caller that wants the exit status to show the
// failure has to go through fail() or report it in its own way.
void CLoader::WriteFailMarker(const QString &message)
{
    const QString text = message.trimmed().isEmpty() ? kDefaultFailText : message;
    // Written whole or not at all: a package never reads half a marker.
    QSaveFile file(FailMarkerFile());
    // The conditions run in order, and commit() is what puts the new file in place. If opening or
    // writing fails, it is not reached and an earlier marker keeps its content.
    if (file.open(QIODevice::WriteOnly) && file.write((text + kCrLf).toLocal8Bit()) >= 0 && file.commit())
        return;
    // The package learns of the failure from the exit status; the user is told here.
    m_failed = true;
    Exclaim(QStringLiteral("The failure marker could not be written: ") + QDir::toNativeSeparators(FailMarkerFile()) +
                kCrLf + kCrLf + file.errorString(),
            QStringLiteral("Failure Marker Not Written"));
}

void CLoader::DeleteFailMarker() { CCommon().FileDelete(FailMarkerFile()); }

// Starts from "not valid" and turns true in two places: when the comparison finds nothing against
// the installed version, and when Install.ini sets no complete requirement and "/VERSION" was not
// given.
bool CLoader::ValidVersion(bool bUnload)
{
    bool valid = false;
    try {
        m_view.ShowStepMessage(QStringLiteral("Validating Version"));
        // Removes the marker of an earlier run, so that one found afterwards comes from this run.
        DeleteFailMarker();
        CCommon common;
        QString application =
            common.ReadINI(InstallIniFile(), QStringLiteral("[Requirements]"), QStringLiteral("Application")).trimmed();
        const QString version =
            common.ReadINI(InstallIniFile(), QStringLiteral("[Requirements]"), QStringLiteral("Version")).trimmed();
        // Both entries are needed for a comparison; one without the other is handled like none at
        // all.
        if (!application.isEmpty() && !version.isEmpty()) {
            QDir parent(m_folder);
            parent.cdUp();
            // The match is case-sensitive: "%maindir%" would stay in the path as it stands, and
            // the file would then be looked for under that name.
            application.replace(kMainDir, QDir::cleanPath(parent.absolutePath()), Qt::CaseSensitive);
            if (!common.FileExists(application)) {
                fail();
                Exclaim(QStringLiteral("Could not find ") + application, QStringLiteral("Application Not Found"));
            } else {
                CFileVersion files;
                FileVersionInfo info;
                files.GetFileVersion(application, info);
                QString message;
                // The installed version goes first and the required one second. A message filled
                // in by the comparison outranks its result; after that only Unknown and
                // AppVersionOlder refuse, and other results pass.
                const VersionCompareType compared = files.CompareVersions(info.DescFileVersion, version, message);
                if (!message.isEmpty()) {
                    fail();
                    Exclaim(message, QStringLiteral("Invalid Version Information"));
                } else if (compared == VersionCompareType::Unknown) {
                    fail();
                    Exclaim(QStringLiteral("Could not determine the version of ") + productName() +
                                QStringLiteral(" you have."),
                            QStringLiteral("Version Information Not Found"));
                } else if (compared == VersionCompareType::AppVersionOlder) {
                    fail();
                    const QString webSite = m_qzv.Product() ? m_qzv.Product()->WebSite() : QString();
                    Exclaim(QStringLiteral("You don't have the correct version of ") + productName() +
                                QStringLiteral(". To load this update, ") + kCrLf + QStringLiteral("you'll need version ") +
                                version + kCrLf + kCrLf + QStringLiteral("Please visit ") + webSite +
                                QStringLiteral(" to download the newer version."),
                            QStringLiteral("Version Not Supported"));
                } else {
                    valid = true;
                }
            }
        } else if (m_switches.bVersion) {
            // "/VERSION" asks for the check itself, so a missing requirement is a failure here. If
            // both entries are blank, the title names the application.
            fail();
            Exclaim(QStringLiteral("INI file contains invalid version information."),
                    application.isEmpty() ? QStringLiteral("Application Info Missing")
                                          : QStringLiteral("Version Info Missing"));
        } else {
            valid = true;
        }
    } catch (const CorbaltError &e) {
        ShowShortError(e);
        fail();
        valid = false;
    }
    // A caller that has more steps to show passes false and keeps the window.
    if (bUnload)
        m_view.CloseWindow();
    return valid;
}

bool CLoader::CreateRestorePoint(QString &stamp)
{
    // One reading of the clock names the point and dates its description.
    const QDateTime now = Clock::Now();
    QString comment =
        CCommon().ReadINI(InstallIniFile(), QStringLiteral("[Restore Point]"), QStringLiteral("Comments")).trimmed();
    if (comment.isEmpty())
        comment = QStringLiteral("This restore point was automatically created before one of the ") + productName() +
            QStringLiteral(" upgrades was loaded.");
    try {
        const Backup::RestorePoint point = m_maintenance.Backup({now, comment});
        // The name is built from the point the engine returns, not from the time passed in,
        // because a second point within the same second differs by its sequence. On failure the
        // caller's stamp is left unchanged.
        stamp = Backup::RestorePointNames::Name(point.stamp, point.sequence);
        return true;
    } catch (const CorbaltError &e) {
        ShowError(e);
        return false;
    }
}

bool CLoader::RestoreRestorePoint(const QString &stamp)
{
    try {
        const QList<Backup::RestorePoint> points = m_maintenance.RestorePoints();
        // Points are compared by the name CreateRestorePoint hands out, so the naming must stay
        // the same in both places for a stamp to be found again.
        const auto found = std::find_if(points.cbegin(), points.cend(),
                                        [&stamp](const Backup::RestorePoint &p) {
                                            return Backup::RestorePointNames::Name(p.stamp, p.sequence) == stamp;
                                        });
        if (stamp.isEmpty() || found == points.cend()) {
            Prompts().Show(QStringLiteral("Could not find restore point drive."), MsgBox::Information,
                           QStringLiteral("Restore Point Drive Not Found"));
            return false;
        }
        // The engine keeps the book as it is first, and puts back only a copy that passes its
        // checks; the book is never left half-restored.
        m_maintenance.PutBack(*found, {Clock::Now(), QStringLiteral("Automatically created before the restore "
                                                                    "point of ") +
                                                         found->text + QStringLiteral(" was restored.")});
        return true;
    } catch (const CorbaltError &e) {
        ShowError(e);
        return false;
    }
}

void CLoader::BackupDatabase()
{
    try {
        m_view.ShowStepMessage(QStringLiteral("Creating Restore Point"));
        // A false result has already shown its own box, so only the mark is missing. An error
        // raised while Install.ini is read passes through to the handler below.
        if (!CreateRestorePoint(sRestorePoint))
            fail();
        m_view.CloseWindow();
    } catch (const CorbaltError &e) {
        ShowShortError(e);
        fail();
    }
}

// The restore point comes first and is a condition: without it no script runs, since there would
// be nothing to go back to.
void CLoader::ModifyDatabase()
{
    try {
        m_view.ShowStepMessage(QStringLiteral("Creating Restore Point"));
        DeleteFailMarker();
        if (!CreateRestorePoint(sRestorePoint)) {
            // No script ran; the package must still learn that its update did not.
            fail();
            m_view.CloseWindow();
            return;
        }
        m_view.ShowStepMessage(QStringLiteral("Restructuring Database"));
        // Any value other than "QZV", also an empty one, selects the product database. The
        // connection and the schema kind are chosen by the same flag and have to agree.
        const bool maker = m_switches.sDbConn == QLatin1String("QZV");
        ModificationScripts scripts(m_folder, InstallIniFile(),
                                    maker ? m_qzv.ActiveConnection() : m_product.Connection(),
                                    maker ? Schema::Database::Maker : Schema::Database::Product);
        if (!scripts.Run()) {
            // The restore runs before the message is put together, because its result decides
            // whether the second paragraph is added.
            const bool restored = RestoreRestorePoint(sRestorePoint);
            fail();
            QString text = QStringLiteral("Problems were encountered while restructuring your database. No changes "
                                          "have been made.");
            if (!restored)
                text += kCrLf + kCrLf + QStringLiteral("The book was not restored from its restore point; the "
                                                       "changes were rolled back before it.");
            // The progress window is taken away while the box is up and shown again afterwards;
            // success and script failure then share the CloseWindow() below.
            m_view.HideWindow();
            Exclaim(text, QStringLiteral("Problems Encountered"));
            m_view.ShowWindow();
        }
        m_view.CloseWindow();
    } catch (const CorbaltError &e) {
        ShowShortError(e);
        fail();
    }
}

} // namespace Corbalt::Loader
