#pragma once

#include "business/datacore/CDataObject.h"
#include "common/CorbaltError.h"

namespace Corbalt {

// How outside feeds name a sport's teams: each translation stands for one team of its sport,
// and Translate turns a feed's name into the team's key and stored name.
class CTeamTranslate : public CDataObject
{
    Q_OBJECT
public:
    static constexpr std::uint32_t kTranslateFailed = ObjectError(2006);
    explicit CTeamTranslate(QObject *parent = nullptr);

    // lTranslateID not 0 reads that translation (-1: a new row of the sport and team);
    // otherwise the translations of the team, of the sport, or of both, with the sport's and
    // team's names; all three 0 lists every translation without its text.
    bool GetTranslations(qint32 lTranslateID, qint32 lSportID, qint32 lTeamID);
    // Validates and writes the current row (no Before event is asked).
    bool Save();
    bool Delete(qint32 lTranslationID);
    // The key of the team a feed's name stands for in the sport, and its stored name (trimmed)
    // in sActualTeam; 0 and "" when nothing matches. The feed's name loses its blanks,
    // apostrophes, commas, hyphens and full stops, and "^" reads as "&"; it is compared without
    // regard to case with the translations (without their blanks), then with the team names
    // (without their blanks, full stops and hyphens). Sport 0 or a blank name gives 0 and leaves
    // sActualTeam as it was.
    qint32 Translate(qint32 lSportID, QString sTranslate, QString &sActualTeam);
    // Whether the text is a name of one of the sport's teams, or another translation of the
    // sport (whatever its team), without regard to case and outer blanks.
    bool TranslationExists(qint32 lCurrentTranslationID, qint32 lNewSportID, qint32 lNewTeamID,
                           const QString &sNewTranslation);

protected:
    QString SkipList() const override { return QStringLiteral("*TranslateID*"); }
    void ValidateColumn(const Platform::Field &column) override;
    QString DuplicateMessage() const override
    {
        return QStringLiteral("This translation is already set up for this team");
    }

private:
    static QString NormalizedFeedName(const QString &sTranslate);
};

} // namespace Corbalt
