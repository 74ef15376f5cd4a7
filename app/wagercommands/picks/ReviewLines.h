#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <initializer_list>

// The lines of the wager review: what each picked part of a wager shows (the game's day and time,
// the game, the pick with its line, price and bought points), apart from the window and the
// records, so that every rule can be checked on plain texts.
namespace Corbalt::WagerCommands {

// A record's field as text ("" for Null or a field the record does not hold).
using FieldText = std::function<QString(const QString &name)>;

// One line of the review: the three shown columns and the game and team it names.
struct ReviewRow
{
    QString date;
    QString game;
    QString pick;
    qint32 scheduleID = 0;
    qint32 teamID = 0; // the game's home team
};

struct ReviewInputs
{
    qint32 overID = 0;          // the over/under list's "Over"
    bool multipleStraight = false; // each part shows its own amount and payout
    // A teaser shows each leg at its teased line (spreads up by teaserLine, totals moved the
    // bettor's way by teaserTotal) and no leg's vig, as its ticket does.
    bool teaser = false;
    double teaserLine = 0;
    double teaserTotal = 0;
};

// The first loaded line whose field (or one of its fields) equals the pick's trimmed value; null
// for an empty value or no such line.
const FieldText *FindLine(const QList<FieldText> &lines, const QString &value, std::initializer_list<const char *> names);

// The loaded line of the pick's own game (its ScheduleID) that holds `team`: a team plays twice on
// a board of several days. A pick that names no game finds the team's first line. Null when the
// game is not loaded.
const FieldText *FindGameLine(const QList<FieldText> &lines, const FieldText &pick, const QString &team);

// A number as the review writes it: no separators, no trailing zeros (3.5, -7, 0).
QString ReviewNumberText(double value);
// An amount as "$1,234.50" ("$.50" below a dollar); "" for an empty field.
QString ReviewAmountText(const QString &amount);
// "Saturday", the date and the time of the game, from its stored date and time (converted from
// Eastern time as the printouts do).
QString ReviewDateText(const QString &gameDate, const QString &gameTime);

// The lines of one pick, spread first, then total, then money line, each only for a part the pick
// carries. Each part finds its game among the loaded lines; a game no longer on the board is
// shown from the pick's own fields and marked "Not on the board", so that the review lists every
// part the save would write.
QList<ReviewRow> PickReviewRows(const FieldText &pick, const QList<FieldText> &lines, const ReviewInputs &in);

} // namespace Corbalt::WagerCommands
