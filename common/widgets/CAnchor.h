#pragma once

#include <QList>
#include <QPointer>
#include <QSize>
#include <QWidget>

#include <array>

namespace Corbalt {

// The edges a control is anchored to, combined by adding.
enum enAP : int {
    apTop = 2,
    apLeft = 4,
    apBottom = 8,
    apRight = 16,
    apAll = 30,
};

// Keeps the controls of a resizable form in place relative to the form's edges. The form's
// resize handler calls Parent_Resize_Event; every registered control then moves, stretches or
// both by the rule of its anchor combination. SetFormDimensions also bounds the form's size.
//
// Positions are kept in twips, as the screens' layouts are written. The limits are applied as
// the form's minimum and maximum size (Qt's equivalent of answering the window's min/max
// tracking request) and are kept per form, so several forms can be limited at once.
class CAnchor
{
public:
    CAnchor() = default;
    ~CAnchor(); // gives the form back its own size limits
    CAnchor(const CAnchor &) = delete;
    CAnchor &operator=(const CAnchor &) = delete;

    void SetFormDimensions(QWidget *yourForm, qint32 formMinTwipWidth, qint32 formMaxTwipWidth,
                           qint32 formMinTwipHeight, qint32 formMaxTwipHeight);
    // Takes the control's position and its distances to the form's far edges now. A value
    // outside a 16-bit number of twips raises error 6 (overflow) and nothing is registered.
    void Anchor(QWidget *Control, int anchorPoints);
    // Raises error 6 when a new position falls outside a 16-bit number of twips.
    void Parent_Resize_Event();

    int Count() const { return static_cast<int>(m_controls.size()); }

private:
    struct Entry
    {
        QPointer<QWidget> control; // not owned
        std::array<qint16, 7> values{};
    };

    QPointer<QWidget> m_form; // not owned
    QSize m_savedMinimum;
    QSize m_savedMaximum;
    bool m_limited = false;
    QList<Entry> m_controls;
};

} // namespace Corbalt
