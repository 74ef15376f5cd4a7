/*
 * Checks one game or one futures proposition before a save, and puts lists of games in time-of-day
 * order. ValidateData walks the fields once, collects errors and warnings, searches Schedule for
 * clashes, then has the period scores validate themselves and holds them against the final score.
 * Those searches run on the connection given to SetActiveConnection, so it has to be set first.
 * The free functions turn date, time and rotation texts into sortable values, and OrderByGameTime
 * uses them to sort rows already ordered by their other keys. Text that can't be read gives an
 * invalid date or time, or 0, which callers test for.
 */
#include "business/games/CSchedule.h"

#include "business/datacore/BookNames.h"
#include "business/datacore/FieldLoader.h"
#include "business/datacore/OddsText.h"
#include "business/games/SavedFields.h"
#include "common/Conversion.h"
#include "common/CorbaltError.h"
#include "common/Variant.h"
#include "platform/recordset/Recordset.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <numeric>

namespace Corbalt {

using namespace Platform;

namespace {

using BookNames::kFuture;

// A name without a case here goes into the message unchanged.
QString caption(const QString &name)
{
    if (name == QLatin1String("AwayTeamID"))
        return QStringLiteral("Away Team");
    if (name == QLatin1String("HomeTeamID"))
        return QStringLiteral("Home Team");
    if (name == QLatin1String("GameDate"))
        return QStringLiteral("Game Date");
    if (name == QLatin1String("WeekID"))
        return QStringLiteral("Week");
    return name;
}

} // namespace

QString RotationOrderOf(const QString &column)
{
    // Ten nested replace calls, one for each digit, leave an empty text only when the column held
    // nothing but digits: "451" leaves "", "12a" leaves "a".
    QString digitsRemoved = QStringLiteral("trim(%1)").arg(column);
    for (char digit = '0'; digit <= '9'; ++digit)
        digitsRemoved = QStringLiteral("replace(%1, '%2', '')").arg(digitsRemoved).arg(QLatin1Char(digit));
    // The CAST stands behind the CASE test so that it is applied only to one to nine digits. Nine
    // digits are at most 999999999, which fits a 32-bit integer; a tenth could overflow it.
    return QStringLiteral("CASE WHEN length(trim(%1)) BETWEEN 1 AND 9 AND %2 = '' THEN CAST(trim(%1) AS INTEGER) "
                          "ELSE 0 END")
        .arg(column, digitsRemoved);
}

QDate GameDateOf(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || !Conv::IsDate(trimmed))
        return QDate();
    return Conv::DateValue(trimmed);
}

// Works on the upper-cased text: "7:30 pm et" loses its "ET", matches as 7, 30 and PM, and gives
// 19:30. Without AM or PM the hour is read on the 24-hour clock, so "19:05" stays 19:05.
QTime GameTimeOf(const QString &text, bool *isEastern)
{
    QString time = text.trimmed().toUpper();
    const bool eastern = time.endsWith(QLatin1String("ET"));
    if (eastern)
        time = time.left(time.size() - 2).trimmed();
    // Set before the clock is matched, so the caller learns of the mark even when the time turns
    // out invalid.
    if (isEastern)
        *isEastern = eastern;
    static const QRegularExpression clock(QStringLiteral("^(\\d{1,2}):(\\d{2})(?::(\\d{2}))?\\s*(AM|PM)?$"));
    const QRegularExpressionMatch match = clock.match(time);
    if (!match.hasMatch())
        return QTime();
    int hour = match.captured(1).toInt();
    const int minute = match.captured(2).toInt();
    const int second = match.captured(3).isEmpty() ? 0 : match.captured(3).toInt();
    const QString half = match.captured(4);
    if (!half.isEmpty()) {
        // With AM or PM only hours 1 to 12 make sense; "19:05 PM" is refused here, not wrapped
        // round.
        if (hour < 1 || hour > 12)
            return QTime();
        // The remainder turns 12 into 0 before the half is added: 12:15 AM gives hour 0, 12:15 PM
        // gives 12 and 7:30 PM gives 19.
        hour = hour % 12 + (half == QLatin1String("PM") ? 12 : 0);
    }
    return QTime(hour, minute, second); // invalid for 25:99
}

