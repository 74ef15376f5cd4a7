/*
 * Grades wagers from scores already in memory and works out what a round robin nets. GradeWager
 * runs in two passes: the first writes a result into the parts of the picks, the second reads
 * those results back to settle the wager by its bet type, so the passes cannot be swapped. For a
 * round robin the second pass goes through GetRoundRobinResult, which waits until the selected
 * parts are graded and then takes the sign of the net from ComputeRoundRobinPayout. That net is
 * built one parlay at a time from the part results the first pass left in the wager. The functions
 * share no state beyond the wager, the book and the tallies they return.
 */
#include "business/settlement/Grading.h"

#include "common/Conversion.h"
#include "common/CorbaltError.h"
#include "common/RoundRobin.h"

#include <optional>

namespace Corbalt::Settlement {

namespace {

using K = ResultKind;

// One score without the other counts as not scored, so callers may dereference both once this
// returns true.
bool Scored(const GameScore &game) { return game.awayScore.has_value() && game.homeScore.has_value(); }

// A push in a parlay or teaser may lose by the manager's settings; elsewhere it stays a push.
K PushRule(const QString &betType, const TieRules &rules)
{
    if (betType == QLatin1String("Parlay") && rules.parlayTiesLose)
        return K::Lost;
    // A teaser push loses only when both settings are off; either one being on keeps it as no
    // action here.
    if (betType == QLatin1String("Teaser") && !rules.teaserTiesPush && !rules.noActionTeaser)
        return K::Lost;
    return K::NoAction;
}

double Points(const QString &text) { return text.isEmpty() ? 0 : Conv::Val(Conv::Trim(text)); }

TieRules TieRulesOf(const GradingRules &rules, bool seasonAllowsTies)
{
    return TieRules{seasonAllowsTies, rules.parlayTiesLose, rules.teaserTiesPush, rules.noActionTeaser};
}

// Counts one stored part the way the ordinary bet types decide: false when it lost.
bool Count(K result, WagerGrade &grade)
{
    // A loss sets the result and is not tallied. Pending, Other and Ungraded fall to the default:
    // they return true so the caller goes on looking for a loss, but leave decided short of the
    // number of selected parts, which keeps the wager pending.
    switch (result) {
    case K::Won:
        ++grade.decided;
        return true;
    case K::NoAction:
        ++grade.noAction;
        ++grade.decided;
        return true;
    case K::Lost:
        grade.result = K::Lost;
        return false;
    default:
        return true;
    }
}

} // namespace

ResultKind GetTeamResult(const GameScore &game, qint32 teamId, bool tiePick, const QString &betType,
                         const TieRules &rules)
{
    // Tested before the scores, so a postponed game is no action even when it has scores.
    if (game.postponed)
        return K::NoAction;
    if (!Scored(game))
        return K::Pending;
    const qint64 a = *game.awayScore;
    const qint64 h = *game.homeScore;
    if (a == h) {
        // The order of these tests is the rule: the tie pick must win before the season or parlay
        // settings can turn a level score into a loss.
        if (tiePick)
            return K::Won;
        if (rules.seasonAllowsTies)
            return K::Lost;
        if (rules.parlayTiesLose && betType == QLatin1String("Parlay"))
            return K::Lost;
        return K::NoAction;
    }
    // The scores differ from here on, so a tie pick has lost whatever the team.
    if (tiePick)
        return K::Lost;
    const qint32 winner = h < a ? game.awayTeamId : game.homeTeamId;
    return winner == teamId ? K::Won : K::Lost;
}

ResultKind GetSpreadResult(const GameScore &game, qint32 teamId, double line, double buyPoints,
                           double teaserPoints, const QString &betType, const TieRules &rules)
{
    // Teaser and bought points are added to the side's own score along with the line. A line of
    // -3.5 with 6 teaser points and half a point bought becomes +3, so a team beaten 20 to 22 is
    // graded as 23 against 22 and wins.
    const double adjusted = line + teaserPoints + buyPoints;
    if (game.postponed || game.notRegGame)
        return K::NoAction;
    if (!Scored(game))
        return K::Pending;
    const double a = static_cast<double>(*game.awayScore);
    const double h = static_cast<double>(*game.homeScore);
    // Stays Other when teamId matches neither side below.
    K result = K::Other;
    if (game.awayTeamId == teamId) {
        const double x = a + adjusted;
        // Equality is a dependable push test for lines in halves or quarters, since those and
        // whole scores of ordinary size are exact in a double.
        result = h == x ? K::NoAction : h < x ? K::Won : K::Lost;
    }
    if (game.homeTeamId == teamId) {
        const double x = h + adjusted;
        result = a == x ? K::NoAction : a < x ? K::Won : K::Lost;
    }
    // Only a push on the adjusted score goes through PushRule. The no action for a postponed or
    // non-regulation game has already returned above, so the tie settings cannot make it a loss.
    return result == K::NoAction ? PushRule(betType, rules) : result;
}

ResultKind GetOverUnderResult(const GameScore &game, TotalSide side, double total, double buyPoints,
                              double teaserTotalPoints, const QString &betType, const TieRules &rules)
{
    // With 6 teaser points a total of 44.5 becomes 38.5 for the over and 50.5 for the under, both
    // easier to win.
    const double adjusted = side == TotalSide::Over ? total - teaserTotalPoints - buyPoints
                                                    : total + teaserTotalPoints + buyPoints;
    if (game.postponed || game.notRegGame)
        return K::NoAction;
    if (!Scored(game))
        return K::Pending;
    const double s = static_cast<double>(*game.awayScore + *game.homeScore);
    K result = K::Other;
    if (s == adjusted)
        result = K::NoAction;
    else if (side == TotalSide::Over)
        result = s > adjusted ? K::Won : K::Lost;
    else if (side == TotalSide::Under)
        result = s < adjusted ? K::Won : K::Lost;
    return result == K::NoAction ? PushRule(betType, rules) : result;
}

ResultKind GetFutureResult(bool postponed, std::optional<qint32> markedWinner, qint32 teamId)
{
    // Postponement outranks a marked winner, as it outranks the scores of a game.
    if (postponed)
        return K::NoAction;
    if (!markedWinner)
        return K::Pending;
    return *markedWinner == teamId ? K::Won : K::Lost;
}

namespace {

// A plain decimal ("-3.5", "+7", "210.25") read without the general parser, which a large run
// would call for every pick: at most 15 digits over a power of ten are exact, and their one
// division rounds as the parser does. Anything else: nullopt.
std::optional<double> PlainDecimal(QStringView text)
{
    // For "-3.5" the loop leaves digits at 35 and decimals at 1, and 35 / 10 with the sign put
    // back is -3.5. The text is not trimmed here; a space makes it return nullopt.
    qsizetype i = 0;
    const bool negative = !text.isEmpty() && text[0] == u'-';
    if (!text.isEmpty() && (text[0] == u'-' || text[0] == u'+'))
        ++i;
    qint64 digits = 0;
    int count = 0, decimals = 0;
    bool point = false;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        // A point needs a digit before it, so ".5" is left to the general parser. A second point
        // fails this test and is then turned away as a non-digit.
        if (c == u'.' && !point && count > 0) {
            point = true;
            continue;
        }
        // The count rises only for a digit, because the earlier tests short-circuit, and the
        // sixteenth digit gives up before digits could pass what a double holds exactly.
        if (c < u'0' || c > u'9' || ++count > 15)
            return std::nullopt;
        digits = digits * 10 + (c - u'0');
        decimals += point ? 1 : 0;
    }
    // Turns away an empty text, a lone sign and a trailing point such as "5.".
    if (count == 0 || (point && decimals == 0))
        return std::nullopt;
    // Indexed by decimals, which is at most 14: of 15 digits at least one stands before the point.
    static constexpr double kTens[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const double value = static_cast<double>(digits) / kTens[decimals];
    return negative ? -value : value;
}

} // namespace

double LineValue(const QString &text, const QString &column)
{
    // Tried on the raw text first; padded text, "PICK" and exponents fall through to the slower
    // path, which trims.
    if (const auto plain = PlainDecimal(text))
        return *plain;
    const QString value = Conv::Trim(text);
    if (value.compare(QLatin1String("PICK"), Qt::CaseInsensitive) == 0)
        return 0;
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!ok)
        throw CorbaltError(kGradingFailed, kGradeWagerSource,
                           QStringLiteral("The %1 \"%2\" of a pick is not a number.").arg(column, value));
    return number;
}

