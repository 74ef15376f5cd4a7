/*
 * Lets tests build a CWager straight from its database row and receive it complete with its picks.
 */
#pragma once

#include "business/datacore/CEnum.h"
#include "business/wagerbook/CPicks.h"
#include "business/wagerbook/CWager.h"
#include "platform/recordset/Recordset.h"

#include <memory>

namespace Corbalt::Testing {

// A stored wager as the collection holds it, without the collection: the fields pricing and
// grading read, and its picks read once.
inline std::unique_ptr<CWager> LoadedWager(const Platform::Connection &db, int wagerID, int seasonID)
{
    auto w = std::make_unique<CWager>();
    Platform::Recordset row;
    row.Open(QStringLiteral("SELECT WagerID, PlayerID, CustomBetID, WagerResultID, WagerAmt FROM Wager "
                            "WHERE WagerID = ?"),
             db, Platform::SqlParameters(QVariantList{wagerID}));
    CFields fields;
    // These names must match the SELECT list above, since each one serves both as the field's name
    // and to read its column; a field added to one needs the other.
    for (const char *name : {"WagerID", "PlayerID", "CustomBetID", "WagerResultID", "WagerAmt"}) {
        fields.Add(QString::fromLatin1(name));
        fields.Item(QString::fromLatin1(name))->SetValue(row.Value(QString::fromLatin1(name)));
    }
    w->SetFields(fields);
    w->SetActiveConnection(db);
    auto picks = std::make_unique<CPicks>();
    picks->SetActiveConnection(db);
    // Both ids have to be set before GetPicks runs, because the call itself passes only the search
    // type.
    picks->SetWagerID(wagerID);
    picks->SetSeasonID(seasonID);
    picks->GetPicks(WagerSearchType::MadePicksOnly);
    w->SetPicks(std::move(picks));
    w->SetCustomBetID(row.Value(QStringLiteral("CustomBetID")));
    return w;
}

} // namespace Corbalt::Testing
