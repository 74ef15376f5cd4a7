#pragma once

// The compiled-in registry of report controls, by class identifier, and of the C++ procedures
// that stand in for the stored procedures of the reports, by name. Each report registers itself
// through RegisterAllReports (AllReports.h); hosts create controls with Create.

#include "reports/ReportControl.h"
#include "reports/ReportVariant.h"

#include <QHash>
#include <QString>

#include <functional>
#include <memory>

namespace Corbalt::Reports {

// The number and text of an identifier no report is registered under, as a component that is not
// installed.
inline constexpr std::uint32_t kCannotCreateReport = 429;

class ReportRegistry
{
public:
    using Factory = std::function<std::unique_ptr<ReportControl>()>;

    static ReportRegistry &Instance();

    // A later registration under the same identifier or name replaces the earlier.
    void Register(const QString &classIdentifier, Factory factory);
    // A control of a kind made of its constants and variant.
    void Register(const ReportKindInfo &kind, const ReportVariant &variant);
    void Unregister(const QString &classIdentifier);
    bool Contains(const QString &classIdentifier) const;
    // A new control; an unknown identifier throws CorbaltError kCannotCreateReport.
    std::unique_ptr<ReportControl> Create(const QString &classIdentifier) const;

    void RegisterProcedure(const QString &name, ReportProcedure procedure);
    void UnregisterProcedure(const QString &name);
    // Null when no procedure has that name (compared without regard to case).
    const ReportProcedure *Procedure(const QString &name) const;

private:
    ReportRegistry() = default;
    QHash<QString, Factory> m_factories;
    QHash<QString, ReportProcedure> m_procedures; // by lower-case name
};

} // namespace Corbalt::Reports
