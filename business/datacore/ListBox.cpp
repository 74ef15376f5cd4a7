/*
 * Copies a recordset's rows into a caller's box through the ListBox interface, one item and one
 * key per row.
 */
#include "business/datacore/ListBox.h"

#include "common/Variant.h"

namespace Corbalt {

void FillBox(ListBox *vBox, Platform::Recordset &rst, int textColumn, int keyColumn, bool clear)
{
    if (!vBox)
        return;
    // Clearing comes before the recordset is tested, so a closed or empty one still removes the
    // old items.
    if (clear)
        vBox->Clear();
    if (!rst.IsOpen() || rst.RecordCount() == 0)
        return;
    for (rst.MoveFirst(); !rst.IsEOF(); rst.MoveNext()) {
        vBox->AddItem(Variant::TrimmedText(rst.Field(textColumn).Value()));
        vBox->SetItemData(vBox->ListCount() - 1, rst.Field(keyColumn).Value().toInt());
    }
    rst.MoveFirst();
}

} // namespace Corbalt
