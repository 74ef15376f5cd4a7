/*
 * Fills a list box from a query that comes from a catalogue. The text is first checked to be a
 * single reading statement, then run inside a read-only transaction, and its rows are checked one
 * by one as they are added. A CorbaltError from any of these steps ends in the same handler, which
 * empties the list and shows the message, so a caller sees either the whole list or none.
 */
#include "reporting/OptionLists.h"

#include "common/CorbaltError.h"
#include "common/PromptService.h"
#include "common/RuntimeErrors.h"
#include "platform/recordset/RowReader.h"
#include "platform/recordset/TransactionGuard.h"

#include <QListWidget>
#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace Corbalt::Reporting {

namespace {

const QString kFillListSource = QStringLiteral("FillList");
// The most entries a list takes: its counter was a 16-bit integer.
constexpr int kMostEntries = 32767;

// One statement that only reads: SELECT or WITH first, and no second statement after a ';'.
bool IsOneSelect(const QString &sql)
{
    static const QRegularExpression start(QStringLiteral("^\\s*(SELECT|WITH)\\b"),
                                          QRegularExpression::CaseInsensitiveOption);
    if (!start.match(sql).hasMatch())
        return false;
    QString rest = sql.trimmed();
    while (rest.endsWith(QLatin1Char(';')))
        rest.chop(1);
    // A ';' inside a quoted text is the text's; one outside ends the statement.
    bool quoted = false;
    // A doubled quote inside a text flips the state twice and so leaves it unchanged: in 'it''s;
    // ok' the semicolon still counts as quoted.
    for (QChar c : rest) {
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        else if (c == QLatin1Char(';') && !quoted)
            return false;
    }
    return true;
}

} // namespace

QString WithReportID(const QString &sql, qint32 reportID)
{
    QString replaced = sql;
    return replaced.replace(kReportIDMarker, QString::number(reportID), Qt::CaseSensitive);
}

bool FillOptionList(ListBox &list, const QString &sql, const Platform::Connection &connection)
{
    try {
        if (!IsOneSelect(sql))
            throw CorbaltError(RuntimeError::InvalidProcedureCall, kFillListSource,
                               QStringLiteral("A list's query must be one SELECT statement."));
        // Declared before the reader so that it outlives it. Both are gone before the handler
        // below shows its message, so no transaction stays open while the user reads.
        Platform::ReadOnlyTransaction readOnly(connection);
        Platform::RowReader rows;
        rows.Open(sql, connection);
        list.Clear();
        int index = 0;
        while (rows.Next()) {
            if (index >= kMostEntries)
                RuntimeError::Raise(RuntimeError::Overflow, kFillListSource);
            bool whole = false;
            const QVariant key = rows.Value(0);
            qlonglong id = key.toLongLong(&whole);
            // toLongLong also accepts a fraction and rounds it, so a double is tested again: 7.0
            // passes as 7, while 2.5 differs from its floor 2 and is refused.
            if (whole && key.typeId() == QMetaType::Double) {
                const double number = key.toDouble();
                whole = number == std::floor(number);
                id = static_cast<qlonglong>(number);
            }
            if (!whole || key.isNull() || id < std::numeric_limits<qint32>::min() || id > std::numeric_limits<qint32>::max())
                RuntimeError::Raise(RuntimeError::TypeMismatch, kFillListSource);
            list.AddItem(rows.Value(1).toString().trimmed());
            list.SetItemData(index, static_cast<qint32>(id));
            ++index;
        }
        return true;
    } catch (const CorbaltError &e) {
        list.Clear();
        // The number is shown signed: 0x800407D0, for instance, reads -2147219504.
        Prompts().Show(e.Description(), MsgBox::Critical,
                       QStringLiteral("Error: ") + QString::number(static_cast<qint32>(e.Number())));
        return false;
    }
}

} // namespace Corbalt::Reporting