WagerGrade GradeWager(PricingWager &wager, const QList<PickGame> &games, const PricingBook &book,
                      const GradingRules &rules)
{
    // Picks and games are paired by index alone, so a difference in length must stop the grading
    // before games[i] is read.
    if (games.size() != wager.picks.size())
        throw CorbaltError(kGradingFailed, kGradeWagerSource, QStringLiteral("The picks and their games differ."));
    const QString betType = Conv::Trim(wager.betType);
    // May be null. The teaser points then stay 0 and a reverse is graded with 0 teams; only the
    // round robin pricing insists on the custom bet.
    const CustomBetRow *own = book.FindCustomBet(wager.customBetId);

    double teaserPoints = 0;
    double teaserTotalPoints = 0;
    if (betType == QLatin1String("Teaser") && own) {
        teaserPoints = Points(own->points);
        teaserTotalPoints = Points(own->ouPoints);
        // A custom bet without total points of its own moves totals by its side points: points of
        // 6 and an empty ouPoints give 6 for both.
        if (teaserTotalPoints == 0)
            teaserTotalPoints = teaserPoints;
    }
    const bool futureType = betType == QLatin1String("Future");

    // Grading pass.
    for (qsizetype i = 0; i < wager.picks.size(); ++i) {
        PricedPick &pick = wager.picks[i];
        const PickGame &game = games[i];
        // A pick with nothing chosen is marked and skipped before any line is parsed, so its blank
        // line texts cannot throw.
        if (!futureType && game.moneyLineTeamId == 0 && game.lineTeamId == 0 && game.overUnderId == 0) {
            pick.moneyLine.result = pick.spread.result = pick.total.result = K::Ungraded;
            continue;
        }
        // Built for each pick because the season's tie setting comes from that pick's game, while
        // the other three settings are the same for the whole wager.
        const TieRules ties = TieRulesOf(rules, game.seasonAllowsTies);
        // A part whose game could not be read has no result, as a part on neither side.
        if (!wager.futurePicks) {
            pick.moneyLine.result = game.moneyLineTeamId == 0 ? K::Ungraded
                : !game.found ? K::Other
                              : GetTeamResult(game.score, game.moneyLineTeamId, pick.moneyLine.tie, betType, ties);
        }
        if (game.lineTeamId == 0) {
            pick.spread.result = K::Ungraded;
        } else if (wager.futurePicks) {
            // A future keeps its chosen entity in the spread part. It is graded by the marked
            // winner alone, so the line text is not parsed.
            pick.spread.result =
                game.found ? GetFutureResult(game.score.postponed, game.futureWinner, game.lineTeamId) : K::Other;
        } else {
            // Parsed before found is looked at, so a line that is not a number throws even when
            // the game could not be read.
            const double line = LineValue(pick.spread.line, QStringLiteral("line"));
            pick.spread.result = game.found ? GetSpreadResult(game.score, game.lineTeamId, line,
                                                              Points(pick.spread.buyPoints), teaserPoints, betType, ties)
                                            : K::Other;
        }
        if (!wager.futurePicks) {
            if (game.overUnderId == 0) {
                pick.total.result = K::Ungraded;
            } else {
                const double total = LineValue(pick.total.line, QStringLiteral("total"));
                // overUnderId is not 0 in this branch, so an overId or underId left at 0 cannot
                // match by accident.
                const TotalSide side = game.overUnderId == rules.overId    ? TotalSide::Over
                                       : game.overUnderId == rules.underId ? TotalSide::Under
                                                                           : TotalSide::Neither;
                pick.total.result = game.found ? GetOverUnderResult(game.score, side, total, Points(pick.total.buyPoints),
                                                                    teaserTotalPoints, betType, ties)
                                               : K::Other;
            }
        }
    }

    // The wager's result by its bet type.
    WagerGrade grade;
    K soFar = K::Pending;
    const int selected = SelectedParts(wager);
    // Returns early, so the teaser test and the tally comparison at the end do not apply. That is
    // why wager.result is also written here.
    if (betType == QLatin1String("Reverse")) {
        // A reverse is decided by its setup alone; its grade is final.
        const ReverseGrade reverse = GradeReverse(wager, own ? own->teams : 0, book.reverseSetup);
        // An outcome the setup does not price leaves the wager Pending, and the caller hears why.
        if (!reverse.error.isEmpty())
            throw CorbaltError(kGradingFailed, kGradeWagerSource, reverse.error);
        grade.result = reverse.result;
        grade.decided = reverse.decided;
        grade.noAction = reverse.pushed;
        wager.result = grade.result;
        return grade;
    }
    if (betType.left(2) == QLatin1String("If")) {
        const IfWagerGrade ifWager = GradeIfWager(wager, selected);
        soFar = ifWager.result;
        grade.decided = ifWager.wonOrPushed;
        grade.noAction = ifWager.pushed;
    } else if (betType == QLatin1String("Round Robin")) {
        // The lambda lets the result be const although it comes out of a try block. The rethrow
        // keeps the description but replaces the payout code and source with the grading ones that
        // GradeWager reports.
        const RoundRobinGrade roundRobin = [&] {
            try {
                return GetRoundRobinResult(wager, book);
            } catch (const CorbaltError &e) {
                throw CorbaltError(kGradingFailed, kGradeWagerSource, e.Description());
            }
        }();
        soFar = roundRobin.result;
        grade.decided = roundRobin.graded;
        grade.noAction = roundRobin.noAction;
    } else {
        grade.result = K::Pending;
        for (const PricedPick &pick : std::as_const(wager.picks)) {
            // The first lost part ends the count through short-circuiting, so after a loss decided
            // and noAction cover only the parts before it. For future picks only the spread part
            // is counted.
            const bool go = (wager.futurePicks || !pick.moneyLine.selected || Count(pick.moneyLine.result, grade))
                && (!pick.spread.selected || Count(pick.spread.result, grade))
                && (wager.futurePicks || !pick.total.selected || Count(pick.total.result, grade));
            if (!go)
                break;
        }
        soFar = grade.result;
    }

    // The order matters. The teaser rule comes first so that it can override a loss. All-pushed is
    // tested before all-decided because a push adds to both tallies. With three parts selected,
    // two wins and a push give decided 3 and noAction 1, so the wager is won; two wins and an
    // ungraded part give decided 2, so it stays pending.
    if (IsNoActionTeaser(betType, soFar, grade.noAction, grade.decided, selected, rules.noActionTeaser))
        grade.result = K::NoAction;
    else if (soFar == K::Lost)
        grade.result = K::Lost;
    else if (grade.noAction == selected)
        grade.result = K::NoAction;
    else if (grade.decided == selected)
        grade.result = K::Won;
    else
        grade.result = K::Pending;
    wager.result = grade.result;
    return grade;
}

