#include "business/accounts/CManager.h"

#include <QRegularExpression>

namespace Corbalt {

bool CManager::ValidateVig(const QString &sVig, QString &sMsg)
{
    // Only the emptiness test trims: "EVEN " is not a vig.
    if (sVig.toUpper() == QLatin1String("EVEN"))
        return true;
    if (sVig.trimmed().isEmpty()) {
        sMsg = QStringLiteral("A vig amount is required");
        return false;
    }
    static const QRegularExpression wholeNumber(QStringLiteral("^[+-]?[0-9]+$"));
    if (wholeNumber.match(sVig).hasMatch())
        return true;
    sMsg = QStringLiteral("Invalid vig amount");
    return false;
}

} // namespace Corbalt
