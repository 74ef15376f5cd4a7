/*
 * Turns a help context ID into a page and opens it. The ID is looked up in a fixed table, which
 * also decides the route: a local page becomes a path in the Help folder and is tested before it
 * is opened, an online one becomes an address under the web site and is opened untested. The web
 * site is shared state, so SetHelpWebSite has to run before an online topic is opened.
 */
#include "app/shell/HelpContext.h"

#include "common/CCommon.h"
#include "common/CorbaltError.h"
#include "common/PromptService.h"
#include "controls/hyperlink/LinkOpener.h"

#include <QDir>

namespace Corbalt::Shell {

namespace {

// Kept inside a function so that it is built on first use, whatever the start order of other
// statics; it is empty until SetHelpWebSite fills it.
QString &WebSite()
{
    static QString site;
    return site;
}

} // namespace

const QList<HelpTopic> &HelpTopics()
{
    static const QList<HelpTopic> topics = {
        {10, QStringLiteral("index.htm"), false},
        {20, QStringLiteral("PlayerList.htm"), false},
        {50, QStringLiteral("LinesOdds.htm"), false},
        {60, QStringLiteral("Scores.htm"), false},
        {80, QStringLiteral("Manager.htm"), false},
        {120, QStringLiteral("CustomWagers.htm"), false},
        {140, QStringLiteral("PicksWagers.htm"), false},
        {150, QStringLiteral("WagerSearch.htm"), false},
        {170, QStringLiteral("ParlayTeaserMaint.htm"), false},
        {1540, QStringLiteral("TeamMaint.htm"), false},
        {1550, QStringLiteral("SeasonSchedule.htm"), false},
        {1560, QStringLiteral("SportTeamMaint.htm"), false},
        {1570, QStringLiteral("SportMaint.htm"), false},
        {1580, QStringLiteral("SeasonMaint.htm"), false},
        {1590, QStringLiteral("ScheduleMaint.htm"), false},
        {1640, QStringLiteral("DBMaint.htm"), false},
        {1650, QStringLiteral("GettingStarted.htm"), false},
        {1660, QStringLiteral("Filter.htm"), false},
        {1690, QStringLiteral("PlayerMaint.htm"), false},
        {1730, QStringLiteral("Payouts.htm"), false},
        {1740, QStringLiteral("WagerResults.htm"), false},
        {1760, QStringLiteral("Maintenance.htm"), false},
        {1780, QStringLiteral("DateRangeExample.htm"), false},
        {1790, QStringLiteral("SeasonExamples.htm"), false},
        {1800, QStringLiteral("CrashCourseVig.htm"), false},
        {1820, QStringLiteral("DH.htm"), false},
        {1830, QStringLiteral("Wagrex.htm"), false},
        {1840, QStringLiteral("ManagePlayerBalance.htm"), false},
        {1850, QStringLiteral("Security.htm"), false},
        {1860, QStringLiteral("AdvancedSettings.htm"), true},
    };
    return topics;
}

namespace {

// The pointer leads into the static table, which is not changed after it is built, so callers may
// keep it; null means the ID is not listed.
const HelpTopic *Find(qint32 contextID)
{
    for (const HelpTopic &topic : HelpTopics()) {
        if (topic.id == contextID)
            return &topic;
    }
    return nullptr;
}

} // namespace

QString HelpTopicFile(qint32 contextID)
{
    const HelpTopic *topic = Find(contextID);
    return topic ? topic->file : QString();
}

// With the help folder "Help", ID 20 gives "Help/PlayerList.htm"; ID 1860 is marked online and
// gives the web site followed by "/XQBMHelp/AdvancedSettings.htm".
QString HelpTopicLocation(qint32 contextID, const QString &helpFolder, const QString &webSite)
{
    const HelpTopic *topic = Find(contextID);
    if (topic && topic->online)
        return webSite + QStringLiteral("/XQBMHelp/") + topic->file;
    return QDir(helpFolder).filePath(topic ? topic->file : QString());
}

void SetHelpWebSite(const QString &webSite)
{
    WebSite() = webSite;
}

void OpenHelpTopic(qint32 contextID)
{
    try {
        const QString location = HelpTopicLocation(contextID, Controls::HelpFolder(), WebSite());
        // Looked up a second time because the location alone does not tell whether the topic is
        // online.
        const HelpTopic *topic = Find(contextID);
        if (topic && topic->online) {
            // Not tested before it goes: the browser says what it cannot reach.
            Controls::OpenLinkOrReport(location);
            return;
        }
        if (!CCommon().FileExists(location)) {
            Prompts().Show(QStringLiteral("Could not find help topic."), MsgBox::Exclamation,
                           QStringLiteral("Help Topic Not Found"));
            return;
        }
        Controls::OpenLinkOrReport(location);
    } catch (const CorbaltError &e) {
        // The error ends here in a box, so a screen that asks for help need not handle it.
        Prompts().Show(QStringLiteral("Error loading help topic:\r\n") + e.Description(), MsgBox::Critical,
                       ErrorTitle(e));
    }
}

} // namespace Corbalt::Shell
