/*
 * Shows one proposition in three PickCells, of which the odds cell alone has its click handled.
 * The values live in OddsPickValues: refresh() copies them into the cells, and Changed() does
 * nothing but call it. Layout is separate, as resizeEvent() runs arrange(), which places the cells
 * by their twip columns.
 */
#include "platform/pickcontrols/XBOddsPick.h"

#include "common/widgets/Twips.h"
#include "platform/pickcontrols/PickCell.h"

namespace Corbalt::Platform {

namespace {
// The odds board's columns (twips from the row's left), as its headers stand.
constexpr int kDateWidth = 1200, kEntityLeft = 1200, kEntityWidth = 2760, kOddsLeft = 3960, kOddsWidth = 1070;
constexpr int kOddsPad = 30;
} // namespace

XBOddsPick::XBOddsPick(int index, QWidget *parent)
    : QFrame(parent)
    , OddsPickValues(index)
{
    setObjectName(QStringLiteral("XBOddsPick%1").arg(index));
    setAutoFillBackground(true);
    m_date = new PickCell(false, this);
    m_date->SetAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_entity = new PickCell(false, this);
    m_entity->SetAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_odds = new PickCell(true, this);
    m_odds->setObjectName(QStringLiteral("Odds"));
    connect(m_odds, &PickCell::Clicked, this, &XBOddsPick::Click);
    refresh();
}

QSize XBOddsPick::sizeHint() const
{
    return {Widgets::TwipsToPixelsX(kRowWidth, this), Widgets::TwipsToPixelsY(kRowHeight, this)};
}

void XBOddsPick::Click()
{
    // Flips the selection before the signal, so a slot reads the new state; any value but 1 turns
    // into 1.
    SetSelected(Selected() == 1 ? 0 : 1);
    emit OddsClick(Index());
}

void XBOddsPick::Changed()
{
    refresh();
}

void XBOddsPick::refresh()
{
    const QColor row = ColourFromBgr(BackColor());
    QPalette pal = palette();
    pal.setColor(QPalette::Window, row);
    setPalette(pal);
    // A negative entity colour stands for the row's own colour.
    const QColor entity = EntityBackColor() < 0 ? row : ColourFromBgr(EntityBackColor());
    m_date->SetText(GameDate());
    m_date->SetBackground(row);
    // Number 101 and entity Lions show as "101 Lions"; a blank number leaves no leading space.
    m_entity->SetText(RotAway().trimmed().isEmpty() ? Entity().trimmed()
                                                    : RotAway().trimmed() + QLatin1Char(' ') + Entity().trimmed());
    m_entity->SetBackground(entity);
    m_odds->SetText(Line().trimmed());
    m_odds->SetSelected(Selected() == 1);
    m_odds->SetBackground(entity);
    // With no odds text there is nothing to pick, so the cell is disabled.
    m_odds->setEnabled(!Line().trimmed().isEmpty());
}

void XBOddsPick::arrange()
{
    const auto place = [this](QWidget *w, int left, int width) {
        const int x = Widgets::TwipsToPixelsX(left, this);
        const int top = Widgets::TwipsToPixelsY(kOddsPad + 15, this);
        // The width is the difference of two converted edges, so rounding the left edge cannot
        // shift the right one: the entity cell runs from 1230 to 3930 twips.
        w->setGeometry(x, top, Widgets::TwipsToPixelsX(left + width, this) - x,
                       height() - 2 * top);
    };
    place(m_date, kOddsPad, kDateWidth - 2 * kOddsPad);
    place(m_entity, kEntityLeft + kOddsPad, kEntityWidth - 2 * kOddsPad);
    place(m_odds, kOddsLeft + kOddsPad, kOddsWidth - 2 * kOddsPad);
}

void XBOddsPick::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    arrange();
}

} // namespace Corbalt::Platform
