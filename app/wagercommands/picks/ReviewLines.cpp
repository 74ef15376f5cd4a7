/*
 * Turns one pick into the rows of the wager review, working only on field texts handed in through
 * functions. PickReviewRows takes the spread, the total and the money line in turn, looks for the
 * game among the loaded lines with FindLine or FindGameLine, and builds the pick's wording with
 * the number, amount and date helpers. When no line is found, the pick itself stands in as the
 * source of teams and IDs. Nothing is stored between calls.
 */
#include "app/wagercommands/picks/ReviewLines.h"

#include "business/tickets/LineTexts.h"
#include "common/Conversion.h"
#include "common/LineBreak.h"

#include <QLocale>
#include <QRegularExpression>

namespace Corbalt::WagerCommands {

namespace {

const QString kNotOnBoard = QStringLiteral("Not on the board");

QString trimmed(const FieldText &record, const char *name)
{
    return record(QLatin1String(name)).trimmed();
}

qint32 idOf(const FieldText &record, const char *name)
{
    return Conv::CLng(QVariant(Conv::Val(record(QLatin1String(name)))));
}

QString buyPointsLine(double points, const QString &price)
{
    return kCrLf + QStringLiteral("Buy Points: ") + ReviewNumberText(points) + QStringLiteral(" (") + price
        + QStringLiteral(" per 1/2 point)");
}

QString vigText(const QString &vig)
{
    return vig.isEmpty() ? QString() : QStringLiteral(" (") + vig + QLatin1Char(')');
}

} // namespace

// The first line in list order wins, whichever of the names matched. The result points into the
// caller's list, so it must not be used after that list is changed or gone.
const FieldText *FindLine(const QList<FieldText> &lines, const QString &value, std::initializer_list<const char *> names)
{
    if (value.isEmpty())
        return nullptr;
    for (const FieldText &line : lines) {
        for (const char *name : names) {
            if (trimmed(line, name) == value)
                return &line;
        }
    }
    return nullptr;
}

// An empty team matches on the game alone. When the pick names a game, a line of another game is
// never taken for it, even if the team is right.
const FieldText *FindGameLine(const QList<FieldText> &lines, const FieldText &pick, const QString &team)
{
    const QString game = trimmed(pick, "ScheduleID");
    if (game.isEmpty())
        return FindLine(lines, team, {"AwayTeamID", "HomeTeamID"});
    for (const FieldText &line : lines) {
        if (trimmed(line, "ScheduleID") == game
            && (team.isEmpty() || trimmed(line, "AwayTeamID") == team || trimmed(line, "HomeTeamID") == team))
            return &line;
    }
    return nullptr;
}

QString ReviewNumberText(double value)
{
    if (value == 0)
        return QStringLiteral("0");
    // Ten decimals are written and the trailing zeros cut, with the point if nothing follows it:
    // 3.5000000000 becomes 3.5 and 100.0000000000 becomes 100. The early return for zero also
    // keeps a negative zero from showing as -0.
    return QString::number(value, 'f', 10).remove(QRegularExpression(QStringLiteral("\\.?0+$")));
}

QString ReviewAmountText(const QString &amount)
{
    if (amount.trimmed().isEmpty())
        return QString();
    return Conv::Format(QVariant(Conv::Val(amount)), QStringLiteral("$###,###.#0"));
}

QString ReviewDateText(const QString &gameDate, const QString &gameTime)
{
    QString date, time;
    Tickets::FormatGameTime(gameDate, gameTime, date, time);
    // A date that does not parse leaves the weekday empty, but the line breaks stay, so the text
    // keeps its three lines.
    const QDate day = QDate::fromString(date, QStringLiteral("MM/dd/yyyy"));
    // English day names whatever the computer's language, as on the tickets.
    const QString weekday = day.isValid() ? QLocale::c().dayName(day.dayOfWeek(), QLocale::LongFormat) : QString();
    return weekday + kCrLf + date + kCrLf + time;
}

QList<ReviewRow> PickReviewRows(const FieldText &pick, const QList<FieldText> &lines, const ReviewInputs &in)
{
    QList<ReviewRow> rows;
    // Shared end of all three parts; a null line means the game was not found among the loaded
    // ones.
    const auto finish = [&](const FieldText *line, QString pickText, const char *amountField, const char *payoutField) {
        // A game off the loaded board: the pick carries its teams and game itself.
        const FieldText &game = line ? *line : pick;
        if (in.multipleStraight)
            pickText += kCrLf + QStringLiteral("Wager Amt: ") + ReviewAmountText(pick(QLatin1String(amountField)))
                + QStringLiteral(" / Payout: ") + pick(QLatin1String(payoutField));
        ReviewRow row;
        row.pick = pickText;
        row.game = game(QStringLiteral("Away Team")) + kCrLf + QStringLiteral("      @ ") + kCrLf
            + game(QStringLiteral("Home Team"));
        row.date = line ? ReviewDateText((*line)(QStringLiteral("GameDate")), (*line)(QStringLiteral("GameTime")))
                        : kNotOnBoard;
        row.scheduleID = idOf(game, "ScheduleID");
        row.teamID = idOf(game, "HomeTeamID");
        rows.append(row);
    };
    const auto teamName = [](const FieldText &game, bool away) {
        return game(away ? QStringLiteral("Away Team") : QStringLiteral("Home Team"));
    };

    const QString lineTeam = trimmed(pick, "LineTeamID");
    if (!lineTeam.isEmpty()) {
        const FieldText *line = FindGameLine(lines, pick, lineTeam);
        const FieldText &game = line ? *line : pick;
        const double points = Conv::Val(pick(QStringLiteral("LineBuyPoints")));
        // A team that is not the away team is shown as the home team.
        const bool away = trimmed(game, "AwayTeamID") == lineTeam;
        // The pick's line is its own team's spread; bought points move it the team's way.
        const double shown = Conv::Val(pick(QStringLiteral("Line"))) + points + (in.teaser ? in.teaserLine : 0);
        // A line of -7 with 1 bought point shows as -6; with a teaserLine of 6 and no bought
        // points, -3 becomes +3. The minus comes with the number, so only the plus is added.
        QString text = teamName(game, away) + QLatin1Char(' ') + (shown > 0 ? QStringLiteral("+") : QString())
            + ReviewNumberText(shown) + (in.teaser ? QString() : vigText(trimmed(pick, "LineVigAmt")));
        if (points > 0)
            text += buyPointsLine(points, pick(QStringLiteral("LineBuyPointsPrice")));
        finish(line, text, "LineWagerAmt", "LinePayout");
    }

    if (!trimmed(pick, "OverUnderID").isEmpty()) {
        // A total names no team, so the game is found by its ScheduleID alone.
        const FieldText *line = FindLine(lines, trimmed(pick, "ScheduleID"), {"ScheduleID"});
        const double points = Conv::Val(pick(QStringLiteral("OUBuyPoints")));
        const double total = Conv::Val(pick(QStringLiteral("OUAmt")));
        // Bought and teased points lower an over and raise an under.
        const double moved = points + (in.teaser ? in.teaserTotal : 0);
        const bool over = Conv::Val(pick(QStringLiteral("OverUnderID"))) == in.overID;
        // With a total of 45, 1 bought point and a teaserTotal of 6, moved is 7: the over shows 38
        // and the under 52.
        QString text = over ? QStringLiteral("Over ") + ReviewNumberText(total - moved)
                            : QStringLiteral("Under ") + ReviewNumberText(total + moved);
        if (!in.teaser)
            text += vigText(trimmed(pick, "OUVigAmt"));
        if (points > 0)
            text += buyPointsLine(points, pick(QStringLiteral("OUBuyPointsPrice")));
        finish(line, text, "OUWagerAmt", "OUPayout");
    }

    const QString moneyTeam = trimmed(pick, "MoneyLineTeamID");
    if (!moneyTeam.isEmpty()) {
        const FieldText *line = FindGameLine(lines, pick, moneyTeam);
        const FieldText &game = line ? *line : pick;
        const QString price = Tickets::FormatMoneyLineText(pick(QStringLiteral("MoneyLine")));
        QString text;
        // The away team is tested first, so MoneyLineTie only matters for a pick that does not
        // carry the away team's ID.
        if (trimmed(game, "AwayTeamID") == moneyTeam)
            text = teamName(game, true) + QStringLiteral(" (") + price + QLatin1Char(')');
        else if (Conv::Val(pick(QStringLiteral("MoneyLineTie"))) == 1)
            text = QStringLiteral("Tie (") + price + QLatin1Char(')');
        else
            text = teamName(game, false) + QStringLiteral(" (") + price + QLatin1Char(')');
        finish(line, text, "MoneyWagerAmt", "MoneyPayout");
    }
    return rows;
}

} // namespace Corbalt::WagerCommands
