/*
 * Checks a wager pick before it is taken and collects the reasons it cannot stand. The pick is a
 * set of named fields in m_fields; ValidatePick walks them, tests the spread, money line and total
 * against the kind of wager, and passes exactly when m_errors is still empty at the end. Along the
 * way it asks PickLineChanged whether the posted line still matches, GameStarted whether play has
 * begun, and ValidBuyPoints whether bought points and their price are acceptable. The walk also
 * writes to the pick: it fills in a missing vig and blanks order numbers that have no meaning.
 * Database reads go through m_connection, so that must be set first.
 */
#include "business/wagerbook/CPick.h"

#include "business/accounts/CReverse.h"
#include "business/datacore/CCorbalt.h"
#include "business/datacore/FieldLoader.h"
#include "business/datacore/FieldValues.h"
#include "business/datacore/modCorbalt.h"
#include "business/games/CLinesOdds.h"
#include "business/games/CSchedule.h"
#include "business/games/GameStart.h"
#include "business/games/LineSides.h"
#include "common/Conversion.h"
#include "common/CorbaltError.h"
#include "common/Variant.h"

#include <utility>

namespace Corbalt {

using Platform::Recordset;

namespace {

// Compared with the trimmed, upper-cased bet style, so it must itself stay in upper case.
const QString kFutureUpper = QStringLiteral("FUTURE");
const QString kOrderMessage = QStringLiteral("Pick must be ordered for an 'If Wager'");

// Removes each listed character wherever it stands, not just at the ends: "(-110)" without "()"
// becomes "-110". The text is taken by value, so the caller's string keeps its characters.
QString without(QString text, const QString &characters)
{
    for (const QChar c : characters)
        text.remove(c);
    return text;
}

// Brings a stored column to the trimmed upper-case form used for the pick's own values, so "Even"
// on the board equals "EVEN" on the pick.
QString upperText(const QVariant &value)
{
    return Variant::TrimmedText(value).toUpper();
}

using FieldValues::KeyOf;

// The price of a half point: digits and signs only, a whole number, below -99.
bool acceptablePrice(const QString &price)
{
    if (price.isEmpty())
        return false;
    // Rejects a decimal point or a blank inside the price before its size is looked at: "-110.5"
    // stops at the point.
    for (const QChar c : price) {
        if (!c.isDigit() && c != QLatin1Char('+') && c != QLatin1Char('-'))
            return false;
    }
    // The bound is strict, so "-100" passes and "-99" does not. A price with a plus sign gets
    // through the loop but is refused here.
    return Conv::IsNumeric(price) && Conv::Val(price) < -99;
}

} // namespace

// A field missing from m_fields reads as empty text, so the rules cannot tell it from a blank one.
QString CPick::Text(const QString &name) const
{
    const CField *field = m_fields.Item(name);
    return field ? Variant::TrimmedText(field->Value()) : QString();
}

double CPick::Number(const QString &name) const
{
    return Conv::Val(Text(name));
}

// Writing to a field the pick does not have is silently ignored; callers need not test for it
// first.
void CPick::SetText(const QString &name, const QVariant &value)
{
    if (CField *field = m_fields.Item(name))
        field->SetValue(value);
}

// Blank messages are dropped. Since ValidatePick judges by whether the list is empty, a blank
// message does not fail a pick.
void CPick::AddError(const QString &sMessage)
{
    if (!sMessage.trimmed().isEmpty())
        m_errors.append(sMessage);
}

bool CPick::DataChanged() const
{
    for (const auto &field : m_fields) {
        // The field's name is looked up inside the literal, not the other way round. "PickID" is
        // therefore skipped, and so would be a field called "ID" or "Pick".
        if (QStringLiteral("PickID*").contains(field->Name(), Qt::CaseInsensitive))
            continue;
        // Both sides are compared as trimmed text, so added blanks are no change, while "1.5"
        // retyped as "1.50" is one.
        if (Variant::TrimmedText(field->Value()) != Variant::TrimmedText(field->OriginalValue()))
            return true;
    }
    return false;
}

// Stops at the first rule broken and puts its message in sMsg. sPrice is both input and output: a
// positive price without a sign gets a plus, and that stays even when the call then returns false.
// bIgnoreATS_OU picks the wording that does not name the pick; it has no effect on the checks.
bool CPick::ValidBuyPoints(const QString &sBuyPoints, QString &sPrice, const QVariant &sMaxBuyPoints, QString &sMsg,
                           bool bOU, bool bIgnoreATS_OU)
{
    const QString pick = bOU ? QStringLiteral("O/U") : QStringLiteral("ATS");
    const auto fail = [&](const QString &plain, const QString &named) {
        sMsg = bIgnoreATS_OU ? plain : named;
        return false;
    };
    const double points = Conv::Val(sBuyPoints);
    if (points <= 0)
        return fail(QStringLiteral("Buy points must be greater than 0."),
                    QStringLiteral("Buy points must be greater than 0 for the %1 pick.").arg(pick));
    const qsizetype dot = sBuyPoints.indexOf(QLatin1Char('.'));
    if (dot >= 0) {
        // Only the text from the point onward is read: "1.5" gives .5 and "2.0" gives 0, both
        // accepted, while "1.25" gives .25 and is refused. Both allowed values are exact in
        // binary, so comparing doubles directly works.
        const double fraction = Conv::Val(sBuyPoints.mid(dot));
        if (fraction != 0.5 && fraction != 0)
            return fail(QStringLiteral("Buy points must be in increments of 0.5 points (e.g. 0.5, 1.0, 1.5)"),
                        QStringLiteral("Buy points must be in increments of 0.5 for the %1 pick.").arg(pick));
    }
    const QString maxText = Variant::TrimmedText(sMaxBuyPoints);
    // A blank maximum means there is no limit, whereas a maximum of 0 refuses any purchase. Buying
    // exactly the maximum is allowed.
    if (!maxText.isEmpty() && Conv::Val(maxText) < points) {
        const double maximum = Conv::Val(maxText);
        // Written as its number, so "1.50" read from one back-end and "1.5" from the other agree.
        const QString most = Variant::Text(QVariant(maximum));
        const QString word = maximum == 1 ? QStringLiteral("point") : QStringLiteral("points");
        return fail(QStringLiteral("A maximum of %1 %2 can be bought.").arg(most, word),
                    QStringLiteral("A maximum of %1 %2 can be bought for the %3 pick.").arg(most, word, pick));
    }
    // Tested ahead of the general price check so that a zero price gets its own message.
    if (Conv::Val(sPrice) == 0)
        return fail(QStringLiteral("Price per 1/2 point cannot be 0."),
                    QStringLiteral("Price per 1/2 point cannot be 0 for the %1 pick.").arg(pick));
    const QString price = sPrice.trimmed();
    if (Conv::Val(price) > 0 && !price.startsWith(QLatin1Char('+')))
        sPrice = QLatin1Char('+') + price;
    if (!acceptablePrice(sPrice))
        return fail(QStringLiteral("Price per 1/2 point is invalid. Acceptable prices are: -105, -110, etc"),
                    QStringLiteral("Price per 1/2 point is invalid for the %1 pick.").arg(pick));
    return true;
}

// Returns true when no message was collected. Messages from an earlier call are cleared first, and
// the checks go on after a problem, so one call can report several. Keys are read once before the
// walk, and a key of 0 means that part was not taken. Because the walk follows the order of
// m_fields and writes some fields as it goes, moving a field can change the outcome.
bool CPick::ValidatePick(const QString &sBetType, const QString &sBetStyle, bool bApplyVig, bool bVerifyLines,
                         bool bIgnoreInactive, bool bPreventInProgressGames, qint16 iPeriod)
{
    ClearErrors();
    const QString betType = sBetType.trimmed().toUpper();
    const bool future = sBetStyle.trimmed().toUpper() == kFutureUpper;
    const bool reverse = betType == QLatin1String("REVERSE");
    const bool teaser = betType == QLatin1String("TEASER");
    // Matches by prefix, so any bet type that begins with "IF" follows the ordering rules.
    const bool ifWager = betType.left(2) == QLatin1String("IF");

    QStringList reverseStyles;
    // The styles are read only for a reverse. Their names are copied into the list because the
    // setup object ends with this block. If the setup offers none, the list stays empty and spread
    // and total picks are both refused below.
    if (reverse) {
        CReverse setup;
        setup.SetActiveConnection(m_connection);
        setup.GetReverseBetStyles();
        Recordset &styles = setup.rstBetStyles();
        // BOF and EOF together mean an empty recordset, on which MoveFirst must not be called.
        if (!styles.IsBOF() || !styles.IsEOF()) {
            for (styles.MoveFirst(); !styles.IsEOF(); styles.MoveNext())
                reverseStyles.append(Variant::TrimmedText(styles.Value(QStringLiteral("SetupDesc"))));
        }
    }
    const auto reverseOffers = [&reverseStyles](const QString &style) {
        return reverseStyles.contains(style, Qt::CaseInsensitive);
    };

    const qint32 team = KeyOf(Number(QStringLiteral("LineTeamID")));
    const qint32 moneyLineTeam = KeyOf(Number(QStringLiteral("MoneyLineTeamID")));
    const qint32 overUnder = KeyOf(Number(QStringLiteral("OverUnderID")));
    const qint32 scheduleID = KeyOf(Number(QStringLiteral("ScheduleID")));
    const bool playerSpecific = Number(QStringLiteral("PlayerSpecificLine")) != 0;

    // A game's start is asked once a pick part is taken, and only of a pick without a message:
    // the first problem is the one the clerk must fix.
    const auto inProgressAndOrder = [&](qint32 key, const QString &orderField) {
        // Once one part has reported a started game, m_errors is no longer empty and the remaining
        // parts skip the query.
        if (bPreventInProgressGames && m_errors.isEmpty() && key != 0) {
            QString message;
            if (GameStarted(scheduleID, message))
                AddError(message);
        }
        // Order numbers mean something only on the parts taken in an if-wager.
        if (!(ifWager && key != 0) && !future)
            SetText(orderField, Variant::Null());
    };
    const auto lineChanged = [&](qint32 key, const QString &vig, const QString &kind, const QString &value, int tie) {
        QString message;
        if (PickLineChanged(bIgnoreInactive, scheduleID, key, vig, kind, sBetStyle, value, iPeriod, tie, message))
            AddError(message);
    };
    // Returns true only if points were bought and passed. False means there is nothing more to
    // check: either none were bought, or the message has already been added.
    const auto buyPoints = [&](const QString &pointsField, const QString &priceField, bool ou) {
        // Only zero counts as nothing bought. A negative number goes on to ValidBuyPoints, which
        // refuses it.
        if (Number(pointsField) == 0)
            return false;
        if (teaser) {
            AddError(ou ? QStringLiteral("Cannot buy points for teasers (O/U).")
                        : QStringLiteral("Cannot buy points for teasers (ATS)."));
            return false;
        }
        if (reverse) {
            AddError(QStringLiteral("Cannot buy points for Reverse wagers."));
            return false;
        }
        QString price = Text(priceField); // a copy: the field keeps what the clerk typed
        QString message;
        const CField *maximum = m_fields.Item(QStringLiteral("SportMaxBuyPoints"));
        if (!ValidBuyPoints(Text(pointsField), price, maximum ? maximum->Value() : QVariant(), message, ou, false)) {
            AddError(message);
            return false;
        }
        return true;
    };

    // A line of the board with nothing taken on it meets none of the rules below: of the walk
    // only the clearing of its order numbers is left, and the board holds many such lines.
    const bool nothingTaken = team == 0 && moneyLineTeam == 0 && overUnder == 0 && Text(QStringLiteral("Line")).isEmpty()
        && Text(QStringLiteral("MoneyLine")).isEmpty() && Text(QStringLiteral("OUAmt")).isEmpty()
        && Number(QStringLiteral("LineBuyPoints")) == 0 && Number(QStringLiteral("OUBuyPoints")) == 0;
    // A future with nothing taken keeps its order numbers, as it would in the walk.
    if (nothingTaken && !future) {
        static const std::pair<QString, QString> kOrders[] = {
            {QStringLiteral("LineTeamID"), QStringLiteral("LineOrder")},
            {QStringLiteral("MoneyLineTeamID"), QStringLiteral("MoneyLineOrder")},
            {QStringLiteral("OverUnderID"), QStringLiteral("OUOrder")}};
        for (const auto &[key, order] : kOrders) {
            // The walk clears an order number when it meets the matching key field, so a pick
            // without that key field is left alone here too.
            if (m_fields.Item(key))
                SetText(order, Variant::Null());
        }
    }

    for (const auto &field : m_fields) {
        // Leaves the walk at once, but the number check after it still runs for an empty line.
        if (nothingTaken)
            break;
        const QString name = field->Name();
        if (QStringLiteral("PickID*").contains(name, Qt::CaseInsensitive))
            continue;
        const auto is = [&name](const char *column) {
            return name.compare(QLatin1String(column), Qt::CaseInsensitive) == 0;
        };

        if (is("Line")) {
            const QString line = Text(name);
            // The pairing is tested from both sides: here text without a team, and under
            // LineTeamID a team without text.
            if (!line.isEmpty() && team == 0)
                AddError(QStringLiteral("Team for point spread wager could not be identified."));
            if (future)
                continue;
            // The spread comparison under LineTeamID reads this vig, so Line has to come before
            // LineTeamID in m_fields for the filled-in "EVEN" to be the value compared.
            if (!line.isEmpty() && bApplyVig && Text(QStringLiteral("LineVigAmt")).isEmpty())
                SetText(QStringLiteral("LineVigAmt"), QStringLiteral("EVEN"));
        } else if (is("MoneyLine")) {
            if (!Text(name).isEmpty() && moneyLineTeam == 0)
                AddError(QStringLiteral("Money Line could not be identified."));
        } else if (is("LineTeamID")) {
            if (team != 0 && Text(QStringLiteral("Line")).isEmpty())
                AddError(QStringLiteral("Team could not be identified."));
            if (future) {
                // Futures are compared on their odds alone, so an empty vig is passed.
                if (bVerifyLines && team != 0)
                    lineChanged(team, QString(), QStringLiteral("ATS"), Text(QStringLiteral("Line")), 0);
            } else {
                // The test for a positive team is needed because two parts not taken both have key
                // 0 and would otherwise count as the same team.
                if (moneyLineTeam == team && team > 0)
                    AddError(QStringLiteral("Money Line & Spread picks cannot be made for the same team."));
                if (reverse && team != 0 && !reverseOffers(QStringLiteral("Point Spread")))
                    AddError(QStringLiteral("ATS picks not allowed for Reverse wagers."));
                if (bVerifyLines && !playerSpecific && team != 0)
                    lineChanged(team, Text(QStringLiteral("LineVigAmt")), QStringLiteral("ATS"),
                                Text(QStringLiteral("Line")), 0);
            }
            inProgressAndOrder(team, QStringLiteral("LineOrder"));
        } else if (is("MoneyLineTeamID")) {
            if (moneyLineTeam != 0 && Text(QStringLiteral("MoneyLine")).isEmpty()) {
                AddError(QStringLiteral("Team for money line wager could not be identified."));
            } else {
                if (teaser && moneyLineTeam != 0)
                    AddError(QStringLiteral("Money Line picks cannot be made for teasers."));
                // A reverse is settled on spreads and totals only: a money-line part would never be
                // graded, whatever the setup offers.
                if (reverse && moneyLineTeam != 0)
                    AddError(reverseOffers(QStringLiteral("Money Line"))
                                 ? QStringLiteral("Money Line picks cannot be settled in a Reverse wager; choose the "
                                                  "spread or the total.")
                                 : QStringLiteral("Money Line picks not allowed for Reverse wagers."));
                // Reached only when the price text is present, so the comparison has a value to
                // work with.
                if (bVerifyLines && !playerSpecific && moneyLineTeam != 0)
                    lineChanged(moneyLineTeam, QString(), QStringLiteral("ML"), Text(QStringLiteral("MoneyLine")),
                                static_cast<int>(Number(QStringLiteral("MoneyLineTie"))));
            }
            inProgressAndOrder(moneyLineTeam, QStringLiteral("MoneyLineOrder"));
        } else if (is("OUAmt")) {
            if (!Text(name).isEmpty() && overUnder == 0)
                AddError(QStringLiteral("Over/Under amount could not be identified."));
        } else if (is("OverUnderID")) {
            if (overUnder != 0 && Text(QStringLiteral("OUAmt")).isEmpty())
                AddError(QStringLiteral("Over/Under could not be identified."));
            if (!future) {
                // Filled in before the comparison further down in this branch, which reads the
                // same field.
                if (overUnder != 0 && bApplyVig && Text(QStringLiteral("OUVigAmt")).isEmpty())
                    SetText(QStringLiteral("OUVigAmt"), QStringLiteral("EVEN"));
                if (reverse && overUnder != 0 && !reverseOffers(QStringLiteral("Total Points (O/U)")))
                    AddError(QStringLiteral("Over/Under picks not allowed for Reverse wagers."));
                if (bVerifyLines && !playerSpecific && overUnder != 0)
                    lineChanged(overUnder, Text(QStringLiteral("OUVigAmt")), QStringLiteral("OU"),
                                Text(QStringLiteral("OUAmt")), 0);
            }
            inProgressAndOrder(overUnder, QStringLiteral("OUOrder"));
        } else if (is("LineBuyPoints")) {
            buyPoints(name, QStringLiteral("LineBuyPointsPrice"), false);
        } else if (is("OUBuyPoints")) {
            // Points bought on an over lower the total: 3 points on a total of 2.5 would leave
            // -0.5 and is refused, while 2.5 points leave 0 and are allowed. An under raises it
            // and needs no floor. The over lookup reads the database, so it comes after the
            // cheaper buyPoints test.
            if (buyPoints(name, QStringLiteral("OUBuyPointsPrice"), true) && IsOverPick(overUnder)
                && Number(QStringLiteral("OUAmt")) - Number(name) < 0)
                AddError(QStringLiteral("Cannot reduce total points below 0.0"));
        } else if (ifWager && is("LineOrder")) {
            // An if-wager needs an order number for each part taken; blank and 0 both count as
            // missing.
            if (team > 0 && Number(name) == 0)
                AddError(kOrderMessage);
        } else if (ifWager && is("MoneyLineOrder")) {
            if (moneyLineTeam > 0 && Number(name) == 0)
                AddError(kOrderMessage);
        } else if (ifWager && is("OUOrder")) {
            if (overUnder > 0 && Number(name) == 0)
                AddError(kOrderMessage);
        }
    }

    // A number field that holds no number would be stored as something the clerk did not type.
    for (const auto &field : m_fields) {
        if (field->DataType() != VarType::Integer && field->DataType() != VarType::Double)
            continue;
        if (QStringLiteral("PickID*").contains(field->Name(), Qt::CaseInsensitive))
            continue;
        if (!FieldWriteValue(*field, QVariant()))
            AddError(FieldValueError(*field));
    }
    return m_errors.isEmpty();
}

// The team keys are filled in only when a row exists, so callers must look at found before using
// them. The first row returned is the one used.
CPick::CurrentLine CPick::ReadCurrentLine(qint32 ScheduleID, qint16 iPeriod)
{
    CurrentLine line;
    CLinesOdds lines;
    lines.SetActiveConnection(m_connection);
    lines.GetLinesOddsByScheduleID(ScheduleID, iPeriod);
    line.row = lines.rstData();
    if (line.row.IsEOF())
        return line;
    line.found = true;
    line.awayTeamID = KeyOf(Conv::Val(Variant::Text(line.row.Value(QStringLiteral("AwayTeamID")))));
    line.homeTeamID = KeyOf(Conv::Val(Variant::Text(line.row.Value(QStringLiteral("HomeTeamID")))));
    return line;
}

// True means the pick must not go ahead, with the reason in sMsg; besides a changed line that
// covers a missing line, an inactive game and a team that does not play. sKind is "ATS", "ML" or
// "OU", and another kind returns false once the line is found and active.
bool CPick::PickLineChanged(bool bIgnoreInactive, qint32 ScheduleID, qint32 key, const QString &sVig,
                            const QString &sKind, const QString &sBetStyle, const QString &sValue, qint16 iPeriod,
                            int iTie, QString &sMsg)
{
    sMsg.clear();
    const QString value = sValue.trimmed();
    // Without a game or a value there is nothing to compare. A part taken without its text has
    // already been reported by ValidatePick, so no second message is needed.
    if (ScheduleID < 1 || value.isEmpty())
        return false;
    CurrentLine current = ReadCurrentLine(ScheduleID, iPeriod);
    // No line to compare with is no proof that nothing changed.
    if (!current.found) {
        sMsg = QStringLiteral("The current line of the game could not be found.");
        return true;
    }
    const Recordset &row = current.row;
    const auto column = [&row](const char *name) { return row.Value(QString::fromLatin1(name)); };
    if (Conv::Val(Variant::Text(column("Inactive"))) == 1 && !bIgnoreInactive) {
        sMsg = QStringLiteral("The game is no longer active.");
        return true;
    }
    const bool away = key == current.awayTeamID;
    const bool teamPlays = away || key == current.homeTeamID;
    // Takes off the parentheses a displayed vig may carry, so "(-110)" is compared as "-110".
    const QString vig = without(sVig, QStringLiteral("()")).trimmed().toUpper();

    if (sKind == QLatin1String("ATS")) {
        if (sBetStyle.trimmed().toUpper() == kFutureUpper) {
            // Odds of a future are compared as text, so "+500" against a stored "500" counts as a
            // change.
            if (Variant::Text(column("Line")) != value) {
                sMsg = QStringLiteral("The odds have changed.");
                return true;
            }
            return false;
        }
        // Must come before the vig comparison: with a stranger ruled out, a team that is not the
        // away team can only be the home team.
        if (!teamPlays) {
            sMsg = QStringLiteral("The team of the pick does not play in this game.");
            return true;
        }
        // The line is the home team's spread; the pick carries its own team's sign.
        const QString currentSpread = LineSides::TeamSpread(Variant::Text(column("Line")), key, current.awayTeamID);
        if (!LineSides::SameSpread(value, currentSpread)) {
            sMsg = QStringLiteral("The Spread has changed.");
            return true;
        }
        if (vig != upperText(away ? column("VigLineAway") : column("VigLineHome"))) {
            sMsg = QStringLiteral("The Spread vig has changed.");
            return true;
        }
        return false;
    }
    if (sKind == QLatin1String("ML")) {
        // For a tie the key need not be either team, so the membership test is skipped and the tie
        // price is compared.
        if (iTie != 1 && !teamPlays) {
            sMsg = QStringLiteral("The team of the pick does not play in this game.");
            return true;
        }
        // Drops the currency sign but keeps plus and minus: "$-150" equals a stored "-150", while
        // "150" differs from "+150".
        const QString price = without(value, QStringLiteral("$")).toUpper();
        const QVariant currentPrice =
            iTie == 1 ? column("MoneyLineTie") : (away ? column("MoneyLineAway") : column("MoneyLineHome"));
        if (price != upperText(currentPrice)) {
            sMsg = QStringLiteral("The Money Line amount has changed.");
            return true;
        }
        return false;
    }
    if (sKind == QLatin1String("OU")) {
        const bool over = IsOverPick(key);
        // Signs are removed from both sides, so "+45.5" equals "45.5". The rest is a text
        // comparison, in which "45.50" would still differ.
        const QString total = without(value, QStringLiteral("+-")).toUpper();
        if (total != without(upperText(column("OverUnder")), QStringLiteral("+-"))) {
            sMsg = QStringLiteral("The Over/Under amount has changed.");
            return true;
        }
        if (vig != upperText(over ? column("VigOver") : column("VigUnder"))) {
            sMsg = QStringLiteral("The Over/Under vig has changed.");
            return true;
        }
    }
    return false;
}

// True blocks the wager, with the reason in sMsg. It is also returned when the schedule row is
// missing or its date cannot be read, so callers must not take it as proof that play has begun.
bool CPick::GameStarted(qint32 ScheduleID, QString &sMsg)
{
    sMsg.clear();
    // The shared start rule, read here so that a failed read raises: a game whose start cannot be
    // told must not pass for one that has not begun.
    const GameStartRule rule = GameStartRule::Read(m_connection);
    Recordset game;
    modCorbalt::NewRecordset(game, m_connection);
    game.Open(QStringLiteral("SELECT Sch.GameDate, Sch.GameTime FROM Schedule Sch WHERE Sch.ScheduleID = ?"),
              m_connection, QVariantList{ScheduleID});
    if (game.IsEOF() || !GameDateOf(Variant::Text(game.Value(QStringLiteral("GameDate")))).isValid()) {
        sMsg = QStringLiteral("The start of the game could not be determined.");
        return true;
    }
    if (rule.Started(game.Value(QStringLiteral("GameDate")), Variant::Text(game.Value(QStringLiteral("GameTime"))))) {
        sMsg = QStringLiteral("Wager not allowed since game is in-progress or completed");
        return true;
    }
    return false;
}

// The key for "Over" comes from the lookup list rather than a constant. It is the first column of
// the first row, so the order of columns in that list matters.
bool CPick::IsOverPick(qint32 key)
{
    CCorbalt lookup;
    lookup.SetActiveConnection(m_connection);
    Recordset over = lookup.GetData(Over);
    // An empty list raises an error instead of returning false, since false would treat every
    // total pick as an under and pass over the floor check on bought points.
    if (over.IsEOF())
        throw CorbaltError(modCorbalt::kReadFailed, QStringLiteral("Validate Pick"),
                           QStringLiteral("The choice \"Over\" is missing from the over/under list."));
    return Conv::Val(Variant::Text(over.Field(0).Value())) == key;
}

} // namespace Corbalt
