#pragma once

// The catalogues compiled into the program: GenerateCatalogue builds them from the SQLite scripts
// at build time and writes them out as these tables, so that no program start runs the scripts.

#include "platform/recordset/SchemaCatalogue.h"

namespace Corbalt::Schema::detail {

struct BuiltInColumn
{
    const char16_t *name;
    Platform::ColumnKind kind;
    int definedSize;
    bool key;
    bool notNull;
    int precision;
    int scale;
    bool flag;
    qint64 minValue;
    qint64 maxValue;
};

struct BuiltInTable
{
    const char16_t *name;
    bool view;
    const char16_t *keyColumn;
    int firstColumn; // into the column table
    int columnCount;
};

struct BuiltInCatalogue
{
    const BuiltInTable *tables;
    int tableCount;
    const BuiltInColumn *columns;
};

// Generated (BuiltInCatalogueData.cpp in the build folder).
BuiltInCatalogue ProductCatalogueData();
BuiltInCatalogue MakerCatalogueData();

// The catalogue the tables describe, its tables added in the order they are listed.
Platform::SchemaCatalogue LoadCatalogue(const BuiltInCatalogue &data);

} // namespace Corbalt::Schema::detail
