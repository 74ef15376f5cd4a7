/*
 * Keeps the texts of one entry row by record column, together with the edits and labels that show
 * them. Subclasses build the row through the protected add methods. The row's own copy in m_texts
 * is what an edit is compared with to tell whether something new was typed: commit moves such a
 * text into the copy and then raises CellValidate, while SetText writes copy and widget without an
 * event. The vig and bet style setters end in the subclass's arrange.
 */
#include "platform/pickcontrols/EntryRow.h"

#include "common/widgets/Twips.h"

#include <QApplication>
#include <QCheckBox>
#include <QColor>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

namespace Corbalt::Platform {

namespace {
constexpr int kCellHeight = 375; // twips: two cells stack in a lines row
}

EntryRow::EntryRow(int index, int rowHeightTwips, QWidget *parent)
    : QFrame(parent),
      m_index(index),
      m_rowHeight(rowHeightTwips)
{
    setAutoFillBackground(true);
    SetBackColor(m_backColor);
    // The row's columns are as narrow as the screen's headers: a smaller type fits them.
    QFont small = font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    setFont(small);
}

void EntryRow::place(QWidget *widget, int left, int top, int width, int height)
{
    const int x = Widgets::TwipsToPixelsX(left, this);
    const int y = Widgets::TwipsToPixelsY(top, this);
    // The far edges are converted and the near ones subtracted, instead of converting width and
    // height, so rounding opens no gap between widgets whose edges meet in twips.
    widget->setGeometry(x, y, Widgets::TwipsToPixelsX(double(left) + width, this) - x,
                        Widgets::TwipsToPixelsY(double(top) + height, this) - y);
}

QLineEdit *EntryRow::addCell(const QString &dataField, int left, int top, int width)
{
    auto *cell = new QLineEdit(this);
    cell->setObjectName(dataField);
    cell->setAlignment(Qt::AlignRight);
    place(cell, left, top, width, kCellHeight);
    m_cells.insert(dataField, cell);
    // Return and loss of focus both finish an edit; commit drops the call that brings no new text.
    connect(cell, &QLineEdit::editingFinished, this, [this, dataField] { commit(dataField); });
    return cell;
}

QLabel *EntryRow::addLabel(const QString &dataField, int left, int top, int width)
{
    auto *label = new QLabel(this);
    label->setObjectName(dataField);
    place(label, left, top, width, kCellHeight);
    m_labels.insert(dataField, label);
    return label;
}

QCheckBox *EntryRow::addCheck(const QString &name, int left, int width)
{
    auto *box = new QCheckBox(this);
    box->setObjectName(name);
    // The style draws a box's frame from the colour behind it: on a white row the frame would be
    // as faint as a disabled box's. The box keeps the desktop's colour for it on every row.
    QPalette colours = box->palette();
    colours.setColor(QPalette::Window, QApplication::palette().color(QPalette::Window));
    box->setPalette(colours);
    // Centres the box in its column and row: left 3960 and width 585 give 3960 + 172 = 4132, and a
    // row of 810 gives a top of 217.
    place(box, left + (width - 240) / 2, (m_rowHeight - kCellHeight) / 2, 300, kCellHeight);
    return box;
}

void EntryRow::addHistory(int left, int width)
{
    auto *button = new QPushButton(QStringLiteral("..."), this);
    button->setObjectName(QStringLiteral("History"));
    button->setToolTip(QStringLiteral("Show the history of this line"));
    place(button, left + 60, (m_rowHeight - kCellHeight) / 2, width - 120, kCellHeight);
    connect(button, &QPushButton::clicked, this, [this] { emit HistoryClick(m_index); });
}

QString EntryRow::Text(const QString &dataField) const
{
    return m_texts.value(dataField);
}

void EntryRow::SetText(const QString &dataField, const QString &text)
{
    // Stored even for a column with no widget, so Text still returns it.
    m_texts.insert(dataField, text);
    if (QLineEdit *cell = m_cells.value(dataField)) {
        const QSignalBlocker quiet(cell); // text from code raises nothing
        cell->setText(text);
    } else if (QLabel *label = m_labels.value(dataField)) {
        label->setText(text);
    }
}

void EntryRow::SetApplyVig(bool on)
{
    m_applyVig = on;
    arrange();
}

void EntryRow::SetBetStyle(const QString &style)
{
    m_betStyle = style;
    arrange();
}

void EntryRow::SetBackColor(qint32 bgr)
{
    m_backColor = bgr;
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF));
    setPalette(colours);
}

void EntryRow::setLabelColour(const QString &dataField, qint32 bgr)
{
    QLabel *label = m_labels.value(dataField);
    if (!label)
        return;
    QPalette colours = label->palette();
    colours.setColor(QPalette::Window, QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF));
    label->setPalette(colours);
    // Without this the label would not paint its Window colour and the row would show through.
    label->setAutoFillBackground(true);
}

void EntryRow::setCheck(QCheckBox *box, qint16 &value, qint16 to)
{
    // The box's toggled signal writes the value and raises the click.
    if (box)
        box->setChecked(to != 0);
    else
        value = to;
}

// commit changes m_texts but not m_cells, so the iteration stays valid. Events come in hash order,
// not in column order.
void EntryRow::ValidateEntry()
{
    for (auto it = m_cells.cbegin(); it != m_cells.cend(); ++it) {
        if (it.value()->text() != m_texts.value(it.key()))
            commit(it.key());
    }
}

void EntryRow::commit(const QString &dataField)
{
    QLineEdit *cell = m_cells.value(dataField);
    if (!cell || cell->text() == m_texts.value(dataField))
        return;
    // Stored before the event so that a handler calling Text reads the new entry. Cancel moves the
    // focus back but does not restore the old text.
    m_texts.insert(dataField, cell->text());
    bool cancel = false;
    // The answer is read as soon as emit returns, so the handler must be connected directly.
    emit CellValidate(m_index, dataField, cancel);
    if (cancel && cell->isVisible())
        cell->setFocus();
}

} // namespace Corbalt::Platform
