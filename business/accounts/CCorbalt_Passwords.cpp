// The password seal of CCorbalt's opening: here beside the manager and the users whose rows it
// hashes, so that datacore includes neither.
#include "business/datacore/CCorbalt.h"

#include "business/accounts/CManager.h"
#include "business/accounts/CUser.h"

#include <QDebug>

namespace Corbalt {

// A clear-text password an older book carried over is hashed as soon as the program opens the
// book. A book that cannot be written to now keeps it until the manager is next read; the
// opening itself does not fail on it.
void CCorbalt::SealCarriedPasswords(const Platform::Connection &connection)
{
    try {
        CManager::HashCarriedPasswords(connection);
        CUser::HashClearPasswords(connection);
    } catch (const CorbaltError &e) {
        qWarning().noquote() << QStringLiteral("A stored password could not be hashed yet: %1").arg(e.Description());
    }
}

} // namespace Corbalt
