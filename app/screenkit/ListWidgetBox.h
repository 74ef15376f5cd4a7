#pragma once

#include "business/datacore/ListBox.h"

class QListWidget;

namespace Corbalt::ScreenKit {

// A list widget as the box a Get fills: the entries' texts with their keys as item data.
class ListWidgetBox final : public ListBox
{
public:
    explicit ListWidgetBox(QListWidget &list)
        : m_list(list)
    {
    }
    void Clear() override;
    void AddItem(const QString &text) override;
    int ListCount() const override;
    void SetItemData(int index, qint32 data) override;

private:
    QListWidget &m_list; // not owned
};

} // namespace Corbalt::ScreenKit
