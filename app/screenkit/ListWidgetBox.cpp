/*
 * Forwards the box calls to the QListWidget and stores an entry's key under Qt::UserRole; an index
 * with no item changes nothing.
 */
#include "app/screenkit/ListWidgetBox.h"

#include <QListWidget>

namespace Corbalt::ScreenKit {

void ListWidgetBox::Clear() { m_list.clear(); }

void ListWidgetBox::AddItem(const QString &text) { m_list.addItem(text); }

int ListWidgetBox::ListCount() const { return m_list.count(); }

void ListWidgetBox::SetItemData(int index, qint32 data)
{
    if (QListWidgetItem *item = m_list.item(index))
        item->setData(Qt::UserRole, data);
}

} // namespace Corbalt::ScreenKit
