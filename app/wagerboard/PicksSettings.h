#pragma once

#include <QString>

#include <functional>

namespace Corbalt::WagerBoard {

// Where the wager entry screen's options come from: the manager record's fields (as text), the
// name of a game sort order, the installation's settings, the product INI file, and whether the
// user is tied to one player.
struct PicksSettingsSources
{
    std::function<QString(const QString &field)> managerField;
    std::function<QString(qint32 gameSortID)> gameSorting;
    std::function<QString(const QString &key, const QString &defaultValue)> setting;
    std::function<QString(const QString &section, const QString &key, const QString &defaultValue)> iniString;
    std::function<bool()> userMustMatchPlayer;
};

// The options as read, once, when the screen loads.
struct PicksSettings
{
    bool bApplyVig = false;
    bool bConfirmWager = false;
    bool bShowWagerResult = false;
    bool bPlayerVigs = false;
    bool bAutoInactivate = false;
    bool bUserMustMatchPlayer = false;
    QString sTestPlayer;
    QString sCorbaltCode;
    qint16 autoCopy = 1;        // chkAutoCopy's value
    qint16 onlyTodaysGames = 0; // chkTodaysGames' value
    bool playerAutoComplete = true;
    bool bCopyPicks = false;
    bool bAskToCombine = true;
    bool bSortByRot = false;
};

// Reads them in the screen's order; a failure (a field the manager record lacks, a text that is
// no Boolean) raises to the screen's loading.
PicksSettings ReadPicksSettings(const PicksSettingsSources &sources);

// The conversions: on when the text's leading number is 1 ("1", "1.0"; "-1", "2" and "" are off);
// the leading number as a 16-bit integer, or the fallback when it does not fit in one; a Boolean text ("True", "-1", "1" on; "False", "0" off;
// another number on unless 0; empty off; any other text raises a type mismatch).
bool NumericIsOne(const QString &text);
qint16 NumericShort(const QString &text, qint16 fallback);
bool BooleanText(const QString &text);

} // namespace Corbalt::WagerBoard