// ---- Round robins ----------------------------------------------------------------------------

QList<RoundRobinPart> RoundRobinParts(const PricingWager &wager)
{
    QList<RoundRobinPart> parts;
    for (int i = 0; i < wager.picks.size(); ++i) {
        const PricedPick &pick = wager.picks[i];
        if (pick.moneyLine.selected)
            parts.append({i, RoundRobinPart::Kind::MoneyLine});
        if (pick.spread.selected)
            parts.append({i, RoundRobinPart::Kind::Spread});
        if (pick.total.selected)
            parts.append({i, RoundRobinPart::Kind::Total});
    }
    return parts;
}

QList<QList<int>> Combinations(int n, int k)
{
    QList<QList<int>> all;
    if (k < 0 || k > n)
        return all;
    QList<int> choice(k);
    // Starts from the lowest choice, 0 to k - 1, which the steps below advance in lexicographic
    // order.
    for (int i = 0; i < k; ++i)
        choice[i] = i;
    while (true) {
        all.append(choice);
        // The rightmost place that can still move on, then everything after it right behind.
        int i = k - 1;
        // Place i can go no higher than n - k + i, as the places after it need room. For 4 by 2,
        // {0,3} has its last place at 3, the limit, so the first moves to 1 and the last is reset
        // to 2, giving {1,2}. At {2,3} no place can move and i reaches -1, as it does at once when
        // k is 0.
        while (i >= 0 && choice[i] == n - k + i)
            --i;
        if (i < 0)
            return all;
        ++choice[i];
        for (int j = i + 1; j < k; ++j)
            choice[j] = choice[j - 1] + 1;
    }
}

