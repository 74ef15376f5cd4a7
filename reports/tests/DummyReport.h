#pragma once

// A report kind of the tests' own, and a presenter that records what a run asks to show.

#include "common/CorbaltError.h"
#include "reports/ReportControl.h"
#include "reports/ReportPresenter.h"
#include "reports/ReportRegistry.h"

#include <QStringList>

namespace Corbalt::Reports::Testing {

inline const QString kDummyIdentifier = QStringLiteral("QZXBDummyRpt.XBDummyRpt");

inline ReportKindInfo DummyKind(short parameterCount = 3)
{
    return {kDummyIdentifier, parameterCount, SheetConstants{QStringLiteral("Arial"), 10, 1, true, 10}};
}

class RecordingPresenter final : public ReportPresenter
{
public:
    void RestorePointer() override { calls.append(QStringLiteral("pointer")); }
    void ShowTextFile(const QString &path, int fontSize, int orientation, int zoomFactor) override
    {
        calls.append(QStringLiteral("viewer %1 %2 %3 %4").arg(path).arg(fontSize).arg(orientation).arg(zoomFactor));
        if (!failWith.isEmpty())
            throw CorbaltError(ObjectError(2001), QStringLiteral("Show File"), failWith);
    }
    void OpenDocument(const QString &path) override
    {
        calls.append(QStringLiteral("open ") + path);
        if (!failWith.isEmpty())
            throw CorbaltError(ObjectError(2002), QStringLiteral("Open Document"), failWith);
    }

    QStringList calls;
    QString failWith; // the viewer's or the desktop's failure
};

// A control of the dummy kind, made as a host makes one: through the registry.
inline std::unique_ptr<ReportControl> MakeDummy(const ReportVariant &variant, short parameterCount = 3)
{
    ReportRegistry::Instance().Register(DummyKind(parameterCount), variant);
    auto control = ReportRegistry::Instance().Create(kDummyIdentifier);
    ReportRegistry::Instance().Unregister(kDummyIdentifier);
    return control;
}

} // namespace Corbalt::Reports::Testing
