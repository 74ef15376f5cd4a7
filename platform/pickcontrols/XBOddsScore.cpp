/*
 * Builds a scores row from two text labels and one check box at fixed twip positions. A click on
 * the box stores the mark first and raises the signal second, so a handler that reads the row back
 * gets the new value.
 */
#include "platform/pickcontrols/XBOddsScore.h"

#include "common/widgets/Twips.h"
#include "platform/pickcontrols/XBLinesScore.h"

#include <QCheckBox>
#include <QLabel>

namespace Corbalt::Platform {

namespace {
constexpr int kOddsTextTop = 100;
constexpr int kOddsDateLeft = 30, kOddsDateWidth = 1080;
constexpr int kEntityLeft = 1170, kEntityWidth = 2340;
// The box ends at 3560 + 840 = 4400, inside the row's width of 4480.
constexpr int kWinnerLeft = 3560, kWinnerWidth = 840;
} // namespace

XBOddsScore::XBOddsScore(int index, QWidget *parent)
    : EntryRow(index, kRowHeight, parent)
{
    setObjectName(QStringLiteral("xbOddsScore_%1").arg(index));
    SetScheduleID(kNoRecord);
    addLabel(QStringLiteral("GameDate"), kOddsDateLeft, kOddsTextTop, kOddsDateWidth);
    addLabel(QStringLiteral("Entity"), kEntityLeft, kOddsTextTop, kEntityWidth);
    m_winnerBox = addCheck(QStringLiteral("PropWinner"), kWinnerLeft, kWinnerWidth);
    m_winnerBox->setAccessibleName(QStringLiteral("PropWinner"));
    // clicked comes from a click and not from setChecked, so marking the box from code does not
    // raise PropWinnerClick here.
    connect(m_winnerBox, &QCheckBox::clicked, this, [this](bool on) {
        m_propWinner = on ? 1 : 0;
        emit PropWinnerClick(Index(), QStringLiteral("PropWinner"));
    });
}

void XBOddsScore::SetPropWinner(qint16 value)
{
    SetMarkQuietly(m_winnerBox, m_propWinner, value);
}

void XBOddsScore::SetEntityBackColor(qint32 bgr)
{
    m_entityBackColor = bgr;
    // The label is found by name, so this string must stay the one given to addLabel.
    PaintCell(findChild<QLabel *>(QStringLiteral("Entity")), bgr);
}

QSize XBOddsScore::sizeHint() const
{
    return {Widgets::TwipsToPixelsX(kRowWidth, this), Widgets::TwipsToPixelsY(kRowHeight, this)};
}

} // namespace Corbalt::Platform