// Must agree with the SQL of RotationOrderOf, because BoardOrderByGameTime finds its runs by this
// number in rows the query ordered by that one. A change to one needs the same change in the
// other.
qint32 RotationNumberOf(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || trimmed.size() > 9)
        return 0;
    for (const QChar c : trimmed) {
        // Compares with '0' to '9' directly, so digits of other scripts count as no number.
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return 0;
    }
    return trimmed.toInt();
}

// "8:00 PM" becomes rank 1 with 72000 seconds and "10:00 PM" rank 1 with 79200, so the earlier
// game sorts first, though as text "10" comes before "8".
GameTimeOrder GameTimeOrderOf(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return {};
    const QTime time = GameTimeOf(trimmed);
    if (time.isValid())
        return {1, time.msecsSinceStartOfDay() / 1000, QString()};
    return {2, 0, trimmed};
}

// The result holds row numbers, not ranks: result[0] is the row to show first. Rows 0 and 1 in one
// group at 8:00 PM and 7:00 PM, and row 2 in the next group at 1:00 PM, give 1, 0, 2. Only
// neighbouring rows form a run, so a group that comes back later is sorted apart from its first
// run.
std::vector<int> OrderByGameTime(int rows, const std::function<QString(int row)> &group,
                                 const std::function<QString(int row)> &gameTime)
{
    // A negative row count is taken as 0 and gives an empty order.
    std::vector<int> order(static_cast<std::size_t>(std::max(rows, 0)));
    std::iota(order.begin(), order.end(), 0);
    // Each row's group and time read once; a day's games share few times, each worked out once.
    std::vector<GameTimeOrder> keys;
    std::vector<QString> groups;
    keys.reserve(order.size());
    groups.reserve(order.size());
    QHash<QString, GameTimeOrder> timeOrders;
    for (int r = 0; r < rows; ++r) {
        const QString time = gameTime(r);
        // The cache is keyed by the raw text, so two spellings of one time are each worked out but
        // still compare equal.
        auto known = timeOrders.constFind(time);
        if (known == timeOrders.cend())
            known = timeOrders.insert(time, GameTimeOrderOf(time));
        keys.push_back(*known);
        groups.push_back(group(r));
    }
    for (auto first = order.begin(); first != order.end();) {
        const QString &runGroup = groups[static_cast<std::size_t>(*first)];
        // The end of the run is looked up before the sort, while the places from here on still
        // stand in read order.
        auto last = std::find_if(first, order.end(),
                                 [&](int r) { return groups[static_cast<std::size_t>(r)] != runGroup; });
        // The sort has to be stable: rows with equal times keep the order the query gave them by
        // its later keys. The keys are indexed by row number, so they stay valid while the places
        // move.
        std::stable_sort(first, last, [&keys](int a, int b) {
            return keys[static_cast<std::size_t>(a)] < keys[static_cast<std::size_t>(b)];
        });
        first = last;
    }
    return order;
}

namespace {

// Returns the 0-based position, the first one when a name occurs twice, and -1 when there is none;
// the text readers below turn -1 into an empty text.
int columnNamed(const QList<QString> &columns, const QString &name)
{
    for (qsizetype c = 0; c < columns.size(); ++c) {
        if (columns[c].compare(name, Qt::CaseInsensitive) == 0)
            return int(c);
    }
    return -1;
}

// Keeps the recordset's field order, so a position found in this list is also the column number to
// read values by.
QList<QString> columnNames(const Recordset &rows)
{
    QList<QString> names;
    for (int c = 0; c < rows.FieldCount(); ++c)
        names.append(rows.Field(c).Name());
    return names;
}

// The rows' order put in place, standing on the first row after.
void arrange(Recordset &rows, const std::vector<int> &order)
{
    rows.ArrangeRows(order);
    if (rows.RecordCount() > 0)
        rows.MoveFirst();
}

} // namespace

// A missing rotation column has the same effect as byRotation being false: the runs are then
// formed by date alone.
std::vector<int> BoardOrderByGameTime(bool byRotation, int rows, const QList<QString> &columns,
                                      const std::function<QVariant(int row, int column)> &value)
{
    const int date = columnNamed(columns, QStringLiteral("GameDate"));
    const int time = columnNamed(columns, QStringLiteral("GameTime"));
    const int rotation = byRotation ? columnNamed(columns, QStringLiteral("RotAway")) : -1;
    const auto text = [&value](int row, int column) { return column < 0 ? QString() : Variant::Text(value(row, column)); };
    return OrderByGameTime(
        rows,
        [&](int row) {
            QString group = text(row, date);
            // Adds the number, not the text, so that "0451" and "451" fall in one run, as the
            // query's order treats them as equal. Texts that are no rotation number all count as
            // 0.
            if (rotation >= 0)
                group += QLatin1Char('|') + QString::number(RotationNumberOf(text(row, rotation)));
            return group;
        },
        [&](int row) { return text(row, time); });
}

