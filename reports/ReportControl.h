#pragma once

// The interface of every report control: a host gives it a connection, parameters, an output
// format and a file name, runs it and reads the errors of the run. The members keep the names
// hosts bind to. State of the kind (parameters, errors, the current control) is shared by every
// instance of one kind, as each kind's module state was: creating an instance resets it.

#include "platform/recordset/Connection.h"
#include "reports/ReportKinds.h"
#include "reports/ReportVariant.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <chrono>
#include <memory>

namespace Corbalt::Reports {

class ReportPresenter;

// The texts a run can leave.
inline const QString kNoRecordsText = QStringLiteral("No Records Match Your Criteria.");
inline const QString kNothingToRunText = QStringLiteral("The report has no layout for the parameters chosen.");
inline const QString kTimedOutText = QStringLiteral("Report has timed-out. Select more parameter values.");
inline const QString kFormatNotSupportedText = QStringLiteral("Output format not supported.");
inline const QString kCouldNotSetParametersText = QStringLiteral("Could not set parameters.");
// The error number of the run's own refusals and of the parameter setters.
inline constexpr std::uint32_t kReportError = 99;
// How long a report's query may run.
inline constexpr std::chrono::milliseconds kReportTimeLimit = std::chrono::seconds(1200);

class ReportControl
{
public:
    virtual ~ReportControl();
    ReportControl(const ReportControl &) = delete;
    ReportControl &operator=(const ReportControl &) = delete;

    // Runs the report. Option 2 saves and presents the output; any other writes it only.
    // sFileName is not used (the output goes to FileName). Failures become the run's error text.
    void RunReport(short iOutputOption = 0, const QString &sFileName = QString());

    QString CorbaltCode() const { return m_corbaltCode; }
    void SetCorbaltCode(const QString &value) { m_corbaltCode = value; }
    QString CorbaltName() const { return m_corbaltName; }
    void SetCorbaltName(const QString &value) { m_corbaltName = value; }
    short ParameterCount() const { return m_kind.parameterCount; }
    QString ReportName() const { return m_reportName; }
    void SetReportName(const QString &value) { m_reportName = value; }
    QString FileName() const { return m_fileName; }
    void SetFileName(const QString &value) { m_fileName = value; }
    // "EXCEL", "TEXT" or "HTML", compared exactly.
    QString OutputFormat() const { return m_outputFormat; }
    void SetOutputFormat(const QString &value) { m_outputFormat = value; }
    qint32 RecordsProcessed() const; // always 0
    short ErrorListCount() const;
    QString ErrorText(short index) const; // 1 to ErrorListCount; "" for any other
    // The host's connection (shared, not copied); a new unopened one when none was set.
    Platform::Connection ActiveConnection() const;
    void SetActiveConnection(const Platform::Connection &connection);
    // Positions 0 to ParameterCount; any other throws error 9 and changes nothing.
    QVariant Parameter(short index) const;
    void SetParameter(short index, const QVariant &value);
    QString ParameterSource(short) const { return QString(); }
    short ParameterType(short) const { return 0; }
    QString ParameterName(short) const { return QString(); }
    bool QueryProcessing() const;
    // Recorded only: a run goes on unaffected.
    void CancelProcessing();

    // --- For the host and the report's own code
    const ReportKindInfo &Kind() const { return m_kind; }
    // Whether the run found a player with an overpayment (reports that ask CountOverpayments).
    bool OverpaymentsExist() const;
    // The presenter of this control's output; the default one (ReportPresenter::Default) when
    // none is set. Not owned.
    void SetPresenter(ReportPresenter *presenter) { m_presenter = presenter; }
    // The limit of the report's query (kReportTimeLimit unless set).
    void SetQueryTimeLimit(std::chrono::milliseconds limit) { m_timeLimit = limit; }
    // The control of this kind whose RunReport was called last; null before any, or when it went.
    ReportControl *CurrentControl() const;

protected:
    ReportControl(ReportKindInfo kind, ReportVariant variant);

private:
    struct KindState;
    void processReport();
    QString presentedPath() const;

    ReportKindInfo m_kind;
    ReportVariant m_variant;
    std::shared_ptr<KindState> m_state; // shared by every control of the kind
    QString m_corbaltCode, m_corbaltName, m_reportName, m_fileName, m_outputFormat;
    ReportPresenter *m_presenter = nullptr; // not owned
    std::chrono::milliseconds m_timeLimit = kReportTimeLimit;
};

// A report control of a kind described at run time (the registry's, and the tests' dummy kinds).
class GenericReportControl final : public ReportControl
{
public:
    GenericReportControl(ReportKindInfo kind, ReportVariant variant)
        : ReportControl(std::move(kind), std::move(variant))
    {
    }
};

} // namespace Corbalt::Reports
