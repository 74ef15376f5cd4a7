#pragma once

#include <QString>
#include <QUrl>

namespace Corbalt::Controls {

// What the links of the hyperlink controls may open: web pages (http, https), mail addresses
// (mailto; without an address only with a subject or body) and the program's own help pages
// (files under its Help folder, given as a path or a file URL; a relative path is taken inside
// the Help folder). Any other text is refused before it reaches the desktop's opener, so a link
// can never start a program or open a file elsewhere. An empty URL means refused.
QUrl AllowedLink(const QString &link);

// The Help folder of the program (<program folder>/Help); tests point it elsewhere, and an
// empty folder returns to the program's own.
QString HelpFolder();
void SetHelpFolder(const QString &folder);

// Hands an allowed link to the desktop (the browser, the mail program).
class LinkOpener
{
public:
    virtual ~LinkOpener() = default;
    virtual bool Open(const QUrl &url) = 0;
};

// The program's opener: QDesktopServices until another is installed.
LinkOpener &Opener();
void SetLinkOpener(LinkOpener *opener); // not owned; nullptr restores the desktop's

// Opens link when the rule allows it. A refused link, like a failure of the desktop, reports
// nothing to the user; the result says whether the link went out.
bool OpenLink(const QString &link);
// As OpenLink, but a refused link and a desktop that cannot take it are told in an error box.
bool OpenLinkOrReport(const QString &link);

} // namespace Corbalt::Controls