void ArrangeBoardByGameTime(Recordset &rows, bool byRotation)
{
    // The order counts rows from 0 and the recordset from 1, hence row + 1. The whole order is
    // worked out before arrange moves a row, so the values are read from their original places.
    arrange(rows, BoardOrderByGameTime(byRotation, rows.RecordCount(), columnNames(rows),
                                       [&rows](int row, int column) { return rows.ValueAt(row + 1, column); }));
}

// The rows must already be ordered by the group columns, since only neighbouring rows with equal
// keys are sorted together. A missing group column adds the same empty text to every key and so
// splits no run.
void ArrangeByGameTime(Recordset &rows, const QStringList &groupColumns, const QString &timeColumn)
{
    const QList<QString> names = columnNames(rows);
    std::vector<int> group;
    for (const QString &column : groupColumns)
        group.push_back(columnNamed(names, column));
    const int time = columnNamed(names, timeColumn);
    const auto text = [&rows](int row, int column) { return column < 0 ? QString() : rows.TextAt(row + 1, column); };
    arrange(rows, OrderByGameTime(
                      rows.RecordCount(),
                      [&](int row) {
                          QString key;
                          // The separator keeps different column values from running together: "1"
                          // and "23" would otherwise give the same key as "12" and "3".
                          for (const int column : group)
                              key += text(row, column) + QLatin1Char('\x1f');
                          return key;
                      },
                      [&](int row) { return text(row, time); }));
}

bool CSchedule::ValidOdds(const QString &sOdds, QString &sMessage)
{
    return OddsText::ValidFractionalOdds(sOdds, sMessage);
}

// The period scores exist from the start, so PeriodScores() can return a reference without a null
// test.
CSchedule::CSchedule()
    : m_periodScores(std::make_unique<CPeriodScores>())
{
}

void CSchedule::SetActiveConnection(const Connection &connection)
{
    m_connection = connection;
    // The period scores drop their restore mark when they are given a connection, so a mark from
    // an earlier read is gone after this call.
    m_periodScores->SetActiveConnection(connection);
}

// Blank and 0 can't be told apart in the result. Rules for which that matters, such as an
// incomplete score, use Text instead.
double CSchedule::Number(const QString &name) const
{
    const CField *field = m_fields.Item(name);
    return field ? Conv::Val(Variant::TrimmedText(field->Value())) : 0;
}

QString CSchedule::Text(const QString &name) const
{
    const CField *field = m_fields.Item(name);
    return field ? Variant::TrimmedText(field->Value()) : QString();
}

// Looks at the game's own fields only. Changes to the half scores are found by
// CPeriodScores::DataChanged, which a caller has to ask separately.
bool CSchedule::DataChanged() const
{
    for (const auto &field : m_fields) {
        const QString &name = field->Name();
        if (name.compare(QLatin1String("ScheduleID"), Qt::CaseInsensitive) == 0)
            continue;
        // The test the save writes a field by.
        if (SavedFields::Changed(*field))
            return true;
    }
    return false;
}

