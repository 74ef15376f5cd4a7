#pragma once

#include "platform/recordset/Recordset.h"

#include <QString>

namespace Corbalt {

// The grid the line history screen hands to the lines collection, which shows the history in it
// and lays out its columns. A screen fills it from its own grid widget; a test records the calls.
// Columns are counted from 0 and found by their captions, which the data source names.
class LineHistoryGrid
{
public:
    enum Alignment { Left = 0, Centre = 2 };

    virtual ~LineHistoryGrid() = default;

    virtual void SetDataSource(const Platform::Recordset &rst) = 0;
    virtual void SetHeadLines(int lines) = 0;
    virtual int ColumnCount() const = 0;
    virtual QString Caption(int column) const = 0;
    virtual void AutoSize(int column) = 0;
    virtual void SetWidth(int column, int twips) = 0;
    virtual void SetAlignment(int column, Alignment alignment) = 0;
    virtual void SetHeadAlignment(int column, Alignment alignment) = 0;
    // A format of the date and time column: "mm/dd/yyyy hh:mm:ss AMPM".
    virtual void SetNumberFormat(int column, const QString &format) = 0;
    virtual void SetVisible(int column, bool visible) = 0;

    // The column of that caption, -1 when the grid has none.
    int ColumnOf(const QString &caption) const
    {
        for (int i = 0; i < ColumnCount(); ++i) {
            if (Caption(i).compare(caption, Qt::CaseInsensitive) == 0)
                return i;
        }
        return -1;
    }
};

} // namespace Corbalt
