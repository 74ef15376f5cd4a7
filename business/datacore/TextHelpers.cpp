/*
 * Provides a table of texts kept in one flat vector, an in-place sort of its rows, and a
 * word-by-word translation of Spanish dates. The sort reads its limits from the table's upper
 * bounds, which is how it leaves out the spare last row and column.
 */
#include "business/datacore/TextHelpers.h"

#include <utility>

namespace Corbalt::modCorbalt {

// A negative bound counts as 0, so there is at least one cell. The cell count uses the two members
// before it, so they must stay declared ahead of m_cells.
TextTable::TextTable(int columnUpperBound, int rowUpperBound)
    : m_columns(std::max(0, columnUpperBound) + 1)
    , m_rows(std::max(0, rowUpperBound) + 1)
    , m_cells(static_cast<std::size_t>(m_columns) * static_cast<std::size_t>(m_rows))
{
}

std::size_t TextTable::index(int column, int row) const
{
    // Rows lie one after another: with 3 columns, column 1 of row 2 is cell 2 * 3 + 1 = 7. The
    // range is asserted in debug builds only, so callers must keep within the bounds.
    Q_ASSERT(column >= 0 && column < m_columns && row >= 0 && row < m_rows);
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(m_columns) + static_cast<std::size_t>(column);
}

void SortArray2D(TextTable &aData, int iSortColumn)
{
    const int rows = aData.RowUpperBound();       // data rows 0 .. rows - 1
    const int columns = aData.ColumnUpperBound(); // data columns 0 .. columns - 1
    if (iSortColumn < 0 || iSortColumn > columns)
        return;
    // A diminishing-gap exchange sort, as the callers' tickets have always been ordered.
    for (int gap = rows / 2; gap >= 1; gap /= 2) {
        bool exchanged = true;
        while (exchanged) {
            exchanged = false;
            for (int j = 0; j <= rows - gap - 1; ++j) {
                // Only a strictly greater text is exchanged; exchanging equal ones would keep the
                // while loop running forever. The order is by character code, so "10" comes before
                // "9".
                if (QString::compare(aData(iSortColumn, j), aData(iSortColumn, j + gap), Qt::CaseSensitive) > 0) {
                    for (int c = 0; c < columns; ++c)
                        std::swap(aData(c, j), aData(c, j + gap));
                    exchanged = true;
                }
            }
        }
    }
}

QString SpanishDateToEnglish(const QString &sText)
{
    if (sText.trimmed().isEmpty())
        return QString();
    static const std::pair<const char *, const char *> names[] = {
        {"Domingo", "Sunday"},     {"Lunes", "Monday"},      {"Martes", "Tuesday"},       {"Miércoles", "Wednesday"},
        {"Jueves", "Thursday"},    {"Viernes", "Friday"},    {"Sábado", "Saturday"},      {"Enero", "January"},
        {"Febrero", "February"},   {"Marzo", "March"},       {"Abril", "April"},          {"Mayo", "May"},
        {"Junio", "June"},         {"Julio", "July"},        {"Agosto", "August"},        {"Septiembre", "September"},
        {"Octubre", "October"},    {"Noviembre", "November"}, {"Diciembre", "December"},
    };
    QString text = sText;
    // Names are replaced anywhere in the text, with case and accents exact: "15 Enero" becomes "15
    // January", while "enero" stays. fromUtf8 is what keeps the accented names matching.
    for (const auto &[spanish, english] : names)
        text.replace(QString::fromUtf8(spanish), QString::fromUtf8(english), Qt::CaseSensitive);
    return text;
}

} // namespace Corbalt::modCorbalt
