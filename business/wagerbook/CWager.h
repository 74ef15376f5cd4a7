#pragma once

#include "business/datacore/CField.h"
#include "business/wagerbook/CPicks.h"
#include "business/wagerbook/PaymentLedger.h"
#include "platform/recordset/Connection.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace Corbalt {

struct SaveReads;

// One wager of one player (a row of Wager) with its picks, the bet type, allowed amounts and
// number of teams of its custom bet, its result text and card flags. The wager collection
// creates, loads, holds and saves it; the screens read and change it through the collection.
class CWager
{
public:
    CWager();
    CWager(const CWager &) = delete;
    CWager &operator=(const CWager &) = delete;

    // 1 for a wager read from a stored row, 2 for a new one (the edit modes).
    int State() const { return m_state; }
    void SetState(int state) { m_state = state; }
    CFields &Fields() { return m_fields; }
    const CFields &Fields() const { return m_fields; }
    void SetFields(const CFields &fields) { m_fields = fields; }
    CPicks &Picks() { return *m_picks; }
    // Replaces the picks (a null pointer gives an empty pick collection); hands them the wager's
    // connection.
    void SetPicks(std::unique_ptr<CPicks> picks);
    const QStringList &Errors() const { return m_errors; }
    const QString &Result() const { return m_result; }
    void SetResult(const QString &sResult) { m_result = sResult.trimmed(); }
    bool ParlayCard() const { return m_parlayCard; }
    void SetParlayCard(bool value) { m_parlayCard = value; }
    bool TeaserCard() const { return m_teaserCard; }
    void SetTeaserCard(bool value) { m_teaserCard = value; }
    // The alias of the wager's player as the screen showed it (the one the clerk confirmed); the
    // save writes the wager only while its player key still names him. Empty: not compared.
    const QString &PlayerAlias() const { return m_playerAlias; }
    void SetPlayerAlias(const QString &sAlias) { m_playerAlias = sAlias.trimmed(); }
    qint32 CustomBetID() const { return m_customBetID; }
    // Sets the custom bet (a text or number; its leading number is taken) and reads its bet type,
    // allowed amounts and teams. Below 1 empties them without a query; a key without a row
    // empties the bet type and amounts and keeps the teams. A database failure is raised
    // ("Custom Bet ID"): a wager whose bet type could not be read must not pass for one of none.
    void SetCustomBetID(const QVariant &lCustomBetID);
    // A field other than WagerID differs from what was read (trimmed texts), or a pick changed.
    bool DataChanged();

    // For the wager book's own classes.
    const Platform::Connection &ActiveConnection() const { return m_connection; }
    // Hands the connection on to the picks.
    void SetActiveConnection(const Platform::Connection &connection);
    const QString &BetType() const { return m_betType; }
    void SetBetType(const QString &sBetType) { m_betType = sBetType.trimmed(); }
    const QString &WagerAmts() const { return m_wagerAmts; }
    void SetWagerAmts(const QString &sWagerAmts) { m_wagerAmts = sWagerAmts.trimmed(); }
    qint32 Teams() const { return m_teams; }
    void SetTeams(qint32 iTeams) { m_teams = iTeams; }
    // The custom bet's Points: for a round robin, the teams of each of its parlays.
    qint32 PerParlay() const { return m_perParlay; }

    // ==== Checks before the wager is written (CWager_Validate.cpp) ===============================
    // A wager without a custom bet: refused by the checks, and never graded or priced.
    static QString BetTypeRequired() { return QStringLiteral("Bet Type is required."); }
    // Player, bet type, amount, the player's limits and the allowed amounts, every pick, and a
    // teaser moved to its sport's own teaser. Messages go to Errors (the picks' to the picks);
    // checking goes on to the end. In a save, reads holds what the save read already.
    bool ValidateWager(bool bIgnoreLimits, bool bVerifyLines, bool bIgnoreInactive, bool bPreventInProgressGames,
                       SaveReads *reads = nullptr);
    // The player's wager and credit limits for the amount (for a reverse: for what it risks; for
    // a round robin the credit limit for its parlays times its amount).
    // Fails closed: a limit, balance or reverse setup that cannot be read refuses, with sMsg.
    // The player's row and the reverse setup come from reads when it holds them; the balance is
    // always read.
    bool CheckLimits(QString &sMsg, SaveReads *reads = nullptr);
    // What the wager counts against the player's credit while it is pending, as the limit check
    // weighs it and the balance views count it once stored: a round robin its parlays times its
    // amount, a reverse its amount times the reverse setup's Take, any other wager its amount (a
    // lost round robin or reverse: at its first amount, OrigWagerAmt). nullopt when it cannot be
    // known (a reverse without a readable Take, a round robin of too many parlays). The setup comes
    // from reads when it holds it; a failed read is raised.
    std::optional<PaymentLedger::AtRisk> AtRisk(SaveReads *reads = nullptr);
    // ==== end of the checks ======================================================================

private:
    friend class CWagers;
    // The parts picked over all picks (money line, spread, total): a round robin's parlays are
    // taken from them.
    int SelectedParts() const;
    // The reverse setup's Take multiple for this wager's teams (PaymentLedger::ReverseTake);
    // nullopt without a readable one.
    std::optional<double> ReverseTake(SaveReads *reads);
    // What this wager, as stored, adds to the player's pending figure: nothing for a new wager or
    // one stored for another player or settled. A correction must not count it beside its new figure.
    Currency StoredPendingFigure(qint32 lPlayerID) const;
    bool ValidWagerAmount(const QString &sAmount, QString &sMsg);
    bool MatchTeaserToSport(QString &sMsg, const SaveReads *reads = nullptr);

    void ClearErrors() { m_errors.clear(); }
    void AddError(const QString &sMessage);

    int m_state = 2;
    CFields m_fields;
    std::unique_ptr<CPicks> m_picks;
    QStringList m_errors;
    QString m_result;
    bool m_parlayCard = false;
    bool m_teaserCard = false;
    QString m_playerAlias;
    qint32 m_customBetID = 0;
    QString m_betType;
    QString m_wagerAmts;
    qint32 m_teams = 0;
    qint32 m_perParlay = 0;
    Platform::Connection m_connection; // not owned: the program's one connection
};

} // namespace Corbalt
