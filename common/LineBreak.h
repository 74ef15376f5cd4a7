#pragma once

#include <QString>

namespace Corbalt {

// The line break of the program's messages, tickets and text files: CR LF, as the files' readers
// and the printed sheets expect it.
inline const QString kCrLf = QStringLiteral("\r\n");

} // namespace Corbalt
