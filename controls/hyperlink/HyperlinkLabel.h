#pragma once

#include <QColor>
#include <QFont>
#include <QWidget>

class QLabel;

namespace Corbalt::Controls {

enum class BackStyleType : int { Transparent = 0, Opaque = 1 };
enum class AppearenceType : int { Flat = 0, ThreeD = 1 };

// One line of text styled as a web link: the active colour and an underline while the pointer
// is over it, the hot colour while a button is held on it, the inactive colour at rest. A click
// raises Click; the host sets OpenHyperlink in its handler to have the link opened. Links open
// only under the rule of LinkOpener.h. The control always fits its caption.
class HyperlinkLabel : public QWidget
{
    Q_OBJECT

public:
    explicit HyperlinkLabel(QWidget *parent = nullptr);

    QString Hyperlink() const { return m_hyperlink; }
    void SetHyperlink(const QString &hyperlink);
    QString Caption() const { return m_caption; }
    void SetCaption(const QString &caption);
    QColor LinkActiveColor() const { return m_active; }
    void SetLinkActiveColor(const QColor &colour);
    QColor LinkHotColor() const { return m_hot; }
    void SetLinkHotColor(const QColor &colour);
    QColor LinkInactiveColor() const { return m_inactive; }
    void SetLinkInactiveColor(const QColor &colour);
    QColor BackColor() const { return m_back; }
    void SetBackColor(const QColor &colour);
    // The caption's font; until one is set, the host's (the parent's) font.
    QFont Font() const;
    void SetFont(const QFont &font);
    bool UnderlineHyperlink() const { return m_underline; }
    void SetUnderlineHyperlink(bool underline);
    bool ShowToolTip() const { return m_showToolTip; }
    void SetShowToolTip(bool show);

    // Opens Link, or the stored hyperlink when Link is blank (the caller's text then receives
    // it). True when the link went to the desktop; a refused link or a failure reports nothing.
    bool OpenHyperlink(QString &Link);
    bool OpenHyperlink(const QString &Link = QString());

    // The colour the caption shows now: inactive at rest, active with the pointer over it, hot
    // while pressed.
    QColor ShownColor() const;
    QLabel *label() const { return m_label; }

    // The caption's size with the control's margins, so a layout gives the link its room.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    void Click(const QString &Hyperlink, bool &OpenHyperlink);
    void MouseDown(short &Button, short &Shift, float &x, float &Y);
    // A persisted property changed (named as the designer stores it: "HyperLink", "Caption", ...).
    void PropertyChanged(const QString &name);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void RefreshLink();
    void UpdateToolTip();
    void FitCaption();
    void ShowColour(const QColor &colour);
    void SetUnderlined(bool underlined);

    QLabel *m_label; // owned by this widget
    QString m_hyperlink;
    QString m_caption;
    QColor m_active{0, 0, 255};
    QColor m_hot{255, 0, 0};
    QColor m_inactive{0, 0, 0};
    QColor m_back;
    QFont m_font;
    bool m_fontSet = false;
    bool m_underline = true;
    bool m_showToolTip = true;
    bool m_pressed = false;
    bool m_resizing = false;
};

} // namespace Corbalt::Controls
