#pragma once

#include <QIcon>
#include <QList>
#include <QPointer>
#include <QVariant>
#include <QWidget>

class QScrollBar;
class QSizeGrip;
class QToolButton;

namespace Corbalt::Controls {

enum ESBCScrollTypes : int { esbcHorizontal = 0, esbcVertical = 1, esbcSizeGripper = 2 };
enum ESBCButtonPositionConstants : int {
    esbcButtonPositionDefault = 0,
    esbcButtonPositionLeftTop = 1,
    esbcButtonPositionRightBottom = 2,
};

// A scroll bar that docks itself along one edge of its container (the parent widget): a
// horizontal bar along the bottom, a vertical one along the right (the left for a right-to-left
// container), or a size gripper in the corner where two such bars meet. Small buttons may sit
// at either end of the bar. The host reads and sets Min, Max, Value, SmallChange and
// LargeChange and hears of changes through Change and Scroll.
//
// Value runs from Min to Max; LargeChange is the page. Paging or dragging
// to the end stops at Max itself, never one position past it.
class WinScroll : public QWidget
{
    Q_OBJECT

public:
    // The container's dynamic properties through which a vertical and a horizontal control leave
    // room for each other (1 while a visible one sits on the container, 0 when it is hidden).
    static constexpr const char *kVerticalProperty = "OrvanScrollButtons:VERT";
    static constexpr const char *kHorizontalProperty = "OrvanScrollButtons:HORZ";
    // Error 9 of the button members.
    static constexpr const char *kButtonErrorSource = "QzWinScroll.OrvanScrollButton";

    explicit WinScroll(QWidget *container = nullptr, ESBCScrollTypes type = esbcHorizontal);
    ~WinScroll() override;

    // ---- Buttons ------------------------------------------------------------------------
    // vKey names a button by its number (1 to ButtonCount) when it is a number, else by its key.
    QString ButtonKey(int lButton) const;
    QString ButtonToolTipText(const QVariant &vKey) const;
    void SetButtonToolTipText(const QVariant &vKey, const QString &text);
    bool ButtonVisible(const QVariant &vKey) const;
    void SetButtonVisible(const QVariant &vKey, bool visible);
    bool ButtonEnabled(const QVariant &vKey) const;
    void SetButtonEnabled(const QVariant &vKey, bool enabled);
    // 0 unchecked, 1 checked (a push button: held down), 2 grey (check buttons only).
    int ButtonValue(const QVariant &vKey) const;
    void SetButtonValue(const QVariant &vKey, int value);
    // The images the buttons take by index.
    void SetImageList(const QList<QIcon> &images);
    // A key before which the new button goes, when given, must name a button (else error 9 and
    // nothing is added). Nothing happens on a size gripper.
    void AddButton(const QString &sKey = QString(), const QString &sToolTipText = QString(), int lIconIndexUp = -1,
                   int lIconIndexDown = -1, ESBCButtonPositionConstants ePosition = esbcButtonPositionDefault,
                   bool bCheck = false, const QString &sCheckGroup = QString(), bool bVisible = true,
                   const QVariant &vKeyBefore = QVariant());
    int ButtonCount() const { return static_cast<int>(m_buttons.size()); }
    // Raises error 9 "Button subscript out of range." when vKey names no button.
    int ButtonIndex(const QVariant &vKey) const;
    bool XpStyleButtons() const { return m_xpStyle; }
    void SetXpStyleButtons(bool styled);

    // ---- The bar --------------------------------------------------------------------------
    ESBCScrollTypes ScrollType() const { return m_type; }
    void SetScrollType(ESBCScrollTypes type);
    bool Visible() const { return isVisibleTo(parentWidget()); }
    void SetVisible(bool visible);
    int SmallChange() const { return m_smallChange; }
    void SetSmallChange(int change);
    bool ScrollEnabled() const;
    void SetScrollEnabled(bool enabled);
    int Min() const;
    void SetMin(int value);
    int Max() const;
    void SetMax(int value);
    int Value() const;
    void SetValue(int value);
    int LargeChange() const;
    void SetLargeChange(int value);
    // Docks the control along its container's edge and lays out its buttons and bar.
    void Resize();

    QScrollBar *scrollBar() const { return m_bar; }
    QToolButton *button(int lButton) const;
    // Where the bar runs between the buttons, in pixels along the control.
    int BarStart() const { return m_barStart; }
    int BarEnd() const { return m_barEnd; }

signals:
    void ButtonClick(int lButton);
    void Change();
    void Scroll();
    void PropertyChanged(const QString &name);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    struct ButtonRecord
    {
        QString key;
        QString toolTip;
        int iconUp = -1;
        int iconDown = -1;
        ESBCButtonPositionConstants position = esbcButtonPositionDefault;
        bool check = false;
        QString checkGroup;
        int greyValue = 0; // a check button's value 2, which a tool button cannot show
        QToolButton *button = nullptr; // owned by this widget
    };

    void CreateScrollBar();
    void DestroyScrollBar();
    void PositionScrollBar();
    void LayoutButtons();
    void ReportValueChange(bool scroll);
    void ButtonClicked(QToolButton *button);
    void ShowButtonImage(ButtonRecord &record);
    int Extent() const;
    bool LeftScrollBars() const;
    [[noreturn]] static void RaiseButtonError();

    QPointer<QWidget> m_container; // not owned
    ESBCScrollTypes m_type = esbcHorizontal;
    QScrollBar *m_bar = nullptr;    // owned by this widget
    QSizeGrip *m_grip = nullptr;    // owned by this widget
    int m_smallChange = 1;
    int m_lastReported = 0;
    bool m_quiet = false;
    int m_barStart = 0;
    int m_barEnd = 0;
    bool m_xpStyle = false;
    QList<ButtonRecord> m_buttons;
    QList<QIcon> m_images;
};

} // namespace Corbalt::Controls
