#pragma once

#include "controls/hyperlink/HyperlinkLabel.h"

#include <QColor>
#include <QFont>
#include <QStringList>
#include <QVariant>
#include <QWidget>

class QFrame;
class QListWidget;

namespace Corbalt::Controls {

// A list of texts, each with its own link address. The item under the pointer lights up as a
// link: a HyperlinkLabel laid over it with a highlight strip behind. A click reports the item's
// address through Click; the host sets OpenHyperlink to have it opened (under the rule of
// LinkOpener.h). Item i of the list and address i always belong together.
class HyperlinkListBox : public QWidget
{
    Q_OBJECT

public:
    explicit HyperlinkListBox(QWidget *parent = nullptr);

    bool Enabled() const { return isEnabled(); }
    void SetEnabled(bool enabled);
    BackStyleType BackStyle() const { return m_backStyle; }
    void SetBackStyle(BackStyleType style);
    QString Text() const { return m_text; }
    void SetText(const QString &text);
    QColor LinkActiveColor() const { return m_active; }
    void SetLinkActiveColor(const QColor &colour);
    QColor LinkHotColor() const { return m_hot; }
    void SetLinkHotColor(const QColor &colour);
    QColor LinkInactiveColor() const { return m_inactive; }
    void SetLinkInactiveColor(const QColor &colour);
    QColor BackColor() const { return m_back; }
    void SetBackColor(const QColor &colour);
    QFont Font() const { return m_font; }
    void SetFont(const QFont &font);
    qint16 ListCount() const;
    qint32 ListIndex() const { return m_listIndex; }
    void SetListIndex(qint32 index);
    bool UnderlineHyperlink() const { return m_underline; }
    void SetUnderlineHyperlink(bool underline);
    // The address of item Index, or an empty QVariant when there is none; never fails.
    QVariant Hyperlink(qint16 Index) const;
    // Raises error 9 (subscript out of range) for an item that does not exist.
    void SetHyperlink(qint16 Index, const QVariant &value);
    bool ShowToolTip() const { return m_showToolTip; }
    void SetShowToolTip(bool show);
    bool HighlightAfterClick() const { return m_highlightAfterClick; }
    void SetHighlightAfterClick(bool highlight);
    AppearenceType Appearence() const { return m_appearence; }
    void SetAppearence(AppearenceType appearence);
    QString List(qint16 Index) const; // empty for an item that does not exist
    void SetList(qint16 Index, const QString &text);

    // Index -1 appends. An index beyond the list raises error 5 with the source
    // "HyperlinkListbox", and nothing changes.
    void AddItem(const QString &sItem, const QString &Hyperlink, qint16 Index = -1);
    // An index outside the list raises error 5 before anything changes.
    void RemoveItem(qint16 Index);
    void Clear();
    // Opens the text (nothing when it is blank), under the rule of LinkOpener.h.
    bool OpenHyperlink(const QString &Hyperlink);

    QListWidget *list() const { return m_list; }
    HyperlinkLabel *overlay() const { return m_overlay; }
    QFrame *backDrop() const { return m_backDrop; }
    int HotIndex() const { return m_hotIndex; }

signals:
    void Click(const QString &Hyperlink, bool &OpenHyperlink);
    void PropertyChanged(const QString &name);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void HotTrack(const QPoint &viewportPos);
    void HideOverlay();
    void OverlayClicked(const QString &hyperlink, bool &open);
    void ApplyColours();

    QListWidget *m_list;        // owned by this widget
    QFrame *m_backDrop;         // owned by this widget
    HyperlinkLabel *m_overlay;  // owned by this widget
    QStringList m_links;        // one per item, in list order
    BackStyleType m_backStyle = BackStyleType::Opaque;
    QString m_text;
    QColor m_active{0, 0, 255};
    QColor m_hot{255, 0, 0};
    QColor m_inactive{0, 0, 0};
    QColor m_back;
    QFont m_font;
    qint32 m_listIndex = -1;
    int m_hotIndex = -1;
    bool m_hotShown = false;
    bool m_underline = true;
    bool m_showToolTip = false;
    bool m_highlightAfterClick = false;
    AppearenceType m_appearence = AppearenceType::ThreeD;
};

} // namespace Corbalt::Controls
