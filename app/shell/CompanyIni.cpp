/*
 * Finds the company INI file one folder above the program and reads a section's data path from it,
 * looking at the disk afresh on each call.
 */
#include "app/shell/CompanyIni.h"

#include "common/CCommon.h"

#include <QDir>

namespace Corbalt::Shell {

QString CompanyIniFile(const QString &programFolder)
{
    QDir folder(programFolder);
    folder.cdUp();
    return folder.filePath(QStringLiteral("QZVSystems.ini"));
}

QString CompanyDataPath(const QString &programFolder, const QString &section)
{
    CCommon common;
    const QString ini = CompanyIniFile(programFolder);
    if (!common.FileExists(ini))
        return QString();
    return common.ReadINI(ini, section, QStringLiteral("DataPath")).trimmed();
}

} // namespace Corbalt::Shell
