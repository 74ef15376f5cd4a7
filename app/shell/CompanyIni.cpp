#include "app/shell/CompanyIni.h"

#include <QDir>
#include <QFile>
#include <QTextStream>

namespace Corbalt::Shell {

QString CompanyIniFile(const QString &programFolder)
{
    QDir folder(programFolder);
    folder.cdUp();
    return folder.filePath(QStringLiteral("QZVSystems.ini"));
}

QString ReadIniValue(const QString &file, const QString &section, const QString &key)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    QTextStream in(&f);
    const QString header = QLatin1Char('[') + section + QLatin1Char(']');
    bool inSection = false;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            inSection = line.compare(header, Qt::CaseInsensitive) == 0;
            continue;
        }
        if (!inSection)
            continue;
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq > 0 && line.left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0)
            return line.mid(eq + 1).trimmed();
    }
    return QString();
}

} // namespace Corbalt::Shell
