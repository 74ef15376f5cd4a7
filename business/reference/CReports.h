#pragma once

#include "business/datacore/ListBox.h"
#include "common/KeyedCollection.h"
#include "platform/recordset/Connection.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace Corbalt {

class CQZV;

// One parameter of a report, as the reporting program builds its input row from it. Control is
// the kind of input ("TextBox", "ComboBox", "DatePicker", "LookUp", "MultiValue", "DateRange"),
// empty when the parameter names no known kind.
class CParameter
{
public:
    qint32 ParameterID() const { return m_parameterID; }
    qint32 ReportID() const { return m_reportID; }
    const QString &Name() const { return m_name; }
    const QString &Prompt() const { return m_prompt; }
    const QString &DataType() const { return m_dataType; }
    const QString &Description() const { return m_description; }
    const QString &SourceSQL() const { return m_sourceSQL; }
    const QString &Control() const { return m_control; }
    void SetControl(const QString &control) { m_control = control; }
    bool Required() const { return m_required; }

private:
    friend class CParameters;
    qint32 m_parameterID = 0;
    qint32 m_reportID = 0;
    QString m_name;
    QString m_prompt;
    QString m_dataType;
    QString m_description;
    QString m_sourceSQL;
    QString m_control;
    bool m_required = false;
};

// The parameters of one report in their sort order, keyed by the decimal text of their ID. A row
// whose ID reads 0 gets a temporary one: -99 for the first such row, then -100 and on.
class CParameters
{
public:
    qint32 ReportID() const { return m_reportID; }
    // Also moves the parameters already held to that report.
    void SetReportID(qint32 reportID);

    const QStringList &Errors() const { return m_errors; }
    void SetErrors(const QStringList &errors) { m_errors = errors; }
    qint32 Count() const { return static_cast<qint32>(m_items.Count()); }

    // Reads the report's parameters (every row: there is no active flag) in place of those held.
    // False when the report has none, or when ReportID is 0 (nothing is read then). A failure is
    // recorded in Errors and raised as ObjectError(2004) "Get Parameters" with its text.
    bool GetParameters(const Platform::Connection &connection);

    // By key text or by 1-based position; null when there is no such parameter.
    const CParameter *Item(const QString &key) const { return m_items.Find(key); }
    const CParameter *Item(qsizetype position) const;

    KeyedCollection<CParameter>::const_iterator begin() const { return m_items.begin(); }
    KeyedCollection<CParameter>::const_iterator end() const { return m_items.end(); }

private:
    friend class CReports;
    // Reads the rows of rst that belong to this report, from its current row on, and stops on the
    // first row of another report (or the end). Any failure is raised.
    void LoadRows(Platform::Recordset &rst);

    qint32 m_reportID = 0;
    QStringList m_errors;
    KeyedCollection<CParameter> m_items;
};

// One report of the product's catalogue: the report control that produces it is created by
// its class identifier (ObjectName).
class CReport
{
public:
    qint32 ReportID() const { return m_reportID; }
    const QString &Name() const { return m_name; }
    const QString &Description() const { return m_description; }
    bool Active() const { return m_active; }
    const QString &ObjectName() const { return m_objectName; }
    // Read with the report only when the catalogue is read with its parameters.
    const CParameters &Parameters() const { return m_parameters; }
    void SetParameters(const CParameters &parameters) { m_parameters = parameters; }

private:
    friend class CReports;
    qint32 m_reportID = 0;
    QString m_name;
    QString m_description;
    bool m_active = false;
    QString m_objectName;
    CParameters m_parameters;
};

// The reports of the running product, read from the catalogue in the maker's database through
// the program's CQZV (its connection and its product's code). A host makes one for each lookup.
class CReports
{
public:
    // How a catalogue is read. The default suits a host that looks one report up; the reporting
    // program reads the whole catalogue once, with every report's parameters, and keeps going
    // past a report it cannot use, which stays in the list it fills.
    struct Options
    {
        bool withParameters = false;     // each report's parameters, all in one query
        bool replaceRepeatedKeys = false; // a key read again replaces the report, at the end
        bool leaveOutUnreadable = false;  // a report whose parameters cannot be read, or whose ID
                                          // does not fit, is left out without a word
        bool wideIDs = false;             // IDs are 32-bit, else 16-bit
    };
    static Options ReportingProgramOptions() { return {true, true, true, true}; }

    CReports();
    explicit CReports(const Options &options);

    // Kept for the pattern of the data classes; the catalogue is read on oQZV's connection.
    const Platform::Connection &ActiveConnection() const { return m_connection; }
    void SetActiveConnection(const Platform::Connection &connection) { m_connection = connection; }

    // A CReports starts with a CQZV of its own, which has no connection: callers hand it the
    // program's, already connected, before GetReports.
    const std::shared_ptr<CQZV> &oQZV() const { return m_oQZV; }
    void SetoQZV(std::shared_ptr<CQZV> qzv) { m_oQZV = std::move(qzv); }

    const QStringList &Errors() const { return m_errors; }
    void SetErrors(const QStringList &errors) { m_errors = errors; }

    qint32 Count() const { return static_cast<qint32>(m_items.Count()); }

    // Loads the product's reports in their sort order, keyed by the decimal text of their ID
    // ("12"): all of them, or those named sReport (compared without case and outer blanks), the
    // active ones only when bActiveOnly. A row whose ID is 0 is listed in vBox but not loaded.
    // vBox, when given, is cleared and gets every row's trimmed name with its ID as item data.
    // Returns true, also when nothing matched. A failure (no open connection, a refused
    // statement, an ID beyond 16 bits, a key already loaded by an earlier call) raises
    // ObjectError(2004) "Get Reports" with the cause's text; reports loaded before it stay.
    // Options may leave out such reports instead, or replace a repeated key.
    bool GetReports(const QString &sReport, bool bActiveOnly, ListBox *vBox = nullptr);

    // By key text or by 1-based position; null when there is no such report.
    const CReport *Item(const QString &key) const;
    const CReport *Item(qsizetype position) const;

    KeyedCollection<CReport>::const_iterator begin() const { return m_items.begin(); }
    KeyedCollection<CReport>::const_iterator end() const { return m_items.end(); }

private:
    void loadParameters(const QString &productCode, bool activeOnly);

    Options m_options;
    Platform::Connection m_connection; // not owned: the program's one connection
    std::shared_ptr<CQZV> m_oQZV;      // shared with the program
    QStringList m_errors;
    KeyedCollection<CReport> m_items;
};

} // namespace Corbalt
