/*
 * Maps class identifiers to factories that make report controls, and procedure names to the C++
 * functions that return report rows. Both tables live in one shared instance, which must be filled
 * before Create or Procedure can find anything.
 */
#include "reports/ReportRegistry.h"

#include "common/CorbaltError.h"

namespace Corbalt::Reports {

ReportRegistry &ReportRegistry::Instance()
{
    static ReportRegistry registry;
    return registry;
}

void ReportRegistry::Register(const QString &classIdentifier, Factory factory)
{
    m_factories.insert(classIdentifier, std::move(factory));
}

void ReportRegistry::Register(const ReportKindInfo &kind, const ReportVariant &variant)
{
    // The lambda keeps its own copies of kind and variant, so the caller's may go, and each call
    // builds a separate control.
    Register(kind.classIdentifier, [kind, variant] { return std::make_unique<GenericReportControl>(kind, variant); });
}

void ReportRegistry::Unregister(const QString &classIdentifier) { m_factories.remove(classIdentifier); }

bool ReportRegistry::Contains(const QString &classIdentifier) const { return m_factories.contains(classIdentifier); }

std::unique_ptr<ReportControl> ReportRegistry::Create(const QString &classIdentifier) const
{
    const auto it = m_factories.constFind(classIdentifier);
    if (it == m_factories.cend())
        throw CorbaltError(kCannotCreateReport, QStringLiteral("Create Report"),
                           QStringLiteral("The report control \"%1\" is not installed.").arg(classIdentifier));
    return (*it)();
}

void ReportRegistry::RegisterProcedure(const QString &name, ReportProcedure procedure)
{
    // Registration, removal and lookup all lower the name, so they agree whatever its case.
    m_procedures.insert(name.toLower(), std::move(procedure));
}

void ReportRegistry::UnregisterProcedure(const QString &name) { m_procedures.remove(name.toLower()); }

const ReportProcedure *ReportRegistry::Procedure(const QString &name) const
{
    const auto it = m_procedures.constFind(name.toLower());
    // The pointer leads into the table, so a later change to the procedures can leave it dangling.
    return it == m_procedures.cend() ? nullptr : &it.value();
}

} // namespace Corbalt::Reports
