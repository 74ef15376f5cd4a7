/*
 * Pushes one wait cursor on Qt's override stack and pops it once, at release() or destruction.
 */
#include "ScopedGuards.h"

#include <QApplication>

namespace Corbalt::ScreenKit {

BusyCursor::BusyCursor()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

BusyCursor::~BusyCursor()
{
    release();
}

void BusyCursor::release()
{
    if (m_on)
        QApplication::restoreOverrideCursor();
    // Later calls, the destructor's included, then pop nothing.
    m_on = false;
}

} // namespace Corbalt::ScreenKit
