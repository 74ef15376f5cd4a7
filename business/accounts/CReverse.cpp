/*
 * Reads, checks and saves rows of ReverseSetup, and tests a wager amount against a list of allowed
 * ones. The odds and the setup lists share rstData, so opening either replaces what the other left
 * there, while sports and offered bet styles have recordsets of their own. An odds edit runs from
 * GetReverseOdds, which takes the read mark, through the caller's changes to rstData, to
 * SaveReverseOdds, which hands that mark to its checks. A failed read records the error, puts an
 * empty recordset in place and goes to Raise.
 */
#include "business/accounts/CReverse.h"

#include "business/datacore/modCorbalt.h"
#include "common/Conversion.h"
#include "common/Variant.h"

#include <QRegularExpression>

namespace Corbalt {

using Platform::Recordset;

namespace {

const QString kCategory = QStringLiteral("Category");
const QString kSubCategory = QStringLiteral("SubCategory");
const QString kSetupValue = QStringLiteral("SetupValue");

// Odds rows hold a multiple of the wager amount, bet-style rows whether the style is offered.
bool isOddsRow(const Recordset &rst)
{
    // The two prefixes are the ones GetReverseOdds selects with LIKE, so a category added to one
    // place must be added to the other.
    const QString category = Variant::TrimmedText(rst.Value(kCategory));
    return category.startsWith(QLatin1String("2-")) || category.startsWith(QLatin1String("3-"));
}

// The message for a row whose value cannot be saved; empty when the row is sound.
QString rowProblem(const Recordset &rst)
{
    const QString category = Variant::TrimmedText(rst.Value(kCategory));
    const QString value = Variant::TrimmedText(rst.Value(kSetupValue));
    const bool odds = isOddsRow(rst);
    const QString row = odds ? QStringLiteral("%1 %2").arg(category, Variant::TrimmedText(rst.Value(kSubCategory)))
                             : QStringLiteral("%1 %2").arg(category, Variant::TrimmedText(rst.Value(QStringLiteral("SetupDesc"))));
    if (odds) {
        // Digits with an optional decimal part, such as 2 or 1.95. A sign, a bare .5, a trailing
        // point as in "2." and a decimal comma are all refused.
        static const QRegularExpression amount(QStringLiteral("^[0-9]+(\\.[0-9]+)?$"));
        if (value.isEmpty())
            return QStringLiteral("%1: a value is required").arg(row);
        if (!amount.match(value).hasMatch())
            return QStringLiteral("%1: \"%2\" is not a number of 0 or more").arg(row, value);
    } else if (category == QLatin1String("BetStyle") && value != QLatin1String("0") && value != QLatin1String("1")) {
        return QStringLiteral("%1: the value must be 1 (offered) or 0 (not offered)").arg(row);
    }
    // A row that is neither odds nor BetStyle also gets here, whatever its value is.
    return QString();
}

// Finds a field's position by name without regard to case, for FillBox, which takes column
// numbers. A name that is not among the fields yields 1, the second column, rather than an error.
int columnIndex(const Recordset &rst, const QString &name)
{
    const QList<Platform::Field> fields = rst.Fields();
    for (int i = 0; i < fields.size(); ++i)
        if (fields[i].Name().compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return 1;
}

} // namespace

CReverse::CReverse(QObject *parent)
    : CDataObject(QStringLiteral("ReverseSetup"), parent)
{
    // Written from the maintenance screens.
    SetWriteRight(WriteGuard::kMaintenanceRights);
}

bool CReverse::GetReverseOdds()
{
    try {
        TakeReadMark(); // the list the odds' save writes from
        OpenRows(0,
                 QStringLiteral("SELECT * FROM ReverseSetup WHERE Category LIKE ? OR Category LIKE ? "
                                "ORDER BY ReverseSetupID"),
                 QVariantList{QStringLiteral("2-%"), QStringLiteral("3-%")}, false);
    } catch (const CorbaltError &e) {
        AddError(e.Description());
        rstData() = Recordset();
        Raise(e, modCorbalt::kReadFailed, QStringLiteral("Get Reverse Odds"));
    }
    return !rstData().IsEOF();
}

// Checks every row, tidies the edited odds, puts the cursor back and then writes the batch. With
// nothing loaded it returns true and emits neither signal. The restore check stands before the
// try, so its error reaches the caller without going through the Raise below.
bool CReverse::SaveReverseOdds()
{
    const QString source = QStringLiteral("Save Reverse Odds");
    // A screen read before a restore hears of the restore before any rule of the save.
    WriteGuard::RefuseIfRestored(ActiveConnection(), source, ReadMark());
    Recordset &rst = rstData();
    // Messages of an earlier attempt are dropped, so that the list sent with RecordInvalid holds
    // only this save's problems.
    SetErrors({});
    try {
        if (!rst.IsOpen() || rst.RecordCount() == 0)
            return true;
        // Both loops below walk the cursor of the shared recordset, so the current row is
        // remembered here and restored before the result is reported.
        const int position = rst.AbsolutePosition();
        QStringList problems;
        for (rst.MoveFirst(); !rst.IsEOF(); rst.MoveNext()) {
            const QString problem = rowProblem(rst);
            if (!problem.isEmpty())
                problems << problem;
        }
        // An edited odds value is stored as the number it reads, without the blanks around it
        // (a no-break space among them), so that the save's check, grading and the balance views
        // read one number from one text.
        for (rst.MoveFirst(); problems.isEmpty() && !rst.IsEOF(); rst.MoveNext()) {
            // One bad row keeps this loop from starting, so after a refused save the rows still
            // hold the text as it was typed.
            const QVariant value = rst.Value(kSetupValue);
            const QString number = Variant::TrimmedText(value);
            // Rows that were not edited stay as stored, blanks included. SetValue runs only where
            // trimming changes the text, as from " 2.5 " to "2.5".
            if (rst.EditMode() != Platform::kEditNone && isOddsRow(rst) && number != Variant::Text(value))
                rst.SetValue(kSetupValue, number);
        }
        // A position that is not above 0 names no row to go back to, so the cursor goes to the
        // first one.
        if (position > 0)
            rst.SetAbsolutePosition(position);
        else
            rst.MoveFirst();
        if (!problems.isEmpty()) {
            for (const QString &problem : problems)
                AddError(problem);
            // The signal gets a local copy of the list; whatever a slot does to it is not read
            // back here.
            QStringList errors = Errors();
            Q_EMIT RecordInvalid(errors);
            return false;
        }
        // The write opens only after every row has passed, so a refused save starts none. The
        // right is tested inside it, ahead of UpdateBatch, and a throw from either skips the
        // Commit.
        BookWrite transaction(ActiveConnection(), source, ReadMark());
        RequireWriteRight(source);
        rst.UpdateBatch();
        transaction.Commit();
    } catch (const CorbaltError &e) {
        Raise(e, source);
    }
    // Comes after the Commit, so a listener that reads the table again finds the new values.
    Q_EMIT RecordSaveComplete();
    return true;
}

// Walks the list from left to right and stops at the first match or at the first piece that is no
// amount, so the order matters. With "10,20,x" an amount of 20 is accepted before x is reached;
// with "10,x,20" the same 20 is refused.
bool CReverse::ValidateWagerAmt(double dWagerAmt, const QString &sValidWagerAmts, const QVariant &lCustomBetID)
{
    // No caller names a custom bet; what its amounts would be checked against is not settled.
    if (lCustomBetID.isValid())
        return false;
    if (sValidWagerAmts.trimmed().isEmpty())
        return true;
    // Amounts compare as money, so 0.1 + 0.2 is 0.3 here as it is on the ticket.
    try {
        const Currency wanted = Currency::FromDouble(dWagerAmt);
        for (const QString &piece : sValidWagerAmts.split(QLatin1Char(','))) {
            const std::optional<Currency> amount = Currency::FromText(piece.trimmed());
            if (!amount)
                return false;
            if (*amount == wanted)
                return true;
        }
    } catch (const CorbaltError &) {
        // An amount beyond what money holds matches nothing.
    }
    return false;
}

void CReverse::GetReverseSports()
{
    try {
        modCorbalt::NewRecordset(m_rstSports, ActiveConnection());
        m_rstSports.Open(QStringLiteral("SELECT * FROM Sport WHERE Reverse = 1 ORDER BY SportID"), ActiveConnection());
    } catch (const CorbaltError &e) {
        AddError(e.Description());
        m_rstSports = Recordset();
        Raise(e, modCorbalt::kReadFailed, QStringLiteral("Get Sports"));
    }
}

// Takes active rows whose SetupValue is the text "1", the value rowProblem names as offered.
// ReverseAllowed calls this and walks the result.
void CReverse::GetReverseBetStyles()
{
    try {
        modCorbalt::NewRecordset(m_rstBetStyles, ActiveConnection());
        m_rstBetStyles.Open(QStringLiteral("SELECT * FROM ReverseSetup WHERE Category = ? AND SetupValue = ? "
                                           "AND Active = 1 ORDER BY SortOrder NULLS FIRST, ReverseSetupID"),
                            ActiveConnection(), QVariantList{QStringLiteral("BetStyle"), QStringLiteral("1")});
    } catch (const CorbaltError &e) {
        AddError(e.Description());
        m_rstBetStyles = Recordset();
        Raise(e, modCorbalt::kReadFailed, QStringLiteral("Get Bet Style"));
    }
}

// Picks a query and its values by kind and loads the rows into rstData, in place of any odds being
// edited there. The bet style list does not test SetupValue, unlike GetReverseBetStyles, so styles
// marked as not offered appear in it too.
void CReverse::GetReverseSetup(GetDataType GetWhat, ListBox *vBox)
{
    const QString source = QStringLiteral("Get Reverse Setup Info");
    try {
        QString sql;
        QVariantList values;
        switch (GetWhat) {
        case ReverseWinPush:
        case ReverseWinLoss:
            // A "Win" action is offered only where the outcome pair holds a win.
            sql = QStringLiteral("SELECT * FROM ReverseSetup WHERE Category = ? AND SubCategory IN (?, ?, ?) "
                                 "AND Active = 1 ORDER BY SortOrder NULLS FIRST, ReverseSetupID");
            values = {QStringLiteral("ActionType"), QStringLiteral("All"), QStringLiteral("Win"), QStringLiteral("Loss")};
            break;
        case ReverseLossPush:
        case ReverseLossLoss:
            sql = QStringLiteral("SELECT * FROM ReverseSetup WHERE Category = ? AND SubCategory IN (?, ?) "
                                 "AND Active = 1 ORDER BY SortOrder NULLS FIRST, ReverseSetupID");
            values = {QStringLiteral("ActionType"), QStringLiteral("All"), QStringLiteral("Loss")};
            break;
        case ReverseBetStyle:
            sql = QStringLiteral("SELECT * FROM ReverseSetup WHERE Category = ? AND Active = 1 "
                                 "ORDER BY SortOrder NULLS FIRST, ReverseSetupID");
            values = {QStringLiteral("BetStyle")};
            break;
        default:
            // Thrown inside the try, so an unknown kind ends like a failed read: the message is
            // recorded and rstData is emptied.
            throw CorbaltError(modCorbalt::kReadFailed, source,
                               QStringLiteral("There is no reverse setup list of kind %1.").arg(int(GetWhat)));
        }
        OpenRows(0, sql, values, false);
        // SELECT * leaves the column order to the table, so SetupDesc is looked up by name instead
        // of by a fixed number.
        if (vBox)
            FillBox(vBox, rstData(), columnIndex(rstData(), QStringLiteral("SetupDesc")), 0);
    } catch (const CorbaltError &e) {
        AddError(e.Description());
        rstData() = Recordset();
        Raise(e, modCorbalt::kReadFailed, source);
    }
}

} // namespace Corbalt
