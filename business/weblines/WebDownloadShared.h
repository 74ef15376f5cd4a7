#pragma once

// What the web downloads (lines, lists, schedules, scores) share beyond their base classes.

#include "business/weblines/frmStatus.h"
#include "business/weblines/frmWeb.h"

#include <QString>
#include <QVariant>

namespace Corbalt::WebDownload {

// A stored value as text; empty for Null.
inline QString TextOf(const QVariant &value)
{
    return value.isNull() || !value.isValid() ? QString() : value.toString();
}

// Both windows go away on every way out of a download.
inline void UnloadWindows()
{
    frmWeb::Default().Unload();
    frmStatus::Default().Unload();
}

} // namespace Corbalt::WebDownload
