/*
 * Reuses the loader's progress window as a splash, passing fixed arguments and clearing its logo
 * label once it is built.
 */
#include "dbtools/install/frmSplash.h"

#include <QLabel>

namespace Corbalt::Install {

frmSplash::frmSplash(QWidget *parent)
    : frmLoadCorbalt(QStringLiteral("Corbalt"), QString(), false, parent)
{
    setObjectName(QStringLiteral("frmSplash"));
    if (auto *logo = findChild<QLabel *>(QStringLiteral("picLogo")))
        logo->clear();
}

} // namespace Corbalt::Install
