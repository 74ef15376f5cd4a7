/*
 * Lays out one game of the lines screen on two stacked lines of cells and decides which of them
 * show. The constructor adds the widgets by column name and wires the two check boxes; after that
 * arrange switches visibility whenever the bet style, the vig or the ties setting changes. Column
 * names are the keys shared by the constructor, arrange and the callers of Text and SetText.
 */
#include "platform/pickcontrols/XBLines.h"

#include "common/widgets/Twips.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

namespace Corbalt::Platform {

namespace {
// Where the columns stand in a row: the screen's header lefts less the window's 120.
constexpr int kTop = 20, kBottom = 415;
const QString kMoneyLine = QStringLiteral("Money Line");
} // namespace

XBLines::XBLines(int index, QWidget *parent)
    : EntryRow(index, kRowHeight, parent)
{
    setObjectName(QStringLiteral("xbLines_%1").arg(index));
    addLabel(QStringLiteral("GameDate"), 30, kTop, 1080);
    addLabel(QStringLiteral("GameTime"), 30, kBottom, 1080);
    addCell(QStringLiteral("RotAway"), 1140, kTop, 780);
    addCell(QStringLiteral("RotHome"), 1140, kBottom, 780);
    addLabel(QStringLiteral("AwayTeam"), 2010, kTop, 1950);
    addLabel(QStringLiteral("HomeTeam"), 2010, kBottom, 1950);
    // The two info labels are hidden and have no width: they give their columns a place in the row
    // without showing them.
    addLabel(QStringLiteral("InfoAway"), 2040, kTop, 0)->hide();
    addLabel(QStringLiteral("InfoHome"), 2040, kBottom, 0)->hide();
    m_ignoreWebBox = addCheck(QStringLiteral("IgnoreWeb"), 3960, 585);
    m_inactiveBox = addCheck(QStringLiteral("Inactive"), 4500, 620);
    addHistory(5040, 570);
    addCell(QStringLiteral("MoneyLineAway"), 5640, kTop, 960);
    addCell(QStringLiteral("MoneyLineHome"), 5640, kBottom, 960);
    // Shares the column at 6720 with OverUnder and Line, halfway between the two lines at 217;
    // arrange never shows it together with them.
    addCell(QStringLiteral("MoneyLineTie"), 6720, (kTop + kBottom) / 2, 960);
    addCell(QStringLiteral("OverUnder"), 6720, kTop, 1400);
    addCell(QStringLiteral("Line"), 6720, kBottom, 1400);
    addCell(QStringLiteral("VigLineAway"), 8235, kTop, 1300);
    addCell(QStringLiteral("VigLineHome"), 8235, kBottom, 1300);
    addCell(QStringLiteral("VigOver"), 11130, kTop, 1300);
    addCell(QStringLiteral("VigUnder"), 11130, kBottom, 1300);
    connect(m_ignoreWebBox, &QCheckBox::toggled, this, [this](bool on) {
        // Written before the signal, so a handler reads the new state. toggled also fires for a
        // change made from code, which setCheck relies on.
        m_ignoreWeb = on ? 1 : 0;
        emit IgnoreWebClick(Index(), QStringLiteral("IgnoreWeb"));
    });
    connect(m_inactiveBox, &QCheckBox::toggled, this, [this](bool on) {
        m_inactive = on ? 1 : 0;
        emit InactiveClick(Index(), QStringLiteral("Inactive"));
    });
    // Comes last because arrange uses the cells without a null test.
    arrange();
}

void XBLines::SetAllowTies(bool on)
{
    m_allowTies = on;
    arrange();
}

void XBLines::arrange()
{
    // A money-line season has no spread or total; its tie takes the spread's place.
    const bool moneyOnly = BetStyle() == kMoneyLine;
    // Vig needs both the setting and a season with spreads; a money-line season hides all four vig
    // cells even when ApplyVig is on.
    const bool vig = ApplyVig() && !moneyOnly;
    Cell(QStringLiteral("MoneyLineTie"))->setVisible(moneyOnly && m_allowTies);
    Cell(QStringLiteral("OverUnder"))->setVisible(!moneyOnly);
    Cell(QStringLiteral("Line"))->setVisible(!moneyOnly);
    for (const char *name : {"VigLineAway", "VigLineHome", "VigOver", "VigUnder"})
        Cell(QLatin1String(name))->setVisible(vig);
}

QSize XBLines::sizeHint() const
{
    return {Widgets::TwipsToPixelsX(kRowWidth, this), Widgets::TwipsToPixelsY(kRowHeight, this)};
}

} // namespace Corbalt::Platform
