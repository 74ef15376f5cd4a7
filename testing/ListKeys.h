#pragma once

#include <QAbstractItemView>
#include <QComboBox>
#include <QTest>

namespace Corbalt::Testing {

// A key pressed in a drop-down box's open list, one entry below the chosen one, as a clerk presses
// it there; true when the list was open for it and is closed after it.
inline bool KeyInOpenList(QComboBox &box, Qt::Key key)
{
    box.showPopup();
    if (!box.view()->isVisible())
        return false;
    QTest::keyClick(box.view(), Qt::Key_Down);
    QTest::keyClick(box.view(), key);
    return !box.view()->isVisible();
}

} // namespace Corbalt::Testing
