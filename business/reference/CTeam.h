#pragma once

#include "business/datacore/CDataObject.h"

namespace Corbalt {

// A team of a sport. A team whose Editable is 0 came with the book and cannot be saved at all.
class CTeam : public CDataObject
{
    Q_OBJECT
public:
    explicit CTeam(QObject *parent = nullptr);

    // lTeamID 0 lists the sport's teams by name, with the sport's name in the third column;
    // -1 starts a new row of the sport; another key reads that team (of that sport when
    // lSportID is not 0) with its texts trimmed.
    bool GetTeams(qint32 lSportID, qint32 lTeamID);
    // The key of the sport's team of that name, without regard to case and outer blanks; 0 when
    // there is none, for sport 0 and for a blank name.
    qint32 GetTeamID(qint32 lSportID, const QString &sTeam);
    bool Save();
    // The team with the wagers that have a pick on one of its games (through the wager book,
    // which leaves every balance as it stands), those games' lines and the games, all or nothing. Its
    // translations go with it by the schema's cascade.
    bool Delete(qint32 lTeamID);
    // The delete question led by what goes of those wagers. Raised as "Delete Team".
    QString DeleteQuestion(qint32 lTeamID, const QString &question) const override;

protected:
    QString SkipList() const override { return QStringLiteral("*TeamID*"); }
    void ValidateColumn(const Platform::Field &column) override;
    QString DuplicateMessage() const override { return QStringLiteral("This team is already a member of this sport"); }

private:
    WagersOf WagersOfTeam(qint32 lTeamID) const;
    bool TeamExists(qint32 lTeamID, const QVariant &vSportID, const QString &sTeam);
};

} // namespace Corbalt
