/*
 * Looks for each wanted function name in turn among the user's loaded functions and stops at the
 * first match.
 */
#include "app/screenkit/UserRights.h"

#include "business/accounts/CUser.h"
#include "common/Variant.h"

namespace Corbalt::ScreenKit {

bool HoldsAnyFunction(CUser &user, const QString &functions)
{
    Platform::Recordset &granted = user.rstAppFunctions();
    if (!granted.IsOpen() || granted.RecordCount() == 0)
        return false;
    const QStringList wanted = functions.split(u'*', Qt::SkipEmptyParts);
    for (const QString &name : wanted) {
        // Each name needs a fresh pass from the first record; the scan moves the recordset's own
        // position and does not put it back.
        for (granted.MoveFirst(); !granted.IsEOF(); granted.MoveNext()) {
            if (Variant::Text(granted.Value(QStringLiteral("AppFunction"))).compare(name, Qt::CaseInsensitive) == 0)
                return true;
        }
    }
    return false;
}

} // namespace Corbalt::ScreenKit
