/*
 * Reads the calculator settings of chosen categories into rstData and writes the caller's edits
 * back as one batch. GetConfigInfo turns its quoted lists into bound values, takes the read mark
 * and opens the rows; Save then needs both that mark and those rows, so a load has to come first.
 * Save checks the rows in place through filters on the same recordset, and a failed check stops it
 * before a transaction is opened.
 */
#include "business/accounts/CWagrex.h"

#include "business/datacore/modCorbalt.h"
#include "common/Conversion.h"
#include "common/Variant.h"

namespace Corbalt {

namespace {

const QString kCode = QStringLiteral("Code");
const QString kValue = QStringLiteral("Value");

// The calculator reads its numbers as the leading number of the text; no number reads 0.
double leadingNumber(const QVariant &value)
{
    return Conv::Val(Variant::Text(value));
}

// A count of 3 gives "?, ?, ?" and 0 gives an empty text. The lists passed here hold at least one
// value, because ParseQuotedList succeeds only after reading one, so IN () never reaches the
// database.
QString placeholders(qsizetype count)
{
    QStringList marks;
    for (qsizetype i = 0; i < count; ++i)
        marks << QStringLiteral("?");
    return marks.join(QStringLiteral(", "));
}

} // namespace

CWagrex::CWagrex(QObject *parent)
    : CDataObject(QStringLiteral("Wagrex"), parent)
{
}

// Each round takes one quoted value, then needs either the end of the text or a comma. An empty
// text, "'a' 'b'" and a trailing comma as in "'a'," all give false, while "''" is one empty value.
// On false, values may still hold what was read before the fault, so callers must test the result
// first.
bool CWagrex::ParseQuotedList(const QString &sList, QStringList &values)
{
    values.clear();
    const QString text = sList.trimmed();
    qsizetype i = 0;
    const auto skipBlanks = [&] {
        while (i < text.size() && text.at(i).isSpace())
            ++i;
    };
    while (true) {
        skipBlanks();
        if (i >= text.size() || text.at(i) != QLatin1Char('\''))
            return false;
        ++i;
        QString value;
        bool closed = false;
        while (i < text.size()) {
            const QChar c = text.at(i++);
            if (c != QLatin1Char('\'')) {
                // The index already stands past the quote just read, so this looks at the
                // character after it: a second quote belongs to the value, anything else ends it.
                value += c;
            } else if (i < text.size() && text.at(i) == QLatin1Char('\'')) {
                value += c; // '' stands for one quote
                ++i;
            } else {
                closed = true;
                break;
            }
        }
        // The text ran out inside a value, as in "'abc".
        if (!closed)
            return false;
        values << value;
        skipBlanks();
        if (i >= text.size())
            return true;
        if (text.at(i) != QLatin1Char(','))
            return false;
        ++i;
    }
}

bool CWagrex::GetConfigInfo(const QString &sCategory, const QString &sCode, bool bSort, bool bActiveOnly)
{
    const QString source = QStringLiteral("Get Config Info");
    try {
        QStringList categories;
        // Unlike the code list, a blank category list is refused rather than read as every
        // category.
        if (!ParseQuotedList(sCategory, categories))
            throw CorbaltError(modCorbalt::kReadFailed, source,
                               QStringLiteral("The category list \"%1\" is not a list of quoted values.").arg(sCategory));
        QStringList codes;
        const bool byCode = !sCode.trimmed().isEmpty();
        if (byCode && !ParseQuotedList(sCode, codes))
            throw CorbaltError(modCorbalt::kReadFailed, source,
                               QStringLiteral("The code list \"%1\" is not a list of quoted values.").arg(sCode));
        // The key comes along: the batch write finds each row by it.
        QString sql = QStringLiteral("SELECT WagrexID, Category, Code, \"value\", Description, SortOrder, Active FROM Wagrex "
                                     "WHERE Category IN (%1)")
                          .arg(placeholders(categories.size()));
        // Values are bound by position, so they are appended in the order their marks enter the
        // statement: categories, codes, then the active flag.
        QVariantList values;
        for (const QString &category : categories)
            values << category;
        if (byCode) {
            sql += QStringLiteral(" AND Code IN (%1)").arg(placeholders(codes.size()));
            for (const QString &code : codes)
                values << code;
        }
        if (bActiveOnly) {
            sql += QStringLiteral(" AND Active = ?");
            values << 1;
        }
        // Rows of one place keep the order of their keys on both back-ends.
        if (bSort)
            sql += byCode ? QStringLiteral(" ORDER BY SortOrder NULLS FIRST, WagrexID")
                          : QStringLiteral(" ORDER BY Category NULLS FIRST, SortOrder NULLS FIRST, WagrexID");
        // Save writes these rows back: it stands on this read.
        TakeReadMark();
        OpenRows(0, sql, values, false);
    } catch (const CorbaltError &e) {
        AddError(e.Description());
        // Rows of an earlier load are dropped too, so a failed read leaves nothing that could be
        // taken for its result.
        rstData() = Platform::Recordset();
        Raise(e, modCorbalt::kReadFailed, source);
    }
    return true;
}

bool CWagrex::Save()
{
    const QString source = QStringLiteral("Save Wagrex Config Info");
    // A screen read before a restore hears of the restore before any rule of the save.
    WriteGuard::RefuseIfRestored(ActiveConnection(), source, ReadMark());
    // A handler stops the save by setting this to non-zero, which counts only if it runs before
    // the emit returns. The save then ends with false and the error list as it was.
    short cancel = 0;
    Q_EMIT BeforeRecordSave(cancel);
    if (cancel != 0)
        return false;
    // Cleared here so that the messages reported below belong to this attempt alone.
    SetErrors({});
    if (!ValidateRows()) {
        QStringList errors = Errors();
        Q_EMIT RecordInvalid(errors);
        return false;
    }
    try {
        BookWrite transaction(ActiveConnection(), source, ReadMark());
        rstData().UpdateBatch();
        transaction.Commit();
    } catch (const CorbaltError &e) {
        Raise(e, source);
    }
    // Reached only after the commit, so listeners never hear of a save that failed.
    Q_EMIT RecordSaveComplete();
    return true;
}

// A broken rule does not end the checks: the rest still run, so the user gets the messages
// together. Only a raised error cuts them short, and it becomes a message and an invalid result
// instead of leaving this method. The filters and moves act on rstData itself, so its current row
// changes.
bool CWagrex::ValidateRows()
{
    Platform::Recordset &rst = rstData();
    bool valid = true;
    try {
        if (!rst.IsOpen() || rst.RecordCount() == 0)
            throw CorbaltError(modCorbalt::kReadFailed, QStringLiteral("Save Wagrex Config Info"),
                               QStringLiteral("No calculator settings are loaded."));
        rst.SetFilter(QString());
        rst.SetFilter(QStringLiteral("[Category] = 'BTN'"));
        for (rst.MoveFirst(); !rst.IsEOF(); rst.MoveNext()) {
            // Only the leading number counts: "7a" passes as 7, while a code without a number
            // reads 0 and is refused.
            const double button = leadingNumber(rst.Value(kCode));
            if (button < 1 || button > 25) {
                AddError(QStringLiteral("Invalid button number: ") + Variant::Text(rst.Value(kCode)));
                valid = false;
            }
        }
        for (const char *category : {"SWBF", "AOBF"}) {
            if (!ButtonFunctionValid(QString::fromLatin1(category))) {
                AddError(QStringLiteral("Invalid Straight Wager button functionality"));
                valid = false;
            }
        }
        rst.SetFilter(QString());
        rst.SetFilter(QStringLiteral("[Category] = 'INST' AND [Code] = 'FST'"));
        if (rst.RecordCount() > 0) {
            rst.MoveFirst();
            const double shown = leadingNumber(rst.Value(kValue));
            // A value without a number reads 0 and passes, as does a missing row; 2 or 0.5 is
            // refused.
            if (shown != 0 && shown != 1) {
                AddError(QStringLiteral("First Time Instrunction"));
                valid = false;
            }
        }
    } catch (const CorbaltError &e) {
        AddError(e.Description());
        valid = false;
    }
    return valid;
}

bool CWagrex::ButtonFunctionValid(const QString &category)
{
    Platform::Recordset &rst = rstData();
    rst.SetFilter(QString());
    rst.SetFilter(QStringLiteral("[Category] = '%1'").arg(category));
    if (rst.RecordCount() == 0)
        return true;
    // Both start at 0, so a missing row counts as 0: PW at 1 without a TL row passes, but a
    // category that has rows and neither code fails.
    qint16 payToWin = 0;
    qint16 takeToLose = 0;
    // The codes compare exactly; a later row of a code overrides an earlier one.
    for (rst.MoveFirst(); !rst.IsEOF(); rst.MoveNext()) {
        const QString code = Variant::Text(rst.Value(kCode));
        if (code == QLatin1String("PW"))
            payToWin = Conv::CInt(leadingNumber(rst.Value(kValue)));
        else if (code == QLatin1String("TL"))
            takeToLose = Conv::CInt(leadingNumber(rst.Value(kValue)));
    }
    // PW 1 with TL 1 fails, and so does PW 2 with TL 0, since no value other than 0 and 1 is
    // accepted.
    return (payToWin == 1 && takeToLose == 0) || (payToWin == 0 && takeToLose == 1);
}

} // namespace Corbalt
