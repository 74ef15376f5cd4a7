/*
 * Turns the stored texts of a game's date, time, spread, total, money line and vig into the
 * strings that are printed. The single formatters deal with empty or special texts before they add
 * signs or brackets. The two WithVig functions call them and read the returned text to decide
 * whether a vig follows. The functions share only constants, so they can be called in any order.
 */
#include "business/tickets/LineTexts.h"

#include "business/tickets/TicketText.h"
#include "common/Conversion.h"

namespace Corbalt::Tickets {

namespace {

const QString kOff = QStringLiteral("OFF");
const QString kEven = QStringLiteral("EVEN");

// Matches the whole text in any case and trims nothing, so callers pass text that is already
// trimmed.
bool isOff(const QString &text)
{
    return text.toUpper() == kOff;
}

} // namespace

void FormatGameTime(const QString &sDate, const QString &sTime, QString &sDateText, QString &sTimeText)
{
    const QDateTime moment = EasternGameMoment(sDate, sTime);
    if (moment.isValid()) {
        // Date and time come from the one converted moment, so a game moved past midnight
        // shows its new date.
        sDateText = Conv::Format(moment, QStringLiteral("mm/dd/yyyy"));
        sTimeText = Conv::Format(moment, QStringLiteral("h:mm AMPM"));
        return;
    }
    // Also reached when an "ET" time could not be converted; the marker then stays in the printed
    // time.
    sDateText = Conv::IsDate(sDate) ? Conv::Format(Conv::CDate(sDate), QStringLiteral("mm/dd/yyyy")) : Conv::Trim(sDate);
    const QString time = Conv::Trim(sTime);
    sTimeText = time.isEmpty() ? QStringLiteral("Time: TBD") : time;
}

QString FormatMoneyLineText(const QString &sMoneyLine, const LineTextOptions &options)
{
    const QString text = Conv::Trim(sMoneyLine);
    if (text.isEmpty())
        return options.blankWhenMissing ? QString() : kOff;
    if (isOff(text))
        return text;
    if (text.toUpper() == kEven)
        return kEven;
    // Val also gives 0 for a text with no number at its start, so such a text takes this branch
    // just as "0" does.
    if (Conv::Val(text) == 0)
        return options.blankWhenMissing ? QString() : kEven;
    const QString dollar = options.dollarSign ? QStringLiteral("$") : QString();
    QString result;
    if (text.front() == QLatin1Char('+') || text.front() == QLatin1Char('-'))
        result = text.front() + dollar + text.mid(1);
    else
        result = dollar + text;
    // dollar is empty here, so this takes out a "$" that was stored in the text itself: "-$150"
    // becomes "-150".
    if (!options.dollarSign)
        result.remove(QLatin1Char('$'));
    return result;
}

QString FormatSpreadText(const QString &sLine, const QString &sSide, const LineTextOptions &options)
{
    QString text = Conv::Trim(sLine);
    if (text.isEmpty())
        return options.blankWhenMissing ? QString() : kOff;
    if (isOff(text))
        return text;
    const double value = Conv::Val(text);
    // A zero or a text such as "PK" has no sign to reverse, and it returns before the side is
    // looked at.
    if (value == 0)
        return text;
    // The stored spread is the home team's; only its sign changes, in front.
    const bool away = sSide == QLatin1String("Away");
    if (!away && sSide != QLatin1String("Home"))
        return QString();
    if (!away && !options.plusOnHomeSpread)
        return text;
    const bool positive = value > 0;
    // The old sign is taken off and a new one written in front, leaving the digits as stored: for
    // the away side "-7" becomes "+7" and "+3.5" becomes "-3.5".
    text.remove(positive ? QLatin1Char('+') : QLatin1Char('-'));
    const bool plus = away ? !positive : positive;
    return (plus ? QStringLiteral("+") : QStringLiteral("-")) + text;
}

QString FormatTotalText(const QString &sTotal, const LineTextOptions &options)
{
    const QString text = Conv::Trim(sTotal);
    if (text.isEmpty() && !options.blankWhenMissing)
        return kOff;
    return text;
}

QString FormatVigText(const QString &sVig, const LineTextOptions &options)
{
    if (!options.showVig)
        return QString();
    const QString text = Conv::Trim(sVig);
    if (text.isEmpty() && options.blankWhenMissing)
        return QString();
    if (text.toUpper() == QLatin1String("EVEN MONEY"))
        return QStringLiteral("(Even)");
    return QLatin1Char('(') + text + QLatin1Char(')');
}

QString FormatSpreadWithVig(const QString &sLine, const QString &sSide, const QString &sVig,
                            const LineTextOptions &options)
{
    const QString spread = FormatSpreadText(sLine, sSide, options);
    // An unknown side shows as an empty spread beside a stored number. An empty line under
    // blankWhenMissing goes on, and its vig is printed alone when vigs are shown.
    if (isOff(spread) || (spread.isEmpty() && Conv::Val(sLine) != 0))
        return spread;
    return spread + FormatVigText(sVig, options);
}

QString FormatTotalWithVig(const QString &sTotal, const QString &sSide, const QString &sVig,
                           const LineTextOptions &options)
{
    const QString total = FormatTotalText(sTotal, options);
    // Checked before the side, so an off total is returned even for an unknown side.
    if (total.isEmpty() || isOff(total))
        return total;
    QString side;
    if (sSide == QLatin1String("Over"))
        side = QStringLiteral("o");
    else if (sSide == QLatin1String("Under"))
        side = QStringLiteral("u");
    else
        return QString();
    // The total goes in as stored: its own text is never changed.
    return side + sTotal + FormatVigText(sVig, options);
}

} // namespace Corbalt::Tickets
