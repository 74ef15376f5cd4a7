/*
 * Cleans up and checks one row of betting lines, held as named fields in m_fields. ValidateLineOdd
 * empties the error list, lets NormalizeLineOdd rewrite the fields into their stored form, then
 * checks each field by the rules of the bet style and is true if no error was added. The order
 * matters, as the checks expect upper-case words. The bet style decides which columns are touched,
 * and columns the row lacks are passed over.
 */
#include "business/games/CLineOdd.h"

#include "business/datacore/BookNames.h"
#include "business/datacore/OddsText.h"
#include "business/games/CSchedule.h"
#include "common/Conversion.h"
#include "common/Variant.h"

namespace Corbalt {

namespace {

const QString kOff = QStringLiteral("OFF");
const QString kEven = QStringLiteral("EVEN");
using BookNames::kMoneyLine;
using BookNames::kPointSpread;
const QString kFutureStyle = QStringLiteral("Future");
const char *const kVigColumns[] = {"VigLineAway", "VigLineHome", "VigOver", "VigUnder"};

// "+" and the number, whatever "+" signs the text held.
QString withPlus(const QString &text)
{
    // Works on a copy. The trim comes after the signs are gone, so "+ 150" becomes "+150".
    QString digits = text;
    digits.remove(QLatin1Char('+'));
    return QStringLiteral("+") + digits.trimmed();
}

} // namespace

// A column that isn't in the row reads as empty text, so callers need no test of their own unless
// the difference matters.
QString CLineOdd::Text(const QString &name) const
{
    const CField *field = m_fields.Item(name);
    return field ? Variant::TrimmedText(field->Value()) : QString();
}

double CLineOdd::Number(const QString &name) const { return Conv::Val(Text(name)); }

// Does nothing when the row has no such column.
void CLineOdd::SetText(const QString &name, const QVariant &value)
{
    if (CField *field = m_fields.Item(name))
        field->SetValue(value);
}

// Blank messages are dropped because any entry in m_errors makes ValidateLineOdd return false.
void CLineOdd::AddError(const QString &message)
{
    if (!message.trimmed().isEmpty())
        m_errors.append(message);
}

// Compares each field with its original value and stops at the first difference. LinesOddsID is
// left out, so a new key alone is no change.
bool CLineOdd::DataChanged() const
{
    for (const auto &field : m_fields) {
        const QString name = field->Name();
        if (name.compare(QLatin1String("LinesOddsID"), Qt::CaseInsensitive) == 0)
            continue;
        if (name.compare(QLatin1String("GameDate"), Qt::CaseInsensitive) == 0) {
            const QVariant &was = field->OriginalValue();
            // The original may be a date or a text, so both sides are turned into dates first;
            // otherwise one day written in two ways would look like a change.
            const QDate before = was.typeId() == QMetaType::QDate ? was.toDate() : GameDateOf(Variant::Text(was));
            const QDate now = GameDateOf(Variant::Text(field->Value()));
            if (before != now)
                return true;
            continue;
        }
        // Blanks around a value don't count, but a sign does: an original "150" that has been
        // normalised to "+150" is reported as changed.
        if (Variant::TrimmedText(field->Value()) != Variant::TrimmedText(field->OriginalValue()))
            return true;
    }
    return false;
}

// Rewrites the fields in place according to the bet style. Styles are matched by the names they
// contain, so a style naming both money line and point spread goes through both blocks.
void CLineOdd::NormalizeLineOdd(const QString &sBetStyle, bool bApplyVig)
{
    // A rotation of zero is replaced by the NoRotation value; a row without the column is left
    // alone.
    const auto rotation = [this](const char *name) {
        if (m_fields.Item(QLatin1String(name)) && Number(QLatin1String(name)) == 0)
            SetText(QLatin1String(name), NoRotation());
    };
    // A future has only the away rotation to tidy. Returning here keeps its Line, which holds
    // fractional odds, from being handled as a spread.
    if (sBetStyle == kFutureStyle) {
        rotation("RotAway");
        return;
    }
    if (sBetStyle.contains(kMoneyLine)) {
        for (const char *name : {"MoneyLineAway", "MoneyLineHome", "MoneyLineTie"}) {
            if (!m_fields.Item(QLatin1String(name)))
                continue;
            // Money lines are shown with a "$" marker; the stored form has none.
            QString text = Text(QLatin1String(name)).toUpper().remove(QLatin1Char('$')).trimmed();
            // An empty line becomes OFF and a positive one gets its plus: "$150" is stored as
            // "+150", while "-110" and "EVEN" stay as they are.
            if (text.isEmpty())
                text = kOff;
            else if (Conv::Val(text) > 0)
                text = withPlus(text);
            SetText(QLatin1String(name), text);
        }
    }
    if (sBetStyle.contains(kPointSpread)) {
        if (m_fields.Item(QStringLiteral("Line"))) {
            QString line = Text(QStringLiteral("Line")).toUpper();
            if (line.isEmpty())
                line = kOff;
            else if (Conv::Val(line) > 0)
                line = withPlus(line);
            SetText(QStringLiteral("Line"), line);
        }
        if (m_fields.Item(QStringLiteral("OverUnder"))) {
            // No plus is added here, since the over/under check refuses a signed total such as
            // "+41".
            const QString total = Text(QStringLiteral("OverUnder")).toUpper();
            SetText(QStringLiteral("OverUnder"), total.isEmpty() ? kOff : total);
        }
    }
    for (const char *name : kVigColumns) {
        if (!m_fields.Item(QLatin1String(name)))
            continue;
        // Vig belongs to point spreads only. When it doesn't apply, all four columns are set to
        // null so that no earlier amount stays in the row.
        if (!bApplyVig || !sBetStyle.contains(kPointSpread)) {
            SetText(QLatin1String(name), Variant::Null());
            continue;
        }
        const QString vig = Text(QLatin1String(name));
        // "110" becomes "+110" and "-110" is kept. An empty vig stays empty here and is reported
        // later by ValidVig.
        if (Conv::Val(vig) > 0 && !vig.startsWith(QLatin1Char('+')))
            SetText(QLatin1String(name), QStringLiteral("+") + vig);
    }
    rotation("RotAway");
    rotation("RotHome");
}

bool CLineOdd::ValidPointSpread(const QString &sLine, QString &sMsg) { return OddsText::ValidPointSpread(sLine, sMsg); }

bool CLineOdd::ValidMoneyLine(const QString &sMoneyLine, QString &sMsg)
{
    return OddsText::ValidMoneyLine(sMoneyLine, sMsg);
}

bool CLineOdd::ValidOverUnder(const QString &sOverUnder, QString &sMsg)
{
    return OddsText::ValidOverUnder(sOverUnder, sMsg);
}

bool CLineOdd::ValidVig(const QString &sVig, QString &sMsg) { return OddsText::ValidVig(sVig, sMsg); }

bool CLineOdd::ValidFutureOdds(const QString &sOdds, QString &sMsg)
{
    return OddsText::ValidFractionalOdds(sOdds, sMsg);
}

// Also changes the row: the fields stay normalised even when the result is false. Errors from an
// earlier call are dropped first.
bool CLineOdd::ValidateLineOdd(const QString &sBetStyle, bool bApplyVig)
{
    m_errors.clear();
    NormalizeLineOdd(sBetStyle, bApplyVig);
    const bool moneyLines = sBetStyle.contains(kMoneyLine);
    const bool spreads = sBetStyle.contains(kPointSpread);
    const bool future = sBetStyle == kFutureStyle;

    // A money line for one side only: the other side's line would be taken against nothing.
    const auto offAgainstLine = [this](const QString &side, const QString &other) {
        const QString mine = Text(side).toUpper();
        const QString theirs = Text(other).toUpper();
        // Called once from each side, but only the side that is OFF reports, so away OFF against
        // home -110 gives one message and not two. Two OFF lines pass. A line left empty has
        // become OFF by now and counts as such.
        if (mine == kOff && (theirs == kEven || Conv::Val(theirs) != 0))
            AddError(QStringLiteral("Money Line can't be set for one team and OFF for the other"));
    };

    for (const auto &field : m_fields) {
        // Messages are added in the order of the fields in the row.
        const QString name = field->Name();
        const QString value = Variant::Text(field->Value());
        QString message;
        const auto is = [&name](const char *column) { return name.compare(QLatin1String(column), Qt::CaseInsensitive) == 0; };
        if (is("LinesOddsID"))
            continue;
        if (moneyLines && is("MoneyLineAway")) {
            // The team's name comes from another column of the same row; if that is absent, the
            // message ends without a name.
            if (!ValidMoneyLine(value, message))
                AddError(message + QStringLiteral(" for ") + Text(QStringLiteral("Away Team")));
            offAgainstLine(QStringLiteral("MoneyLineAway"), QStringLiteral("MoneyLineHome"));
        } else if (moneyLines && is("MoneyLineHome")) {
            if (!ValidMoneyLine(value, message))
                AddError(message + QStringLiteral(" for ") + Text(QStringLiteral("Home Team")));
            offAgainstLine(QStringLiteral("MoneyLineHome"), QStringLiteral("MoneyLineAway"));
        } else if (moneyLines && is("MoneyLineTie")) {
            // The tie line is checked by itself and may be OFF whatever the two teams have.
            if (!ValidMoneyLine(value, message))
                AddError(message + QStringLiteral(" for Ties"));
        } else if (is("Line")) {
            // One column serves two styles: a point spread such as "+3.5", or fractional odds such
            // as "5/2" for a future. For other styles it isn't checked.
            if (spreads && !ValidPointSpread(value, message))
                AddError(message);
            else if (future && !ValidFutureOdds(value, message))
                AddError(message);
        } else if (spreads && is("OverUnder")) {
            if (!ValidOverUnder(value, message))
                AddError(message);
        } else if (spreads && bApplyVig
                   && (is("VigLineAway") || is("VigLineHome") || is("VigOver") || is("VigUnder"))) {
            // Reached only when vig applies. Otherwise the columns were just set to null, and
            // ValidVig would refuse them because it requires an amount.
            if (!ValidVig(value, message))
                AddError(message);
        }
    }
    return m_errors.isEmpty();
}

} // namespace Corbalt
