/*
 * Fills a test's database with the rows of a wager book. Each row type collects its fields and
 * writes them in Add, which hands back the row's key for use in later rows. What a test leaves out
 * is filled in there, often by adding the missing row through another row type: a line without a
 * game adds a game, which in turn may add its teams and the book's default season. The default
 * season and player are kept in the book and shared by later rows. Statements run on the book's
 * connection through two small helpers, one for a returned key or value and one for none.
 */
#include "testing/SmallBook.h"

#include "common/Currency.h"
#include "common/Variant.h"
#include "platform/recordset/Command.h"
#include "platform/recordset/Recordset.h"
#include "platform/recordset/TransactionGuard.h"

#include <stdexcept>

namespace Corbalt::Testing {

namespace {

using namespace SmallBookKeys;

// A field that was never set is an invalid QVariant and is bound as null. A field set to 0 is
// valid and goes in as 0.
QVariant orNull(const QVariant &value)
{
    return value.isValid() ? value : Variant::Null();
}

// Empty text counts as not given, so a test cannot store an empty string through this overload;
// the column becomes null.
QVariant orNull(const QString &text)
{
    return text.isEmpty() ? Variant::Null() : QVariant(text);
}

// Money as a test types it; a text that is no amount is the test's mistake.
QVariant money(const QString &text)
{
    const std::optional<Currency> amount = Currency::FromText(text);
    if (!amount)
        throw std::invalid_argument("SmallBook: not an amount: " + text.toStdString());
    return QVariant::fromValue(*amount);
}

// Keeps "no amount" apart from an amount of zero: empty text is stored as null, "0" as zero money,
// and text that is no amount still throws in money().
QVariant moneyOrNull(const QString &text)
{
    return text.isEmpty() ? Variant::Null() : money(text);
}

// Returns the first value of the statement's result. With INSERT ... RETURNING that is the new
// row's ID, so the insert and the reading of its key are one statement; the lookups below use it
// the same way.
QVariant key(const SmallBook &book, const QString &sql, const QVariantList &values = {})
{
    return Platform::Command(book.connection()).ExecuteScalar(sql, values, QStringLiteral("SmallBook"));
}

void run(const SmallBook &book, const QString &sql, const QVariantList &values = {})
{
    Platform::Command(book.connection()).Execute(sql, values, QStringLiteral("SmallBook"));
}

// The spread the other side of a line takes: "-3.5" against "+3.5"; "PK" and 0 stay.
QString otherSide(const QString &spread)
{
    const QString text = spread.trimmed();
    if (text.startsWith(QLatin1Char('-')))
        return QLatin1Char('+') + text.mid(1);
    if (text.startsWith(QLatin1Char('+')))
        return QLatin1Char('-') + text.mid(1);
    // An unsigned number counts as positive, so "3.5" becomes "-3.5". Text that does not parse has
    // no sign to turn and comes back trimmed.
    bool number = false;
    const double value = text.toDouble(&number);
    if (number && value != 0)
        return QLatin1Char('-') + text;
    return text;
}

} // namespace

SmallBook::SmallBook(Platform::Connection connection)
    : m_connection(std::move(connection))
{
}

// Made at the first call and reused after that, with 0 meaning not made yet. It has halves, so
// games that name no season can still take lines and scores by period.
int SmallBook::DefaultSeason()
{
    if (m_season == 0)
        m_season = Season().Halves().Add();
    return m_season;
}

// One player for all wagers that name none, added when the first of them needs him.
int SmallBook::DefaultPlayer()
{
    if (m_player == 0)
        m_player = Player().Add();
    return m_player;
}

// Needs no stored ID as the default season does: Add looks for the straight bet's row and inserts
// it only when there is none, so repeated calls give the same key.
int SmallBook::StraightBet()
{
    return CustomBet().Straight().Add();
}

// Copies every row of LinesOdds as it stands now, whatever its game, into the history. Both dates
// are set to the given time instead of the line's own, so a test calls this before changing a line
// to keep its old values. A second call adds a second set of rows.
void SmallBook::StampLinesHistory(const QDateTime &when)
{
    run(*this,
        QStringLiteral("INSERT INTO LinesOddsH (LinesOddsID, SeasonID, ScheduleID, Period, MoneyLineAway, MoneyLineHome, "
                       "MoneyLineTie, Line, OverUnder, VigLineAway, VigLineHome, VigOver, VigUnder, Inactive, "
                       "ModifiedDate, HistoryDate) SELECT LinesOddsID, SeasonID, ScheduleID, Period, MoneyLineAway, "
                       "MoneyLineHome, MoneyLineTie, Line, OverUnder, VigLineAway, VigLineHome, VigOver, VigUnder, "
                       "Inactive, ?, ? FROM LinesOdds"),
        {when, when});
}

int SmallBook::SportRow::Add()
{
    const QString name = m_name.isEmpty() ? QStringLiteral("Sport %1").arg(m_book.NextNumber()) : m_name;
    return key(m_book,
               QStringLiteral("INSERT INTO Sport (Sport, Editable, Active, Reverse, BuyPointsPrice, MaxBuyPoints) "
                              "VALUES (?, 1, ?, ?, ?, ?) RETURNING SportID"),
               {name, m_active ? 1 : 0, m_reverse ? 1 : 0, orNull(m_buyPrice), orNull(m_maxBuy)})
        .toInt();
}

int SmallBook::TeamRow::Add()
{
    const QString name = m_name.isEmpty() ? QStringLiteral("Team %1").arg(m_book.NextNumber()) : m_name;
    return key(m_book, QStringLiteral("INSERT INTO Team (Team, SportID, Editable) VALUES (?, ?, ?) RETURNING TeamID"),
               {name, m_sport, m_editable ? 1 : 0})
        .toInt();
}

int SmallBook::SeasonRow::Add()
{
    // Without a year the season follows the sport's latest: seasons of 2026 and 2030 give 2031.
    // MAX over no rows is null, so COALESCE makes a sport's first season 2026.
    const int year = m_year ? *m_year
                            : key(m_book, QStringLiteral("SELECT COALESCE(MAX(Year) + 1, 2026) FROM Season WHERE SportID = ?"),
                                  {m_sport})
                                  .toInt();
    const QVariant start = m_start ? QVariant(*m_start) : QVariant();
    const QVariant end = m_end ? QVariant(*m_end) : QVariant();
    // Halves sets three columns together: PeriodWagering 1, Periods 2 and the period type of a
    // half. Without it the flag is 0 and the other two are null, so a season never names a period
    // type it does not wager on.
    return key(m_book,
               QStringLiteral("INSERT INTO Season (Year, SportID, BetStyleID, Weeks, Editable, Active, PeriodWagering, "
                              "Periods, PeriodTypeID, StartDate, EndDate, Import, Ties) "
                              "VALUES (?, ?, ?, ?, 1, ?, ?, ?, ?, ?, ?, 0, ?) RETURNING SeasonID"),
               {year, m_sport, m_betStyle, m_weeks ? 1 : 0, m_active ? 1 : 0, m_halves ? 1 : 0,
                m_halves ? QVariant(2) : Variant::Null(), m_halves ? QVariant(kHalf) : Variant::Null(), orNull(start),
                orNull(end), m_ties ? 1 : 0})
        .toInt();
}

int SmallBook::GameRow::Add()
{
    const int season = m_season != 0 ? m_season : m_book.DefaultSeason();
    // The sport is read from the season and not asked for, so teams made or looked up here belong
    // to the same sport as the season.
    const int sport = key(m_book, QStringLiteral("SELECT SportID FROM Season WHERE SeasonID = ?"), {season}).toInt();
    const bool byWeeks = key(m_book, QStringLiteral("SELECT Weeks FROM Season WHERE SeasonID = ?"), {season}).toInt() == 1;
    // A team named is the sport's team of that name, made when the sport has none.
    const auto team = [this, sport](int id, const QString &name) -> QVariant {
        // An ID wins over a name and is used unchecked against the season's sport.
        if (id != 0)
            return id;
        // Neither ID nor name: a new team each time, so two such games share no team and an away
        // side left out differs from the home side.
        if (name.isEmpty())
            return m_book.Team().Sport(sport).Add();
        const QVariant found = key(m_book, QStringLiteral("SELECT TeamID FROM Team WHERE SportID = ? AND Team = ?"),
                                   {sport, name});
        // Two games that name the same team in one sport get the same row; the same name in
        // another sport is another team.
        return Variant::IsEmpty(found) ? QVariant(m_book.Team().Sport(sport).Name(name).Add()) : found;
    };
    const QVariant away = team(m_away, m_awayName);
    // A proposition has no home team, even if one was given, and none is made for it.
    const QVariant home = m_proposition ? Variant::Null() : team(m_home, m_homeName);
    // A season played by weeks puts the game in week 1 unless told otherwise; a season without
    // weeks stores 0, not null.
    const QVariant week = m_week ? QVariant(*m_week) : QVariant(byWeeks ? 1 : 0);
    // Scores left out stay null, which keeps a game without a result apart from one that ended 0
    // to 0. The date falls back to the book's day, while a missing time stays null.
    return key(m_book,
               QStringLiteral("INSERT INTO Schedule (SeasonID, WeekID, GameDate, GameTime, AwayTeamID, HomeTeamID, "
                              "AwayScore, HomeScore, Postponed, Odds, PropWinner, Web, IgnoreWeb, NotRegGame) "
                              "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, 0, ?) RETURNING ScheduleID"),
               {season, week, m_date ? *m_date : m_book.Day(), orNull(m_time), away, home, orNull(m_awayScore),
                orNull(m_homeScore), m_postponed ? 1 : 0, orNull(m_odds), m_notRegular ? 1 : 0})
        .toInt();
}

int SmallBook::LineRow::Add()
{
    const int game = m_game != 0 ? m_game : m_book.Game().Add();
    // Taken from the game, so the line's season cannot differ from the season of its game.
    const QVariant season = key(m_book, QStringLiteral("SELECT SeasonID FROM Schedule WHERE ScheduleID = ?"), {game});
    // Rotation numbers of a game's periods run in the 900s, as the sheets print them.
    const int rotation = 100 + 2 * game + (m_period.isValid() ? 800 : 0);
    // Worked example: game 7 gets 114 and 115 on its full-game line, and 914 and 915 on a period's
    // line. Numbers given by the test replace these one side at a time.
    return key(m_book,
               QStringLiteral("INSERT INTO LinesOdds (SeasonID, ScheduleID, Period, RotAway, RotHome, MoneyLineAway, "
                              "MoneyLineHome, MoneyLineTie, Line, OverUnder, VigLineAway, VigLineHome, VigOver, VigUnder, "
                              "Inactive, IgnoreWeb) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0) "
                              "RETURNING LinesOddsID"),
               {season, game, orNull(m_period),
                m_rotAway.isEmpty() ? QString::number(rotation) : m_rotAway,
                m_rotHome.isEmpty() ? QString::number(rotation + 1) : m_rotHome, m_mlAway, m_mlHome, orNull(m_mlTie),
                m_spread, m_total, m_vigAway, m_vigHome, m_vigOver, m_vigUnder, m_inactive ? 1 : 0})
        .toInt();
}

// Scores one period of a game. A score left out is null, as for the game itself, and the game's
// own score is not touched.
int SmallBook::PeriodScoreRow::Add()
{
    const int game = m_game != 0 ? m_game : m_book.Game().Add();
    return key(m_book,
               QStringLiteral("INSERT INTO PeriodScore (ScheduleID, Period, AwayScore, HomeScore, Postponed, IgnoreWeb) "
                              "VALUES (?, ?, ?, ?, ?, 0) RETURNING PeriodScoreID"),
               {game, m_period, orNull(m_away), orNull(m_home), m_postponed ? 1 : 0})
        .toInt();
}

int SmallBook::PlayerRow::Add()
{
    const QString alias = m_alias.isEmpty() ? QStringLiteral("Player %1").arg(m_book.NextNumber()) : m_alias;
    const int player = key(m_book,
               QStringLiteral("INSERT INTO Player (Active, Alias, FirstName, LastName, Email, Phone, OverPayment, "
                              "StraightVig, ParlayVig, TeaserVig, ReverseVig, RoundRobinVig, IfVig, CreditLimit, "
                              "WagerLimit, Notes) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) "
                              "RETURNING PlayerID"),
               {m_active ? 1 : 0, alias, orNull(m_first), orNull(m_last), orNull(m_email), orNull(m_phone),
                moneyOrNull(m_overPayment), orNull(m_straightVig), orNull(m_parlayVig), orNull(m_teaserVig),
                orNull(m_reverseVig), orNull(m_roundRobinVig), orNull(m_ifVig), moneyOrNull(m_credit), moneyOrNull(m_wagerLimit),
                orNull(m_notes)})
        .toInt();
    // As the player screen saves one: a debit/credit typed on a new player is his initial balance.
    const QVariant overPayment = moneyOrNull(m_overPayment);
    // The part repeats the amount in OverPayment, so the player's parts add up to his debit/credit
    // from the start. With none given, or zero, there is nothing to explain and no part is
    // written.
    if (!overPayment.isNull() && !overPayment.value<Currency>().IsZero())
        run(m_book, QStringLiteral("INSERT INTO DebitCreditPart (PlayerID, Part, Amount) VALUES (?, 'I', ?)"),
            {player, overPayment});
    return player;
}

SmallBook::CustomBetRow &SmallBook::CustomBetRow::Parlay(int teams)
{
    // Indexed by the number of teams less 2: two teams take "13/5", ten take "500/1". Other counts
    // leave m_odds as it was, and Add then falls back to "-110" if it is unset. Within the range
    // this replaces odds set earlier, so a test that wants its own must set them after this call.
    static const char *const odds[] = {"13/5", "6/1", "12/1", "25/1", "40/1", "75/1", "150/1", "300/1", "500/1"};
    kind(kParlay, teams);
    if (teams >= 2 && teams <= 10)
        m_odds = QString::fromLatin1(odds[teams - 2]);
    return *this;
}

SmallBook::CustomBetRow &SmallBook::CustomBetRow::Teaser(int teams, double points, int sportID)
{
    kind(kTeaser, teams);
    m_points = points;
    m_sport = sportID;
    return *this;
}

SmallBook::CustomBetRow &SmallBook::CustomBetRow::RoundRobin(int teams, int way)
{
    kind(kRoundRobin, teams);
    // The way shares the field of a teaser's points: it goes to the Points column and into the
    // description, as in "4 team 2 way round robin".
    m_points = way;
    return *this;
}

int SmallBook::CustomBetRow::Add()
{
    // The fixed rows, as the program's first read of the custom bets writes them.
    if (m_betType == kStraight || m_betType == kFuture) {
        const QString name = m_betType == kStraight ? QStringLiteral("Straight Wager") : QStringLiteral("Future");
        // These two types have one row each, so an existing one is reused and Add can be called
        // again without making duplicates. Odds, description and other fields set on the builder
        // are not used for them.
        const QVariant found = key(m_book,
                                   QStringLiteral("SELECT MIN(CustomBetID) FROM CustomBet WHERE BetTypeID = ? AND Teams = 1"),
                                   {m_betType});
        // MIN over no rows still returns one row, holding null, so "not found" shows up as a null
        // value. Only then is the row inserted.
        if (!Variant::IsNull(found) && !Variant::IsEmpty(found))
            return found.toInt();
        return key(m_book,
                   QStringLiteral("INSERT INTO CustomBet (Teams, BetTypeID, Odds, Description, Inactive) "
                                  "VALUES (1, ?, ?, ?, 0) RETURNING CustomBetID"),
                   {m_betType, m_betType == kStraight ? QVariant(QStringLiteral("1/1")) : Variant::Null(), name})
            .toInt();
    }
    QString description;
    const QString teams = QString::number(m_teams);
    switch (m_betType) {
    case kParlay:
        description = teams + QStringLiteral(" team parlay");
        break;
    case kTeaser:
        // Goes through a double so that whole points print without decimals: 6.0 gives "6 point
        // teaser (2 teams)", 6.5 gives "6.5 point teaser (2 teams)".
        description = QString::number(m_points.toDouble()) + QStringLiteral(" point teaser (") + teams
            + QStringLiteral(" teams)");
        break;
    case kRoundRobin:
        description = teams + QStringLiteral(" team ") + m_points.toString() + QStringLiteral(" way round robin");
        break;
    case kReverse:
        description = teams + QStringLiteral(" team reverse");
        break;
    case kIfWin:
        description = QStringLiteral("If Win Wager (") + teams + QStringLiteral(" team max)");
        break;
    // The if-action bet falls here, along with any type that has no case of its own; a new type
    // needs its case above or it is described as an if-action wager.
    default:
        description = QStringLiteral("If Action Wager (") + teams + QStringLiteral(" team max)");
        break;
    }
    // Odds given by the test or by Parlay win. Otherwise a round robin gets "1/1" and the
    // remaining types "-110".
    const QVariant odds = m_odds.isValid() ? m_odds
        : m_betType == kRoundRobin            ? QVariant(QStringLiteral("1/1"))
                                              : QVariant(QStringLiteral("-110"));
    return key(m_book,
               QStringLiteral("INSERT INTO CustomBet (Teams, BetTypeID, Odds, Points, OUPoints, SportID, Description, "
                              "WagerAmts, Inactive) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?) RETURNING CustomBetID"),
               {m_teams, m_betType, odds, orNull(m_points), orNull(m_ouPoints), orNull(m_sport),
                m_description.isValid() ? m_description : QVariant(description), orNull(m_wagerAmts),
                m_inactive ? 1 : 0})
        .toInt();
}

// The pick being built is the last one in the list, so each part belongs to the game named just
// before it. The reference points into the list and must not be kept across another Pick, which
// may move the elements.
SmallBook::WagerRow::PickPlan &SmallBook::WagerRow::current()
{
    if (m_picks.isEmpty())
        throw std::logic_error("SmallBook: a pick's part comes after Pick(game)");
    return m_picks.last();
}

// Writes the wager row first, since each pick needs its ID, then one Picks row for each planned
// pick. A single pick can hold a spread, a money line and a total at once, each in its own group
// of columns. AmtPaid is written straight to the wager and no payment history row is added here,
// so a test that needs the log must pay through CWagers.
int SmallBook::WagerRow::Add()
{
    // The default player and bet are added before the transaction opens and are no part of it, so
    // the player's ID the book keeps does not depend on this wager being committed.
    const int player = m_player != 0 ? m_player : m_book.DefaultPlayer();
    const int bet = m_bet != 0 ? m_bet : m_book.StraightBet();
    const QDateTime taken = m_taken ? *m_taken : QDateTime(m_book.Day(), QTime(12, 0));
    const QVariant stake = money(m_amount);
    // A lost wager pays zero, whatever payout was set. Other results store the payout given, or
    // null when there is none, as on a pending wager.
    const QVariant payout = m_result == Result::Lost ? money(QStringLiteral("0")) : moneyOrNull(m_payout);
    // What the program stores after grading: the stake plus the payout of a wager that is
    // neither lost nor pending.
    const bool returnsStake = m_result == Result::Won || m_result == Result::NoAction;
    // A won stake of 110 with a payout of 100 stores 210; a lost one stores 0. A null payout gives
    // a null total, so a wager not yet graded is not taken for one that returned nothing.
    const QVariant totalPayout = Variant::IsNull(payout) ? Variant::Null()
        : returnsStake ? QVariant::fromValue(stake.value<Currency>() + payout.value<Currency>())
                       : QVariant::fromValue(Currency());

    // The checks on the picks below can throw after the wager row is in. They leave before Commit,
    // so a wager is not committed with some of its picks missing.
    Platform::TransactionGuard transaction(m_book.connection());
    const int wager = key(m_book,
                          QStringLiteral("INSERT INTO Wager (PlayerID, CustomBetID, WagerResultID, WagerAmt, OrigWagerAmt, "
                                         "PayOut, TotalPayout, AmtPaid, ParlayCard, TeaserCard, Period, AddDate, "
                                         "ModifiedDate, AddedBy, ModifiedBy, ExportStatus, ExtWagerID) "
                                         "VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0, 0, ?, ?, ?, ?, ?, 'R', ?) RETURNING WagerID"),
                          {player, bet, static_cast<int>(m_result), stake,
                           m_original.isEmpty() ? stake : money(m_original), payout, totalPayout, moneyOrNull(m_paid),
                           orNull(m_period), taken, taken, m_clerk, m_clerk, orNull(m_external)})
                          .toInt();
    // Lines of the full game have a null Period, which the query below reads as 0. A wager without
    // a period thus finds the full-game line, and one on period 1 finds only lines of period 1.
    const int period = m_period.isValid() ? m_period.toInt() : 0;
    for (const PickPlan &pick : std::as_const(m_picks)) {
        Platform::Recordset game;
        game.Open(QStringLiteral("SELECT SeasonID, AwayTeamID, HomeTeamID FROM Schedule WHERE ScheduleID = ?"),
                  m_book.connection(), QVariantList{pick.game});
        if (game.IsEOF())
            throw std::invalid_argument("SmallBook: a pick on a game that is not in the book");
        // The game's line of the wager's period gives what the pick leaves out.
        Platform::Recordset lines;
        // If the game has several lines for the period, the one with the lowest LinesOddsID
        // counts, as only the first row is read. No line at all is allowed here: it matters only
        // when a pick leaves something out.
        lines.Open(QStringLiteral("SELECT Line, VigLineAway, VigLineHome, MoneyLineAway, MoneyLineHome, MoneyLineTie, "
                                  "OverUnder, VigOver, VigUnder FROM LinesOdds WHERE ScheduleID = ? "
                                  "AND COALESCE(Period, 0) = ? ORDER BY LinesOddsID"),
                   m_book.connection(), QVariantList{pick.game, period});
        // A pick's line, odds or points must come from somewhere; a vig may be missing (a
        // future's pick has none).
        const auto line = [&lines](const char *column, bool required = true) -> QVariant {
            const QString value = lines.IsEOF() ? QString() : Variant::Text(lines.Value(QLatin1String(column)));
            if (value.isEmpty() && required)
                throw std::invalid_argument(std::string("SmallBook: a pick needs a line; the game has no ") + column);
            return orNull(value);
        };
        const auto teamOf = [&game](Side side) {
            return game.Value(side == Side::Away ? QStringLiteral("AwayTeamID") : QStringLiteral("HomeTeamID"));
        };
        // The pick's own result comes first, so a lost parlay can hold a won pick. Otherwise the
        // pick takes the wager's result, and a pending wager leaves it null. The same grade goes
        // to the spread, money line and total of the pick.
        const QVariant graded = pick.result ? QVariant(static_cast<int>(*pick.result))
            : m_result != Result::Pending      ? QVariant(static_cast<int>(m_result))
                                               : Variant::Null();
        // A pick has one set of bought points, which goes to the spread or to the total, never to
        // both. It is stored only if the pick has that part.
        const bool boughtSpread = pick.buyPoints.isValid() && !pick.buyOnTotal;
        const bool boughtTotal = pick.buyPoints.isValid() && pick.buyOnTotal;

        // The list is bound by position and must match the INSERT below: 3 keys, 7 values for the
        // spread, 5 for the money line, 7 for the total and 2 dates, 24 in all. Each branch for an
        // absent part therefore adds as many values as the branch it replaces; one fewer would
        // shift the rest into the wrong columns.
        QVariantList values{wager, game.Value(QStringLiteral("SeasonID")), pick.game};
        if (pick.spread) {
            const bool away = *pick.spread == Side::Away;
            QString spread = pick.line;
            // The line's spread is the home team's, so the away side takes it turned round: a Line
            // of "3.5" is stored as "-3.5" for the away team. A spread given by the test is
            // already the picked side's and is not turned.
            if (spread.isEmpty())
                spread = away ? otherSide(line("Line").toString()) : line("Line").toString();
            values << teamOf(*pick.spread) << spread
                   << (pick.lineVig.isEmpty() ? line(away ? "VigLineAway" : "VigLineHome", false) : QVariant(pick.lineVig))
                   << (boughtSpread ? pick.buyPoints : Variant::Null())
                   << (boughtSpread ? pick.buyPrice : Variant::Null()) << graded << orNull(pick.order);
        } else {
            values << Variant::Null() << Variant::Null() << Variant::Null() << Variant::Null() << Variant::Null()
                   << Variant::Null() << Variant::Null();
        }
        // A tie is tested first and wins over a side: it has no team and sets MoneyLineTie to 1.
        // The side is read only when there is no tie, since it may then be unset.
        if (pick.moneyLine || pick.tie) {
            QString odds = pick.odds;
            if (odds.isEmpty())
                odds = line(pick.tie ? "MoneyLineTie" : *pick.moneyLine == Side::Away ? "MoneyLineAway" : "MoneyLineHome")
                           .toString();
            values << (pick.tie ? Variant::Null() : teamOf(*pick.moneyLine)) << orNull(odds) << (pick.tie ? 1 : 0)
                   << graded << orNull(pick.order);
        } else {
            // MoneyLineTie is a flag and stays 0, not null, when the pick has no money line.
            values << Variant::Null() << Variant::Null() << 0 << Variant::Null() << Variant::Null();
        }
        if (pick.total) {
            // Over and under share the line's one number and differ only in their vig.
            const bool over = *pick.total == TotalSide::Over;
            values << static_cast<int>(*pick.total) << (pick.points.isEmpty() ? line("OverUnder") : QVariant(pick.points))
                   << (pick.totalVig.isEmpty() ? line(over ? "VigOver" : "VigUnder", false) : QVariant(pick.totalVig))
                   << (boughtTotal ? pick.buyPoints : Variant::Null()) << (boughtTotal ? pick.buyPrice : Variant::Null())
                   << graded << orNull(pick.order);
        } else {
            values << Variant::Null() << Variant::Null() << Variant::Null() << Variant::Null() << Variant::Null()
                   << Variant::Null() << Variant::Null();
        }
        values << taken << taken;
        run(m_book,
            QStringLiteral("INSERT INTO Picks (WagerID, SeasonID, ScheduleID, LineTeamID, Line, LineVigAmt, LineBuyPoints, "
                           "LineBuyPointsPrice, LineResultID, LineOrder, MoneyLineTeamID, MoneyLine, MoneyLineTie, "
                           "MoneyLineResultID, MoneyLineOrder, OverUnderID, OUAmt, OUVigAmt, OUBuyPoints, "
                           "OUBuyPointsPrice, OUResultID, OUOrder, PlayerSpecificLine, AddDate, ModifiedDate) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?)"),
            values);
    }
    transaction.Commit();
    return wager;
}

int SmallBook::RoleRow::Add()
{
    const QString name = m_name.isEmpty() ? QStringLiteral("Role %1").arg(m_book.NextNumber()) : m_name;
    // Keeps the role and its grants together: both are committed only after the last grant is in.
    Platform::TransactionGuard transaction(m_book.connection());
    const int role = key(m_book,
                         QStringLiteral("INSERT INTO Role (Role, Description, Active) VALUES (?, ?, ?) RETURNING RoleID"),
                         {name, orNull(m_description), m_active ? 1 : 0})
                         .toInt();
    for (int function : std::as_const(m_grants))
        run(m_book, QStringLiteral("INSERT INTO RoleAppFunction (RoleID, AppFunctionID) VALUES (?, ?)"), {role, function});
    transaction.Commit();
    return role;
}

// Returns the login, not a number, because the login itself is the user's key.
QString SmallBook::UserRow::Add()
{
    const QString login = m_login.isEmpty() ? QStringLiteral("user%1").arg(m_book.NextNumber()) : m_login;
    // Each user without a role gets a new one, so changing that role in a test does not reach
    // other users.
    const int role = m_role != 0 ? m_role : m_book.Role().Add();
    // The table name is quoted because user is a reserved word in PostgreSQL.
    run(m_book,
        QStringLiteral("INSERT INTO \"user\" (UserID, Password, UserName, RoleID, Active, PasswordRequired, "
                       "UserIDMatchAlias) VALUES (?, ?, ?, ?, ?, ?, ?)"),
        {login, orNull(m_password), m_name.isEmpty() ? QStringLiteral("Name of ") + login : m_name, role,
         m_active ? 1 : 0, m_required ? 1 : 0, m_tied ? 1 : 0});
    return login;
}

} // namespace Corbalt::Testing
