/*
 * Holds the wagers of a book in memory, each under the decimal text of its WagerID, and builds
 * them from database rows. The sign of the key tells the kind: positive is a stored wager,
 * negative a new one not yet saved, and 0 loads nothing. Both kinds are loaded by the same
 * routine, which reads the current row of m_rstData, so that recordset, m_connection and
 * m_readMark have to be ready before it runs. A wager gets its fields, then its result, then its
 * picks, and joins the collection last. A CorbaltError during a load is put on the error list
 * instead of reaching the caller.
 */
#include "business/wagerbook/CWagers.h"

#include "business/datacore/FieldLoader.h"
#include "business/datacore/FieldValues.h"
#include "business/datacore/modCorbalt.h"
#include "business/reference/CSeason.h"
#include "business/wagerbook/CWager.h"
#include "common/Conversion.h"
#include "common/CorbaltError.h"
#include "common/Variant.h"
#include "platform/recordset/Command.h"

namespace Corbalt {

using namespace Platform;

namespace {

using FieldValues::KeyOf;

const QString kAddNew = QStringLiteral("Add New Wagers");

double NumberOf(const CField *field)
{
    // A column that is absent counts as 0, the same as one holding 0, so callers need no null
    // check of their own.
    return field ? Conv::Val(Variant::TrimmedText(field->Value())) : 0;
}

} // namespace

CWager *CWagers::Item(const QVariant &vIndex)
{
    // Returns a bare pointer, null when nothing matches. The collection keeps its share of the
    // wager, and a reload under the same key swaps in another object, so the pointer should not be
    // kept across loads.
    auto *item = m_wagers.FindItem(vIndex);
    return item ? item->get() : nullptr;
}

void CWagers::AddError(const QString &sMessage)
{
    // Blank messages are dropped, but the text that is kept goes in untrimmed.
    if (!sMessage.trimmed().isEmpty())
        m_errors.append(sMessage);
}

void CWagers::RemoveWager(qint32 WagerID)
{
    // 0 is no wager and -1 stands for the whole collection. The keys AddNew hands out start at
    // -99, well clear of both.
    if (WagerID == 0)
        return;
    if (WagerID == -1) {
        // The wagers are shared pointers, so one that is also held elsewhere outlives
        // m_wagers.Clear(). Emptying the picks first means such a holder is left with a wager
        // without picks.
        for (auto &wager : m_wagers)
            wager->Picks().Clear();
        m_wagers.Clear();
        return;
    }
    m_wagers.Remove(QString::number(WagerID));
}

bool CWagers::Clear()
{
    // Passes the "all wagers" key. The false returned afterwards is fixed and does not report a
    // failure.
    RemoveWager(-1);
    return false;
}

bool CWagers::DataChanged()
{
    // Stops at the first changed wager, so RecordChanged is emitted at most once per call, however
    // many wagers have changes.
    for (auto &wager : m_wagers) {
        if (wager->DataChanged()) {
            Q_EMIT RecordChanged();
            return true;
        }
    }
    return false;
}

bool CWagers::AddNew(qint32 lSeasonID, const QString &sDateorWeek, qint16 iPeriod, bool bMultiStraightWager,
                     qint32 lScheduleID)
{
    // Both checks come before the signal, so listeners are not asked about an add that cannot go
    // ahead. Each empties m_rstData before throwing, leaving no row of an earlier load behind.
    if (lSeasonID == 0) {
        m_rstData = Recordset();
        throw CorbaltError(kSeasonRequired, kAddNew, QStringLiteral("A season is required."));
    }
    if (sDateorWeek.isEmpty()) {
        m_rstData = Recordset();
        throw CorbaltError(kDateRequired, kAddNew, QStringLiteral("A game date or game week is required."));
    }
    // A listener vetoes the add by setting the referenced value to something other than 0. The
    // false return then means cancelled, and m_rstData has not been touched.
    short cancel = 0;
    Q_EMIT BeforeRecordAdd(cancel);
    if (cancel != 0)
        return false;
    try {
        // Comes before LoadWager, which hands m_readMark on to the new wager's picks.
        KeepReadMark();
        // Only a caller that set a lower temporary key into a new wager moves the choice.
        qint32 temporary = -99;
        // With no added wager below -99 the key stays -99, so a second add replaces an unsaved
        // wager already held under that key. If an added wager carries -150, the new one gets
        // -151.
        for (auto &wager : m_wagers) {
            if (wager->State() != kEditAdd)
                continue;
            const qint32 held = KeyOf(NumberOf(wager->Fields().Item(QStringLiteral("WagerID"))));
            if (held < 0 && held < temporary)
                temporary = held - 1;
        }
        // Gives LoadWager a blank Wager row to read, so new and stored wagers go through the same
        // field loading.
        modCorbalt::NewRecordset(m_rstData, m_connection);
        m_rstData.OpenEmpty(QStringLiteral("Wager"), m_connection);
        m_rstData.AddNew();
        // LoadWager keeps its own CorbaltErrors on the error list, so the catch below serves the
        // steps before it, and true does not by itself prove that a wager was added.
        LoadWager(temporary, lSeasonID, sDateorWeek, WagerSearchType::Normal, iPeriod, bMultiStraightWager,
                  lScheduleID);
        return true;
    } catch (const CorbaltError &e) {
        // The error goes out under the add's own number; only the description of the first one
        // survives.
        m_rstData = Recordset();
        throw CorbaltError(modCorbalt::kAddFailed, kAddNew, e.Description());
    }
}

void CWagers::LoadWager(qint32 WagerID, qint32 lSeasonID, const QString &sDateorWeek, WagerSearchType ResultFormat,
                        qint16 iPeriod, bool bMultiStraightWager, qint32 lScheduleID)
{
    if (WagerID == 0)
        return;
    try {
        auto wager = std::make_shared<CWager>();
        wager->SetActiveConnection(m_connection);
        CFields &fields = wager->Fields();
        LoadFields(fields, m_rstData, FieldTypeRules{true, false, true}, QStringLiteral("WagerID"), WagerID);
        for (auto &field : fields) {
            const QString &name = field->Name();
            const QString text = Variant::TrimmedText(field->OriginalValue());
            // The field becomes 1 if the wager is loaded for the card season or if the row already
            // says 1, so a stored mark survives a load under another season. The wager's own flag,
            // set after the loop, follows the season alone.
            if (name.compare(QLatin1String("ParlayCard"), Qt::CaseInsensitive) == 0) {
                field->SetValue(lSeasonID == CSeason::kParlayCard || Conv::Val(text) == 1 ? 1 : 0);
            } else if (name.compare(QLatin1String("TeaserCard"), Qt::CaseInsensitive) == 0) {
                field->SetValue(lSeasonID == CSeason::kTeaserCard || Conv::Val(text) == 1 ? 1 : 0);
            } else if (name.compare(QLatin1String("Period"), Qt::CaseInsensitive) == 0) {
                // The period the wager is loaded for, never the row's own.
                field->SetValue(iPeriod == 0 ? QString() : QString::number(iPeriod));
            } else if (name.compare(QLatin1String("CustomBetID"), Qt::CaseInsensitive) == 0) {
                wager->SetCustomBetID(field->OriginalValue());
            } else if (name.compare(QLatin1String("ExportStatus"), Qt::CaseInsensitive) == 0 && text.isEmpty()) {
                field->SetValue(QStringLiteral("R"));
            }
        }
        wager->SetParlayCard(lSeasonID == CSeason::kParlayCard);
        wager->SetTeaserCard(lSeasonID == CSeason::kTeaserCard);
        // A new wager starts as pending. A stored one must bring a result id: an empty one throws,
        // and the catch at the end leaves that wager out.
        if (WagerID < 0) {
            wager->SetState(kEditAdd);
            if (CField *result = fields.Item(QStringLiteral("WagerResultID")))
                result->SetValue(QString::number(WagerResultIds().pending));
            wager->SetResult(QStringLiteral("Pending"));
        } else {
            wager->SetState(kEditInProgress);
            const CField *result = fields.Item(QStringLiteral("WagerResultID"));
            if (!result || Variant::TrimmedText(result->Value()).isEmpty())
                throw CorbaltError(modCorbalt::kReadFailed, QStringLiteral("Load Wager"),
                                   QStringLiteral("The wager %1 has no result.").arg(WagerID));
            wager->SetResult(Variant::Text(
                GetWagerResultName(static_cast<qint16>(Conv::Val(Variant::TrimmedText(result->Value()))))));
        }

        CPicks &picks = wager->Picks();
        picks.SetActiveConnection(m_connection);
        // The wager's board stands on the collection's read.
        picks.SetReadMark(m_readMark);
        picks.SetWagerID(KeyOf(NumberOf(fields.Item(QStringLiteral("WagerID")))));
        picks.SetSeasonID(lSeasonID);
        picks.SetDateOrWeek(sDateorWeek);
        picks.SetCustomBetID(KeyOf(NumberOf(fields.Item(QStringLiteral("CustomBetID")))));
        // A stored wager loaded without a board (no season or date) comes with its own picks.
        const bool noBoard = lSeasonID == 0 || sDateorWeek.trimmed().isEmpty();
        // Wager 500 loaded in Normal format with season 0 gets MadePicksOnly. With a season and a
        // date it keeps Normal, and so does a new wager, which has no stored picks to show.
        const WagerSearchType format =
            WagerID > 0 && noBoard && ResultFormat == WagerSearchType::Normal ? WagerSearchType::MadePicksOnly
                                                                            : ResultFormat;
        try {
            picks.GetPicks(format, bMultiStraightWager, lScheduleID);
        } catch (const CorbaltError &) {
            // A stored wager without a pick has no board to build (no season to take a style
            // from); it is still a wager of the book. Any other failure drops it.
            if (WagerID < 0 || Command(m_connection)
                                       .ExecuteScalar(QStringLiteral("SELECT COUNT(*) FROM Picks WHERE WagerID = ?"),
                                                      QVariantList{WagerID}, QStringLiteral("Load Wager"))
                                       .toInt()
                    != 0)
                throw;
            picks.Clear();
        }

        // A fresh copy replaces the one held, at the end of the collection.
        const QString key = QString::number(WagerID);
        // Done last on purpose: when anything above throws, the copy already held stays in the
        // collection unchanged.
        m_wagers.Remove(key);
        m_wagers.Add(wager, key);
    } catch (const CorbaltError &e) {
        // The wager is left out; the caller goes on with the next, and Errors says why.
        AddError(e.Description());
    }
}

} // namespace Corbalt
