/*
 * Keeps a list box's contents in two parallel lists and counts its clearings, so that a test can
 * read back what was filled in.
 */
#pragma once

#include "business/datacore/ListBox.h"

#include <QList>
#include <QStringList>

namespace Corbalt::Testing {

// A list box that remembers its items and their data.
class ListBoxRecorder final : public ListBox
{
public:
    void Clear() override
    {
        items.clear();
        data.clear();
        ++clears;
    }
    void AddItem(const QString &text) override
    {
        items << text;
        // The 0 keeps both lists equally long, so SetItemData can reach any item already added.
        data << 0;
    }
    int ListCount() const override { return static_cast<int>(items.size()); }
    void SetItemData(int index, qint32 value) override { data[index] = value; }

    QStringList items;
    QList<qint32> data;
    int clears = 0;
};

} // namespace Corbalt::Testing
