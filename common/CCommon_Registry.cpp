// The short date format, the settings store and the start-up entry of the common utility class.
//
// The settings store stands in for the registry: one INI file in the user's configuration
// folder, with a group per root key and key path. Key paths and value names compare without
// regard to case, as the registry's did. The program's short date format is a value of the
// store, where the registry kept the user's ("Control Panel\International", "sShortDate").
// Programs start at log-on through the desktop's autostart entries.

#include "common/CCommon.h"

#include "common/Conversion.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>
#include <QUrl>

namespace Corbalt {

namespace {

const QString KeyMarker = QStringLiteral("%(key)");         // a key created without values
const QString DefaultValue = QStringLiteral("%(default)"); // the value without a name
const QString DefaultShortDateFormat = QStringLiteral("M/d/yyyy");

QString rootName(RegKeyType hKey)
{
    switch (hKey) {
    case RegKeyType::ClassesRoot:
        return QStringLiteral("HKEY_CLASSES_ROOT");
    case RegKeyType::CurrentUser:
        return QStringLiteral("HKEY_CURRENT_USER");
    case RegKeyType::LocalMachine:
        return QStringLiteral("HKEY_LOCAL_MACHINE");
    case RegKeyType::Users:
        return QStringLiteral("HKEY_USERS");
    case RegKeyType::CurrentConfig:
        return QStringLiteral("HKEY_CURRENT_CONFIG");
    }
    return QString();
}

// The store's group of a key; empty for a root key the store does not have.
QString keyGroup(RegKeyType hKey, const QString &keyName)
{
    const QString root = rootName(hKey);
    if (root.isEmpty())
        return QString();
    QStringList parts{root};
    for (const QString &part : QString(keyName).replace(QLatin1Char('\\'), QLatin1Char('/')).split(QLatin1Char('/'), Qt::SkipEmptyParts))
        parts << QString::fromLatin1(QUrl::toPercentEncoding(part.toLower(), " "));
    return parts.join(QLatin1Char('/'));
}

QString valueKey(const QString &valueName)
{
    return valueName.isEmpty() ? DefaultValue : QString::fromLatin1(QUrl::toPercentEncoding(valueName.toLower(), " "));
}

class Store
{
public:
    Store()
        : m_settings(CCommon::RegistryFile(), QSettings::IniFormat)
    {
    }

    bool keyExists(const QString &group)
    {
        m_settings.beginGroup(group);
        const bool exists = !m_settings.allKeys().isEmpty();
        m_settings.endGroup();
        return exists;
    }

    QSettings &settings() { return m_settings; }

    bool save()
    {
        QDir().mkpath(QFileInfo(CCommon::RegistryFile()).absolutePath());
        m_settings.sync();
        return m_settings.status() == QSettings::NoError;
    }

private:
    QSettings m_settings;
};

QString programTitle()
{
    if (QCoreApplication::instance() && !QCoreApplication::applicationName().isEmpty())
        return QCoreApplication::applicationName();
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(QLatin1Char('/'), -1);
}

QString programPath()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationFilePath();
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
}

// One argument of a desktop entry's Exec line, quoted as that format requires.
QString execArgument(const QString &argument)
{
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    bool needsQuotes = argument.isEmpty();
    for (const QChar c : argument)
        needsQuotes = needsQuotes || reserved.contains(c);
    if (!needsQuotes)
        return argument;
    QString quoted = QStringLiteral("\"");
    for (const QChar c : argument) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    return quoted + QLatin1Char('"');
}

// A string value of a desktop entry: backslashes escaped, '%' doubled in Exec.
QString entryValue(QString value, bool exec)
{
    value.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    if (exec)
        value.replace(QLatin1Char('%'), QStringLiteral("%%"));
    return value;
}

QString entryFileName(const QString &title, bool once)
{
    QString name = title;
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    if (name.startsWith(QLatin1Char('.')))
        name[0] = QLatin1Char('_');
    return name + (once ? QStringLiteral("-RunOnce.desktop") : QStringLiteral(".desktop"));
}

} // namespace

QString CCommon::RegistryFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/QZV Systems/Registry.ini");
}

QString CCommon::AutostartFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/autostart");
}