// Rules run per field in the order the collection holds them, so a field that isn't in it is not
// checked. Errors and warnings start afresh at each call. The period scores keep their own error
// list, so false can be returned while Errors() here is empty; a caller has to look at both lists.
bool CSchedule::ValidateData(bool bWeeks, const QString &sBetStyle, bool bScoresOnly)
{
    m_errors.clear();
    m_warnings.clear();
    const bool future = sBetStyle == kFuture;
    const qint32 seasonID = static_cast<qint32>(Number(QStringLiteral("SeasonID")));
    const qint32 scheduleID = static_cast<qint32>(Number(QStringLiteral("ScheduleID")));
    // A blank week gives 0, which makes the clash searches go by the game date.
    const qint32 weekID = static_cast<qint32>(Number(QStringLiteral("WeekID")));
    const QString gameDate = Text(QStringLiteral("GameDate"));

    for (const auto &fieldPtr : m_fields) {
        CField &field = *fieldPtr;
        const QString name = field.Name();
        // Taken before any rewrite of the field, so the game time test further down still sees the
        // text as typed.
        const QString value = Variant::TrimmedText(field.Value());
        const double number = Conv::Val(value);
        const double original = Conv::Val(Variant::TrimmedText(field.OriginalValue()));

        if (name == QLatin1String("AwayTeamID")) {
            // A proposition keeps its key in AwayTeamID too, so both kinds pass through here. This
            // is the one team rule that also runs when only scores are saved; the continue spares
            // a search for a key that isn't there.
            if (number <= 0) {
                m_errors.append(future ? QStringLiteral("Proposition is invalid or missing")
                                       : caption(name) + QStringLiteral(" is invalid or missing"));
                continue;
            }
            if (bScoresOnly)
                continue;
            if (future && FuturePropositionExists(scheduleID, seasonID, gameDate, static_cast<qint32>(number)))
                m_errors.append(QStringLiteral("This future proposition has already been set up"));
            // Warns only when a stored team is replaced: 12 changed to 15 warns, while a first
            // choice, with original 0, does not.
            if (original != 0 && original != number)
                m_warnings.append(future ? QStringLiteral("Changing the Proposition may impact existing wagers")
                                         : QStringLiteral("Changing the Away Team may impact existing wagers"));
        } else if (name == QLatin1String("HomeTeamID")) {
            if (future || bScoresOnly)
                continue;
            if (number <= 0)
                m_errors.append(caption(name) + QStringLiteral(" is invalid or missing"));
            const QString away = Text(QStringLiteral("AwayTeamID"));
            // With either team blank there is no pair to search for; the missing team is reported
            // by its own rule.
            if (value.isEmpty() || away.isEmpty())
                continue;
            const qint32 home = static_cast<qint32>(number);
            const qint32 awayID = static_cast<qint32>(Conv::Val(away));
            const QString suffix = bWeeks ? QStringLiteral("this week") : QStringLiteral(" on this date");
            // The tests go from the narrowest clash to the widest. Two teams already playing each
            // other would also both count as already scheduled, so the chain gives one message
            // instead of three.
            if (home == awayID) {
                m_errors.append(QStringLiteral("Home and Away teams must be different"));
            } else if (TeamsAlreadyPlaying(seasonID, scheduleID, home, awayID, gameDate, weekID)) {
                m_errors.append(QStringLiteral("These teams are already playing each other ") + suffix);
            } else {
                if (TeamAlreadyScheduled(seasonID, scheduleID, home, gameDate, weekID))
                    m_errors.append(QStringLiteral("Home team is already playing ") + suffix);
                if (TeamAlreadyScheduled(seasonID, scheduleID, awayID, gameDate, weekID))
                    m_errors.append(QStringLiteral("Away team is already playing ") + suffix);
            }
            if (original != 0 && original != number)
                m_warnings.append(QStringLiteral("Changing the Home Team may impact existing wagers"));
        } else if (name == QLatin1String("Odds")) {
            QString message;
            if (future && !bScoresOnly && !ValidOdds(value, message))
                m_errors.append(message);
        } else if (name == QLatin1String("WeekID")) {
            if (bWeeks && !bScoresOnly && value.isEmpty())
                m_errors.append(caption(name) + QStringLiteral(" is required"));
        } else if (name == QLatin1String("GameDate")) {
            if (bScoresOnly)
                continue;
            if (value.isEmpty())
                m_errors.append(future ? QStringLiteral("Event Date is required") : caption(name) + QStringLiteral(" is required"));
            else if (!GameDateOf(value).isValid())
                m_errors.append(caption(name) + QStringLiteral(" is not a valid date"));
        } else if (name == QLatin1String("GameTime")) {
            if (bScoresOnly)
                continue;
            // "7:30 PM" is stored as "07:30 PM" so the times of a day sort as texts.
            if (value.size() >= 2 && value.size() < field.Length() && value.at(0).isDigit()
                && value.at(1) == QLatin1Char(':')) {
                // Runs only while the text is shorter than the field, so the added zero always
                // fits: in a field of 8, "7:30 PM" with 7 characters becomes "07:30 PM".
                field.SetValue(QStringLiteral("0") + value);
            }
            // A blank time is accepted, as a game may be entered before its time is known to the
            // book.
            if (!value.isEmpty() && !GameTimeOf(value).isValid())
                m_errors.append(QStringLiteral("Invalid game time supplied"));
        } else if (name == QLatin1String("Postponed")) {
            if (future)
                continue;
            const QString away = Text(QStringLiteral("AwayScore"));
            const QString home = Text(QStringLiteral("HomeScore"));
            // A postponed game may carry 0 - 0 or blanks, but no points. For a game not postponed,
            // the comparison of the two isEmpty results is true when exactly one score is filled
            // in: 21 against a blank is incomplete, two blanks are fine.
            if (number == 1 && (Conv::Val(away) != 0 || Conv::Val(home) != 0))
                m_errors.append(QStringLiteral("Scores can't be provided if the game is postponed"));
            else if (number == 0 && away.isEmpty() != home.isEmpty())
                m_errors.append(QStringLiteral("Scores are incomplete"));
        } else if (name == QLatin1String("NotRegGame")) {
            if (future)
                continue;
            // One score is enough to pass this test; whether the pair is complete is tested under
            // Postponed.
            if (number == 1 && Text(QStringLiteral("AwayScore")).isEmpty() && Text(QStringLiteral("HomeScore")).isEmpty())
                m_errors.append(QStringLiteral("Score must be provided for non-regulation games"));
        } else if (name == QLatin1String("AwayScore") || name == QLatin1String("HomeScore")) {
            // A score that is not a whole number would be stored as something else.
            if (!value.isEmpty() && !FieldWriteValue(field, QVariant()))
                m_errors.append(FieldValueError(field));
        }
    }

    bool valid = m_errors.isEmpty();
    // Runs even when the game already has errors, so that both lists are filled in one go. Period
    // 0 means no half is being edited.
    if (m_periodScores->Period() > 0 && !m_periodScores->ValidatePeriodScores())
        valid = false;
    // The comparison waits until both sets of scores have passed their checks.
    if (valid && !future)
        WarnAboveFinal(bScoresOnly);
    return valid;
}

