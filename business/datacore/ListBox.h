#pragma once

#include "platform/recordset/Recordset.h"

#include <QString>

namespace Corbalt {

// The caller's list or combo box that a Get fills (the vBox argument). The screens
// adapt their widgets to it; tests record what it was given.
class ListBox
{
public:
    virtual ~ListBox() = default;
    virtual void Clear() = 0;
    virtual void AddItem(const QString &text) = 0;
    virtual int ListCount() const = 0;
    virtual void SetItemData(int index, qint32 data) = 0;
};

// Fills a box from the rows of a recordset in their order: the trimmed text of one column as
// the item and another column as its data (by default the second column and the first).
// Without clear the items are appended. The recordset is left on its first row.
void FillBox(ListBox *vBox, Platform::Recordset &rst, int textColumn = 1, int keyColumn = 0, bool clear = true);

} // namespace Corbalt
