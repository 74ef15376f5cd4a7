/*
 * Validates a custom bet held as a list of fields, tests whether an equal one is already set up,
 * and loads and saves the sports and bet styles offered for reverses. Validation collects its
 * messages in m_errors and picks its rules by field name and bet type. The offered sports and
 * styles are kept as two lists of names: the Load methods fill them, and the Save methods turn
 * them back into a flag on each row. Database errors are passed on under a source naming the step,
 * except in the ways check, which simply fails.
 */
#include "business/accounts/CCustomBet.h"

#include "business/accounts/CReverse.h"
#include "business/accounts/CustomBetRules.h"
#include "business/reference/CSport.h"
#include "business/datacore/FieldLoader.h"
#include "business/datacore/TableRules.h"
#include "business/datacore/modCorbalt.h"
#include "common/Variant.h"
#include "platform/recordset/Command.h"

#include <cmath>

namespace Corbalt {

using Platform::Recordset;

namespace {

// Left out of both the change test and the validation.
const QString kSkip = QStringLiteral("CustomBetID*");

// A whole number for a query, halves to even as every conversion of the system rounds.
qint64 wholeNumber(double value)
{
    // Infinite, not-a-number and too large values become 0, since casting them could be undefined.
    // CustomBetExists takes 0 teams as nothing to look for.
    if (!std::isfinite(value) || std::fabs(value) > 2147483647.0)
        return 0;
    // With the default rounding mode 2.5 gives 2 and 3.5 gives 4.
    return static_cast<qint64>(std::nearbyint(value));
}

// A numeric field's text that no column of its kind can hold: the write would fail, so the
// record is refused first with a message the user can act on.
QString storageProblem(const CField &field)
{
    const QString text = Variant::TrimmedText(field.Value());
    // An empty value is no storage problem; whether the field is required is for the rules of
    // ValidateCustomBet.
    if (text.isEmpty())
        return QString();
    if ((field.DataType() == VarType::Integer || field.DataType() == VarType::Double)
        && !FieldWriteValue(field, QVariant()))
        return FieldValueError(field);
    // The length is that of the trimmed text, so outer blanks do not count. A Length of 0 sets no
    // limit here.
    if (field.DataType() == VarType::String && field.Length() > 0 && text.size() > field.Length())
        return QStringLiteral("%1 cannot be longer than %2 characters")
            .arg(modCorbalt::FieldCaption(field.Name()))
            .arg(field.Length());
    return QString();
}

} // namespace

// A field that does not exist and one that is empty look the same to the caller: both give an
// empty text.
QString CCustomBet::Text(const QString &name) const
{
    const CField *field = m_fields.Item(name);
    return field ? Variant::TrimmedText(field->Value()) : QString();
}

bool CCustomBet::DataChanged() const
{
    // The sports and styles of a reverse live in their own lists, which FieldsChanged is not
    // given. A reverse therefore always counts as changed, or an edit of those lists alone would
    // go unnoticed.
    if (Text(QStringLiteral("Bet Type")).toUpper() == QLatin1String("REVERSE"))
        return true;
    return FieldsChanged(m_fields, kSkip);
}

// Blank messages are dropped, so an empty error list does not prove that the record is valid; the
// return value of the check does.
void CCustomBet::AddError(const QString &message)
{
    if (!message.trimmed().isEmpty())
        m_errors.append(message);
}

// Goes through all the fields without stopping at the first failure, so the user sees every
// problem at once. It is not a pure test: accepted odds are written back into their field. An
// error from the query in CustomBetExists is not caught here and reaches the caller.
bool CCustomBet::ValidateCustomBet()
{
    m_errors.clear();
    bool valid = true;
    const QString betType = Text(QStringLiteral("Bet Type"));
    const QString kind = betType.toUpper();
    for (const auto &field : m_fields) {
        const QString name = field->Name();
        if (InSkipList(kSkip, name))
            continue;
        bool fieldValid = true;
        // A failed check may have no text (the ways check whose query failed): the record is
        // invalid all the same.
        const auto fail = [&](const QString &message) {
            fieldValid = false;
            AddError(message);
        };
        const QString text = Variant::TrimmedText(field->Value());
        QString message;
        if (name == QLatin1String("Teams")) {
            // 0 gives the "required" message, 1 or 1.5 the "2 or greater" one.
            const double teams = CustomBetRules::NumberOf(text);
            if (teams == 0)
                fail(QStringLiteral("Number of teams is required."));
            else if (teams < 2)
                fail(QStringLiteral("Number of teams must be 2 or greater."));
            // The duplicate test concerns the whole record but hangs on this field, so that it
            // runs once. With 0 teams it finds nothing and adds no second message.
            if (CustomBetExists())
                fail(QStringLiteral("This ") + betType.toLower() + QStringLiteral(" has already been set up"));
        } else if (name == QLatin1String("Odds")) {
            // Only odds that pass are replaced by their stored form; refused ones stay as the user
            // typed them. The storage check below then sees the replaced value.
            if (CustomBetRules::ValidateOdds(Variant::Text(field->Value()), betType, message))
                field->SetValue(CustomBetRules::StoredOdds(Variant::Text(field->Value())));
            else
                fail(message);
        } else if (name == QLatin1String("Points") && kind == QLatin1String("TEASER")) {
            if (!CustomBetRules::ValidatePoints(text, false, message))
                fail(message);
        } else if (name == QLatin1String("Points") && kind == QLatin1String("ROUND ROBIN")) {
            // A round robin keeps its number of ways in the Points field, so the same field has a
            // different rule here than for a teaser.
            if (!ValidateWays(text, Text(QStringLiteral("Teams")), message))
                fail(message);
        } else if (name == QLatin1String("OUPoints") && kind == QLatin1String("TEASER")) {
            if (!CustomBetRules::ValidatePoints(text, true, message))
                fail(message);
        } else if (name == QLatin1String("SportID") && kind == QLatin1String("TEASER")) {
            if (CustomBetRules::NumberOf(text) <= 0)
                fail(QStringLiteral("A sport is required."));
        } else if (name == QLatin1String("WagerAmts") &&
                   (kind == QLatin1String("REVERSE") || kind == QLatin1String("IF WIN WAGER") ||
                    kind == QLatin1String("IF ACTION WAGER"))) {
            if (!CustomBetRules::ValidateWagerAmts(text, message))
                fail(message);
        }
        // A value the column cannot hold is refused here rather than failing the write.
        if (fieldValid) {
            // Asked only when the field's own rule passed, so that a value already refused does
            // not get a second message.
            const QString problem = storageProblem(*field);
            if (!problem.isEmpty())
                fail(problem);
        }
        valid = valid && fieldValid;
    }
    return valid;
}

// What makes two bets equal depends on the type: the teams for a parlay or reverse, teams and
// points for a round robin, and teams, points and sport for a teaser. Teasers of 3 teams at 6 and
// at 6.5 points can thus stand side by side. An incomplete key returns false without a query.
bool CCustomBet::CustomBetExists() const
{
    const QString betType = Text(QStringLiteral("Bet Type"));
    const qint64 id = wholeNumber(CustomBetRules::NumberOf(Text(QStringLiteral("CustomBetID"))));
    const qint64 teams = wholeNumber(CustomBetRules::NumberOf(Text(QStringLiteral("Teams"))));
    const double points = CustomBetRules::NumberOf(Text(QStringLiteral("Points")));
    const qint64 sport = wholeNumber(CustomBetRules::NumberOf(Text(QStringLiteral("SportID"))));

    QString sql = QStringLiteral("SELECT COUNT(*) FROM CustomBet CB INNER JOIN BetType BT ON BT.BetTypeID = CB.BetTypeID "
                                 "WHERE CB.CustomBetID <> ? AND BT.BetType = ? AND CB.Teams = ?");
    // The parameters follow the order of the question marks, so each condition added below must
    // append its values in the same order. The ID keeps the record from being found as its own
    // duplicate.
    QVariantList params{id, betType, teams};
    if (betType == QLatin1String("Parlay") || betType == QLatin1String("Reverse")) {
        if (teams == 0)
            return false;
    } else if (betType == QLatin1String("Teaser")) {
        if (teams == 0 || points == 0 || sport <= 0)
            return false;
        sql += QStringLiteral(" AND CB.Points = ? AND CB.SportID = ?");
        params << points << sport;
    } else if (betType == QLatin1String("Round Robin")) {
        if (teams == 0 || points == 0)
            return false;
        sql += QStringLiteral(" AND CB.Points = ?");
        params << points;
    } else {
        // Other bet types have no key to repeat, so they are never reported as already set up.
        return false;
    }
    const QString source = QStringLiteral("Custom Bet Exists");
    try {
        return Platform::Command(m_connection).ExecuteScalar(sql, params, source).toLongLong() > 0;
    } catch (const CorbaltError &e) {
        throw e.withSource(source);
    }
}

// A round robin is built from parlays, so its ways must be fewer than its teams and a parlay of
// that many teams must exist. With 4 teams, 3 ways pass if a 3-team parlay is set up, while 4 ways
// are refused before the query.
bool CCustomBet::ValidateWays(const QString &ways, const QString &teams, QString &message) const
{
    const double nWays = CustomBetRules::NumberOf(ways);
    const double nTeams = CustomBetRules::NumberOf(teams);
    if (nWays <= 0) {
        message = QStringLiteral("The ways to parlay is required");
        return false;
    }
    if (nWays < 2) {
        message = QStringLiteral("Number of ways to parlay must be 2 or greater");
        return false;
    }
    // With 1 team or fewer this comparison is left out, as the rule of the Teams field already
    // refuses the record.
    if (nTeams > 1 && nTeams <= nWays) {
        message = QStringLiteral("Number of ways to parlay must be less than the # of teams");
        return false;
    }
    // Parlays come in whole numbers of teams.
    if (std::trunc(nWays) != nWays || nWays > 1e9) {
        message = QStringLiteral("A parlay isn't set-up for the number of ways specified");
        return false;
    }
    try {
        const qint64 parlays = Platform::Command(m_connection)
                                   .ExecuteScalar(QStringLiteral("SELECT COUNT(*) FROM CustomBet CB INNER JOIN BetType BT "
                                                                 "ON BT.BetTypeID = CB.BetTypeID AND BT.BetType = ? "
                                                                 "WHERE CB.Teams = ?"),
                                                  QVariantList{QStringLiteral("Parlay"), static_cast<qint64>(nWays)})
                                   .toLongLong();
        if (parlays == 0) {
            message = QStringLiteral("A parlay isn't set-up for the number of ways specified");
            return false;
        }
    } catch (const CorbaltError &) {
        return false; // the check fails without a message of its own
    }
    return true;
}

void CCustomBet::LoadReverseSports()
{
    CReverse reverse;
    reverse.SetActiveConnection(m_connection);
    try {
        reverse.GetReverseSports();
        Recordset &rst = reverse.rstSports();
        // With no rows found, the list keeps what it held before.
        if (rst.IsEOF())
            return;
        QStringList sports;
        for (rst.MoveFirst(); !rst.IsEOF(); rst.MoveNext()) {
            const QString sport = Variant::Text(rst.Value(QStringLiteral("Sport")));
            if (!sports.contains(sport))
                sports << sport;
        }
        // Assigned only after the whole walk, so an error halfway leaves the former list intact.
        m_reverseSports = sports;
    } catch (const CorbaltError &e) {
        AddError(e.Description());
        throw e.withSource(QStringLiteral("Get Reverse Sports"));
    }
}

// Works as LoadReverseSports does, with SetupDesc as the name: repeats are dropped, an empty
// result changes nothing, and the list is replaced only at the end.
void CCustomBet::LoadReverseBetStyles()
{
    CReverse reverse;
    reverse.SetActiveConnection(m_connection);
    try {
        reverse.GetReverseBetStyles();
        Recordset &rst = reverse.rstBetStyles();
        if (rst.IsEOF())
            return;
        QStringList styles;
        for (rst.MoveFirst(); !rst.IsEOF(); rst.MoveNext()) {
            const QString style = Variant::Text(rst.Value(QStringLiteral("SetupDesc")));
            if (!styles.contains(style))
                styles << style;
        }
        m_reverseBetStyles = styles;
    } catch (const CorbaltError &e) {
        AddError(e.Description());
        throw e.withSource(QStringLiteral("Get Reverse Bet Styles"));
    }
}

// Visits every sport and not just the offered ones, because a sport taken off the list must have
// its Reverse flag cleared.
bool CCustomBet::SaveReverseSports()
{
    const QString source = QStringLiteral("Save Reverse Sports");
    try {
        // Every sport in one read, each row saved through the sport's own rules.
        Recordset rst;
        modCorbalt::NewRecordset(rst, m_connection);
        rst.Open(QStringLiteral("SELECT S.SportID, S.Active, S.Sport, S.Editable, S.BuyPointsPrice, S.MaxBuyPoints, "
                                "S.Reverse, S.LineInactivateAmt FROM Sport S ORDER BY S.SportID"),
                 m_connection);
        CSport sport;
        sport.SetActiveConnection(m_connection);
        sport.SetReadMark(m_readMark);
        // A part of the custom bets' save, which read the right once for all its rows.
        sport.SetWriteRight(QString());
        // The loop moves rst and calls Save at each row, so the sport has to work on this very
        // recordset.
        sport.SetrstData(rst);
        bool saved = true;
        for (rst.MoveFirst(); !rst.IsEOF(); rst.MoveNext()) {
            // As the sport's own read of one row leaves it: texts without outer blanks.
            for (const Platform::Field &column : rst.Fields()) {
                const QVariant value = column.Value();
                // Set only where trimming changes something, so that columns without outer blanks
                // are not touched.
                if (value.typeId() == QMetaType::QString && value.toString().trimmed() != value.toString())
                    column.SetValue(value.toString().trimmed());
            }
            const QString name = Variant::Text(rst.Value(QStringLiteral("Sport")));
            const int offered = m_reverseSports.contains(name) ? 1 : 0;
            // Null is tested separately: toInt would read it as 0 and a sport that is not offered
            // would keep its null.
            if (Variant::IsNull(rst.Value(QStringLiteral("Reverse"))) ||
                rst.Value(QStringLiteral("Reverse")).toInt() != offered)
                rst.SetValue(QStringLiteral("Reverse"), offered);
            if (!sport.Save()) {
                // One refused sport does not stop the rest. The result becomes false and each
                // message is given the sport's name, since the errors of several rows end up in
                // one list.
                saved = false;
                for (const QString &message : sport.Errors())
                    AddError(QStringLiteral("Sport %1: %2").arg(name.trimmed(), message));
            }
        }
        return saved;
    } catch (const CorbaltError &e) {
        AddError(e.Description());
        throw e.withSource(source);
    }
}

// Unlike the sports, which are saved row by row, all the styles are first marked in the recordset
// and then saved by a single SaveReverseOdds.
bool CCustomBet::SaveReverseBetStyles()
{
    const QString source = QStringLiteral("Save Reverse Bet Styles");
    try {
        // The active bet-style rows, as the lookup of reverse bet styles lists them.
        CReverse reverse;
        reverse.SetActiveConnection(m_connection);
        reverse.GetReverseSetup(ReverseBetStyle);
        // Set after the rows are read, so that the mark in force at the save is the one of the
        // custom bets.
        reverse.SetReadMark(m_readMark);
        reverse.SetWriteRight(QString()); // read once by the custom bets' save
        Recordset &rst = reverse.rstData();
        for (rst.MoveFirst(); !rst.IsEOF(); rst.MoveNext()) {
            const QString offered =
                m_reverseBetStyles.contains(Variant::Text(rst.Value(QStringLiteral("SetupDesc")))) ? QStringLiteral("1")
                                                                                                   : QStringLiteral("0");
            // SetupValue holds the flag as text. The comparison is on trimmed text, so a stored "1
            // " already counts as offered and is not written again.
            if (Variant::TrimmedText(rst.Value(QStringLiteral("SetupValue"))) != offered)
                rst.SetValue(QStringLiteral("SetupValue"), offered);
        }
        // The refusals are held by the CReverse object, which ends with this method, so they are
        // copied into this object's own list.
        if (reverse.SaveReverseOdds())
            return true;
        for (const QString &message : reverse.Errors())
            AddError(message);
        return false;
    } catch (const CorbaltError &e) {
        AddError(e.Description());
        throw e.withSource(source);
    }
}

} // namespace Corbalt