namespace {

// Templated on the pick so that one body serves both uses in RoundRobinNet: a const pick gives a
// const reference to read from, and a mutable one a reference that can be assigned through.
template <typename Pick>
auto &PartOf(Pick &pick, RoundRobinPart::Kind kind)
{
    switch (kind) {
    case RoundRobinPart::Kind::MoneyLine:
        return pick.moneyLine;
    case RoundRobinPart::Kind::Spread:
        return pick.spread;
    default:
        return pick.total;
    }
}

Currency RoundRobinNet(const PricingWager &wager, const PricingBook &book)
{
    const CustomBetRow *own = book.FindCustomBet(wager.customBetId);
    if (!own)
        throw CorbaltError(kPayoutFailed, kRoundRobinSource,
                           QStringLiteral("The round robin's custom bet %1 does not exist.").arg(wager.customBetId));
    const QString points = Conv::Trim(own->points);
    // Checked before Val is called, since Val reads a text that is no number as 0 and the mistake
    // would pass as a parlay size.
    if (!Conv::IsNumeric(points))
        throw CorbaltError(kPayoutFailed, kRoundRobinSource,
                           QStringLiteral("The round robin's custom bet has no number of teams per parlay."));
    const int k = RoundRobinPerParlay(Conv::Val(points));

    // Every parlay is priced as the first parlay bet of k teams, or as the round robin's own bet.
    PricingWager parlay = wager;
    // The first match in the order of book.customBets wins, so that order decides which bet prices
    // the parlays. Without a match the copy keeps the round robin's own bet and type.
    for (const CustomBetRow &row : book.customBets) {
        if (row.betType == QLatin1String("Parlay") && row.teams == k) {
            parlay.customBetId = row.customBetId;
            parlay.betType = row.betType;
            break;
        }
    }
    // Cleared as a fresh board: a part left out must not price either.
    for (PricedPick &pick : parlay.picks)
        pick = PricedPick{};

    const QList<RoundRobinPart> parts = RoundRobinParts(wager);
    // Three parts taken by twos, with A and B won and C lost, make three parlays. At a stake of
    // 10, if A with B prices at 26, the two parlays holding C cost 10 each and the net is 6.
    Currency net;
    for (const QList<int> &combination : Combinations(static_cast<int>(parts.size()), k)) {
        // A new copy for each combination, so parts placed for the previous parlay do not carry
        // over. The cleared picks keep their number, which keeps part.pick a valid index.
        PricingWager one = parlay;
        // Not graded as a whole: priced from its parts.
        one.result = ResultKind::Other;
        bool lost = false;
        for (int index : combination) {
            const RoundRobinPart &part = parts[index];
            const PricedPart &from = PartOf(wager.picks[part.pick], part.kind);
            PartOf(one.picks[part.pick], part.kind) = from;
            // One lost part settles the parlay, so the remaining parts need not be copied: the
            // half-filled copy is never priced.
            if (from.result == ResultKind::Lost) {
                lost = true;
                break;
            }
        }
        if (lost)
            net -= wager.wagerAmt;
        else
            net += ComputePayout(one, book);
    }
    return net;
}

} // namespace

