#pragma once

#include <QString>

namespace Corbalt::Shell {

// The company INI file "QZVSystems.ini" in the parent folder of the program folder.
QString CompanyIniFile(const QString &programFolder);

// "DataPath" of a section ("[Corbalt]", "[QZV Systems]") of the company INI file; empty when the
// file is missing or does not name one, which means the embedded databases.
QString CompanyDataPath(const QString &programFolder, const QString &section);

} // namespace Corbalt::Shell
