#pragma once

// The save dialog of a report's output (the screens' and the report host's), answered by a test:
// it records each question and gives the answer set (an empty one is a Cancel).

#include "reports/host/OutputFile.h"

#include <QList>
#include <QStringList>

namespace Corbalt::Testing {

class RecordingSaveDialog final : public Reports::SaveFileDialog
{
public:
    QString GetSaveFileName(QWidget *, const QString &title, const QString &proposedPath, const QString &filter) override
    {
        calls << QStringList{title, proposedPath, filter};
        return answer;
    }
    QList<QStringList> calls; // title, proposed path, filter
    QString answer;
};

} // namespace Corbalt::Testing
