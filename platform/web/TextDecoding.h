#pragma once

#include <QByteArray>
#include <QString>

namespace Corbalt::Platform {

// The sites the downloads read were written for Windows: a page is Windows-1252 unless it says
// it is UTF-8, in its Content-Type header, a meta tag or an XML declaration near its start.
QString DecodePage(const QByteArray &body, const QByteArray &contentType = QByteArray());

bool DeclaresUtf8(const QByteArray &body, const QByteArray &contentType = QByteArray());

// Windows-1252 to text; the five bytes the code page leaves unassigned map to the same code points,
// as Windows itself does.
QString FromWindows1252(const QByteArray &bytes);

} // namespace Corbalt::Platform