Currency ComputeRoundRobinPayout(const PricingWager &wager, const PricingBook &book)
{
    // Whatever pricing throws as a CorbaltError or a std::exception leaves with the same code and
    // source; only the description tells the causes apart.
    try {
        return RoundRobinNet(wager, book);
    } catch (const CorbaltError &e) {
        throw CorbaltError(kPayoutFailed, kRoundRobinSource, e.Description());
    } catch (const std::exception &e) {
        throw CorbaltError(kPayoutFailed, kRoundRobinSource, QString::fromUtf8(e.what()));
    }
}

RoundRobinGrade GetRoundRobinResult(const PricingWager &wager, const PricingBook &book)
{
    RoundRobinGrade grade;
    // Unlike Count, a lost part is tallied and counting goes on, because a loss sinks only the
    // parlays that hold it and the others still have to be priced.
    const auto count = [&grade](const PricedPart &part) {
        if (!part.selected)
            return;
        if (part.result == ResultKind::Won || part.result == ResultKind::Lost)
            ++grade.graded;
        else if (part.result == ResultKind::NoAction)
            ++grade.graded, ++grade.noAction;
    };
    for (const PricedPick &pick : wager.picks) {
        count(pick.moneyLine);
        count(pick.spread);
        if (!wager.futurePicks)
            count(pick.total);
    }
    const int parts = SelectedParts(wager);
    // No net is computed until the selected parts all have a result, since an ungraded part would
    // leave its parlays without a true price.
    if (grade.graded != parts) {
        grade.result = ResultKind::Pending;
        return grade;
    }
    const Currency net = ComputeRoundRobinPayout(wager, book);
    if (net < Currency()) {
        grade.result = ResultKind::Lost;
    } else if (net == Currency()) {
        grade.result = ResultKind::NoAction;
        // GradeWager settles by comparing the tallies with the selected parts, not by this result
        // alone. Wins and losses that cancel to a net of 0 would leave graded equal to parts and
        // be taken as won if noAction were not raised to parts here.
        grade.noAction = parts;
    } else {
        grade.result = ResultKind::Won;
        grade.graded = parts;
    }
    return grade;
}

} // namespace Corbalt::Settlement
