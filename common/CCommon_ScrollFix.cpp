#include "common/CCommon.h"

#include <QObject>
#include <QPointer>

namespace Corbalt {

namespace {

// One window at a time per thread carried the fix, and so it stays.
struct ScrollColourHook
{
    QPointer<QObject> window;
    bool hooked = false;
};

thread_local ScrollColourHook t_hook;

} // namespace

void CCommon::EnableScrollFix(QObject *hwnd)
{
    if (t_hook.hooked)
        return;
    t_hook.window = hwnd;
    t_hook.hooked = true;
}

void CCommon::DisableScrollFix()
{
    if (!t_hook.hooked)
        return;
    t_hook.window = nullptr;
    t_hook.hooked = false;
}

} // namespace Corbalt
