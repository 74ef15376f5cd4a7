/*
 * Gathers the wager screen's options into one record, reading each through the functions in
 * PicksSettingsSources. The sources deliver mostly text, which the three conversions turn into
 * switches and small numbers. They differ in strictness: NumericIsOne accepts only 1, NumericShort
 * falls back on overflow, and BooleanText raises on text it cannot read.
 */
#include "app/wagerboard/PicksSettings.h"

#include "common/Conversion.h"
#include "common/CorbaltError.h"
#include "common/RuntimeErrors.h"

namespace Corbalt::WagerBoard {

bool NumericIsOne(const QString &text)
{
    return Conv::Val(text) == 1;
}

qint16 NumericShort(const QString &text, qint16 fallback)
{
    // A stored value past the 16-bit range must not keep the screen from opening.
    const double value = Conv::Val(text);
    // "40000" exceeds 32767 and yields the fallback, while an error other than overflow is passed
    // on.
    try {
        return Conv::CInt(value);
    } catch (const CorbaltError &e) {
        if (e.Number() != RuntimeError::Overflow)
            throw;
        return fallback;
    }
}

bool BooleanText(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return false;
    if (trimmed.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (trimmed.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    // Checked before Val, which would read a word such as "Yes" as 0 and quietly turn the option
    // off.
    if (!Conv::IsNumeric(trimmed))
        RuntimeError::Raise(RuntimeError::TypeMismatch, QStringLiteral("LoadPicksSettings"));
    return Conv::Val(trimmed) != 0;
}

PicksSettings ReadPicksSettings(const PicksSettingsSources &sources)
{
    PicksSettings s;
    // Read as a Boolean, so a stored "-1" turns it on; the manager switches below read "-1" as
    // off.
    s.bApplyVig = BooleanText(sources.managerField(QStringLiteral("ApplyVig")));
    s.bConfirmWager = NumericIsOne(sources.managerField(QStringLiteral("ConfirmWager")));
    s.bShowWagerResult = NumericIsOne(sources.managerField(QStringLiteral("ShowWagerResult")));
    s.bPlayerVigs = NumericIsOne(sources.managerField(QStringLiteral("PlayerVigs")));
    s.bAutoInactivate =
        NumericIsOne(sources.setting(QStringLiteral("AutoInactivateInProgressGames"), QStringLiteral("0")));
    s.bUserMustMatchPlayer = sources.userMustMatchPlayer();
    s.sTestPlayer = sources.iniString(QStringLiteral("[PicksWagers]"), QStringLiteral("TestPlayer"), QString());
    s.sCorbaltCode = Conv::Trim(sources.setting(QStringLiteral("CorbaltCode"), QString())).toUpper();
    // The default goes to the settings lookup, while the last argument serves only a number too
    // large for 16 bits. Both are 1, so either way the option starts on.
    s.autoCopy = NumericShort(sources.setting(QStringLiteral("AutoCopy"), QStringLiteral("1")), 1);
    s.onlyTodaysGames = NumericShort(sources.setting(QStringLiteral("OnlyTodaysGames"), QStringLiteral("0")), 0);
    s.playerAutoComplete = NumericIsOne(sources.setting(QStringLiteral("PlayerAutoComplete"), QStringLiteral("1")));
    s.bCopyPicks = NumericIsOne(sources.setting(QStringLiteral("CopyPicks"), QStringLiteral("0")));
    s.bAskToCombine =
        NumericIsOne(sources.setting(QStringLiteral("AskToCombineMultiStraightOnSave"), QStringLiteral("1")));
    const qint32 gameSortID = Conv::CLng(Conv::Val(sources.managerField(QStringLiteral("GameSortID"))));
    // The sort order is recognised by its exact name, case included; any other name leaves
    // rotation sorting off.
    s.bSortByRot = sources.gameSorting(gameSortID) == QLatin1String("Rotation #");
    return s;
}

} // namespace Corbalt::WagerBoard
