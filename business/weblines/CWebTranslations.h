#pragma once

#include "business/weblines/CWebListDownload.h"

namespace Corbalt {

// Adds the team-name translations of a sport from the maker's translations list: a listed team
// the sport does not have is added to it, and a spelling that no team of the sport has yet is
// added to the listed team. Nothing is changed or removed. Every team and translation added is
// written to the log.
class CWebTranslations : public CWebListDownload
{
    Q_OBJECT
public:
    static const QString kNoSites; // "Could not find any web sites to download translations from"

    explicit CWebTranslations(QObject *parent = nullptr);

    // True when the run ended with no message in Errors.
    bool GetTranslations(qint32 lSportID);

Q_SIGNALS:
    void BeforeTranslationDownload(short &Cancel); // never raised
    void TranslationDownloadComplete();

protected:
    QString DownloadName(DownloadType kind) const override;
    void EmitComplete() override { Q_EMIT TranslationDownloadComplete(); }

private:
    void ReadTranslationsXML(const Platform::XmlDocument &document);
    // The key of the current team, added to the sport when it has none of that name; 0 when
    // there is no name or the team cannot be added.
    qint32 GetTranslationTeamID();
    void AddTeamTranslation(qint32 lTeamID);
    // Whether any team of the sport has the current translation already (without regard to
    // case and outer blanks).
    bool TranslationOnFile();
    void ShowRecord(const QString &text);

    QString m_team;
    QString m_translation;
};

} // namespace Corbalt
