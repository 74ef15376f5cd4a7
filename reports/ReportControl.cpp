#include "reports/ReportControl.h"

#include "common/CorbaltError.h"
#include "common/RuntimeErrors.h"
#include "common/Variant.h"
#include "platform/recordset/SqlDialect.h"
#include "platform/recordset/StatementTimeLimit.h"
#include "platform/sheet/WorkbookWriter.h"
#include "reports/ReportDataHelpers.h"
#include "reports/ReportPresenter.h"
#include "reports/ReportRegistry.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHash>

namespace Corbalt::Reports {

// The module state of a control kind, shared by its instances.
struct ReportControl::KindState
{
    QVariantList parameters;
    Platform::Connection connection;
    bool hasConnection = false;
    short outputOption = 0;
    bool queryProcessing = false;
    bool cancelRequest = false;
    qint32 records = 0;
    QStringList errors;
    ReportControl *current = nullptr; // not owned; cleared when it goes
    bool overpayments = false;
};

namespace {

std::shared_ptr<void> stateOf(const QString &classIdentifier, const std::function<std::shared_ptr<void>()> &make)
{
    static QHash<QString, std::shared_ptr<void>> states;
    auto it = states.find(classIdentifier);
    if (it == states.end())
        it = states.insert(classIdentifier, make());
    return *it;
}

// A failure the run reports in the words of the Part's table.
[[noreturn]] void refuse(const QString &description)
{
    throw CorbaltError(kReportError, QStringLiteral("ProcessReport"), description);
}

QString suffixOf(const QString &path) { return QFileInfo(path).suffix().toLower(); }

} // namespace

ReportControl::ReportControl(ReportKindInfo kind, ReportVariant variant)
    : m_kind(std::move(kind))
    , m_variant(std::move(variant))
{
    m_state = std::static_pointer_cast<KindState>(
        stateOf(m_kind.classIdentifier, [] { return std::static_pointer_cast<void>(std::make_shared<KindState>()); }));
    // A new control of the kind starts the kind's parameters and errors afresh, for every
    // control of the kind; the last position holds no value.
    m_state->parameters = QVariantList(m_kind.parameterCount + 1);
    for (short i = 0; i < m_kind.parameterCount; ++i)
        SetParameter(i, QString());
    m_state->errors.clear();
    m_state->queryProcessing = false;
    m_state->records = 0;
}

ReportControl::~ReportControl()
{
    if (m_state->current == this)
        m_state->current = nullptr;
}

qint32 ReportControl::RecordsProcessed() const { return m_state->records; }
short ReportControl::ErrorListCount() const { return short(m_state->errors.size()); }

QString ReportControl::ErrorText(short index) const
{
    return index >= 1 && index <= m_state->errors.size() ? m_state->errors.at(index - 1) : QString();
}

Platform::Connection ReportControl::ActiveConnection() const
{
    return m_state->hasConnection ? m_state->connection : Platform::Connection();
}

void ReportControl::SetActiveConnection(const Platform::Connection &connection)
{
    m_state->connection = connection;
    m_state->hasConnection = true;
}

QVariant ReportControl::Parameter(short index) const
{
    if (index < 0 || index > m_kind.parameterCount)
        RuntimeError::Raise(RuntimeError::SubscriptOutOfRange, QStringLiteral("Parameter"));
    return m_state->parameters.at(index);
}

void ReportControl::SetParameter(short index, const QVariant &value)
{
    if (index < 0 || index > m_kind.parameterCount)
        RuntimeError::Raise(RuntimeError::SubscriptOutOfRange, QStringLiteral("Parameter"));
    m_state->parameters[index] = value;
}

bool ReportControl::QueryProcessing() const { return m_state->queryProcessing; }
void ReportControl::CancelProcessing() { m_state->cancelRequest = true; }
bool ReportControl::OverpaymentsExist() const { return m_state->overpayments; }
ReportControl *ReportControl::CurrentControl() const { return m_state->current; }

void ReportControl::RunReport(short iOutputOption, const QString &)
{
    m_state->errors.clear();
    m_state->records = 0;
    m_state->outputOption = iOutputOption;
    m_state->cancelRequest = false;
    m_state->current = this;
    processReport();
}

QString ReportControl::presentedPath() const
{
    // A page or a workbook is opened by the desktop's program for its kind of file, so its name
    // must say what it holds: a workbook ".xls" becomes ".xlsx" (the content is xlsx), and a name
    // of another kind gets the format's own extension.
    const auto it = m_variant.formats.constFind(m_outputFormat);
    if (it == m_variant.formats.cend())
        return m_fileName;
    const QString suffix = suffixOf(m_fileName);
    if (*it == Presentation::Workbook) {
        if (suffix == QLatin1String("xls"))
            return m_fileName + QLatin1Char('x');
        return suffix == QLatin1String("xlsx") ? m_fileName : m_fileName + QStringLiteral(".xlsx");
    }
    if (*it == Presentation::Page && suffix != QLatin1String("html") && suffix != QLatin1String("htm"))
        return m_fileName + QStringLiteral(".html");
    return m_fileName;
}

void ReportControl::processReport()
{
    KindState &state = *m_state;
    const auto fail = [&](const QString &description) {
        state.errors.append(description);
        state.queryProcessing = false;
    };
    const auto describe = [](const std::exception &e) {
        if (const auto *error = dynamic_cast<const CorbaltError *>(&e))
            return error->Description();
        return QString::fromUtf8(e.what());
    };

    // Failures until the output is open end the run with their description (a query the time
    // limit stopped with the time-out text).
    Platform::Recordset rows;
    std::unique_ptr<ReportSheet> sheet;
    std::unique_ptr<ReportTextFile> file;
    Presentation presentation = Presentation::Viewer;
    const QString path = presentedPath();
    try {
        const auto format = m_variant.formats.constFind(m_outputFormat);
        if (format == m_variant.formats.cend() || !m_variant.writer)
            refuse(kFormatNotSupportedText);
        presentation = *format;

        const Platform::Connection connection = ActiveConnection();
        if (!connection.IsOpen())
            throw CorbaltError(Platform::kObjectClosed, QStringLiteral("ProcessReport"),
                               QStringLiteral("Operation is not allowed when the object is closed."));
        if (m_variant.countsOverpayments)
            state.overpayments = CountOverpayments(connection);

        std::optional<ReportQuery> query;
        std::optional<ProcedureCall> call;
        const ReportProcedure *procedure = nullptr;
        if (m_variant.buildQuery) {
            query = m_variant.buildQuery(*this);
            // A report builds no statement for a choice it has no layout for (a grouping it
            // does not offer): said as such, not as the driver's empty-statement error.
            if (query->sql.trimmed().isEmpty())
                refuse(kNothingToRunText);
        } else {
            procedure = ReportRegistry::Instance().Procedure(m_variant.procedure);
            if (!procedure)
                refuse(QStringLiteral("The procedure %1 does not exist.").arg(m_variant.procedure));
            call.emplace(m_variant.procedure);
            if (m_variant.setParameters)
                m_variant.setParameters(*this, *call);
        }

        state.queryProcessing = true;
        {
            const auto limit = connection.Dialect().LimitStatementTime(connection, m_timeLimit,
                                                                       Platform::StatementPlans::ForValues);
            try {
                if (query)
                    rows.Open(query->sql, connection, query->parameters, query->kinds);
                else
                    rows = (*procedure)(connection, *call);
            } catch (const CorbaltError &error) {
                if (limit->Expired() || error.Description() == QLatin1String("Operation has been cancelled by the user."))
                    refuse(kTimedOutText);
                throw;
            }
        }
        if (!rows.IsOpen() || (rows.IsEOF() && !(m_variant.listsWithoutRows && m_variant.listsWithoutRows(*this))))
            refuse(kNoRecordsText);

        if (presentation == Presentation::Workbook)
            sheet = std::make_unique<ReportSheet>(m_kind.sheet);
        else
            file = std::make_unique<ReportTextFile>(path);
    } catch (const std::exception &e) {
        fail(describe(e));
        return;
    }

    // From here a failure of the writer drops the output: the workbook is never saved and the
    // file never takes FileName's place. A file already in its place stays when the window or
    // the program that shows it fails: the earlier file of that name is gone, and the message
    // names this one.
    try {
        ReportOutput output{*this, rows, sheet.get(), file.get(), m_variant.viewerOrientation};
        const QString text = m_variant.writerTextParameter >= 0
                                 ? Variant::Text(Parameter(short(m_variant.writerTextParameter)))
                                 : QString();
        m_variant.writer(output, text);
        if (file)
            file->Commit(); // written: kept even when nothing presents it

        QCoreApplication::processEvents(); // the host's pending messages, once

        if (state.outputOption == 2) {
            ReportPresenter *presenter = m_presenter ? m_presenter : ReportPresenter::Default();
            if (!presenter)
                refuse(QStringLiteral("No window is set up to show the report."));
            switch (presentation) {
            case Presentation::Workbook:
                Sheet::SaveWorkbook(*sheet, path);
                presenter->OpenDocument(path);
                break;
            case Presentation::Viewer:
                presenter->RestorePointer();
                presenter->ShowTextFile(path, m_variant.viewerFontSize, output.viewerOrientation, m_variant.viewerZoom);
                break;
            case Presentation::Page:
                presenter->OpenDocument(path);
                break;
            }
        }
    } catch (const std::exception &e) {
        fail(describe(e));
        return;
    }
    state.queryProcessing = false;
}

} // namespace Corbalt::Reports
