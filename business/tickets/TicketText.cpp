/*
 * Builds the text blocks of wager tickets from query rows and plain values. TicketRow reads
 * columns as trimmed text or numbers and throws when a column is absent; the status line, the
 * teaser points and the if-wager section are built on it. Game times pass through
 * EasternGameMoment, whose invalid result tells the caller to keep the stored forms. For an
 * if-wager, FormatOrderedPicks first gathers all parts, then sorts them, and only then renders and
 * counts them.
 */
#include "business/tickets/TicketText.h"

#include "business/datacore/modCorbalt.h"
#include "common/CCommon.h"
#include "common/Conversion.h"
#include "common/CorbaltError.h"
#include "common/RuntimeErrors.h"
#include "common/Variant.h"

#include <algorithm>
#include <optional>

namespace Corbalt::Tickets {

namespace {

const QString kEastern = QStringLiteral("Eastern Standard Time");
const QChar kMacron(0x00AF);

// Text and Number both read through this, so outer blanks in a column affect neither.
QString text(const QVariant &value)
{
    return Conv::Trim(Variant::Text(value));
}

} // namespace

// ---- Game date, time and period -----------------------------------------------------------------

QString FormatGameDateTime(const QString &sDate, const QString &sTime)
{
    QString date = sDate;
    QString time = sTime;
    const QDateTime moment = EasternGameMoment(sDate, sTime);
    // Date and time are replaced together or not at all, so a converted clock time never stands
    // beside an unconverted date.
    if (moment.isValid()) {
        date = Conv::Format(moment, QStringLiteral("mm/dd/yyyy"));
        time = Conv::Format(moment, QStringLiteral("h:mm AMPM"));
    }
    return Conv::Trim(date) + QLatin1Char(' ') + Conv::Trim(time);
}

// An invalid QDateTime is the one signal for both "no marker" and "could not be converted", so
// callers test isValid() before they format the result.
QDateTime EasternGameMoment(const QString &sDate, const QString &sTime)
{
    if (Conv::Right(Conv::Trim(sTime), 2).toUpper() != QLatin1String("ET"))
        return {};
    // Only the upper-case marker comes out: a lower-case one stays with the clock time.
    QString bare = sTime;
    bare.remove(QStringLiteral("ET"));
    const QString moment = CCommon().ConvertTimeZone(sDate, bare, kEastern, QString());
    // A text that is no date (a time the service could not read) leaves the stored forms.
    if (Conv::Trim(moment).isEmpty() || !Conv::IsDate(moment))
        return {};
    return Conv::CDate(moment);
}

QString FormatPeriodText(qint16 iPeriod, const QString &sPeriodName)
{
    // The name is compared in upper case but printed as passed: period 2 with "HALF" gives " (2nd
    // HALF)". The blank between number and name comes from the suffix.
    if (sPeriodName.isEmpty() || iPeriod == 0 || sPeriodName.toUpper() != QLatin1String("HALF"))
        return QString();
    const QString number = QString::number(iPeriod);
    QString suffix;
    switch (number.back().unicode()) {
    case '1':
        suffix = QStringLiteral("st ");
        break;
    case '2':
        suffix = QStringLiteral("nd ");
        break;
    case '3':
        suffix = QStringLiteral("rd ");
        break;
    default:
        suffix = QStringLiteral("th ");
    }
    return QStringLiteral(" (") + number + suffix + sPeriodName + QLatin1Char(')');
}

QString SelectPeriodValue(qint16 iPeriod, const QString &sFullGameValue, const QString &sPeriodValue)
{
    return Conv::Trim(iPeriod < 1 ? sFullGameValue : sPeriodValue);
}

// ---- Line rules --------------------------------------------------------------------------------

QString HeaderRule()
{
    return QString(50, QLatin1Char('='));
}

QString PickSeparator()
{
    return QString(50, kMacron);
}

QString PropositionRule()
{
    return QString(21, kMacron);
}

QString NumberText(double value)
{
    if (value == 0)
        return QStringLiteral("0"); // never "-0"
    return Variant::Text(QVariant(value));
}

QString SignedNumberText(double value)
{
    // NumberText already writes the minus of a negative value, and 0 gets no sign, so a spread
    // adjusted to exactly 0 prints as "0".
    return value > 0 ? QLatin1Char('+') + NumberText(value) : NumberText(value);
}

QString BoughtPointsText(double value)
{
    QString number = NumberText(value);
    // Only a zero that is the whole integer part goes: 0.5 gives ".5" and -0.5 gives "-.5", while
    // 10.5 does not start with "0." and stays "10.5".
    if (number.startsWith(QLatin1String("0.")))
        number.remove(0, 1);
    else if (number.startsWith(QLatin1String("-0.")))
        number.remove(1, 1);
    return number;
}

QString DollarText(const QVariant &value)
{
    return Conv::Format(value, QStringLiteral("$###,###0.#0"));
}

QString AmountText(const QVariant &value)
{
    return Conv::Format(value, QStringLiteral("###,###0.#0"));
}

// ---- Ticket query rows -------------------------------------------------------------------------

QVariant TicketRow::Value(const char *column) const
{
    // A column that is present but Null is returned like any other value; only an absent one
    // throws. Column names must match the query's spelling and case exactly.
    const auto found = values.constFind(QString::fromLatin1(column));
    if (found == values.constEnd())
        throw CorbaltError(RuntimeError::InvalidProcedureCall, QStringLiteral("Result Info"),
                           QStringLiteral("The ticket query has no column %1.").arg(QString::fromLatin1(column)));
    return *found;
}

bool TicketRow::IsNull(const char *column) const
{
    // Goes through Value, so asking about an absent column throws instead of answering true.
    const QVariant value = Value(column);
    return !value.isValid() || value.isNull();
}

QString TicketRow::Text(const char *column) const
{
    return text(Value(column));
}

double TicketRow::Number(const char *column) const
{
    const QVariant value = Value(column);
    // Handled before the text form is made, so tests such as Number("Postponed") == 1 work for a
    // bool column as well as for a numeric one.
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? 1 : 0; // a flag read as true is the stored 1
    return Conv::Val(text(value));
}

QString TicketRow::Required(const char *column) const
{
    // Null has to be caught before Text, which would turn it into "". An empty text that is not
    // Null passes and is returned as "".
    if (IsNull(column))
        RuntimeError::Raise(RuntimeError::InvalidUseOfNull, QStringLiteral("Result Info"));
    return Text(column);
}

// Checks run in a fixed order: a postponement wins over any scores, and a missing score on either
// side means the game is still shown as scheduled. The full game and a period use separate columns
// for both checks.
QString StatusLine(const TicketRow &row, StatusPart part)
{
    const QString when = FormatGameDateTime(Variant::Text(row.Value("Game Date")), Variant::Text(row.Value("Game Time")));
    const QString indent(7, QLatin1Char(' '));
    const QString postponed = indent + QStringLiteral("** GAME POSTPONED ** (") + when + QLatin1Char(')') + kCrLf;
    const QString final = indent + QStringLiteral("FINAL  (") + when + QLatin1Char(')') + kCrLf;
    const QString scheduled = indent + when + kCrLf;
    // A Null or non-numeric Period also reads as 0 and is therefore treated as the full game.
    if (row.Number("Period") == 0) {
        if (row.Number("Postponed") == 1)
            return postponed;
        // The scores are tested as text because "0" is a real score; a numeric test could not tell
        // it from a missing one.
        if (row.Text("Away Score").isEmpty() || row.Text("Home Score").isEmpty())
            return scheduled;
        if (part == StatusPart::MoneyLine)
            return final;
        return indent + QStringLiteral("FINAL") +
               (row.Number("NotRegGame") == 1 ? QStringLiteral(" - Not a regulation game") : QString()) +
               QStringLiteral(" (") + when + QLatin1Char(')') + kCrLf;
    }
    if (row.Number("Postponed Period") == 1)
        return postponed;
    if (row.Text("Away Score Period").isEmpty() || row.Text("Home Score Period").isEmpty())
        return scheduled;
    return final;
}

QString BoughtPointsNote(double boughtPoints, const QString &sPrice, const QString &sAdjusted)
{
    // The negated comparison also returns nothing for NaN, which a test for <= 0 would let
    // through.
    if (!(boughtPoints > 0))
        return QString();
    return kCrLf + QStringLiteral("Note:  ") + BoughtPointsText(boughtPoints) + QStringLiteral(" point(s) bought (") +
           Conv::Trim(sPrice) + QStringLiteral(" per 1/2 point)") + kCrLf + sAdjusted + kCrLf + kCrLf;
}

QString TeaserNote(double teaserPoints, double totalTeaserPoints)
{
    if (!(teaserPoints > 0))
        return QString();
    QString note = QStringLiteral("* Note: The Line & Over/Under have been adjusted") + kCrLf +
                   QStringLiteral("        by ") + NumberText(teaserPoints);
    // Exact comparison works for totals from TeaserPointsOf, which copies Points when OUPoints is
    // 0. With 6 and 6 the note says "by 6 points"; with 6 and 4 it says "by 6 & 4 points
    // respectively", line first and total second.
    if (totalTeaserPoints == teaserPoints)
        note += QStringLiteral(" points");
    else
        note += QStringLiteral(" & ") + NumberText(totalTeaserPoints) + QStringLiteral(" points respectively");
    return note + kCrLf;
}

// The three columns are read before the bet type is examined, so a query needs Points and OUPoints
// even for wagers that are not teasers.
TeaserPoints TeaserPointsOf(const TicketRow &row)
{
    return TeaserPointsOf(row.Text("Bet Type"), row.Number("Points"), row.Number("OUPoints"));
}

TeaserPoints TeaserPointsOf(const QString &betType, double points, double ouPoints)
{
    TeaserPoints teaser;
    // The word may stand anywhere in the name, in any case. A teaser with points 6 and ouPoints 0
    // gives 6 for both; with ouPoints 4 it gives 6 and 4; other bet types keep the zeros.
    if (betType.toUpper().contains(QLatin1String("TEASER"))) {
        teaser.line = points;
        teaser.total = ouPoints == 0 ? points : ouPoints;
    }
    return teaser;
}

// ---- If-wager pick section ---------------------------------------------------------------------

namespace {

enum class PartKind { Money, Line, OverUnder };

// One pick of a row, with the choice between full-game and period columns already made by gather,
// so that render needs no access to the row.
struct OrderedPart
{
    // Empty when no order is stored. An empty optional compares less than any number, which puts
    // such parts first; as numbers, 2 sorts before 10, which text would reverse.
    std::optional<int> order;
    QString orderText; // as stored, untrimmed
    PartKind kind = PartKind::Money;
    QString value, pick, result, awayTeam, homeTeam, awayScore, homeScore, period, postponed, gameDate, gameTime,
        price, boughtPoints, notRegulation;
};

// Copies the columns of one kind of pick into a common shape. Price and bought points stay empty
// for a money line, which has no such columns here.
OrderedPart gather(const TicketRow &row, PartKind kind)
{
    const bool fullGame = row.Number("Period") == 0;
    OrderedPart part;
    part.kind = kind;
    const char *orderColumn = kind == PartKind::Money ? "MoneyLineOrder" : kind == PartKind::Line ? "LineOrder" : "OUOrder";
    part.orderText = Variant::Text(row.Value(orderColumn));
    // A blank order must leave the optional empty, since Val would turn it into 0 and make it
    // equal to a stored 0. A fraction is cut off by the cast.
    if (!Conv::Trim(part.orderText).isEmpty())
        part.order = static_cast<int>(Conv::Val(part.orderText));
    switch (kind) {
    case PartKind::Money:
        part.value = row.Text("MoneyLine");
        part.pick = row.Text("Money Line Picked Team");
        part.result = row.Text("Money Line Result");
        break;
    case PartKind::Line:
        part.value = row.Text("Line");
        part.pick = row.Text("Line Picked Team");
        part.result = row.Text("Line Result");
        part.price = row.Text("LineBuyPointsPrice");
        part.boughtPoints = row.Text("LineBuyPoints");
        break;
    case PartKind::OverUnder:
        part.value = row.Text("OUAmt");
        part.pick = row.Text("OverUnder");
        part.result = row.Text("OU Result");
        part.price = row.Text("OUBuyPointsPrice");
        part.boughtPoints = row.Text("OUBuyPoints");
        break;
    }
    part.awayTeam = row.Text("Away Team");
    part.homeTeam = row.Text("Home Team");
    part.awayScore = row.Text(fullGame ? "Away Score" : "Away Score Period");
    part.homeScore = row.Text(fullGame ? "Home Score" : "Home Score Period");
    part.period = row.Text("Period");
    part.postponed = row.Text(fullGame ? "Postponed" : "Postponed Period");
    part.gameDate = row.Text("Game Date");
    part.gameTime = row.Text("Game Time");
    // The not-a-regulation flag belongs to the full game, so a period part gets a fixed "0" and
    // the column is not read.
    part.notRegulation = fullGame ? row.Text("NotRegGame") : QStringLiteral("0");
    return part;
}

// dLinePoints and dOUPoints are the teaser adjustments for spreads and totals; they are added on
// top of the points bought for the single part.
QString render(const OrderedPart &part, double dLinePoints, double dOUPoints)
{
    const QString indent(10, QLatin1Char(' '));
    double bought = 0;
    bool notRegulation = false;
    // Pads the order to two characters so the colons line up: "1" gives " 1", "12" stays "12" and
    // an empty order gives two blanks.
    QString text = QStringLiteral("Pick ") + Conv::Right(QStringLiteral("  ") + part.orderText, 2) +
                   QStringLiteral(" : ");
    QString kindName;
    switch (part.kind) {
    case PartKind::Money:
        text += modCorbalt::MoneyLineText(part.value) + QLatin1Char(' ') + part.pick + QLatin1Char(' ');
        break;
    case PartKind::Line:
        kindName = QStringLiteral("Line");
        bought = Conv::Val(part.boughtPoints);
        // Teaser and bought points both raise the spread: -7 with 6 teaser points and 0.5 bought
        // prints as "-0.5".
        text += SignedNumberText(Conv::Val(part.value) + dLinePoints + bought) + QLatin1Char(' ') + part.pick +
                QLatin1Char(' ');
        notRegulation = Conv::Val(part.notRegulation) == 1;
        break;
    case PartKind::OverUnder: {
        kindName = QStringLiteral("Over/Under");
        bought = Conv::Val(part.boughtPoints);
        // Points move a total in the player's favour, down for Over and up for the other pick:
        // 45.5 with 6 teaser points and 0.5 bought becomes 39 for "Over" and 52 for "Under". The
        // match on "Over" is case-sensitive.
        const double total = part.pick == QLatin1String("Over") ? Conv::Val(part.value) - dOUPoints - bought
                                                                : Conv::Val(part.value) + dOUPoints + bought;
        text += part.pick + QLatin1Char(' ') + NumberText(total) + QLatin1Char(' ');
        notRegulation = Conv::Val(part.notRegulation) == 1;
        break;
    }
    }
    text += QLatin1Char('(') + part.result + QLatin1Char(')') + kCrLf;
    text += QStringLiteral("Score   : ") + part.awayTeam + QLatin1Char(' ') + part.awayScore + kCrLf;
    text += indent + part.homeTeam + QLatin1Char(' ') + part.homeScore + kCrLf;
    if (Conv::Val(part.period) == 0) {
        const QString when = FormatGameDateTime(part.gameDate, part.gameTime);
        // Postponement is tested before the scores, so a postponed game does not print FINAL even
        // when scores are stored.
        if (Conv::Val(part.postponed) == 1)
            text += indent + QStringLiteral("** GAME POSTPONED ** (") + when + QLatin1Char(')') + kCrLf;
        else if (part.homeScore.isEmpty() || part.awayScore.isEmpty())
            text += indent + when + kCrLf;
        else
            text += indent + QStringLiteral("FINAL") +
                    (notRegulation ? QStringLiteral(" - Not a regulation game") : QString()) + QStringLiteral(" (") +
                    when + QLatin1Char(')') + kCrLf;
    }
    // bought stays 0 for a money line, so kindName is always filled when this note is written.
    if (bought > 0) {
        text += kCrLf + QStringLiteral("Note:     ") + BoughtPointsText(bought) + QStringLiteral(" point(s) bought (") +
                part.price + QStringLiteral(" per 1/2 point)") + kCrLf + indent + kindName +
                QStringLiteral(" has been adjusted") + kCrLf + kCrLf;
    }
    return text + PickSeparator() + kCrLf;
}

} // namespace

// iNoActionCount is added to and never reset, so the caller sets its starting value. Gathering
// finishes before the first count, so a failure while reading rows leaves it unchanged.
QString FormatOrderedPicks(const TicketRows &rows, double dLinePoints, double dOUPoints, int &iNoActionCount)
{
    try {
        QList<OrderedPart> parts;
        for (const TicketRow &row : rows) {
            // One row can yield up to three parts. They are appended as money line, spread, total,
            // and the stable sort keeps that sequence among equal orders.
            if (!row.Text("MoneyLine").isEmpty())
                parts.append(gather(row, PartKind::Money));
            if (!row.Text("Line").isEmpty())
                parts.append(gather(row, PartKind::Line));
            // Whether there is a total part depends on the picked side, not on the amount in
            // OUAmt.
            if (!row.Text("OverUnder").isEmpty())
                parts.append(gather(row, PartKind::OverUnder));
        }
        // The legs take effect in the player's order, by number as the grading reads it.
        std::stable_sort(parts.begin(), parts.end(),
                         [](const OrderedPart &a, const OrderedPart &b) { return a.order < b.order; });
        QString text;
        for (const OrderedPart &part : parts) {
            text += render(part, dLinePoints, dOUPoints);
            if (part.result == QLatin1String("No Action"))
                ++iNoActionCount;
        }
        return text;
    } catch (const std::exception &) {
        // One unreadable row empties the whole section, so a caller gets either all parts or none.
        return QString();
    }
}

} // namespace Corbalt::Tickets
