// Text, key validation and system information of the common utility class.

#include "common/CCommon.h"

#include "common/AppInstanceLock.h"
#include "common/CCommon_p.h"
#include "common/Conversion.h"
#include "common/PromptService.h"
#include "common/RuntimeErrors.h"
#include "common/Variant.h"

#include <QCoreApplication>
#include <QLockFile>
#include <QNetworkInformation>
#include <QObject>
#include <QStringDecoder>
#include <QSysInfo>

#include <array>
#include <cmath>
#include <pwd.h>
#include <unistd.h>

namespace Corbalt {

namespace detail {

namespace {
// Windows-1252 from 0x80 to 0x9F; the five codes it leaves undefined map to the C1 controls.
constexpr std::array<char16_t, 32> Cp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};
} // namespace

// Takes a byte value, 0 to 255, and does not check it: DecodeSettingsText passes unsigned bytes,
// and ValChar tests the range first. Outside 0x80 to 0x9F the Windows-1252 code equals the Unicode
// one, so only that block needs the table.
QChar Cp1252ToChar(int code)
{
    if (code >= 0x80 && code <= 0x9F)
        return QChar(Cp1252High[code - 0x80]);
    return QChar(static_cast<char16_t>(code));
}

// The inverse of Cp1252ToChar; the result is within 0 to 255, so ValString can hand it to ValChar
// without raising an error.
int CharToCp1252(QChar character)
{
    const char16_t unicode = character.unicode();
    if (unicode < 0x80 || (unicode >= 0xA0 && unicode <= 0xFF))
        return unicode;
    for (int i = 0; i < static_cast<int>(Cp1252High.size()); ++i) {
        if (Cp1252High[i] == unicode)
            return 0x80 + i;
    }
    // 63 is the question mark: ValString judges a character that Windows-1252 lacks as if it were
    // one.
    return 63;
}

QString DecodeSettingsText(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    // One invalid sequence makes the whole text Windows-1252; the partly decoded result is dropped
    // so that the two encodings never mix. A byte 0xE9 followed by a plain letter, for example, is
    // no UTF-8 and is read as é.
    text.clear();
    text.reserve(bytes.size());
    // Where char is signed, 0xE9 would arrive as a negative number and give the wrong character
    // without the cast.
    for (const char byte : bytes)
        text.append(Cp1252ToChar(static_cast<unsigned char>(byte)));
    return text;
}

} // namespace detail

namespace {

bool isBlank(QChar c) { return c == QLatin1Char(' '); }

// Splits the field into leading blanks, middle and trailing blanks, and each bit of mode clears
// the blanks of one part: 1 left, 2 middle, 4 right. With "  a b ", mode 5 gives "a b" and mode 7
// gives "ab". Tabs are not blanks here.
QString removeBlanks(const QString &field, int mode)
{
    qsizetype first = 0;
    while (first < field.size() && isBlank(field.at(first)))
        ++first;
    qsizetype last = field.size() - 1;
    while (last >= first && isBlank(field.at(last)))
        --last;
    QString left = field.left(first);
    QString middle = field.mid(first, last - first + 1);
    QString right = field.mid(last + 1);
    if (mode & 1)
        left.clear();
    if (mode & 2)
        middle.remove(QLatin1Char(' '));
    if (mode & 4)
        right.clear();
    return left + middle + right;
}

} // namespace

// The operating-system user of the process, never a variable of the environment, which anyone
// can set.
QVariant CCommon::GetUser()
{
    passwd entry{};
    passwd *found = nullptr;
    // The entry's name points into this buffer, so it is copied to a QString before returning. An
    // entry too large for the buffer makes the call fail, which gives an empty name.
    std::array<char, 4096> buffer{};
    if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_name)
        return QVariant(QStringLiteral(""));
    return QVariant(QString::fromLocal8Bit(found->pw_name).left(255));
}

QString CCommon::GetComputerName()
{
    QString name = QSysInfo::machineHostName();
    const qsizetype zero = name.indexOf(QChar(0));
    if (zero >= 0)
        name.truncate(zero);
    return name.left(255);
}

bool CCommon::IsEmpty(const QVariant &sText)
{
    if (Variant::IsEmpty(sText) || Variant::IsNull(sText))
        return true;
    return Conv::Trim(Variant::Text(sText)).isEmpty();
}

// Returns the key code when it is accepted and 0 when it is not. sValidChars is a pattern for
// Conv::Like, matched against the single character.
int CCommon::ValChar(int iKeyIn, const QString &sValidChars, bool bControlKeys)
{
    // Comes before the pattern, so that keys such as Backspace (8) work whatever characters are
    // allowed.
    if (bControlKeys && iKeyIn < 32)
        return iKeyIn;
    if (iKeyIn < 0 || iKeyIn > 255)
        RuntimeError::Raise(RuntimeError::InvalidProcedureCall, QStringLiteral("ValChar"));
    return Conv::Like(QString(detail::Cp1252ToChar(iKeyIn)), sValidChars) ? iKeyIn : 0;
}

