#pragma once

#include "business/wagerbook/CWagers.h"

#include <QString>
#include <QStringList>

namespace Corbalt::Testing {

// Everything a clerk said no to or was refused with, of a wager save, for a test's failure message.
inline QString WagerSaveReasons(CWagers &wagers)
{
    QStringList all = wagers.Errors();
    for (const CWagers::SaveOutcome &outcome : wagers.SaveOutcomes())
        all << outcome.message;
    for (auto &wager : wagers) {
        all << wager->Errors() << wager->Picks().Errors();
        for (auto &pick : wager->Picks())
            all << pick->Errors();
    }
    all.removeAll(QString());
    return all.join(QStringLiteral("; "));
}

} // namespace Corbalt::Testing
