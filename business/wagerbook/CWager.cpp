/*
 * Holds one wager's state and keeps the details of its custom bet in step with the key.
 * SetCustomBetID loads bet type, allowed amounts, teams and parlay size through m_connection, so
 * the connection must be set first. SetActiveConnection and SetPicks both hand it to the picks, so
 * those two may come in either order. DataChanged compares the fields with their original values
 * and then asks the picks.
 */
#include "business/wagerbook/CWager.h"

#include "business/accounts/CCustomBets.h"
#include "business/datacore/modCorbalt.h"
#include "business/wagerbook/PaymentLedger.h"
#include "common/Conversion.h"
#include "common/CorbaltError.h"
#include "common/RoundRobin.h"
#include "common/Variant.h"

#include <cmath>

namespace Corbalt {

CWager::CWager()
    : m_picks(std::make_unique<CPicks>())
{
}

void CWager::SetPicks(std::unique_ptr<CPicks> picks)
{
    m_picks = picks ? std::move(picks) : std::make_unique<CPicks>();
    m_picks->SetActiveConnection(m_connection);
}

void CWager::SetActiveConnection(const Platform::Connection &connection)
{
    m_connection = connection;
    m_picks->SetActiveConnection(connection);
}

void CWager::AddError(const QString &sMessage)
{
    if (!sMessage.trimmed().isEmpty())
        m_errors.append(sMessage);
}

void CWager::SetCustomBetID(const QVariant &lCustomBetID)
{
    // Both 0.4, which rounds to 0, and a number above 2147483647 end as 0 and count as no custom
    // bet.
    const double number = std::round(Conv::Val(Variant::TrimmedText(lCustomBetID)));
    m_customBetID = number >= 1 && number <= 2147483647.0 ? static_cast<qint32>(number) : 0;
    if (m_customBetID < 1) {
        m_betType.clear();
        m_wagerAmts.clear();
        m_teams = 0;
        m_perParlay = 0;
        return;
    }
    try {
        CCustomBets customBets;
        customBets.SetActiveConnection(m_connection);
        customBets.GetCustomBets(static_cast<GetDataType>(0), 0, m_customBetID);
        Platform::Recordset &row = customBets.rstData();
        if (row.IsEOF()) {
            m_betType.clear();
            m_wagerAmts.clear();
            return;
        }
        m_betType = Variant::TrimmedText(row.Value(QStringLiteral("Bet Type")));
        m_wagerAmts = Variant::TrimmedText(row.Value(QStringLiteral("WagerAmts")));
        const double teams = Conv::Val(Variant::Text(row.Value(QStringLiteral("Teams"))));
        // The bound keeps the rounded number within qint32; a larger one gives 0 teams.
        m_teams = std::abs(teams) < 2147483647.0 ? static_cast<qint32>(std::lround(teams)) : 0;
        // The teams of each parlay as grading takes them.
        m_perParlay = RoundRobinPerParlay(Conv::Val(Variant::Text(row.Value(QStringLiteral("Points")))));
    } catch (const CorbaltError &e) {
        // The new key stays set, but the previous bet's type and amounts must not remain beside
        // it.
        m_betType.clear();
        m_wagerAmts.clear();
        throw CorbaltError(modCorbalt::kReadFailed, QStringLiteral("Custom Bet ID"), e.Description());
    }
}

bool CWager::DataChanged()
{
    for (const auto &field : m_fields) {
        // The field's name is looked for within the literal, so WagerID is passed over with or
        // without the asterisk.
        if (QStringLiteral("WagerID*").contains(field->Name(), Qt::CaseInsensitive))
            continue;
        if (Variant::TrimmedText(field->Value()) != Variant::TrimmedText(field->OriginalValue()))
            return true;
    }
    return m_picks->DataChanged();
}

} // namespace Corbalt
