#pragma once

// Shared between the source files of the common utility class; not for use elsewhere.

#include <QByteArray>
#include <QChar>
#include <QString>

namespace Corbalt::detail {

// The Windows-1252 code page, which key codes and old settings files use.
QChar Cp1252ToChar(int code);
int CharToCp1252(QChar character); // 63 ('?') for a character the code page lacks

// Text of a settings file: UTF-8, or Windows-1252 when the bytes are not UTF-8 (a file
// brought over from an old installation).
QString DecodeSettingsText(const QByteArray &bytes);

} // namespace Corbalt::detail
