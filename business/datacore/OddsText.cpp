/*
 * Judges typed odds and line texts without changing them or keeping state between calls. Money
 * lines, point spreads and totals share one number test that combines a character class with a
 * C-locale conversion; vigs and fractional odds are matched by digit patterns instead. Special
 * words are compared exactly as typed except for a vig's, so "even" passes as a vig but not as a
 * money line.
 */
#include "business/datacore/OddsText.h"

#include "common/CCommon.h"
#include "common/Conversion.h"

#include <QLocale>
#include <QRegularExpression>

namespace Corbalt::OddsText {

namespace {

// Only the allowed characters, and the whole text one number in the C locale.
bool readsAsNumber(const QString &text, const QString &characterClass)
{
    if (text.isEmpty())
        return false;
    // Both tests are needed: the class stops "1e5", which the conversion alone would read, and the
    // conversion stops "1-2", whose characters are all allowed by the class for signed numbers.
    const QRegularExpression allowed(QStringLiteral("^") + characterClass + QStringLiteral("+$"));
    if (!allowed.match(text).hasMatch())
        return false;
    bool ok = false;
    QLocale::c().toDouble(text, &ok);
    return ok;
}

// "OFF", the one other word a line's column takes, or a signed number; sMsg gets the refusal
// otherwise.
bool offWordOrNumber(const QString &text, QLatin1String word, const QString &refusal, QString &sMsg)
{
    if (text == QLatin1String("OFF") || text == word || readsAsNumber(text, QStringLiteral("[0-9.+-]")))
        return true;
    sMsg = refusal;
    return false;
}

} // namespace

bool ValidVig(const QString &sVig, QString &sMsg)
{
    // Only the emptiness test trims: "EVEN " is not a vig.
    if (sVig.toUpper() == QLatin1String("EVEN"))
        return true;
    // Blank text gets its own message; any other text goes to the pattern untrimmed, so " -110" is
    // refused.
    if (sVig.trimmed().isEmpty()) {
        sMsg = QStringLiteral("A vig amount is required");
        return false;
    }
    static const QRegularExpression wholeNumber(QStringLiteral("^[+-]?[0-9]+$"));
    if (wholeNumber.match(sVig).hasMatch())
        return true;
    sMsg = QStringLiteral("Invalid vig amount");
    return false;
}

bool ValidFractionalOdds(const QString &sOdds, QString &sMsg)
{
    const QString odds = sOdds.trimmed();
    if (odds.isEmpty()) {
        sMsg = QStringLiteral("Odds are required");
        return false;
    }
    const QChar slash = QLatin1Char('/');
    // With a slash at neither end of the trimmed text, both sides of the split below hold at least
    // one character.
    if (!odds.contains(slash) || odds.startsWith(slash) || odds.endsWith(slash)) {
        sMsg = QStringLiteral("Odds are invalid. Acceptable odds are: 2/1, 3/1, 5/2, etc");
        return false;
    }
    // The split is at the first slash, so in "5/2/1" the right part is "2/1" and has to pass the
    // digits check with its slash.
    const qsizetype at = odds.indexOf(slash);
    CCommon common;
    const QString digits = QStringLiteral("[0-9]");
    if (!common.ValString(odds.left(at).trimmed(), digits) || !common.ValString(odds.mid(at + 1).trimmed(), digits)) {
        sMsg = QStringLiteral("Odds are invalid. Acceptable odds are: 2/1, 5/2, etc");
        return false;
    }
    return true;
}

bool ValidMoneyLine(const QString &sMoneyLine, QString &sMsg)
{
    return offWordOrNumber(sMoneyLine, QLatin1String("EVEN"), QStringLiteral("Invalid Money Line"), sMsg);
}

bool ValidPointSpread(const QString &sLine, QString &sMsg)
{
    return offWordOrNumber(sLine, QLatin1String("PICK"), QStringLiteral("Invalid Point Spread"), sMsg);
}

bool ValidOverUnder(const QString &sOverUnder, QString &sMsg)
{
    if (sOverUnder == QLatin1String("OFF"))
        return true;
    // Tested before the number check so that "-3" is told it is negative; the class below has no
    // minus sign and would call it merely invalid.
    if (Conv::Val(sOverUnder) < 0) {
        sMsg = QStringLiteral("Over/Under cannot be negative.");
        return false;
    }
    if (readsAsNumber(sOverUnder, QStringLiteral("[0-9.]")))
        return true;
    sMsg = QStringLiteral("Invalid Over/Under");
    return false;
}

} // namespace Corbalt::OddsText
