#pragma once

#include <QHash>
#include <QIcon>
#include <QString>
#include <QWidget>

class QGridLayout;
class QLabel;
class QToolButton;

namespace Corbalt::Shell {

// What the two menus share: large buttons with a label beside each (greyed with its button, so
// that a button that cannot be used does not look available), a title, today's date, a small
// Exit button that Esc presses, and Ctrl+Q (with Ctrl alone) to close.
class Switchboard : public QWidget
{
    Q_OBJECT

public:
    explicit Switchboard(QWidget *parent = nullptr);

    QToolButton *Button(int index) const;
    // The label beside a button; null when it has none.
    QLabel *Caption(int index) const;
    QString DateText() const;

    // The click of a button, with or without its button enabled (tests call it directly).
    virtual void cmdButton_Click(int index) = 0;

protected:
    // A button at a place of the grid, its label beside it.
    QToolButton *AddButton(int index, int row, int column, const QString &label, const QString &toolTip,
                           const QIcon &icon);
    void SetExitButton(int index);
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    QGridLayout *m_buttons;
    QLabel *m_lblTitle;
    QLabel *m_lblDate;

private:
    int m_exitIndex = -1;
    QHash<const QObject *, QLabel *> m_captions; // button to its label, both children
};

// Today as the menus show it: "December 14, 2026".
QString MenuDate();

} // namespace Corbalt::Shell
