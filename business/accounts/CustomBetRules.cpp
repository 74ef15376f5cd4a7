/*
 * Checks and words the fields of a custom bet as plain functions over texts, with no state kept
 * between calls. The validators return true to accept, or false with the reason in the message
 * argument. They read a value through NumberOf, which takes only the leading number, so a pattern
 * check on the whole text backs it up. StoredOdds does no checking and expects odds that
 * ValidateOdds has already accepted.
 */
#include "business/accounts/CustomBetRules.h"

#include "business/datacore/OddsText.h"
#include "common/CCommon.h"
#include "common/Conversion.h"

#include <QRegularExpression>

namespace Corbalt::CustomBetRules {

namespace {

// An optional sign, digits and at most one decimal point, nothing else.
bool isOneNumber(const QString &text, bool signAllowed)
{
    // Each alternative demands a digit, so "5." and ".5" pass while "." and an empty text fail.
    // The anchors refuse "1.2.3" and a sign in the middle.
    static const QRegularExpression signedNumber(QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)$"));
    static const QRegularExpression unsignedNumber(QStringLiteral("^([0-9]+\\.?[0-9]*|\\.[0-9]+)$"));
    return (signAllowed ? signedNumber : unsignedNumber).match(text).hasMatch();
}

} // namespace

double NumberOf(const QString &text)
{
    return Conv::Val(text);
}

QString Description(const QString &betType, const QString &teams, const QString &points)
{
    const QString type = betType.trimmed();
    const QString n = teams.trimmed();
    const QString p = points.trimmed();
    if (type == QLatin1String("Parlay"))
        return n + QStringLiteral(" team parlay");
    if (type == QLatin1String("Round Robin"))
        return n + QStringLiteral(" team ") + p + QStringLiteral(" way round robin");
    if (type == QLatin1String("Reverse"))
        return n + QStringLiteral(" team reverse");
    if (type.startsWith(QLatin1String("If ")))
        return type + QStringLiteral(" (") + n + QStringLiteral(" team max)");
    // Every type not named above ends here as a teaser: points "6.5" and teams "2" give "6.5 point
    // teaser (2 teams)".
    return p + QStringLiteral(" point teaser (") + n + QStringLiteral(" teams)");
}

bool ValidateOdds(const QString &odds, const QString &betType, QString &message)
{
    if (betType.left(3) == QLatin1String("If ") || betType == QLatin1String("Round Robin") ||
        betType == QLatin1String("Reverse"))
        return true;
    if (betType == QLatin1String("Parlay"))
        return OddsText::ValidFractionalOdds(odds, message);

    const QString invalid = QStringLiteral("Invalid Odds. Acceptable odds are: 2/1, 5/2, -110, +125, EVEN");
    // Without a slash the odds must be a word or a money line; an empty text fits neither and is
    // refused as invalid.
    if (!odds.contains(QLatin1Char('/'))) {
        const QString text = odds.toUpper();
        if (text == QLatin1String("EVEN") || text == QLatin1String("OFF"))
            return true;
        CCommon common;
        if (!common.ValString(text, QStringLiteral("[0-9.+-]")) || !isOneNumber(text, true)) {
            message = invalid;
            return false;
        }
        QString magnitude = text;
        // The sign has to go before the comparison, since -110 would otherwise count as less than
        // 100. "-110" becomes 110 and passes, "+99" becomes 99 and is refused.
        magnitude.remove(QLatin1Char('+')).remove(QLatin1Char('-'));
        if (NumberOf(magnitude.trimmed()) < 100) {
            message = QStringLiteral("Invalid Odds. For this format, use: -110, +125, EVEN, etc");
            return false;
        }
        return true;
    }
    // The fractional check writes its reason to a local text, so the caller's message changes only
    // when the odds are refused.
    QString fractional;
    if (OddsText::ValidFractionalOdds(odds, fractional))
        return true;
    // The condition covers both tests before the "?": a missing-odds or empty reason is passed on,
    // and any other is replaced by the text that lists both formats.
    message = fractional == QLatin1String("Odds are required") || fractional.isEmpty() ? fractional : invalid;
    return false;
}

QString StoredOdds(const QString &odds)
{
    QString stored = odds.toUpper();
    const QString trimmed = stored.trimmed();
    if (trimmed.isEmpty() || trimmed.contains(QLatin1Char('/')) || trimmed == QLatin1String("OFF"))
        return stored;
    // The "E" lets EVEN through unsigned; "125" becomes "+125" and "-110" stays.
    const QChar first = trimmed.front();
    if (first != QLatin1Char('E') && first != QLatin1Char('+') && first != QLatin1Char('-'))
        stored.prepend(QLatin1Char('+'));
    return stored;
}

bool ValidatePoints(const QString &points, bool overUnder, QString &message)
{
    const double number = NumberOf(points);
    if (overUnder && number == 0)
        return true;
    if (number <= 0) {
        message = QStringLiteral("Points are required");
        return false;
    }
    if (number < 0.5) {
        message = QStringLiteral("Points cannot be less than 0.5");
        return false;
    }
    CCommon common;
    // A text such as "3 teams" gets this far because its leading 3 passes the range tests; the
    // whole text is checked here.
    const QString text = points.trimmed();
    if (common.ValString(text, QStringLiteral("[0-9.]")) && isOneNumber(text, false))
        return true;
    message = QStringLiteral("Invalid points");
    return false;
}

bool ValidateWagerAmts(const QString &amounts, QString &message)
{
    if (amounts.trimmed().isEmpty())
        return true;
    CCommon common;
    for (const QString &piece : amounts.split(QLatin1Char(','))) {
        const QString amount = piece.trimmed();
        // The zero test also catches empty pieces: "25,,50" splits into "25", "" and "50", and the
        // middle one reads as 0.
        if (NumberOf(amount) == 0 || !common.ValString(amount, QStringLiteral("[0-9]"))) {
            message = QStringLiteral("Invalid wager amounts. Amounts must be comma separated, numeric values.");
            return false;
        }
    }
    return true;
}

QString DeletionRefusal(const QString &betType)
{
    const QString kind = betType.trimmed().toLower();
    QString text = QStringLiteral("Cannot delete this custom bet since it will make the remaining ~~~~s out of sequence.");
    // The placeholder is followed by an "s" in the text, so "Parlay" reads as "parlays".
    text.replace(QStringLiteral("~~~~"), kind);
    if (betType.trimmed() == QLatin1String("Teaser"))
        text += QStringLiteral("\r\n\r\nFor example, if you have a 4 team 3 point NBA teaser, you must also have a 3 team "
                               "3 point NBA teaser \r\nand a 2 team 3 point NBA teaser.");
    return text;
}

} // namespace Corbalt::CustomBetRules
