#pragma once

#include <QString>

namespace Corbalt::Shell {

// The company INI file "QZVSystems.ini" in the parent folder of the program folder.
QString CompanyIniFile(const QString &programFolder);

// The value of key in [section] of an INI file; empty when the file, section or key is missing.
QString ReadIniValue(const QString &file, const QString &section, const QString &key);

} // namespace Corbalt::Shell
