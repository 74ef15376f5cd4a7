/*
 * Decides between the embedded product database and a server by whether the company INI file names
 * a data path, and opens the one chosen.
 */
#include "app/shell/ProductConnection.h"

#include "app/shell/CompanyIni.h"

#include <QDir>

namespace Corbalt::Shell {

ProductDataSource ProductSource(const QString &programFolder)
{
    const QString dataPath = CompanyDataPath(programFolder, QStringLiteral("[Corbalt]"));
    if (!dataPath.isEmpty())
        return {dataPath, true};
    // For the program folder "/opt/app" this gives "/opt/app/Data/", with the closing slash
    // marking a folder.
    return {QDir(programFolder).filePath(QStringLiteral("Data")) + QLatin1Char('/'), false};
}

void OpenProductDatabase(CCorbalt &corbalt, const QString &programFolder)
{
    const ProductDataSource source = ProductSource(programFolder);
    corbalt.OpenConnection(source.dataSource, QString(), source.clientServer);
}

} // namespace Corbalt::Shell
