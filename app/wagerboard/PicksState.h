#pragma once

#include <QDateTime>
#include <QString>

namespace Corbalt::WagerBoard {

// The wager entry screen's state record: the form variables both halves of the screen share,
// under one name each: the command half's bCheckChanges is bCheckEntries, its
// bAutoInactivateInProgressGames is bAutoInactivate and its sDateorWeek is sDateOrWeek. Counts
// and heights are 32-bit, not 16, as products of them (rows x row height)
// outgrow 16 bits.
struct PicksState
{
    // Public: other screens read or write these.
    bool bReloadPicks = false;
    bool bApplyVig = false;
    bool bConfirmWager = false;
    bool bPlayerVigs = false;
    bool bFromPayoutScreen = false;

    bool bPeriodWagering = false;
    bool bCloseRequested = false; // Esc, Ctrl+Q or Exit: the close validates the header first
    bool bForcedValidation = false; // the header's handlers run from ValidateHeaderControls
    bool bWagerOnBoard = false;
    bool bCheckEntries = false;
    bool bChoiceRestored = false;
    bool bChoiceEvents = true;
    bool bWeeks = false;
    bool bInclude1HGames = false;
    bool bSortByRot = false;
    bool bActiveGamesOnly = true;
    bool bShowWagerResult = false;
    bool bCopyPicks = false;
    bool bAllowTies = false;
    bool bAutoInactivate = false;
    bool bUserMustMatchPlayer = false;
    bool bAskToCombine = false;

    qint32 iLinesRowsPerPage = 0;
    qint32 iLinesRowHeight = 850;
    qint32 iOddsRowHeight = 570;
    qint32 iNextRow = 0;
    qint32 iOverID = 0;
    qint32 iUnderID = 0;
    QString sSeasonBetStyle;
    QString sCustomBetDesc;
    QString sCustomBetType; // the chosen custom bet's bet type, which tells the wager's kind
    qint32 iCustomBetTeams = 0;
    QString sCustomBetOdds;
    QString sCustomBetVigAmt;
    QString sDateOrWeek;
    QDateTime dWagerDate; // null: a new wager
    qint32 lSeasonID = 0;
    qint32 iPeriod = 0;
    qint32 iBoard = -99;
    QString sTestPlayer;
    QString sCorbaltCode;
    qint32 iFirstGame = 1;
    qint32 iLastGame = 35;
    qint32 iGamesPerPage = 35;

    // The board width table: per header layout the board picture's width, the scroll bar's left
    // and the frame's width (twips), element 0 read while bApplyVig is set, element 1 otherwise.
    enum WidthSet { FullBoardFirst = 0, FullBoardSecond = 1, MoneyLineOnly = 2, OddsBoard = 3 };
    struct BoardWidths
    {
        qint32 picture[2] = {0, 0};
        qint32 scrollLeft[2] = {0, 0};
        qint32 frame[2] = {0, 0};
    };
    BoardWidths boardWidths[4];
};

// The values of the game choice list that are no season.
inline constexpr qint32 kTodaysGames = -98;
inline constexpr qint32 kMultipleStraightWagers = -97;
inline constexpr qint32 kParlayCard = -99;
inline constexpr qint32 kTeaserCard = -96;

} // namespace Corbalt::WagerBoard
