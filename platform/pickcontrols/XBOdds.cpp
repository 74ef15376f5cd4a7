/*
 * Builds one row of the odds page from EntryRow's labels, cells, check box and history button, and
 * reports changes of the Inactive box.
 */
#include "platform/pickcontrols/XBOdds.h"

#include "common/widgets/Twips.h"

#include <QCheckBox>
#include <QLabel>

namespace Corbalt::Platform {

XBOdds::XBOdds(int index, QWidget *parent)
    : EntryRow(index, kRowHeight, parent)
{
    setObjectName(QStringLiteral("xbOdds_%1").arg(index));
    SetBetStyle(QStringLiteral("Point Spread & Money Line"));
    // Centres a height of 375 twips in the row: (570 - 375) / 2 gives 97.
    constexpr int top = (kRowHeight - 375) / 2;
    addLabel(QStringLiteral("GameDate"), 30, top, 1080);
    addCell(QStringLiteral("RotAway"), 1140, top, 780);
    addLabel(QStringLiteral("Entity"), 1980, top, 1920);
    m_inactiveBox = addCheck(QStringLiteral("Inactive"), 3900, 600);
    addHistory(4455, 573);
    addCell(QStringLiteral("Line"), 5055, top, 720);
    // Unlike clicked, toggled also fires when code changes the box; the field is set first, so
    // slots read the new state.
    connect(m_inactiveBox, &QCheckBox::toggled, this, [this](bool on) {
        m_inactive = on ? 1 : 0;
        emit InactiveClick(Index(), QStringLiteral("Inactive"));
    });
}

QSize XBOdds::sizeHint() const
{
    return {Widgets::TwipsToPixelsX(kRowWidth, this), Widgets::TwipsToPixelsY(kRowHeight, this)};
}

} // namespace Corbalt::Platform
