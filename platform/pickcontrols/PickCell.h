#pragma once

#include <QColor>
#include <QWidget>

namespace Corbalt::Platform {

// One cell of a pick row: a text on the side's colour, drawn chosen when selected. A clickable
// cell takes clicks and the space bar; a text cell only shows (its text elided where the column
// is too narrow for a long team name).
class PickCell final : public QWidget
{
    Q_OBJECT

public:
    explicit PickCell(bool clickable, QWidget *parent = nullptr);

    QString Text() const { return m_text; }
    void SetText(const QString &text);
    bool Selected() const { return m_selected; }
    void SetSelected(bool selected);
    QColor Background() const { return m_background; }
    void SetBackground(const QColor &colour);
    void SetAlignment(Qt::Alignment alignment);
    void SetBold(bool bold);

signals:
    void Clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool m_clickable;
    bool m_selected = false;
    bool m_bold = false;
    QString m_text;
    QColor m_background;
    Qt::Alignment m_alignment = Qt::AlignCenter;
};

} // namespace Corbalt::Platform
