#pragma once

#include <QList>
#include <QStatusBar>
#include <QString>
#include <QStringList>

class QLabel;

namespace Corbalt::ScreenKit {

// How a status bar panel shows.
struct PanelOptions
{
    int widthTwips = 0;  // the least width; 0: as wide as the text
    bool spring = false; // takes the room left
    bool centred = false;
    bool visible = true;
};

// The screens' status bar: panels added by key, left to right, each a label with its text, a
// least width in twips (it still widens for a longer text, so nothing is cut), left-aligned or
// centred, shown or hidden. A spring panel takes the room the others leave. Keys compare
// without regard to case. A key no panel has is a screen's mistake: it is logged and ignored.
class KeyedStatusBar : public QStatusBar
{
    Q_OBJECT

public:
    explicit KeyedStatusBar(QWidget *parent = nullptr);

    // A new panel at the right end; a key already there keeps its panel (logged).
    QLabel *AddPanel(const QString &key, const QString &text = QString(), const PanelOptions &options = {});
    // The panel of the key; null when there is none.
    QLabel *Panel(const QString &key) const;
    bool HasPanel(const QString &key) const { return Panel(key) != nullptr; }
    QStringList Keys() const;
    int PanelCount() const { return static_cast<int>(m_panels.size()); }

    QString Text(const QString &key) const;
    void SetText(const QString &key, const QString &text);
    bool PanelVisible(const QString &key) const;
    void SetPanelVisible(const QString &key, bool visible);
    bool Centred(const QString &key) const;
    void SetCentred(const QString &key, bool centred);
    int WidthTwips(const QString &key) const;
    void SetWidthTwips(const QString &key, int twips);

private:
    struct Entry
    {
        QString key;
        QLabel *label; // owned by the bar
        int widthTwips;
    };
    const Entry *find(const QString &key) const;
    Entry *find(const QString &key);
    Entry *require(const QString &key);

    QList<Entry> m_panels;
};

} // namespace Corbalt::ScreenKit