QString CCommon::GetShortDateFormat()
{
    Store store;
    const QString key = keyGroup(RegKeyType::CurrentUser, QStringLiteral("Control Panel\\International")) +
                        QLatin1Char('/') + valueKey(QStringLiteral("sShortDate"));
    return store.settings().value(key, DefaultShortDateFormat).toString();
}

// No other window is told of the change: the format is the program's own.
bool CCommon::SetShortDateFormat(const QString &sNewFormat, bool)
{
    if (Conv::Trim(sNewFormat).isEmpty() || sNewFormat.size() > 80)
        return false;
    Store store;
    store.settings().setValue(keyGroup(RegKeyType::CurrentUser, QStringLiteral("Control Panel\\International")) +
                                  QLatin1Char('/') + valueKey(QStringLiteral("sShortDate")),
                              sNewFormat);
    return store.save();
}

bool CCommon::CreateRegistryKey(RegKeyType hKey, const QString &KeyName)
{
    const QString group = keyGroup(hKey, KeyName);
    if (group.isEmpty())
        return false;
    Store store;
    if (store.keyExists(group))
        return true;
    store.settings().setValue(group + QLatin1Char('/') + KeyMarker, true);
    return store.save();
}

bool CCommon::SetRegistryValue(RegKeyType hKey, const QString &KeyName, const QString &ValueName, const QVariant &value)
{
    const QString group = keyGroup(hKey, KeyName);
    if (group.isEmpty())
        return false;
    QVariant stored;
    switch (value.typeId()) {
    case QMetaType::QString:
        stored = value.toString();
        break;
    case QMetaType::Short:
        stored = static_cast<quint32>(static_cast<qint32>(value.value<qint16>()));
        break;
    case QMetaType::Int:
        stored = static_cast<quint32>(value.toInt());
        break;
    case QMetaType::QByteArray:
        stored = value.toByteArray();
        break;
    default:
        return false;
    }
    Store store;
    if (!store.keyExists(group))
        return false;
    store.settings().setValue(group + QLatin1Char('/') + valueKey(ValueName), stored);
    return store.save();
}

bool CCommon::DeleteRegistryValue(RegKeyType hKey, const QString &KeyName, const QString &ValueName)
{
    const QString group = keyGroup(hKey, KeyName);
    if (group.isEmpty())
        return false;
    Store store;
    const QString key = group + QLatin1Char('/') + valueKey(ValueName);
    if (!store.settings().contains(key))
        return false;
    store.settings().remove(key);
    if (!store.keyExists(group))
        store.settings().setValue(group + QLatin1Char('/') + KeyMarker, true); // the key outlives its values
    return store.save();
}

// An autostart entry per title; the run-once entry removes itself before it starts the program,
// and taking a program off the start-up leaves its run-once entry alone.
bool CCommon::RunAtStartUp(RunAtLoginActionType Action, const QString &AppTitle, const QString &AppPath)
{
    QString title = Conv::LTrim(AppTitle);
    if (title.isEmpty())
        title = programTitle();
    QString path = Conv::LTrim(AppPath);
    if (path.isEmpty())
        path = programPath();
    if (title.isEmpty())
        return false;

    const bool once = Action == RunAtLoginActionType::RunOnce;
    const QString entry = QDir(AutostartFolder()).filePath(entryFileName(title, once));
    if (Action == RunAtLoginActionType::DontRunAtStartup)
        return QFile::exists(entry) && QFile::remove(entry);

    QString exec = execArgument(path);
    if (once) {
        exec = QStringLiteral("sh -c ") + execArgument(QStringLiteral("rm -f \"$0\"; exec \"$1\"")) +
               QLatin1Char(' ') + execArgument(entry) + QLatin1Char(' ') + execArgument(path);
    }
    if (!QDir().mkpath(AutostartFolder()))
        return false;
    const QByteArray text = (QStringLiteral("[Desktop Entry]\nType=Application\nName=") + entryValue(title, false) +
                             QStringLiteral("\nExec=") + entryValue(exec, true) +
                             QStringLiteral("\nX-GNOME-Autostart-enabled=true\n"))
                                .toUtf8();
    // commit() does not see a write that fails in its own flush, which would put a cut entry in
    // place of a good one.
    QSaveFile file(entry);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.flush())
        return false;
    return file.commit();
}

} // namespace Corbalt
