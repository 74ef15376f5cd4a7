/*
 * Paints one cell of a row and turns a left click or the space bar into Clicked. The cell does not
 * change its own selection: the owner hears Clicked, decides, and calls SetSelected, which asks
 * for a repaint.
 */
#include "platform/pickcontrols/PickCell.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace Corbalt::Platform {

PickCell::PickCell(bool clickable, QWidget *parent)
    : QWidget(parent)
    , m_clickable(clickable)
{
    setFocusPolicy(clickable ? Qt::StrongFocus : Qt::NoFocus);
    if (clickable)
        setCursor(Qt::PointingHandCursor);
}

void PickCell::SetText(const QString &text)
{
    // The row writes its cells again on each refresh; an unchanged text costs no repaint.
    if (text == m_text)
        return;
    m_text = text;
    update();
}

void PickCell::SetSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    update();
}

void PickCell::SetBackground(const QColor &colour)
{
    if (colour == m_background)
        return;
    m_background = colour;
    update();
}

void PickCell::SetAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    update();
}

void PickCell::SetBold(bool bold)
{
    m_bold = bold;
    update();
}

void PickCell::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // One pixel short on the right and bottom, because drawRect puts its outline just outside a
    // rectangle's width and height.
    const QRect box = rect().adjusted(0, 0, -1, -1);
    const QPalette &pal = palette();
    // An invalid colour, the state before SetBackground, falls back to the palette's base.
    QColor fill = m_background.isValid() ? m_background : pal.color(QPalette::Base);
    QColor ink = pal.color(QPalette::Text);
    // Selection is tested first, so a chosen cell keeps the highlight even when disabled.
    if (m_selected) {
        fill = pal.color(QPalette::Highlight);
        ink = pal.color(QPalette::HighlightedText);
    } else if (!isEnabled()) {
        ink = pal.color(QPalette::Disabled, QPalette::Text);
    }
    painter.fillRect(box, fill);
    if (m_clickable) {
        painter.setPen(hasFocus() ? pal.color(QPalette::Highlight) : pal.color(QPalette::Mid));
        painter.drawRect(box);
    }
    QFont font = painter.font();
    font.setBold(m_bold || m_selected);
    painter.setFont(font);
    painter.setPen(ink);
    const int inset = m_clickable ? 3 : 1;
    const QRect textBox = box.adjusted(inset, 0, -inset, 0);
    painter.drawText(textBox, int(m_alignment | Qt::TextSingleLine),
                     painter.fontMetrics().elidedText(m_text, Qt::ElideRight, textBox.width()));
}

void PickCell::mouseReleaseEvent(QMouseEvent *event)
{
    // A release outside the cell does not count, so a press can be taken back by dragging away.
    if (m_clickable && isEnabled() && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit Clicked();
    else
        QWidget::mouseReleaseEvent(event);
}

void PickCell::keyPressEvent(QKeyEvent *event)
{
    if (m_clickable && event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier) {
        emit Clicked();
        return;
    }
    // Keys not used here go on to the parent, which is how F1 reaches the row.
    QWidget::keyPressEvent(event);
}

} // namespace Corbalt::Platform
