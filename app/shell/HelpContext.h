#pragma once

#include <QList>
#include <QString>

namespace Corbalt::Shell {

// The help topics of the screens by context ID: HTML pages of the program's Help folder, and
// two topics published on the product's web site.
struct HelpTopic
{
    qint32 id;
    QString file;
    bool online;
};
const QList<HelpTopic> &HelpTopics();

// The topic file of an ID; empty for an ID not in the table.
QString HelpTopicFile(qint32 contextID);

// Where the topic of an ID is: for an online topic the web site followed by "/XQBMHelp/" and
// the file; otherwise the file in the Help folder (the folder itself for an unknown ID).
QString HelpTopicLocation(qint32 contextID, const QString &helpFolder, const QString &webSite);

// The product's web site, for the online topics; the menus set it once the product is loaded.
void SetHelpWebSite(const QString &webSite);

// Opens the topic of an ID with the desktop's browser: an online topic as it is, a local one
// when its file exists; else "Help Topic Not Found". A failure to open is reported in a box.
void OpenHelpTopic(qint32 contextID);
// What the screens call.
inline void ShowHelp(qint32 contextID) { OpenHelpTopic(contextID); }

} // namespace Corbalt::Shell
