#pragma once

#include "platform/recordset/Connection.h"

#include <QColor>
#include <QDate>
#include <QString>

class QObject;

// The members of a lines board row and an odds board row, as the screen sets and reads them. The
// screen's handlers reach rows through these interfaces only, so they run headless on plain
// values (LinesPickValues, OddsPickValues) as well as on the widgets, which derive from them.
//
// The properties are many and alike, so each kind is listed once below and the getters, setters
// and storage are written from the lists.
namespace Corbalt::Platform {

// Texts exactly as the line record holds them.
#define CORBALT_LINES_PICK_TEXTS(X)                                                                                   \
    X(GameDate) X(GameTime) X(AwayTeam) X(HomeTeam) X(RotAway) X(RotHome) X(InfoAway) X(InfoHome) X(SeasonChoice)     \
    X(SeasonBetStyle) X(AwayLine) X(HomeLine) X(VigLineAway) X(VigLineHome) X(MoneyLineAway) X(MoneyLineHome)         \
    X(MoneyLineTie) X(OverAmt) X(UnderAmt) X(VigOver) X(VigUnder) X(LineBuyPoints) X(LineBuyPointsPrice)              \
    X(OUBuyPoints) X(OUBuyPointsPrice) X(MoneyWagerAmt) X(MoneyPayout) X(LineWagerAmt) X(LinePayout) X(OUWagerAmt)    \
    X(OUPayout)
// 32-bit numbers; the colours are stored BGR values, a negative side colour meaning the row's.
#define CORBALT_LINES_PICK_LONGS(X)                                                                                   \
    X(AwayTeamID) X(HomeTeamID) X(SeasonID) X(ScheduleID) X(CustomBetID) X(OverID) X(UnderID) X(PickID) X(BackColor)  \
    X(AwayBackColor) X(HomeBackColor)
// Selection states (1 chosen, 0 not), order numbers (0 none) and the period.
#define CORBALT_LINES_PICK_SHORTS(X)                                                                                  \
    X(Period) X(AwayMoneySelected) X(HomeMoneySelected) X(TieMoneySelected) X(AwaySelected) X(HomeSelected)          \
    X(OverSelected) X(UnderSelected) X(MoneyLineOrder) X(LineOrder) X(OUOrder)
// AmountsVisible and OrdersVisible are ours: whether the row shows its amount boxes (multiple
// straight wagers) and its order boxes.
#define CORBALT_LINES_PICK_FLAGS(X)                                                                                   \
    X(TiesAllowed) X(AllowOnTheFlyLineChange) X(GameLoaded) X(ApplyVig) X(LinePointsBought) X(OUPointsBought)         \
    X(AllowLineBuyPoints) X(AllowOUBuyPoints) X(AmountsVisible) X(OrdersVisible)

#define CORBALT_ODDS_PICK_TEXTS(X) X(GameDate) X(Entity) X(RotAway) X(Line)
#define CORBALT_ODDS_PICK_LONGS(X)                                                                                    \
    X(EntityID) X(SeasonID) X(ScheduleID) X(PickID) X(BackColor) X(EntityBackColor)
#define CORBALT_ODDS_PICK_SHORTS(X) X(Selected)

#define CORBALT_PICK_ABSTRACT(Type, Name)                                                                             \
    virtual Type Name() const = 0;                                                                                    \
    virtual void Set##Name(Type value) = 0;
#define CORBALT_PICK_ABSTRACT_TEXT(Name) CORBALT_PICK_ABSTRACT(QString, Name)
#define CORBALT_PICK_ABSTRACT_LONG(Name) CORBALT_PICK_ABSTRACT(qint32, Name)
#define CORBALT_PICK_ABSTRACT_SHORT(Name) CORBALT_PICK_ABSTRACT(qint16, Name)
#define CORBALT_PICK_ABSTRACT_FLAG(Name) CORBALT_PICK_ABSTRACT(bool, Name)

#define CORBALT_PICK_STORED(Type, Name)                                                                               \
    Type Name() const override { return m_##Name; }                                                                   \
    void Set##Name(Type value) override                                                                               \
    {                                                                                                                 \
        m_##Name = value;                                                                                             \
        Changed();                                                                                                    \
    }
#define CORBALT_PICK_STORED_TEXT(Name) CORBALT_PICK_STORED(QString, Name)
#define CORBALT_PICK_STORED_LONG(Name) CORBALT_PICK_STORED(qint32, Name)
#define CORBALT_PICK_STORED_SHORT(Name) CORBALT_PICK_STORED(qint16, Name)
#define CORBALT_PICK_STORED_FLAG(Name) CORBALT_PICK_STORED(bool, Name)

#define CORBALT_PICK_TEXT_FIELD(Name) QString m_##Name;
#define CORBALT_PICK_LONG_FIELD(Name) qint32 m_##Name = 0;
#define CORBALT_PICK_SHORT_FIELD(Name) qint16 m_##Name = 0;
#define CORBALT_PICK_FLAG_FIELD(Name) bool m_##Name = false;

inline constexpr qint32 kNoPick = -9999;     // PickID of a row without a pick record
inline constexpr qint32 kRowColour = -1;     // a side colour that follows BackColor
inline constexpr qint32 kFoundColour = 0xC0E0FF; // the side the team search found (BGR)

// Stored colour numbers are BGR.
QColor ColourFromBgr(qint32 bgr);

// The three parts of a lines board row.
enum class PickPart { MoneyLine, Spread, Total };

class ILinesPickRow
{
public:
    virtual ~ILinesPickRow() = default;
    // The row's position on its page, from 1.
    virtual int Index() const = 0;
    CORBALT_LINES_PICK_TEXTS(CORBALT_PICK_ABSTRACT_TEXT)
    CORBALT_LINES_PICK_LONGS(CORBALT_PICK_ABSTRACT_LONG)
    CORBALT_LINES_PICK_SHORTS(CORBALT_PICK_ABSTRACT_SHORT)
    CORBALT_LINES_PICK_FLAGS(CORBALT_PICK_ABSTRACT_FLAG)
    CORBALT_PICK_ABSTRACT(QDate, WagerDate)
    // The row's line record and connection: kept for the screen, never written through.
    CORBALT_PICK_ABSTRACT(QObject *, LineOdd)
    virtual Connection ActiveConnection() const = 0;
    virtual void SetActiveConnection(const Connection &connection) = 0;
};

class IOddsPickRow
{
public:
    virtual ~IOddsPickRow() = default;
    virtual int Index() const = 0;
    CORBALT_ODDS_PICK_TEXTS(CORBALT_PICK_ABSTRACT_TEXT)
    CORBALT_ODDS_PICK_LONGS(CORBALT_PICK_ABSTRACT_LONG)
    CORBALT_ODDS_PICK_SHORTS(CORBALT_PICK_ABSTRACT_SHORT)
};

// A lines row's members as plain values: the widget's storage, and a row of its own in tests.
class LinesPickValues : public ILinesPickRow
{
public:
    explicit LinesPickValues(int index = 1);
    int Index() const override { return m_index; }
    CORBALT_LINES_PICK_TEXTS(CORBALT_PICK_STORED_TEXT)
    CORBALT_LINES_PICK_LONGS(CORBALT_PICK_STORED_LONG)
    CORBALT_LINES_PICK_SHORTS(CORBALT_PICK_STORED_SHORT)
    CORBALT_LINES_PICK_FLAGS(CORBALT_PICK_STORED_FLAG)
    CORBALT_PICK_STORED(QDate, WagerDate)
    CORBALT_PICK_STORED(QObject *, LineOdd)
    Connection ActiveConnection() const override { return m_ActiveConnection; }
    void SetActiveConnection(const Connection &connection) override { m_ActiveConnection = connection; }

protected:
    // A member changed: the widget shows it.
    virtual void Changed() {}

private:
    int m_index;
    CORBALT_LINES_PICK_TEXTS(CORBALT_PICK_TEXT_FIELD)
    CORBALT_LINES_PICK_LONGS(CORBALT_PICK_LONG_FIELD)
    CORBALT_LINES_PICK_SHORTS(CORBALT_PICK_SHORT_FIELD)
    CORBALT_LINES_PICK_FLAGS(CORBALT_PICK_FLAG_FIELD)
    QDate m_WagerDate;
    QObject *m_LineOdd = nullptr; // not owned
    Connection m_ActiveConnection;
};

// An odds row's members as plain values.
class OddsPickValues : public IOddsPickRow
{
public:
    explicit OddsPickValues(int index = 1);
    int Index() const override { return m_index; }
    CORBALT_ODDS_PICK_TEXTS(CORBALT_PICK_STORED_TEXT)
    CORBALT_ODDS_PICK_LONGS(CORBALT_PICK_STORED_LONG)
    CORBALT_ODDS_PICK_SHORTS(CORBALT_PICK_STORED_SHORT)

protected:
    virtual void Changed() {}

private:
    int m_index;
    CORBALT_ODDS_PICK_TEXTS(CORBALT_PICK_TEXT_FIELD)
    CORBALT_ODDS_PICK_LONGS(CORBALT_PICK_LONG_FIELD)
    CORBALT_ODDS_PICK_SHORTS(CORBALT_PICK_SHORT_FIELD)
};

} // namespace Corbalt::Platform
