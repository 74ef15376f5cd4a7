#include "business/games/CPeriodScores.h"

#include "business/datacore/FieldLoader.h"
#include "business/datacore/WriteGuard.h"
#include "business/datacore/modCorbalt.h"
#include "common/Conversion.h"
#include "common/CorbaltError.h"
#include "common/Variant.h"
#include "platform/recordset/Command.h"
#include "platform/recordset/TransactionGuard.h"

namespace Corbalt {

using namespace Platform;

namespace {

const FieldTypeRules kPeriodRules{false, false, true};

// The value written for a score or flag field: flags 0 and scores Null when blank.
QVariant periodValue(const CField &field, bool isFlag)
{
    const QString text = Variant::TrimmedText(field.Value());
    if (text.isEmpty())
        return isFlag ? QVariant(0) : QVariant();
    return static_cast<int>(Conv::Val(text));
}

} // namespace

CPeriodScores::CPeriodScores(QObject *parent)
    : CCollectionEvents(parent)
{
}

void CPeriodScores::SetScheduleID(qint32 lScheduleID)
{
    m_scheduleID = lScheduleID;
    for (auto &item : m_items) {
        if (CField *field = item->Fields().Item(QStringLiteral("ScheduleID")))
            field->SetValue(QString::number(lScheduleID));
    }
}

bool CPeriodScores::GetPeriodScores(bool bNoCollection)
{
    if (m_period == 0 || m_scheduleID == 0)
        return false;
    try {
        modCorbalt::NewRecordset(m_rstData, m_connection);
        m_rstData.Open(QStringLiteral("SELECT P.PeriodScoreID, Sch.ScheduleID, CAST(? AS INTEGER) AS Period, "
                                      "P.AwayScore, P.HomeScore, P.Postponed, P.IgnoreWeb "
                                      "FROM Schedule Sch LEFT JOIN PeriodScore P "
                                      "ON Sch.ScheduleID = P.ScheduleID AND P.Period = ? "
                                      "WHERE Sch.ScheduleID = ?"),
                       m_connection, QVariantList{int(m_period), int(m_period), m_scheduleID});
        if (bNoCollection)
            return !(m_rstData.IsBOF() && m_rstData.IsEOF());
        m_items.Clear();
        if (m_rstData.IsEOF())
            return false;
        qint16 nextTemporary = -99;
        while (!m_rstData.IsEOF()) {
            const qint32 stored = static_cast<qint32>(Conv::Val(Variant::Text(m_rstData.Value(QStringLiteral("PeriodScoreID")))));
            LoadPeriodScore(m_rstData, stored != 0 ? stored : nextTemporary--);
            m_rstData.MoveNext();
        }
        m_rstData.MoveFirst();
        return true;
    } catch (const CorbaltError &e) {
        m_errors.append(e.Description());
        m_rstData = Recordset();
        throw CorbaltError(modCorbalt::kReadFailed, QStringLiteral("Get Period Scores"), e.Description());
    }
}

QString CPeriodScores::ManyGamesSql(const QString &joins, const QString &condition)
{
    return QStringLiteral("SELECT P.PeriodScoreID, S.ScheduleID, CAST(? AS INTEGER) AS Period, P.AwayScore, "
                          "P.HomeScore, P.Postponed, P.IgnoreWeb FROM Schedule S ")
        + joins + QStringLiteral(" LEFT JOIN PeriodScore P ON S.ScheduleID = P.ScheduleID AND P.Period = ? WHERE ")
        + condition + QStringLiteral(" ORDER BY S.ScheduleID, P.PeriodScoreID");
}

void CPeriodScores::LoadFrom(Platform::Recordset &rows)
{
    m_items.Clear();
    qint16 nextTemporary = -99;
    const auto gameOf = [&rows] { return static_cast<qint32>(Conv::Val(Variant::Text(rows.Value(QStringLiteral("ScheduleID"))))); };
    while (!rows.IsEOF() && gameOf() == m_scheduleID) {
        const qint32 stored = static_cast<qint32>(Conv::Val(Variant::Text(rows.Value(QStringLiteral("PeriodScoreID")))));
        LoadPeriodScore(rows, stored != 0 ? stored : nextTemporary--);
        rows.MoveNext();
    }
}

void CPeriodScores::LoadPeriodScore(const Platform::Recordset &rst, qint32 key)
{
    if (key == 0)
        return;
    auto item = std::make_shared<CPeriodScore>();
    LoadFields(item->Fields(), rst, kPeriodRules, QStringLiteral("PeriodScoreID"), key);
    item->SetActiveConnection(m_connection);
    item->SetState(key >= 0 ? kEditInProgress : kEditAdd);
    const QString itemKey = QString::number(m_period);
    m_items.Remove(itemKey);
    m_items.Add(item, itemKey);
}

bool CPeriodScores::DataChanged()
{
    bool changed = false;
    for (const auto &item : m_items) {
        for (const auto &field : item->Fields()) {
            if (field->Name().compare(QStringLiteral("PeriodScoreID"), Qt::CaseInsensitive) == 0)
                continue;
            const bool numeric = field->DataType() == VarType::Integer || field->DataType() == VarType::Double;
            const bool differs = numeric
                ? Conv::Val(Variant::TrimmedText(field->Value())) != Conv::Val(Variant::TrimmedText(field->OriginalValue()))
                : Variant::TrimmedText(field->Value()) != Variant::TrimmedText(field->OriginalValue());
            if (differs) {
                changed = true;
                break;
            }
        }
    }
    if (changed)
        Q_EMIT RecordChanged();
    return changed;
}

bool CPeriodScores::ValidatePeriodScores()
{
    m_errors.clear();
    bool valid = true;
    for (auto &item : m_items)
        valid = item->ValidatePeriodScore() && valid;
    if (!valid)
        Q_EMIT RecordInvalid();
    return valid;
}

bool CPeriodScores::Save()
{
    short cancel = 0;
    Q_EMIT BeforeRecordSave(cancel);
    if (cancel != 0)
        return false;
    if (!ValidatePeriodScores())
        return false;
    try {
        TransactionGuard transaction(m_connection);
        WriteGuard::Check(m_connection, QStringLiteral("Save Scores"));
        Command command(m_connection);
        for (auto &item : m_items) {
            if (!item->DataChanged() && item->State() != kEditAdd)
                continue;
            CFields &fields = item->Fields();
            const auto value = [&fields](const char *name, bool isFlag) {
                const CField *field = fields.Item(QString::fromLatin1(name));
                return field ? periodValue(*field, isFlag) : (isFlag ? QVariant(0) : QVariant());
            };
            QVariantList params{value("ScheduleID", false), value("Period", false), value("AwayScore", false),
                                value("HomeScore", false), value("Postponed", true), value("IgnoreWeb", true)};
            if (item->State() == kEditAdd) {
                command.Execute(QStringLiteral("INSERT INTO PeriodScore (ScheduleID, Period, AwayScore, HomeScore, "
                                               "Postponed, IgnoreWeb) VALUES (?, ?, ?, ?, ?, ?)"),
                                params, QStringLiteral("Save Period Scores"));
            } else {
                params.append(value("PeriodScoreID", false));
                command.Execute(QStringLiteral("UPDATE PeriodScore SET ScheduleID = ?, Period = ?, AwayScore = ?, "
                                               "HomeScore = ?, Postponed = ?, IgnoreWeb = ? WHERE PeriodScoreID = ?"),
                                params, QStringLiteral("Save Period Scores"));
            }
        }
        transaction.Commit();
        // The items learn the keys of the rows just inserted, so saving again updates them.
        if (m_period != 0 && m_scheduleID != 0 && m_items.Count() > 0) {
            const Recordset kept = m_rstData;
            GetPeriodScores(false);
            m_rstData = kept;
        }
    } catch (const CorbaltError &e) {
        m_errors.append(e.Description());
        throw CorbaltError(modCorbalt::kSaveFailed, QStringLiteral("Save Period Scores"), e.Description());
    }
    Q_EMIT RecordSaveComplete();
    return true;
}

bool CPeriodScores::Clear()
{
    m_items.Clear();
    return false;
}

CPeriodScore *CPeriodScores::Item(const QVariant &vIndex)
{
    auto *item = m_items.FindItem(vIndex);
    return item ? item->get() : nullptr;
}

} // namespace Corbalt
