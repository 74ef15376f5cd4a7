/*
 * Reads the reports of one product, and the parameters each report asks for, from the database
 * into lists keyed by ID. GetReports takes the product code and the connection from its CQZV
 * object, fills the reports and then, when the options ask for it and no report name was given,
 * has loadParameters attach the parameters. GetParameters instead loads one report's parameters
 * over a connection its caller passes, and needs SetReportID first. Both ways end in LoadRows,
 * which relies on the rows arriving sorted by report. Errors are kept in m_errors, and the options
 * decide whether an unreadable report is dropped or ends the read.
 */
#include "business/reference/CReports.h"

#include "business/datacore/modCorbalt.h"
#include "common/Conversion.h"
#include "common/Variant.h"
#include "platform/recordset/Recordset.h"
#include "productinfo/CQZV.h"

namespace Corbalt {

namespace {

const QString kReportsSource = QStringLiteral("Get Reports");
const QString kParametersSource = QStringLiteral("Get Parameters");
// The first temporary ID of a parameter row whose own ID reads 0; the next ones count down.
constexpr qint32 kFirstTemporaryID = -99;

QString trimmedText(const Platform::Recordset &rst, const QString &column)
{
    return Conv::Trim(Variant::Text(rst.Value(column)));
}

// Only a stored 1 counts as set: NULL, empty, 0 and also -1 read as false.
bool flagOf(const QVariant &value)
{
    return !Variant::IsNull(value) && !Variant::IsEmpty(value) && value.toInt() == 1;
}

// An ID as the catalogue reads it: NULL or empty is 0; one that does not fit raises overflow.
qint32 idOf(const QVariant &value, bool wide)
{
    if (Variant::IsEmpty(value) || Variant::IsNull(value) || Variant::Text(value).trimmed().isEmpty())
        return 0;
    // The flag picks the conversion, and with it the range outside which an ID raises.
    return wide ? Conv::CLng(value) : Conv::CInt(value);
}

// The product code and the report name are bound, and compared as names are: without case and
// outer blanks.
QString reportConditions(bool byName, bool activeOnly)
{
    // The first placeholder is the product code; a second one, for the name, exists only when
    // byName is set. Callers must bind their values in that order and number.
    QString sql = QStringLiteral(
        "INNER JOIN Product PD ON PD.ProductID = R.ProductID AND lower(trim(PD.ProductCode)) = lower(trim(?))");
    QStringList conditions;
    if (byName)
        conditions << QStringLiteral("lower(trim(R.Name)) = lower(trim(?))");
    if (activeOnly)
        conditions << QStringLiteral("R.Active = 1");
    // With both conditions the text ends in " WHERE lower(trim(R.Name)) = lower(trim(?)) AND
    // R.Active = 1"; with neither there is no WHERE at all, and the join alone limits the rows to
    // the product.
    if (!conditions.isEmpty())
        sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    return sql;
}

// Reports without a sort order come first on both back-ends, where stored books list them.
QString reportsSql(bool byName, bool activeOnly)
{
    return QStringLiteral("SELECT R.ReportID, R.Name, R.Description, R.Active, R.Object FROM Report R ") +
           reportConditions(byName, activeOnly) + QStringLiteral(" ORDER BY R.SortOrder NULLS FIRST, R.ReportID");
}

// The left join keeps a parameter that has no control type; its Object is then NULL. The trailing
// blank matters, as callers append a WHERE or a join directly.
const QString kParameterColumns = QStringLiteral(
    "SELECT P.ReportParameterID, P.ReportID, P.Name, C.Object, P.SourceSQL, P.Required, P.Prompt, "
    "P.Description, P.DataType FROM ReportParameter P LEFT JOIN ControlType C ON C.ControlTypeID = P.ControlTypeID ");
// ReportID has to stay the first sort column: LoadRows stops at the first row of another report,
// so scattered rows would be read as several separate groups.
const QString kParameterOrder = QStringLiteral(" ORDER BY P.ReportID, P.SortOrder NULLS FIRST, P.ReportParameterID");

// A NULL or non-numeric ID gives 0 here rather than an error, and GetReports never stores a report
// under 0, so loadParameters passes over such a row.
qint64 rowReport(const Platform::Recordset &rst)
{
    return rst.Value(QStringLiteral("ReportID")).toLongLong();
}

} // namespace

// ---- CParameters -------------------------------------------------------------------------------

void CParameters::SetReportID(qint32 reportID)
{
    m_reportID = reportID;
    for (CParameter &parameter : m_items)
        parameter.m_reportID = reportID;
}

const CParameter *CParameters::Item(qsizetype position) const
{
    // Positions count from 1; anything outside the list gives a null pointer, so callers must test
    // the result.
    if (position < 1 || position > m_items.Count())
        return nullptr;
    return &m_items.Item(position);
}

// Expects the cursor on the first row of m_reportID and leaves it on the first row of the next
// report, or at the end. If a value raises, the cursor stays on the row that failed.
void CParameters::LoadRows(Platform::Recordset &rst)
{
    qint32 nextTemporary = kFirstTemporaryID;
    for (; !rst.IsEOF() && rowReport(rst) == m_reportID; rst.MoveNext()) {
        qint32 id = idOf(rst.Value(QStringLiteral("ReportParameterID")), true);
        // Two rows without an ID become -99 and -100. The count restarts on each call, so these
        // IDs are distinct within one report only.
        if (id == 0)
            id = nextTemporary--;
        CParameter parameter;
        parameter.m_parameterID = id;
        parameter.m_reportID = m_reportID;
        parameter.m_name = trimmedText(rst, QStringLiteral("Name"));
        parameter.m_prompt = trimmedText(rst, QStringLiteral("Prompt"));
        parameter.m_description = trimmedText(rst, QStringLiteral("Description"));
        parameter.m_dataType = trimmedText(rst, QStringLiteral("DataType"));
        parameter.m_sourceSQL = trimmedText(rst, QStringLiteral("SourceSQL"));
        parameter.SetControl(trimmedText(rst, QStringLiteral("Object")));
        parameter.m_required = flagOf(rst.Value(QStringLiteral("Required")));
        // A repeated key replaces the parameter held, which then stands last.
        const QString key = QString::number(id);
        m_items.Remove(key);
        m_items.Add(std::move(parameter), key);
    }
}

// Returns false without a query when no report ID is set, and false with an emptied list when the
// report has no parameters.
bool CParameters::GetParameters(const Platform::Connection &connection)
{
    if (m_reportID == 0)
        return false;
    try {
        Platform::Recordset rst;
        rst.Open(kParameterColumns + QStringLiteral("WHERE P.ReportID = ?") + kParameterOrder, connection,
                 QVariantList{m_reportID});
        // Cleared only after the query has opened, so a failed query leaves the earlier parameters
        // in place.
        m_items.Clear();
        if (rst.RecordCount() == 0)
            return false;
        rst.MoveFirst();
        LoadRows(rst);
        return true;
    } catch (const CorbaltError &e) {
        if (!e.Description().trimmed().isEmpty())
            m_errors.append(e.Description());
        throw CorbaltError(modCorbalt::kReadFailed, kParametersSource, e.Description());
    }
}

// ---- CReports ----------------------------------------------------------------------------------

CReports::CReports()
    : CReports(Options())
{
}

CReports::CReports(const Options &options)
    : m_options(options)
    , m_oQZV(std::make_shared<CQZV>())
{
}

bool CReports::GetReports(const QString &sReport, bool bActiveOnly, ListBox *vBox)
{
    try {
        if (!m_oQZV || !m_oQZV->Product())
            throw CorbaltError(modCorbalt::kReadFailed, kReportsSource,
                               QStringLiteral("There is no connection to the QZV Systems database."));
        const QString productCode = m_oQZV->Product()->Code();
        // The name is bound only when given, matching the placeholder that reportsSql adds under
        // the same test.
        QVariantList params{productCode};
        if (!sReport.isEmpty())
            params.append(sReport);

        Platform::Recordset rst;
        rst.Open(reportsSql(!sReport.isEmpty(), bActiveOnly), m_oQZV->ActiveConnection(), params);
        for (rst.MoveFirst(); !rst.IsEOF(); rst.MoveNext()) {
            qint32 id = 0;
            try {
                id = idOf(rst.Value(QStringLiteral("ReportID")), m_options.wideIDs);
            } catch (const CorbaltError &) {
                // Continuing still runs the loop's MoveNext, so just this report is left out.
                if (m_options.leaveOutUnreadable)
                    continue;
                throw;
            }
            if (id == 0)
                continue;
            CReport report;
            report.m_reportID = id;
            report.m_name = trimmedText(rst, QStringLiteral("Name"));
            report.m_description = trimmedText(rst, QStringLiteral("Description"));
            report.m_objectName = trimmedText(rst, QStringLiteral("Object"));
            report.m_active = flagOf(rst.Value(QStringLiteral("Active")));
            // Set even when parameters are not loaded, so the list knows its report.
            report.m_parameters.SetReportID(id);
            const QString key = QString::number(id);
            if (m_options.replaceRepeatedKeys)
                m_items.Remove(key);
            m_items.AddOrRaise(std::move(report), key);
        }
        // A report asked for by name comes back with an empty parameter list.
        if (m_options.withParameters && sReport.isEmpty())
            loadParameters(productCode, bActiveOnly);
        FillBox(vBox, rst, 1, 0);
        return true;
    } catch (const CorbaltError &e) {
        if (!e.Description().trimmed().isEmpty())
            m_errors.append(e.Description());
        // Errors from loadParameters pass through here as well: they are noted once, and leave
        // with the reports' source in place of the parameters' one.
        throw CorbaltError(modCorbalt::kReadFailed, kReportsSource, e.Description());
    }
}

// One query for the parameters of every report read, rather than one per report; a report whose
// rows cannot be read is left out as the options say, the others keep theirs.
void CReports::loadParameters(const QString &productCode, bool activeOnly)
{
    Platform::Recordset rst;
    try {
        rst.Open(kParameterColumns + QStringLiteral("INNER JOIN Report R ON R.ReportID = P.ReportID ") +
                     reportConditions(false, activeOnly) + kParameterOrder,
                 m_oQZV->ActiveConnection(), QVariantList{productCode});
    } catch (const CorbaltError &e) {
        if (!m_options.leaveOutUnreadable)
            throw CorbaltError(modCorbalt::kReadFailed, kParametersSource, e.Description());
        // Every report's parameter query would have failed: none of them can be run.
        m_errors.append(e.Description());
        // With no reports left, GetReports still returns true; the reason stands in m_errors.
        m_items.Clear();
        return;
    }
    rst.MoveFirst();
    while (!rst.IsEOF()) {
        const qint64 reportID = rowReport(rst);
        // The same decimal text GetReports used as the key, so the row finds its report.
        const QString key = QString::number(reportID);
        CReport *report = m_items.Find(key);
        try {
            // Rows of a report that is not held, such as one left out for its ID, are passed one
            // at a time.
            if (!report) {
                rst.MoveNext();
                continue;
            }
            // Filled apart and moved in when complete, so a failure midway never leaves a report
            // with part of its parameters. The ID must be set before LoadRows, which compares each
            // row with it.
            CParameters parameters;
            parameters.SetReportID(report->m_reportID);
            parameters.LoadRows(rst);
            report->m_parameters = std::move(parameters);
        } catch (const CorbaltError &e) {
            if (!m_options.leaveOutUnreadable)
                throw CorbaltError(modCorbalt::kReadFailed, kParametersSource, e.Description());
            m_errors.append(e.Description());
            m_items.Remove(key);
            // Moves past the rest of the failed report's rows, so that the next pass starts on
            // another report.
            while (!rst.IsEOF() && rowReport(rst) == reportID)
                rst.MoveNext();
        }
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