// Takes one of two sources: the half scores in hand when a period is set, including edits not yet
// saved, otherwise the stored rows. Without both final scores, or for a postponed game, there is
// nothing to compare with.
void CSchedule::WarnAboveFinal(bool bScoresOnly)
{
    const QString finalAway = Text(QStringLiteral("AwayScore")).trimmed();
    const QString finalHome = Text(QStringLiteral("HomeScore")).trimmed();
    if (finalAway.isEmpty() || finalHome.isEmpty() || Number(QStringLiteral("Postponed")) == 1)
        return;
    const auto check = [&](qint32 period, const QString &away, const QString &home) {
        if (away.isEmpty() || home.isEmpty())
            return;
        // One team above its final score is enough, even if the other is below: a half of 14 - 10
        // against a final 10 - 20 warns because of 14 over 10.
        if (Conv::Val(away) > Conv::Val(finalAway) || Conv::Val(home) > Conv::Val(finalHome))
            m_warnings.append(QStringLiteral("The score of period %1, %2 - %3, is above the final score %4 - %5")
                                  .arg(period)
                                  .arg(away, home, finalAway, finalHome));
    };
    if (m_periodScores->Period() > 0) {
        for (auto &score : *m_periodScores) {
            const auto text = [&score](const char *name) {
                const CField *field = score->Fields().Item(QVariant(QLatin1String(name)));
                return field ? Variant::TrimmedText(field->Value()) : QString();
            };
            // The collection holds the scores of its one period.
            if (Conv::Val(text("Postponed")) != 1)
                check(m_periodScores->Period(), text("AwayScore"), text("HomeScore"));
        }
        return;
    }
    // A final score typed after its periods' scores: those stored are read, only when it changed.
    const auto changed = [this](const char *name) {
        const CField *field = m_fields.Item(QVariant(QLatin1String(name)));
        // Compares as text, so a blank score that becomes 0 counts as changed.
        return field && Variant::TrimmedText(field->Value()) != Variant::TrimmedText(field->OriginalValue());
    };
    const qint32 scheduleID = static_cast<qint32>(Number(QStringLiteral("ScheduleID")));
    // Spares the query unless this is a scores-only check of a stored game whose final score was
    // edited.
    if (!bScoresOnly || scheduleID <= 0 || !(changed("AwayScore") || changed("HomeScore")))
        return;
    try {
        Recordset rst;
        rst.Open(QStringLiteral("SELECT Period, AwayScore, HomeScore FROM PeriodScore WHERE ScheduleID = ? "
                                "AND AwayScore IS NOT NULL AND HomeScore IS NOT NULL AND COALESCE(Postponed, 0) = 0 "
                                "ORDER BY Period"),
                 m_connection, QVariantList{scheduleID});
        for (; !rst.IsEOF(); rst.MoveNext())
            check(static_cast<qint32>(Conv::Val(Variant::TrimmedText(rst.Value(QStringLiteral("Period"))))),
                  Variant::TrimmedText(rst.Value(QStringLiteral("AwayScore"))),
                  Variant::TrimmedText(rst.Value(QStringLiteral("HomeScore"))));
    } catch (const CorbaltError &e) {
        // Keeps the number and description and replaces only the source, so callers can still tell
        // errors apart by number.
        throw CorbaltError(e.Number(), QStringLiteral("Validate Schedule"), e.Description());
    }
}