// Stops at the first character refused; an empty string passes. Control characters get no
// exemption here and must match the pattern.
bool CCommon::ValString(const QString &sStringToCheck, const QString &sValidChars)
{
    for (const QChar c : sStringToCheck) {
        if (ValChar(detail::CharToCp1252(c), sValidChars, false) == 0)
            return false;
    }
    return true;
}

// Only the unaccented letters A to Z and the space count, so é fails; an empty string passes.
bool CCommon::IsAlpha(const QString &sStringToCheck)
{
    for (const QChar c : sStringToCheck) {
        const char16_t u = c.unicode();
        if (!((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u == ' '))
            return false;
    }
    return true;
}

QString CCommon::SpaceOut(const QString &sField, SpaceOutModeType &iMode)
{
    // The default is written back to the caller's variable, which is why this overload takes a
    // plain reference.
    if (static_cast<int>(iMode) == 0)
        iMode = SpaceOutModeType::soAll;
    // The cast selects the const overload; without it this function would call itself forever.
    return SpaceOut(sField, static_cast<const SpaceOutModeType &>(iMode));
}

QString CCommon::SpaceOut(const QString &sField, const SpaceOutModeType &iMode)
{
    int mode = static_cast<int>(iMode);
    if (mode == 0)
        mode = static_cast<int>(SpaceOutModeType::soAll);
    // A field of blanks alone comes back as it was, whatever the mode, and so does any field when
    // the mode is outside 1 to 7.
    if (IsEmpty(sField) || mode < 1 || mode > 7)
        return sField;
    return removeBlanks(sField, mode);
}

QString CCommon::DayOfWeek(const QDate &dtDate)
{
    // JulianDate gives a whole number, the day count at noon. 1 January 2000 gives 2451545; adding
    // 1.5 and rounding down makes 2451546, whose remainder by 7 is 6. The 1 added below makes it
    // 7, Saturday in a week that starts with Sunday as 1.
    const auto n = static_cast<qint64>(std::floor(JulianDate(dtDate) + 1.5)) % 7;
    return Conv::WeekdayName(static_cast<int>(n) + 1);
}

// The book's Julian date formula, kept with its Gregorian threshold of 1585 so stored dates agree.
double CCommon::JulianDate(const QDate &dtDate)
{
    const double y = dtDate.year();
    const double m = dtDate.month();
    const double d = dtDate.day();
    const double g = y <= 1585 ? 0 : 1;
    double jd = -std::floor(7 * (std::floor((m + 9) / 12) + y) / 4);
    const double s = m < 9 ? -1 : 1;
    const double a = std::fabs(m - 9);
    // January and February count with the year before: only for them is a at least 7, so 1 is
    // taken off. January 2000 thus gives 1999, and the century correction below is -15.
    double j1 = std::floor(y + s * std::floor(a / 7));
    j1 = -std::floor((std::floor(j1 / 100) + 1) * 3 / 4);
    jd = jd + std::floor(275 * m / 9) + d + g * j1;
    return jd + 1721027 + 2 * g + 367 * y;
}

// There is no word processor to drive here: the check ends as it did when none could be
// started, and the text comes back unchanged.
QString CCommon::CheckSpelling(const QString &sTextToCheck, bool bSilent)
{
    const auto show = [bSilent](const QString &message) {
        if (!bSilent)
            Prompts().Show(message, MsgBox::OKOnly | MsgBox::Information, QStringLiteral("Spell Check"));
    };
    if (IsEmpty(sTextToCheck))
        show(QStringLiteral("There's nothing to spell check."));
    else
        show(QStringLiteral("Could not start spell check."));
    return sTextToCheck;
}

void CCommon::DisableX(QObject *hwnd)
{
    if (!hwnd)
        return;
    // Works through the "flags" property, so an object without one is left alone.
    const QVariant current = hwnd->property("flags");
    if (!current.isValid() || !current.canConvert<Qt::WindowFlags>())
        return;
    Qt::WindowFlags flags = current.value<Qt::WindowFlags>();
    // Unless the customize hint is set, the window gets its default buttons whatever the other
    // hints say. Setting it drops those defaults, so the title, system menu and minimize and
    // maximize buttons are asked for by name. Flags already customized keep their own choice.
    if (!(flags & Qt::CustomizeWindowHint))
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint;
    flags &= ~Qt::WindowCloseButtonHint;
    hwnd->setProperty("flags", QVariant::fromValue(flags));
}

bool CCommon::IsAppRunning(const QString &sCaption)
{
    return AppInstanceLock::IsHeld(sCaption);
}

// Without a network information back-end (or an application object to load it) the
// connection is taken as up, and the download reports what really happens.
bool CCommon::ActiveInternetConnection()
{
    // Must precede the static below, which is set only once: a call made before the application
    // object exists would otherwise fix a failed load for the rest of the process.
    if (!QCoreApplication::instance())
        return true;
    static const bool loaded =
        QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability);
    const QNetworkInformation *information = QNetworkInformation::instance();
    if (!loaded || !information)
        return true;
    // Unknown, local and site reachability all count as connected; only a definite disconnection
    // gives false.
    return information->reachability() != QNetworkInformation::Reachability::Disconnected;
}

bool CCommon::IsVistaOS()
{
    return false;
}

} // namespace Corbalt
