#pragma once

#include "business/datacore/CDataObject.h"
#include "common/CorbaltError.h"

namespace Corbalt {

// A sport of the book: its name, whether users may rename it, the price and limit of bought
// points, whether reverses are offered, and the line at which its games go inactive.
class CSport : public CDataObject
{
    Q_OBJECT
public:
    // Errors of Copy.
    static constexpr std::uint32_t kCopyFailed = ObjectError(2005);
    static constexpr std::uint32_t kSportExists = ObjectError(2006);
    static constexpr std::uint32_t kSportNameRequired = ObjectError(2007);
    // A delete refused because wagers the delete would leave use the sport's custom bets.
    static constexpr std::uint32_t kCustomBetsInUse = ObjectError(2008);

    explicit CSport(QObject *parent = nullptr);

    // 0 lists every sport by name with Active as "Yes"/"No"; -1 starts a new row with the
    // defaults; any other key reads that sport with its texts trimmed.
    bool GetSports(qint32 lSportID);
    // The name of the season's sport and its key in lSportID; season 0 gives "" and key 0, an
    // unknown season "" and lSportID left as it was.
    QString GetSportBySeasonID(qint32 lSeasonID, qint32 &lSportID);
    bool Save();
    // The sport with the wagers that have a pick in its seasons or on their games (through the
    // wager book, which leaves every balance as it stands), its seasons' lines, its seasons and its
    // custom bets, all or nothing. Its teams, their translations and its seasons' games go with
    // it by the schema's cascades. Refused (kCustomBetsInUse, nothing deleted) while wagers it
    // leaves use one of its custom bets.
    bool Delete(qint32 lSportID);
    // The delete question led by what goes of those wagers; raises that refusal instead when it
    // holds. Raised as "Delete Sport".
    QString DeleteQuestion(qint32 lSportID, const QString &question) const override;
    // A new sport named sNewSport with the buy-point settings of lCopyFromID and a copy of each
    // of its teams, all or nothing. Raises kSportNameRequired, kSportExists or kCopyFailed.
    bool Copy(qint32 lCopyFromID, const QString &sNewSport);
    // The key of the sport the last Copy made (0 before one), so that its list shows it.
    qint32 CopiedID() const { return m_copiedID; }

protected:
    QString SkipList() const override { return QStringLiteral("*SportID*"); }
    void ValidateColumn(const Platform::Field &column) override;
    QString DuplicateMessage() const override { return QStringLiteral("Sport already exists"); }

private:
    qint32 m_copiedID = 0;
    WagersOf WagersOfSport(qint32 lSportID) const;
    // The refusal of the sport's delete while wagers it leaves use its custom bets; "" when none do.
    QString CustomBetsInUse(qint32 lSportID, const QString &source) const;
    // Whether another sport has the name, without regard to case and outer blanks. bNew
    // compares with every sport, else with all but lSportID.
    bool SportExists(qint32 lSportID, const QString &sSport, bool bNew);
    static bool ValidatePrice(const QString &sPrice, QString &sMsg);
};

} // namespace Corbalt
