/*
 * Decides which link texts may leave the program and passes them to an exchangeable opener.
 * AllowedLink turns text into a URL, or an empty one for a refusal, and sends file URLs and plain
 * paths through HelpFile. OpenLink applies that rule before it calls Opener. The help folder and
 * the installed opener are process-wide settings.
 */
#include "controls/hyperlink/LinkOpener.h"

#include "common/CorbaltError.h"
#include "common/PromptService.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>

namespace Corbalt::Controls {

namespace {

class DesktopOpener final : public LinkOpener
{
public:
    bool Open(const QUrl &url) override { return QDesktopServices::openUrl(url); }
};

DesktopOpener g_desktop;
LinkOpener *g_opener = nullptr; // not owned
QString g_helpFolder;

// The file itself, once links and ".." are resolved, must lie inside the Help folder.
QUrl HelpFile(const QString &path)
{
    // canonicalFilePath is empty for a path that does not exist, so a missing Help folder or page
    // is refused.
    const QString help = QFileInfo(HelpFolder()).canonicalFilePath();
    if (help.isEmpty())
        return {};
    const QString wanted = QFileInfo(path).isRelative() ? QDir(help).filePath(path) : path;
    const QString file = QFileInfo(wanted).canonicalFilePath();
    // The added slash keeps out neighbours with a longer name: /app/Helper/a.htm starts with
    // /app/Help but not with /app/Help/.
    if (file.isEmpty() || !QFileInfo(file).isFile() || !file.startsWith(help + u'/'))
        return {};
    return QUrl::fromLocalFile(file);
}

} // namespace

QString HelpFolder()
{
    if (!g_helpFolder.isEmpty())
        return g_helpFolder;
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Help"));
}

void SetHelpFolder(const QString &folder) { g_helpFolder = folder; }

QUrl AllowedLink(const QString &link)
{
    const QString text = link.trimmed();
    if (text.isEmpty())
        return {};
    const QUrl url(text, QUrl::TolerantMode);
    const QString scheme = url.scheme().toLower();
    if (url.isValid() && (scheme == u"http" || scheme == u"https"))
        return url.host().isEmpty() ? QUrl() : url;
    // A message without a recipient is still a message: the user types the address.
    if (url.isValid() && scheme == u"mailto")
        return url.path().isEmpty() && !url.hasQuery() ? QUrl() : url;
    if (url.isValid() && scheme == u"file")
        return HelpFile(url.toLocalFile());
    // A plain path names a help page or nothing.
    if (url.scheme().isEmpty())
        return HelpFile(text);
    return {};
}

LinkOpener &Opener() { return g_opener ? *g_opener : g_desktop; }
void SetLinkOpener(LinkOpener *opener) { g_opener = opener; }

bool OpenLink(const QString &link)
{
    const QUrl url = AllowedLink(link);
    if (url.isEmpty())
        return false;
    // The opener receives the parsed URL, not the caller's raw text.
    return Opener().Open(url);
}

bool OpenLinkOrReport(const QString &link)
{
    if (AllowedLink(link).isEmpty()) {
        ShowError(CorbaltError(5, QStringLiteral("Open URL"),
                               QStringLiteral("Only web pages, mail addresses and help pages can be opened: ") + link));
        return false;
    }
    // The link has passed the rule above, so a failure here is put down to the desktop.
    if (!OpenLink(link)) {
        ShowError(CorbaltError(5, QStringLiteral("Open URL"),
                               QStringLiteral("No program of this computer could open ") + link));
        return false;
    }
    return true;
}

} // namespace Corbalt::Controls
