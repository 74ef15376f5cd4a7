#include "business/reference/CReports.h"

#include "business/datacore/modCorbalt.h"
#include "common/Conversion.h"
#include "common/Variant.h"
#include "platform/recordset/Recordset.h"
#include "productinfo/CQZV.h"

namespace Corbalt {

namespace {

const QString kSource = QStringLiteral("Get Reports");

QString trimmedText(const Platform::Recordset &rst, const QString &column)
{
    return Conv::Trim(Variant::Text(rst.Value(column)));
}

// The product code and the report name are bound, and compared as names are: without case and
// outer blanks. Reports without a sort order come first, as the original's server put them.
QString reportsSql(bool byName, bool activeOnly)
{
    QString sql = QStringLiteral(
        "SELECT R.ReportID, R.Name, R.Description, R.Active, R.Object FROM Report R "
        "INNER JOIN Product P ON P.ProductID = R.ProductID AND lower(trim(P.ProductCode)) = lower(trim(?))");
    QStringList conditions;
    if (byName)
        conditions << QStringLiteral("lower(trim(R.Name)) = lower(trim(?))");
    if (activeOnly)
        conditions << QStringLiteral("R.Active = 1");
    if (!conditions.isEmpty())
        sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    return sql + QStringLiteral(" ORDER BY R.SortOrder NULLS FIRST, R.ReportID");
}

} // namespace

CReports::CReports()
    : m_oQZV(std::make_shared<CQZV>())
{
}

bool CReports::GetReports(const QString &sReport, bool bActiveOnly, ListBox *vBox)
{
    try {
        if (!m_oQZV || !m_oQZV->Product())
            throw CorbaltError(modCorbalt::kReadFailed, kSource,
                               QStringLiteral("There is no connection to the QZV Systems database."));
        QVariantList params{m_oQZV->Product()->Code()};
        if (!sReport.isEmpty())
            params.append(sReport);

        Platform::Recordset rst;
        rst.Open(reportsSql(!sReport.isEmpty(), bActiveOnly), m_oQZV->ActiveConnection(), params);
        for (rst.MoveFirst(); !rst.IsEOF(); rst.MoveNext()) {
            const qint16 id = Conv::CInt(rst.Value(QStringLiteral("ReportID")));
            if (id == 0)
                continue;
            CReport report;
            report.m_reportID = id;
            report.m_name = trimmedText(rst, QStringLiteral("Name"));
            report.m_description = trimmedText(rst, QStringLiteral("Description"));
            report.m_objectName = trimmedText(rst, QStringLiteral("Object"));
            const QVariant active = rst.Value(QStringLiteral("Active"));
            report.m_active = !Variant::IsNull(active) && active.toInt() == 1;
            m_items.AddOrRaise(std::move(report), QString::number(id));
        }
        FillBox(vBox, rst, 1, 0);
        return true;
    } catch (const CorbaltError &e) {
        throw CorbaltError(modCorbalt::kReadFailed, kSource, e.Description());
    }
}

const CReport *CReports::Item(const QString &key) const
{
    return m_items.Find(key);
}

const CReport *CReports::Item(qsizetype position) const
{
    if (position < 1 || position > m_items.Count())
        return nullptr;
    return &m_items.Item(position);
}

} // namespace Corbalt
