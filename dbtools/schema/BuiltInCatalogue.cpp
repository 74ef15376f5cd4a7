/*
 * Turns the compiled-in table and column arrays into a SchemaCatalogue. LoadCatalogue walks the
 * tables in order, and each table names its slice of the one shared column array, so the result
 * depends on those slices being right.
 */
#include "dbtools/schema/BuiltInCatalogue.h"

namespace Corbalt::Schema::detail {

Platform::SchemaCatalogue LoadCatalogue(const BuiltInCatalogue &data)
{
    Platform::SchemaCatalogue catalogue;
    for (int t = 0; t < data.tableCount; ++t) {
        const BuiltInTable &source = data.tables[t];
        Platform::CatalogueTable table;
        table.name = QString::fromUtf16(source.name);
        table.view = source.view;
        table.keyColumn = QString::fromUtf16(source.keyColumn);
        table.columns.reserve(source.columnCount);
        // firstColumn 3 with columnCount 2 reads columns[3] and columns[4]. The data carries no
        // column total, so the slice must lie inside the array.
        for (int i = source.firstColumn; i < source.firstColumn + source.columnCount; ++i) {
            const BuiltInColumn &c = data.columns[i];
            Platform::CatalogueColumn column;
            column.table = table.name;
            column.name = QString::fromUtf16(c.name);
            column.kind = c.kind;
            column.definedSize = c.definedSize;
            column.key = c.key;
            column.notNull = c.notNull;
            column.precision = c.precision;
            column.scale = c.scale;
            column.flag = c.flag;
            column.minValue = c.minValue;
            column.maxValue = c.maxValue;
            table.columns.append(column);
        }
        catalogue.AddTable(table);
    }
    return catalogue;
}

} // namespace Corbalt::Schema::detail
