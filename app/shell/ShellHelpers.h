#pragma once

#include <QString>

namespace Corbalt::Shell {

// Readers of an INI file that may be missing (the product's "Corbalt.ini"); sections come with
// their brackets. The boolean is true exactly when the trimmed value reads as the number 1; an
// empty value, a missing key or file, or any failure gives the default. The string is the value
// as written: a missing key reads empty, and only a missing file (or a failure) gives the default.
bool ReadINIBoolean(const QString &iniFile, const QString &section, const QString &key, bool defaultValue);
// The same through CCommon::ReadINIKey, for a setting that grants rights: a comment or a longer
// key name never counts.
bool ReadINIBooleanStrict(const QString &iniFile, const QString &section, const QString &key, bool defaultValue);
QString ReadINIString(const QString &iniFile, const QString &section, const QString &key, const QString &defaultValue);

} // namespace Corbalt::Shell