// The shared search behind the two team checks. The condition is joined with AND, so one that
// contains OR must come in its own parentheses, or it would match games of other seasons and
// dates.
bool CSchedule::DuplicateExists(const QString &condition, const QVariantList &teams, qint32 SeasonID,
                                qint32 ScheduleID, const QString &GameDate, qint32 WeekID, const QString &source)
{
    // No date, no search; ValidateData reports the blank date under its own rule.
    if (GameDate.trimmed().isEmpty())
        return false;
    try {
        QString sql = QStringLiteral("SELECT ScheduleID FROM Schedule WHERE ScheduleID <> ? AND SeasonID = ?");
        QVariantList params{ScheduleID, SeasonID};
        // A week replaces the date and doesn't add to it: two games on different days of week 5
        // still clash.
        if (WeekID != 0) {
            sql += QStringLiteral(" AND WeekID = ?");
            params.append(WeekID);
        } else {
            sql += QStringLiteral(" AND GameDate = ?");
            params.append(GameDateOf(GameDate));
        }
        sql += QStringLiteral(" AND ") + condition;
        // Adds the team values one by one after the game, season and week or date. The order has
        // to follow the question marks in the statement.
        params.append(teams);
        Recordset rst;
        rst.Open(sql, m_connection, params);
        return !rst.IsEOF();
    } catch (const CorbaltError &e) {
        throw CorbaltError(e.Number(), source, e.Description());
    }
}

// Searches both ways round, so for teams 7 and 9 it finds 7 at 9 as well as 9 at 7; hence each
// team is passed twice.
bool CSchedule::TeamsAlreadyPlaying(qint32 SeasonID, qint32 ScheduleID, qint32 HomeTeamID, qint32 AwayTeamID,
                                    const QString &GameDate, qint32 WeekID)
{
    return DuplicateExists(QStringLiteral("((AwayTeamID = ? AND HomeTeamID = ?) OR (AwayTeamID = ? AND HomeTeamID = ?))"),
                           {AwayTeamID, HomeTeamID, HomeTeamID, AwayTeamID}, SeasonID, ScheduleID, GameDate, WeekID,
                           QStringLiteral("Teams Already Playing Each Other"));
}

// Looks for the team on either side of a game; ValidateData calls it once for the home team and
// once for the away team.
bool CSchedule::TeamAlreadyScheduled(qint32 SeasonID, qint32 ScheduleID, qint32 TeamID, const QString &GameDate,
                                     qint32 WeekID)
{
    return DuplicateExists(QStringLiteral("(AwayTeamID = ? OR HomeTeamID = ?)"), {TeamID, TeamID}, SeasonID,
                           ScheduleID, GameDate, WeekID, QStringLiteral("Teams Already Playing On Date"));
}

// Goes by the exact event date, without the week alternative of DuplicateExists. Excluding the
// entry's own ScheduleID lets a stored proposition be saved again without clashing with itself.
bool CSchedule::FuturePropositionExists(qint32 ScheduleID, qint32 SeasonID, const QString &GameDate, qint32 AwayTeamID)
{
    if (AwayTeamID <= 0)
        return false;
    try {
        Recordset rst;
        rst.Open(QStringLiteral("SELECT ScheduleID FROM Schedule WHERE ScheduleID <> ? AND SeasonID = ? "
                                "AND AwayTeamID = ? AND GameDate = ?"),
                 m_connection, QVariantList{ScheduleID, SeasonID, AwayTeamID, GameDateOf(GameDate)});
        return !rst.IsEOF();
    } catch (const CorbaltError &e) {
        throw CorbaltError(e.Number(), QStringLiteral("Future Proposition Exists"), e.Description());
    }
}

} // namespace Corbalt
