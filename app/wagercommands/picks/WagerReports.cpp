/*
 * Builds the texts that explain why a wager or a batch of straight wagers was not saved, and
 * compares a picked choice with the current line of its game. The report functions join lines
 * their caller has already collected, while LineChangeReason yields one short reason or an empty
 * text. Prices go through priceValue, so different spellings of one number compare as equal;
 * spreads and totals are left to LineSides. No function keeps state, and an empty report means
 * there is nothing to say.
 */
#include "app/wagercommands/picks/WagerReports.h"

#include "app/screenkit/MessageTexts.h"
#include "business/games/LineSides.h"
#include "common/Conversion.h"

#include <QVariant>

#include <optional>

namespace Corbalt::WagerCommands {

namespace {

const QString kReportRule = QString(75, QLatin1Char('-'));

// A price or money line as a number: "$", "(", ")" and blanks go, "EVEN" is +100; nullopt for
// any text that is no plain signed number ("OFF", "").
std::optional<double> priceValue(const QString &text)
{
    QString plain = text;
    // Brackets are dropped, not read as a minus: "(-110)" gives -110, but "(110)" gives 110.
    for (const QChar c : {QLatin1Char('$'), QLatin1Char('('), QLatin1Char(')'), QLatin1Char(' ')})
        plain.remove(c);
    if (plain.compare(QLatin1String("EVEN"), Qt::CaseInsensitive) == 0)
        return 100.0;
    bool ok = false;
    const double value = plain.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

bool samePrice(const QString &taken, const QString &current)
{
    const std::optional<double> a = priceValue(taken);
    const std::optional<double> b = priceValue(current);
    if (a && b)
        return *a == *b;
    // A number against a text is a change, as -110 against "OFF"; two texts match by their trimmed
    // capitals, so "off " equals "OFF".
    return !a && !b && taken.trimmed().toUpper() == current.trimmed().toUpper();
}

// A total has no sign: "+44.5" and "44.5" are one total.
bool sameTotal(const QString &taken, const QString &current)
{
    QString a = taken, b = current;
    a.remove(QLatin1Char('+'));
    b.remove(QLatin1Char('+'));
    return LineSides::SameSpread(a, b);
}

} // namespace

QString MoneyText(Currency amount)
{
    return Conv::Format(QVariant::fromValue(amount), QStringLiteral("$###,###0.#0"));
}

QString InvalidWagerReport(const QStringList &collectionErrors, const QStringList &wagerErrors,
                           const QStringList &picksErrors, const QList<PickProblems> &picks, bool futures)
{
    // Collection errors hide everything else: the wager's and the picks' messages are not even
    // looked at.
    if (!collectionErrors.isEmpty())
        return ScreenKit::CollectionToBulletList(collectionErrors);
    QString text;
    if (!wagerErrors.isEmpty())
        text += ScreenKit::CollectionToBulletList(wagerErrors);
    if (!picksErrors.isEmpty())
        text += ScreenKit::CollectionToBulletList(picksErrors);
    const QString rule(futures ? 45 : 30, QChar(0x00AF));
    for (const PickProblems &pick : picks) {
        // A pick without messages gets no title either, so the report names only picks that have a
        // problem.
        if (pick.messages.isEmpty())
            continue;
        if (!text.isEmpty() && !text.startsWith(ScreenKit::kCrLf))
            text += ScreenKit::kCrLf;
        text += pick.title + ScreenKit::kCrLf + rule + ScreenKit::kCrLf + ScreenKit::CollectionToBulletList(pick.messages) + ScreenKit::kCrLf;
    }
    return text;
}

bool ExceedsCredit(Currency creditLimit, Currency balance, Currency total)
{
    // A limit of 0 switches the test off. With a limit of 500 and a balance of -300, a total of
    // 200 comes to exactly 500 and passes, while 201 exceeds it.
    return creditLimit > Currency() && balance < Currency() && balance.Abs() + total > creditLimit;
}

QString StraightWagersReport(const StraightProblems &p)
{
    QString text;
    if (!p.missingAmounts.isEmpty()) {
        text += QStringLiteral("A wager amount is required for the following games:") + ScreenKit::kCrLf + ScreenKit::kCrLf;
        for (const QString &line : p.missingAmounts)
            text += line + ScreenKit::kCrLf;
        text += kReportRule + ScreenKit::kCrLf + ScreenKit::kCrLf;
    }
    if (!p.overLimit.isEmpty()) {
        text += QStringLiteral("Amount wagered for the following games exceeds the player's") + ScreenKit::kCrLf
            + QStringLiteral("wager limit of ") + MoneyText(p.wagerLimit) + QStringLiteral(":") + ScreenKit::kCrLf + ScreenKit::kCrLf;
        for (const QString &line : p.overLimit)
            text += line + ScreenKit::kCrLf;
        text += kReportRule + ScreenKit::kCrLf + ScreenKit::kCrLf;
    }
    // Without readable limits the credit test is skipped and the cause stands in its place.
    if (!p.limitsUnreadable.isEmpty()) {
        text += QStringLiteral("The player's limits could not be read:") + ScreenKit::kCrLf + p.limitsUnreadable + ScreenKit::kCrLf + kReportRule
            + ScreenKit::kCrLf + ScreenKit::kCrLf;
    } else if (ExceedsCredit(p.creditLimit, p.balance, p.total)) {
        text += QStringLiteral("The total of these wagers will cause the player to exceed their credit") + ScreenKit::kCrLf
            + QStringLiteral("limit of ") + MoneyText(p.creditLimit)
            + QStringLiteral(". Player's current balance (including Pending wagers)") + ScreenKit::kCrLf + QStringLiteral("is ")
            + MoneyText(p.balance.Abs()) + QStringLiteral(".") + ScreenKit::kCrLf + kReportRule + ScreenKit::kCrLf + ScreenKit::kCrLf;
    }
    if (!p.lines.isEmpty()) {
        text += QStringLiteral("The lines have changed or the games is off the board for the following:") + ScreenKit::kCrLf;
        for (const QString &line : p.lines)
            text += line + ScreenKit::kCrLf;
    }
    return text;
}

QString LineChangeReason(const CurrentLine &current, const TakenLine &taken, qint32 overID, bool ignoreInactive)
{
    if (current.inactive && !ignoreInactive)
        return QStringLiteral("The game is no longer active.");
    const QString type = taken.pickType.trimmed().toUpper();
    // Any picked ID other than the away team's counts as the home side.
    const bool away = taken.pickedID == current.awayTeamID;
    if (type == QLatin1String("ATS")) {
        // The board shows the picked side's spread; the line row holds the home team's.
        if (!LineSides::SameSpread(taken.line, LineSides::SideSpread(current.line, away)))
            return QStringLiteral("Spread has changed.");
        // The spread is tested before its vig, so when both moved only the spread is reported.
        if (!samePrice(taken.vig, away ? current.vigLineAway : current.vigLineHome))
            return QStringLiteral("Spread vig amount has changed.");
        return QString();
    }
    if (type == QLatin1String("ML")) {
        // The tie mark wins over the picked team, whose ID then plays no part in the price.
        const QString now = taken.moneyLineTie == 1 ? current.moneyLineTie
                                                    : (away ? current.moneyLineAway : current.moneyLineHome);
        return samePrice(taken.line, now) ? QString() : QStringLiteral("Money Line has changed.");
    }
    if (type == QLatin1String("OU")) {
        if (!sameTotal(taken.line, current.overUnder))
            return QStringLiteral("O/U amt has changed.");
        // Every ID but overID is priced as the under.
        if (!samePrice(taken.vig, taken.pickedID == overID ? current.vigOver : current.vigUnder))
            return QStringLiteral("O/U vig amt has changed.");
        return QString();
    }
    return QString();
}

} // namespace Corbalt::WagerCommands
