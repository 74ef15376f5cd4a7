/*
 * Sets the starting values of the plain rows and turns stored colour numbers into QColor.
 */
#include "platform/pickcontrols/PickRows.h"

namespace Corbalt::Platform {

QColor ColourFromBgr(qint32 bgr)
{
    // Red is the low byte: 0xC0E0FF gives red 255, green 224, blue 192.
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

LinesPickValues::LinesPickValues(int index)
    : m_index(index)
{
    // A row shows no spread until its line is given.
    m_AwayLine = QStringLiteral("OFF");
    m_HomeLine = QStringLiteral("OFF");
    m_PickID = kNoPick;
    m_BackColor = 0xFFFFFF;
    m_AwayBackColor = kRowColour;
    m_HomeBackColor = kRowColour;
}

OddsPickValues::OddsPickValues(int index)
    : m_index(index)
{
    m_PickID = kNoPick;
    m_BackColor = 0xFFFFFF;
    m_EntityBackColor = kRowColour;
}

} // namespace Corbalt::Platform
