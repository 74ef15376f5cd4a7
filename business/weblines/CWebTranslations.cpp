/*
 * Adds missing teams and spellings from a downloaded translations list to one sport.
 * GetTranslations gives the shared site walk a reader; for each team element the reader puts the
 * name in m_team, turns it into a key, then puts each child's text in m_translation and adds it.
 * The helpers read those two members rather than arguments, so both must be set before the calls.
 * A standard exception while a team or spelling is handled ends that item only, and the loop goes
 * on to the next.
 */
#include "business/weblines/CWebTranslations.h"

#include "business/datacore/modCorbalt.h"
#include "business/reference/CTeam.h"
#include "business/reference/CTeamTranslate.h"
#include "business/weblines/frmStatus.h"
#include "common/Conversion.h"
#include "common/CorbaltError.h"

#include <QCoreApplication>

#include <exception>

namespace Corbalt {

const QString CWebTranslations::kNoSites =
    QStringLiteral("Could not find any web sites to download translations from");

CWebTranslations::CWebTranslations(QObject *parent) : CWebListDownload(parent) {}

QString CWebTranslations::DownloadName(DownloadType kind) const
{
    switch (kind) {
    case DownloadType::Lines:
        return QStringLiteral("Lines");
    case DownloadType::Scores:
        return QStringLiteral("Scores");
    case DownloadType::Translations:
        return QStringLiteral("Translation");
    default:
        return QString();
    }
}

bool CWebTranslations::GetTranslations(qint32 lSportID)
{
    const ListTexts texts{kNoSites, QStringLiteral("Downloading Translations"),
                          QStringLiteral("Analyzing Translations"), QStringLiteral("Get Translations")};
    return RunListDownload(lSportID, DownloadType::Translations, texts,
                           [this](const Platform::XmlDocument &document) {
                               // Both names are emptied for each list, so nothing from an earlier
                               // list or run is current when reading starts.
                               m_team.clear();
                               m_translation.clear();
                               ReadTranslationsXML(document);
                           });
}

void CWebTranslations::ReadTranslationsXML(const Platform::XmlDocument &document)
{
    const QDomElement sport = SportElement(document, QStringLiteral("Translations"));
    // A null sport element has a null first child, so a list without this root or sport runs no
    // pass and changes nothing.
    for (QDomElement team = sport.firstChildElement(); !team.isNull(); team = team.nextSiblingElement()) {
        // Moves the progress and lets pending events run once per team; a silent progress window
        // returns from this at once.
        frmStatus::Default().Timer_Timer();
        // The list carries "^" in place of "&" in names: "A^M" becomes "A&M" before the lookup,
        // which would otherwise search for the wrong name.
        m_team = team.attribute(QStringLiteral("name")).replace(QLatin1Char('^'), QLatin1Char('&')).trimmed();
        const qint32 teamID = GetTranslationTeamID();
        // Without a key there is no team to attach spellings to, so its children are skipped.
        if (teamID <= 0)
            continue;
        for (QDomElement spelling = team.firstChildElement(); !spelling.isNull();
             spelling = spelling.nextSiblingElement()) {
            m_translation = Platform::Xml::Text(spelling);
            AddTeamTranslation(teamID);
        }
    }
}

void CWebTranslations::ShowRecord(const QString &text)
{
    if (!Silent()) {
        frmStatus::Default().SetRecordText(text);
        frmStatus::Default().Refresh();
    }
    // Events run in silent mode too, where Timer_Timer returns before it reaches its own event
    // call. The check covers a process that has no application object.
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

qint32 CWebTranslations::GetTranslationTeamID()
{
    m_team = m_team.trimmed();
    if (m_team.isEmpty())
        return 0;
    ShowRecord(m_team);
    try {
        CTeam team;
        team.SetActiveConnection(ActiveConnection());
        team.SetWriteRight(WriteRight());
        const qint32 found = team.GetTeamID(SportID(), m_team);
        // An existing team ends the method here, so nothing is written or logged for it.
        if (found >= 1)
            return found;
        team.GetTeams(SportID(), -1);
        team.rstData().SetValue(QStringLiteral("Team"), m_team);
        // A refused save is logged with the team's own error texts, and the 0 returned makes the
        // reader pass over the team's spellings.
        if (!team.Save()) {
            AddLog(QStringLiteral("The team \"%1\" of %2 was not added: %3")
                       .arg(m_team, SportName(), team.Errors().join(QStringLiteral("; "))));
            return 0;
        }
        // The key is read back from the recordset only after the save. A value of 0 or less is not
        // logged as an addition, and the caller skips it like a failure.
        const qint32 added = Conv::CLng(team.rstData().Value(QStringLiteral("TeamID")));
        if (added > 0)
            AddLog(QStringLiteral("Team added to %1: \"%2\"").arg(SportName(), m_team));
        return added;
    } catch (const std::exception &) {
        return 0; // the team's translations are passed over
    }
}

void CWebTranslations::AddTeamTranslation(qint32 lTeamID)
{
    m_team = m_team.trimmed();
    m_translation = m_translation.trimmed();
    if (m_team.isEmpty() || m_translation.isEmpty())
        return;
    ShowRecord(m_translation);
    try {
        // The test covers the whole sport, not just lTeamID: a spelling that another team already
        // holds stays there and is not added a second time here.
        if (TranslationOnFile())
            return;
        CTeamTranslate translate;
        translate.SetActiveConnection(ActiveConnection());
        translate.SetWriteRight(WriteRight());
        translate.GetTranslations(-1, SportID(), lTeamID);
        translate.rstData().SetValue(QStringLiteral("Translation"), m_translation);
        if (translate.Save())
            AddLog(QStringLiteral("Translation added to %1 team \"%2\": \"%3\"").arg(SportName(), m_team, m_translation));
        else
            AddLog(QStringLiteral("The translation \"%1\" of %2 team \"%3\" was not added: %4")
                       .arg(m_translation, SportName(), m_team, translate.Errors().join(QStringLiteral("; "))));
    } catch (const std::exception &) {
        // This translation is passed over.
    }
}

bool CWebTranslations::TranslationOnFile()
{
    try {
        Platform::Recordset rows;
        modCorbalt::NewRecordset(rows, ActiveConnection());
        // The sport and spelling are bound as parameters, so a quote in a name cannot break the
        // statement. The database lowers both sides, so a stored " Ny Jets " matches "NY JETS".
        rows.Open(QStringLiteral("SELECT TT.TranslateID FROM TeamTranslate TT "
                                 "WHERE TT.SportID = ? AND lower(trim(TT.Translation)) = lower(?)"),
                  ActiveConnection(), QVariantList{SportID(), m_translation.trimmed()});
        return rows.RecordCount() > 0;
    } catch (const CorbaltError &e) {
        // Number and description are kept; only the source is replaced, to tell that this lookup
        // failed.
        throw CorbaltError(e.Number(), QStringLiteral("Translation Setup"), e.Description());
    }
}

} // namespace Corbalt
