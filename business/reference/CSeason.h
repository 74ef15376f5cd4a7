#pragma once

#include "business/datacore/CDataObject.h"
#include "common/CorbaltError.h"

namespace Corbalt {

class ListBox;

// One year of one sport: the unit under which games, lines, scores and wagers are kept. Besides
// the season's own row it answers what the screens and the wager code ask about a season, and
// it understands the four extra entries of the wager screens' season box.
class CSeason : public CDataObject
{
    Q_OBJECT
public:
    // The extra entries of a season box, which stand for no one season.
    static constexpr qint32 kTeaserCard = -96;
    static constexpr qint32 kMultipleStraightWagers = -97;
    static constexpr qint32 kTodaysGames = -98;
    static constexpr qint32 kParlayCard = -99;
    static bool IsPseudoSeason(qint32 lSeasonID) { return lSeasonID >= kParlayCard && lSeasonID <= kTeaserCard; }

    // Errors of Copy.
    static constexpr std::uint32_t kCopyFailed = ObjectError(2005);
    static constexpr std::uint32_t kSeasonExists = ObjectError(2006);
    static constexpr std::uint32_t kYearTooEarly = ObjectError(2007);

    explicit CSeason(QObject *parent = nullptr);

    // Kept for the caller; no member reads them.
    bool ParlayCard() const { return m_parlayCard; }
    void SetParlayCard(bool value) { m_parlayCard = value; }
    bool TeaserCard() const { return m_teaserCard; }
    void SetTeaserCard(bool value) { m_teaserCard = value; }

    // 0 lists the seasons (active first, then by year and sport name; Active as "Yes"/"No"),
    // -1 starts a new row with the defaults, another key reads that season with its texts
    // trimmed. A box given gets, in this order, the requested extra entries (the parlay and
    // teaser cards only when such custom bets exist) and then "<Year> <Sport>" per row; it is
    // not cleared first.
    bool GetSeasons(qint32 lSeasonID, ListBox *vBox = nullptr, bool bIncludeParlayCard = false,
                    bool bActiveOnly = false, bool bIncludeTodaysGames = false,
                    bool bIncludeMultiStraightWager = false, bool bIncludeTeaserCard = false);
    // The name of the season's bet style; the extra entries are "Point Spread & Money Line".
    QString SeasonBetStyle(qint32 lSeasonID);
    // "<Year> <Sport>", or "" for no season.
    QString SeasonDesc(qint32 lSeasonID);
    bool Weeks(qint32 lSeasonID);
    bool AllowTies(qint32 lSeasonID);
    // Whether the season takes wagers on halves; a box given is cleared and gets "Full Game" (0)
    // and one entry per period ("1st Half" 1, "2nd Half" 2). The extra entries take halves.
    // Season 0 answers false and leaves the box alone.
    bool PeriodWagering(qint32 lSeasonID, ListBox *vBox = nullptr);
    bool Save();
    // The season with every wager that has a pick on it (picks of other seasons included; through
    // the wager book, which leaves every balance as it stands), its games with their lines, line
    // history and scores, all or nothing.
    bool Delete(qint32 lSeasonID);
    // The delete question led by what goes of those wagers. Raised as "Delete Season".
    QString DeleteQuestion(qint32 lSeasonID, const QString &question) const override;
    // A new season of iNewYear from lCopyFromID with a copy of its games (dates, times, weeks,
    // teams and odds as they are), all or nothing. Raises kYearTooEarly, kSeasonExists or
    // kCopyFailed (source "Copy Season").
    bool Copy(qint32 lCopyFromID, qint32 lSportID, qint16 iNewYear);
    // The key of the season the last Copy made (0 before one), so that its list shows it.
    qint32 CopiedID() const { return m_copiedID; }
    // As the base's test over every column but the key, and also true while Year or
    // BetStyleID holds a number 0 (a row that cannot be saved as it is).
    bool DataChanged() const;

protected:
    // The flags without rules stay out of the validation.
    QString SkipList() const override { return QStringLiteral("*SeasonID*Active*Weeks*Ties*"); }
    void ValidateColumn(const Platform::Field &column) override;
    QString DuplicateMessage() const override { return QStringLiteral("This season has already been set up"); }

private:
    WagersOf WagersOfSeason(qint32 lSeasonID) const;
    // Whether the sport has a season of that year: any season when bCopy, else any but lSeasonID.
    bool SeasonExists(qint32 lSeasonID, qint32 iYear, const QVariant &vSportID, bool bCopy);
    // Whether the book has custom bets of that kind (name of the bet type); false on any failure.
    bool CustomBetsExist(const QString &betType) const;
    bool ParlaysExist() const;
    bool TeasersExist() const;
    // The first column of the first row of a one-value query on the season, Empty when none.
    QVariant SeasonValue(const QString &sql, qint32 lSeasonID, const QString &source);

    bool m_parlayCard = false;
    qint32 m_copiedID = 0;
    bool m_teaserCard = false;
};

} // namespace Corbalt
