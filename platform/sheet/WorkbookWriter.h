#pragma once

#include "platform/sheet/Worksheet.h"

#include <QString>

namespace Corbalt::Sheet {

// Writes the sheet as the one worksheet of an xlsx workbook at path. The workbook is made under
// a temporary name beside path and renamed into place when complete, so a failure never leaves
// half a file over a good one. Throws CorbaltError (source "Save Workbook") when it cannot.
void SaveWorkbook(const Worksheet &sheet, const QString &path);

} // namespace Corbalt::Sheet
