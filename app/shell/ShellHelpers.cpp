/*
 * Reads single settings from an INI file and falls back to a default instead of letting a
 * CorbaltError out. Both boolean readers share one routine and differ only in the lookup they pass
 * to it.
 */
#include "app/shell/ShellHelpers.h"

#include "common/CCommon.h"
#include "common/Conversion.h"
#include "common/CorbaltError.h"

namespace Corbalt::Shell {

namespace {

template <typename Read>
bool readBoolean(const QString &iniFile, bool defaultValue, Read read)
{
    try {
        CCommon common;
        if (!common.FileExists(iniFile))
            return defaultValue;
        const QString value = read(common).trimmed();
        // Empty is tested before the number, so a blank setting keeps the default rather than
        // reading as false.
        if (value.isEmpty())
            return defaultValue;
        // With a default of true, a value of 0 or 2 still gives false: the default does not stand
        // in for other numbers.
        return Conv::Val(value) == 1.0;
    } catch (const CorbaltError &) {
        return defaultValue;
    }
}

} // namespace

bool ReadINIBoolean(const QString &iniFile, const QString &section, const QString &key, bool defaultValue)
{
    return readBoolean(iniFile, defaultValue,
                       [&](CCommon &common) { return common.ReadINI(iniFile, section, key); });
}

bool ReadINIBooleanStrict(const QString &iniFile, const QString &section, const QString &key, bool defaultValue)
{
    return readBoolean(iniFile, defaultValue,
                       [&](CCommon &common) { return common.ReadINIKey(iniFile, section, key); });
}

QString ReadINIString(const QString &iniFile, const QString &section, const QString &key, const QString &defaultValue)
{
    try {
        CCommon common;
        if (!common.FileExists(iniFile))
            return defaultValue;
        return common.ReadINI(iniFile, section, key);
    } catch (const CorbaltError &) {
        return defaultValue;
    }
}

} // namespace Corbalt::Shell
