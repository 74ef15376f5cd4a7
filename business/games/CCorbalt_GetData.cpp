// CCorbalt's lists (GetData): here, above the rooms whose classes read the delegated lists
// (reference, accounts, games), so that datacore includes none of them.
#include "business/datacore/CCorbalt.h"

#include "business/accounts/CReverse.h"
#include "business/accounts/CSeasonCustomBets.h"
#include "business/datacore/modCorbalt.h"
#include "business/games/CSchedules.h"
#include "business/reference/CSeason.h"
#include "business/reference/CTeam.h"
#include "common/Conversion.h"
#include "common/Variant.h"

namespace Corbalt {

// Returns the requested list as a recordset and passes the box on to be filled. Some kinds are
// read by the classes that own the rows, the reverse bet kinds by CReverse, and the rest through a
// statement from LookupStatement. A CorbaltError raised on any of these paths leaves with "Get
// Data" as its source.
Platform::Recordset CCorbalt::GetData(GetDataType GetWhat, ListBox *vBox, const QVariant &lID, bool bActiveOnly)
{
    const QString source = QStringLiteral("Get Data");
    try {
        Platform::Recordset rst;
        modCorbalt::NewRecordset(rst, m_connection);
        switch (GetWhat) {
        case Team:
        case Seasons:
        case GameDates:
        case WagerCustomBet:
            return DelegatedList(GetWhat, vBox, lID, bActiveOnly);
        case ReverseWinPush:
        case ReverseLossPush:
        case ReverseWinLoss:
        case ReverseBetStyle:
        case ReverseLossLoss: {
            CReverse reverse;
            reverse.SetActiveConnection(m_connection);
            reverse.GetReverseSetup(GetWhat, vBox);
            // The result is returned by value, because reverse ends with this block.
            return reverse.rstData();
        }
        default:
            break;
        }
        QString sql;
        QVariantList values;
        // Fills sql and the values to bind, or returns false for a kind it doesn't know. Nothing
        // is opened in that case.
        if (!LookupStatement(GetWhat, lID, sql, values))
            throw CorbaltError(modCorbalt::kReadFailed, source, QStringLiteral("There is no list of kind %1.").arg(int(GetWhat)));
        rst.Open(sql, m_connection, values);
        FillBox(vBox, rst);
        return rst;
    } catch (const CorbaltError &e) {
        throw e.withSource(source);
    }
}

Platform::Recordset CCorbalt::DelegatedList(GetDataType GetWhat, ListBox *vBox, const QVariant &lID, bool bActiveOnly)
{
    // Each of these lists is read by the class that owns its rows, on this connection.
    const auto requiredKey = [&](const char *what) {
        if (!lID.isValid() || lID.isNull() || !Conv::IsNumeric(lID))
            throw CorbaltError(modCorbalt::kReadFailed, QStringLiteral("Get Data"),
                               QStringLiteral("The list of %1 needs the key of its %2.")
                                   .arg(QLatin1String(what),
                                        GetWhat == Team ? QStringLiteral("sport") : QStringLiteral("season")));
        return Conv::CLng(lID);
    };
    // Needs a box, so callers test vBox first. The data goes to the last index, which relies on
    // AddItem putting the new item at the end: with three items after the call, that is index 2.
    const auto add = [&](const QString &text, qint32 data) {
        vBox->AddItem(text);
        vBox->SetItemData(vBox->ListCount() - 1, data);
    };
    switch (GetWhat) {
    case Team: {
        const qint32 sportID = requiredKey("teams");
        CTeam teams;
        teams.SetActiveConnection(m_connection);
        teams.GetTeams(sportID, 0);
        Platform::Recordset &rst = teams.rstData();
        // Appended, not cleared: callers gather several sports into one box.
        if (vBox && rst.RecordCount() > 0) {
            for (rst.MoveFirst(); !rst.IsEOF(); rst.MoveNext())
                add(Variant::TrimmedText(rst.Value(QStringLiteral("Team"))),
                    Conv::CLng(rst.Value(QStringLiteral("TeamID"))));
            // The loop leaves the recordset past its last row; callers get it back on the first.
            rst.MoveFirst();
        }
        return rst;
    }
    case Seasons: {
        CSeason seasons;
        seasons.SetActiveConnection(m_connection);
        // Seasons are listed across all sports, so lID isn't looked at for this kind.
        seasons.GetSeasons(0);
        Platform::Recordset &rst = seasons.rstData();
        // Appended as for teams: items already in the box stay above the seasons.
        if (vBox && rst.RecordCount() > 0) {
            for (rst.MoveFirst(); !rst.IsEOF(); rst.MoveNext())
                add(Variant::TrimmedText(rst.Value(QStringLiteral("Year"))) + QLatin1Char(' ')
                        + Variant::TrimmedText(rst.Value(QStringLiteral("Sport"))),
                    Conv::CLng(rst.Value(QStringLiteral("SeasonID"))));
            rst.MoveFirst();
        }
        return rst;
    }
    case GameDates: {
        const qint32 seasonID = requiredKey("game dates");
        CSchedules schedules;
        schedules.SetActiveConnection(m_connection);
        schedules.GetGameDates(seasonID);
        Platform::Recordset &rst = schedules.rstData();
        if (vBox) {
            // Cleared before the rows are looked at, so a season without games leaves an empty box
            // and not the previous season's dates.
            vBox->Clear();
            // IsOpen comes first so that the count is asked only of an open recordset.
            if (rst.IsOpen() && rst.RecordCount() > 0) {
                // A week's name is no date and shows as it is.
                for (rst.MoveFirst(); !rst.IsEOF(); rst.MoveNext()) {
                    const QVariant value = rst.Field(0).Value();
                    const QString text = Variant::TrimmedText(value);
                    // 7 September 2008 shows as "September 07, 2008". No item data is set, so
                    // callers can't get a key from the box for these items.
                    vBox->AddItem(Conv::IsDate(value) ? Conv::Format(value, QStringLiteral("mmmm dd, yyyy")) : text);
                }
                rst.MoveFirst();
            }
        }
        return rst;
    }
    // GetData sends only WagerCustomBet this way. A new kind added to its delegated group needs
    // its own case here, or it would be answered with custom bets.
    default: {
        const qint32 seasonID = requiredKey("custom bets of a season");
        CSeasonCustomBets customBets;
        customBets.SetActiveConnection(m_connection);
        // This class fills the box itself, so add isn't used.
        return customBets.GetWagerCustomBet(vBox, seasonID, bActiveOnly);
    }
    }
}

} // namespace Corbalt
