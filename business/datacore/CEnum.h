/*
 * Four-byte integer codes with no behaviour of their own. GetDataType is an unscoped enum, so its
 * members sit directly in the namespace and turn into int without a cast; the others are scoped
 * and need both their type name and an explicit conversion.
 */
#pragma once

// The enumerations the business objects publish. Callers store and pass the numbers, so the
// values are fixed.
namespace Corbalt {

// The members are not listed in numeric order: WagerCustomBet is 14 but stands between 2 and 3.
// Look through the whole list before giving a new member a number, since the language accepts a
// repeated value silently.
enum GetDataType : int {
    Unit = 0,
    AllBetTypes = 1,
    CustomBetType = 2,
    WagerCustomBet = 14,
    VigOdds = 3,
    BetStyle = 4,
    Sport = 5,
    Week = 6,
    Team = 7,
    Seasons = 8,
    GameDates = 9,
    // 10 is no member
    ParlayTeaserOdds = 11,
    MoneyLineOdds = 12,
    WagerResult = 15,
    OverUnder = 13,
    Over = 16,
    Under = 17,
    Parlay = 18,
    Teaser = 19,
    Download = 20,
    GameSort = 21,
    Reverse = 22,
    ReverseWinPush = 23,
    ReverseLossPush = 24,
    ReverseWinLoss = 25,
    ReverseBetStyle = 26,
    IfWager = 27,
    IfWinWager = 28,
    IfActionWager = 29,
    RoundRobin = 30,
    ReverseLossLoss = 31,
    OverUnderDesc = 32,
};

enum class SportType : int { NFL = 1, CFB = 2, NBA = 3, CBB = 4, MLB = 5, NHL = 6, MLS = 7, WNBA = 8 };

// Counting starts at 1, so a zero-initialised value matches no member.
enum class ResultType : int { Pending = 1, Won = 2, Lost = 3, NoAction = 4 };

enum class WebScheduleResultType : int {
    ScheduleUpToDate = 1,
    NoGamesToDownload = 2,
    GamesAddedNoErrors = 3,
    GamesAddedWithErrors = 4,
    NoGamesAddedWithErrors = 5,
    NoGameDatesToDownload = 6,
    GamesDatesFoundNoErrors = 7,
    GamesDatesFoundWithErrors = 8,
    NoGamesDatesFoundWithErrors = 9,
    CriticalError = 10,
};

enum class DownloadType : int {
    Lines = 1,
    Scores = 2,
    Schedule = 3,
    AvailableGameDates = 4,
    ArchivedSchedule = 5,
    Translations = 6,
    DownloadSites = 7,
};

// MadePicksOnly is 2 although it is listed after SummaryGrid, which is 3.
enum class WagerSearchType : int { Normal = 0, Summary = 1, SummaryGrid = 3, MadePicksOnly = 2 };

} // namespace Corbalt
