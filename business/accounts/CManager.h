#pragma once

#include <QString>

namespace Corbalt {

// The book manager's row and the house rules it holds.
class CManager
{
public:
    // A vig or price text: a whole number with an optional sign, or "EVEN" in any case. The
    // message is written only on failure. No range test: callers that need one add it.
    static bool ValidateVig(const QString &sVig, QString &sMsg);
};

} // namespace Corbalt
