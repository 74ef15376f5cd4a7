#pragma once

#include "business/datacore/CField.h"
#include "business/games/CPeriodScores.h"
#include "platform/recordset/Connection.h"
#include "platform/recordset/Recordset.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <tuple>
#include <vector>

namespace Corbalt {

// A game of a season's schedule (a row of Schedule), or in a futures season one entity of a
// proposition: its fields as read, its half scores, and the checks made before a save.
class CSchedule
{
public:
    CSchedule();

    // Fractional odds "2/1", "5/2": digits on both sides of the first "/". On failure the
    // message is set and false returned; on success the message is left as it was.
    static bool ValidOdds(const QString &sOdds, QString &sMessage);

    // 1 for a game read from a stored row, 2 for a new one (the edit modes).
    int State() const { return m_state; }
    void SetState(int state) { m_state = state; }
    CPeriodScores &PeriodScores() { return *m_periodScores; }
    CFields &Fields() { return m_fields; }
    const CFields &Fields() const { return m_fields; }
    const QStringList &Errors() const { return m_errors; }
    const QStringList &Warnings() const { return m_warnings; }
    const Platform::Connection &ActiveConnection() const { return m_connection; }
    // Hands the connection on to the period scores as well.
    void SetActiveConnection(const Platform::Connection &connection);

    // A field other than the key differs from what was read: numbers by value, except the
    // scores, which compare as text so that a blank score becoming 0 is a change; dates by day.
    bool DataChanged() const;
    // The rules of a game (or with sBetStyle "Future" of a proposition) before a save; with
    // bScoresOnly only the team key and the score rules. Rewrites "7:30 PM" as "07:30 PM". A
    // period's score above the game's final score is a warning, not an error.
    bool ValidateData(bool bWeeks, const QString &sBetStyle, bool bScoresOnly);

    // Another game of the season between the same two teams on that date (or in that week).
    bool TeamsAlreadyPlaying(qint32 SeasonID, qint32 ScheduleID, qint32 HomeTeamID, qint32 AwayTeamID,
                             const QString &GameDate, qint32 WeekID);
    // Another game of the season in which the team plays on that date (or in that week).
    bool TeamAlreadyScheduled(qint32 SeasonID, qint32 ScheduleID, qint32 TeamID, const QString &GameDate,
                              qint32 WeekID);

    // The numeric value of a field's text (0 for a missing field or no number).
    double Number(const QString &name) const;
    QString Text(const QString &name) const;

private:
    // A period's score above the game's final score can be typed, never played: a warning for each
    // (the period scores held with the final score, or with the final score the stored ones).
    void WarnAboveFinal(bool bScoresOnly);
    bool FuturePropositionExists(qint32 ScheduleID, qint32 SeasonID, const QString &GameDate, qint32 AwayTeamID);
    bool DuplicateExists(const QString &condition, const QVariantList &teams, qint32 SeasonID, qint32 ScheduleID,
                         const QString &GameDate, qint32 WeekID, const QString &source);

    int m_state = 2;
    CFields m_fields;
    QStringList m_errors;
    QStringList m_warnings;
    Platform::Connection m_connection;
    std::unique_ptr<CPeriodScores> m_periodScores;
};

// A game date as the fields hold it ("12/14/2026", also ISO); an invalid date when it is none.
QDate GameDateOf(const QString &text);
// A game time the book writes ("07:30 PM", "7:30 PM", "19:05", each optionally followed by
// "ET" in any case); an invalid time when it is none. isEastern tells whether the mark was there.
QTime GameTimeOf(const QString &text, bool *isEastern = nullptr);
// SQL that orders by a rotation number column (a text): its number when it is one to nine
// digits, else 0, the same on both back-ends (a cast of "12a" would fail on the server).
QString RotationOrderOf(const QString &column);
// The number RotationOrderOf orders by, for a rotation text already read.
qint32 RotationNumberOf(const QString &text);

// Where a game time text sorts: blank texts first, then the times GameTimeOf reads, by the time
// of day they show ("ET" or not: a board's times are written in one zone), then the texts it
// cannot read, by their text. A text sorts the same on both back-ends, as SQL's order of such
// texts ("10:00 PM" before "8:00 PM") is not the time of day.
struct GameTimeOrder
{
    int rank = 0; // 0 blank, 1 a time of day, 2 unreadable
    int seconds = 0;
    QString text;
    bool operator<(const GameTimeOrder &other) const
    {
        return std::tie(rank, seconds, text) < std::tie(other.rank, other.seconds, other.text);
    }
};
GameTimeOrder GameTimeOrderOf(const QString &text);

// Games read ordered by their other keys with the game time left out: the 0-based places, as
// read, in the order that sorts each run of rows with the same `group` (the keys before the time)
// by game time, keeping the read order (the keys after the time) among equal times.
std::vector<int> OrderByGameTime(int rows, const std::function<QString(int row)> &group,
                                 const std::function<QString(int row)> &gameTime);
// A board's rows read by date (and rotation number when byRotation) with the time left out, in
// the board's order: OrderByGameTime within each date, and each away rotation number as
// RotationOrderOf orders it. The columns GameDate, GameTime and RotAway are found by name
// without regard to case; a missing one reads "".
std::vector<int> BoardOrderByGameTime(bool byRotation, int rows, const QList<QString> &columns,
                                      const std::function<QVariant(int row, int column)> &value);
// The same order put into a board's rows, which then stand on the first.
void ArrangeBoardByGameTime(Platform::Recordset &rows, bool byRotation);
// Rows read ordered by the group columns and then their other keys, with the game time left out:
// each run of rows whose group columns read the same put in game-time order (OrderByGameTime),
// the rows then standing on the first. Columns by name without regard to case; a missing one
// reads "". The reports that list a day's games order them as the boards do.
void ArrangeByGameTime(Platform::Recordset &rows, const QStringList &groupColumns,
                       const QString &timeColumn = QStringLiteral("GameTime"));

} // namespace Corbalt
