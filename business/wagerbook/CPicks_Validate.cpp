/*
 * Checks a wager's picks before they are written: season and date, whether reverses or cross-sport
 * teasers are allowed, each pick on its own, and the parts picked against the teams of the custom
 * bet. ValidatePicks drives the rest and goes on to the single picks and the count only when the
 * board's own rules hold. The helpers look first in the SaveReads of a running save, if given one,
 * and otherwise query through m_connection. The collection's m_customBetID must be set beforehand,
 * since bet type, description and teams are found by it.
 */
#include "business/accounts/CCustomBets.h"
#include "business/accounts/CManager.h"
#include "business/accounts/CReverse.h"
#include "business/datacore/modCorbalt.h"
#include "business/reference/CSport.h"
#include "business/wagerbook/CPicks.h"
#include "business/wagerbook/SaveReads.h"
#include "common/Conversion.h"
#include "common/CorbaltError.h"
#include "common/Variant.h"
#include "platform/recordset/Command.h"

#include <cmath>

#include <functional>

namespace Corbalt {

using namespace Platform;

namespace {

const QString kValidatePicks = QStringLiteral("Validate Picks");

bool sameName(const QString &a, const QString &b)
{
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

QString plural(qint32 count, const char *one, const char *many)
{
    return QString::number(count) + QLatin1String(count == 1 ? one : many);
}

} // namespace

// Folds the sports a teaser may mix into one name, the first of their list: "NCAA Football" gives
// "NFL Football", "WNBA Basketball" gives "NBA Basketball". A sport in neither list is its own
// group, under its trimmed name.
QString CPicks::TeaserSportGroup(const QString &sSport)
{
    static const QStringList football{QStringLiteral("NFL Football"), QStringLiteral("NCAA Football"),
                                      QStringLiteral("NFL Pre-Season")};
    static const QStringList basketball{QStringLiteral("NBA Basketball"), QStringLiteral("NCAA Basketball"),
                                        QStringLiteral("WNBA Basketball")};
    const QString sport = sSport.trimmed();
    if (football.contains(sport, Qt::CaseInsensitive))
        return football.first();
    if (basketball.contains(sport, Qt::CaseInsensitive))
        return basketball.first();
    return sport;
}

// Problems are gathered as messages, and one broken rule does not stop the checks beside it.
// RecordInvalid is emitted once at the end if something failed; a CorbaltError leaves by the
// exception without that signal.
bool CPicks::ValidatePicks(bool bVerifyLines, bool bIgnoreInactive, bool bPreventInProgressGames, qint16 iPeriod,
                           const SaveReads *reads)
{
    m_errors.clear();
    bool valid = true;
    try {
        if (m_seasonID == 0) {
            AddError(QStringLiteral("Season is required."));
            valid = false;
        }
        if (m_dateOrWeek.isEmpty()) {
            AddError(QStringLiteral("Game Date is required."));
            valid = false;
        }
        QString description;
        const QString betType = GetCustomBetType(m_customBetID, description, reads);
        // The cards and multi-sport boards span seasons: no one season's reverse rule applies.
        if (betType == QLatin1String("Reverse") && m_seasonID > 0) {
            CReverse reverse;
            reverse.SetActiveConnection(m_connection);
            if (!reverse.ReverseAllowed(m_seasonID)) {
                AddError(QStringLiteral("Reverse picks are not allowed."));
                valid = false;
            }
        }
        if (betType == QLatin1String("Teaser")) {
            bool mixedSports = false;
            // NFL and NBA picks fall in two groups, so the teaser is refused. NFL and NCAA
            // Football share a group but set mixedSports, so each pick's sport must also pass the
            // support test for this description.
            if (CrossSportPicks(mixedSports, reads)) {
                AddError(QStringLiteral("Cross-sport teasers are not allowed."));
                valid = false;
            } else if (mixedSports && !PicksSupportCustomBet(description, reads)) {
                AddError(QStringLiteral("Some of the picks selected do not support a ") + description);
                valid = false;
            }
        }
        // The loop does not stop at a bad pick, so each one gets its check and the count is still
        // compared afterwards.
        if (valid) {
            const bool applyVig = GetApplyVig(reads);
            for (auto &pick : m_items) {
                pick->SetCustomBetID(m_customBetID);
                if (!pick->ValidatePick(betType, m_betStyle, applyVig, bVerifyLines, bIgnoreInactive,
                                        bPreventInProgressGames, iPeriod))
                    valid = false;
            }
            QString message;
            if (!ValidPickCount(message, betType, reads)) {
                AddError(message);
                valid = false;
            }
        }
    } catch (const CorbaltError &e) {
        // The reason is kept in the error list and also raised again, so that a check that could
        // not be made is not taken for a pass.
        AddError(e.Description());
        throw CorbaltError(modCorbalt::kReadFailed, kValidatePicks, e.Description());
    }
    if (!valid)
        Q_EMIT RecordInvalid();
    return valid;
}

// A pick with only a money line has neither key, so the teaser rules pass over it and do not look
// up its sport.
bool CPicks::TakesPartInTeaser(const CPick &pick) const
{
    return pick.Number(QStringLiteral("LineTeamID")) != 0 || pick.Number(QStringLiteral("OverUnderID")) != 0;
}

QString CPicks::SportOfPick(const CPick &pick, const SaveReads *reads)
{
    const double season = pick.Number(QStringLiteral("SeasonID"));
    QString sport;
    // The range is checked on the double first, because casting one outside qint32 is undefined. A
    // season out of range leaves the sport empty and ends in the error below.
    if (season >= 1 && season <= 2147483647.0) {
        if (reads) {
            sport = reads->SportOfSeason(m_connection, static_cast<qint32>(season));
        } else {
            CSport sports;
            sports.SetActiveConnection(m_connection);
            qint32 sportID = 0;
            sport = sports.GetSportBySeasonID(static_cast<qint32>(season), sportID);
        }
    }
    // A pick whose sport is unknown cannot be shown to be of the teaser's sports.
    if (sport.trimmed().isEmpty())
        throw CorbaltError(modCorbalt::kReadFailed, kValidatePicks,
                           QStringLiteral("The sport of the game of a pick could not be found."));
    return sport.trimmed();
}

// Compares each teaser pick with the first one and returns true at the first of another group.
// bMixedSports is set but not cleared here, so the caller must start it as false.
bool CPicks::CrossSportPicks(bool &bMixedSports, const SaveReads *reads)
{
    QString firstSport;
    QString firstGroup;
    for (const auto &pick : m_items) {
        if (!TakesPartInTeaser(*pick))
            continue;
        const QString sport = SportOfPick(*pick, reads);
        if (firstSport.isEmpty())
            firstSport = sport;
        else if (!sameName(sport, firstSport))
            bMixedSports = true;
        const QString group = TeaserSportGroup(sport);
        if (firstGroup.isEmpty())
            firstGroup = group;
        else if (!sameName(group, firstGroup))
            return true;
    }
    return false;
}

// Stops at the first teaser pick whose sport does not take the bet; with no teaser picks the
// answer is true.
bool CPicks::PicksSupportCustomBet(const QString &sDescription, const SaveReads *reads)
{
    CCustomBets customBets;
    customBets.SetActiveConnection(m_connection);
    for (const auto &pick : m_items) {
        if (!TakesPartInTeaser(*pick))
            continue;
        if (!customBets.SportSupportsCustomBet(SportOfPick(*pick, reads), sDescription))
            return false;
    }
    return true;
}

// Counts parts, not picks: a pick with a Line and an OUAmt counts as two. In a three-team parlay,
// that pick and another with a MoneyLine make 2 + 1 = 3 and pass.
bool CPicks::ValidPickCount(QString &sMessage, const QString &sBetType, const SaveReads *reads)
{
    sMessage.clear();
    // Without a custom bet there are no teams to compare with, and the wager itself reports the
    // missing bet type.
    if (m_customBetID == 0)
        return true;
    qint32 teams = 0;
    if (const SaveReads::CustomBet *read = reads ? reads->FindCustomBet(m_customBetID) : nullptr) {
        teams = read->teams;
    } else {
        const QVariant teamsValue = Command(m_connection).ExecuteScalar(
            QStringLiteral("SELECT Teams FROM CustomBet WHERE CustomBetID = ?"), QVariantList{m_customBetID},
            kValidatePicks);
        if (Variant::IsEmpty(teamsValue)) {
            sMessage = QStringLiteral("Could not determine number of teams for bet type.");
            return false;
        }
        teams = static_cast<qint32>(std::lround(Conv::Val(Variant::Text(teamsValue))));
    }
    const bool future = sBetType == QLatin1String("Future");
    qint32 picks = 0;
    // One counter serves both the live picks and the stored rows, which hand out their fields
    // differently: the caller passes the way to get a text by name. A future counts its Line
    // alone.
    const auto countParts = [&picks, future](const std::function<QString(const QString &)> &text) {
        picks += text(QStringLiteral("Line")).isEmpty() ? 0 : 1;
        if (!future) {
            picks += text(QStringLiteral("MoneyLine")).isEmpty() ? 0 : 1;
            picks += text(QStringLiteral("OUAmt")).isEmpty() ? 0 : 1;
        }
    };
    for (const auto &pick : m_items)
        countParts([&pick](const QString &name) { return pick->Text(name); });
    // A stored wager over several dates or sports is on this board in part: its other picks count.
    for (const auto &stored : StoredOffBoard())
        countParts([&stored](const QString &name) { return stored.value(name); });
    bool valid = true;
    // This text stands for an If wager. For another kind with teams above 0 the next test replaces
    // it, for example by "3 picks must be made. You made 0 picks."
    if (picks == 0) {
        sMessage = QStringLiteral("No picks have been made.");
        valid = false;
    }
    // If-wagers may stop short of their teams; every other kind takes exactly its teams.
    if (sBetType.left(2) != QLatin1String("If")) {
        if (teams > picks) {
            sMessage = plural(teams, " pick", " picks") + QStringLiteral(" must be made. You made ")
                + plural(picks, " pick.", " picks.");
            valid = false;
        } else if (teams < picks) {
            sMessage = QStringLiteral("Only ") + plural(teams, " pick", " picks")
                + QStringLiteral(" can be made. You made ") + plural(picks, " pick.", " picks.");
            valid = false;
        }
    } else if (picks > teams) {
        sMessage = QStringLiteral("A maximum of %1 picks can be made. You made ").arg(teams)
            + plural(picks, " pick.", " picks.");
        valid = false;
    }
    return valid;
}

// A key below 1 falls back on the collection's own. When the bet has no row, type and description
// are both empty, so none of the rules for a named bet type apply.
QString CPicks::GetCustomBetType(qint32 lCustomBetID, QString &sDescription, const SaveReads *reads)
{
    sDescription.clear();
    const qint32 key = lCustomBetID >= 1 ? lCustomBetID : m_customBetID;
    // No custom bet is no bet type (the wager's own validation asks for one).
    if (key < 1)
        return QString();
    if (const SaveReads::CustomBet *read = reads ? reads->FindCustomBet(key) : nullptr) {
        sDescription = read->description;
        return read->betType;
    }
    CCustomBets customBets;
    customBets.SetActiveConnection(m_connection);
    customBets.GetCustomBets(static_cast<GetDataType>(0), 0, key);
    Recordset &rows = customBets.rstData();
    if (rows.IsEOF())
        return QString();
    sDescription = Variant::TrimmedText(rows.Value(QStringLiteral("Description")));
    return Variant::TrimmedText(rows.Value(QStringLiteral("Bet Type")));
}

bool CPicks::GetApplyVig(const SaveReads *reads)
{
    if (reads && reads->setup)
        return reads->setup->applyVig;
    CManager manager;
    manager.SetActiveConnection(m_connection);
    manager.GetManager();
    const QVariant applyVig = manager.rstData().Value(QStringLiteral("ApplyVig"));
    // The setting may come back as a boolean or as something else; in the second case it is on
    // only when its number is 1.
    if (applyVig.typeId() == QMetaType::Bool)
        return applyVig.toBool();
    return Conv::Val(Variant::Text(applyVig)) == 1;
}

} // namespace Corbalt
