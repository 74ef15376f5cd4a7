/*
 * Keeps a list of keyed labels for a status bar. Lookups go through find, which gives null for an
 * unknown key; the setters go through require, which logs that miss as well, while the getters
 * answer it quietly with null, an empty text, false or 0. The width in twips is kept beside the
 * label, since the label itself holds just the pixels worked out from it.
 */
#include "app/screenkit/KeyedStatusBar.h"

#include "common/widgets/Twips.h"

#include <QLabel>
#include <QtDebug>

namespace Corbalt::ScreenKit {

KeyedStatusBar::KeyedStatusBar(QWidget *parent)
    : QStatusBar(parent)
{
}

// The pointer leads into m_panels, so it must not be kept across an AddPanel, whose append can
// move the entries.
const KeyedStatusBar::Entry *KeyedStatusBar::find(const QString &key) const
{
    for (const Entry &entry : m_panels) {
        if (entry.key.compare(key, Qt::CaseInsensitive) == 0)
            return &entry;
    }
    return nullptr;
}

KeyedStatusBar::Entry *KeyedStatusBar::find(const QString &key)
{
    // as_const picks the const overload; without it this function would call itself without end.
    return const_cast<Entry *>(std::as_const(*this).find(key));
}

KeyedStatusBar::Entry *KeyedStatusBar::require(const QString &key)
{
    Entry *entry = find(key);
    if (!entry)
        qWarning("KeyedStatusBar: no panel \"%s\"", qPrintable(key));
    return entry;
}

QLabel *KeyedStatusBar::AddPanel(const QString &key, const QString &text, const PanelOptions &options)
{
    if (Entry *entry = find(key)) {
        qWarning("KeyedStatusBar: the panel \"%s\" is there already", qPrintable(key));
        return entry->label;
    }
    auto *label = new QLabel(text, this);
    label->setObjectName(key);
    label->setAlignment(options.centred ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
    // Hidden explicitly before it joins the bar, so that adding it does not show it.
    if (!options.visible)
        label->hide();
    // Listed before the width is set, because SetWidthTwips looks the key up and then replaces
    // this 0.
    m_panels.append({key, label, 0});
    SetWidthTwips(key, options.widthTwips);
    // Permanent: a passing status tip must not hide the panels.
    addPermanentWidget(label, options.spring ? 1 : 0);
    return label;
}

QLabel *KeyedStatusBar::Panel(const QString &key) const
{
    const Entry *entry = find(key);
    return entry ? entry->label : nullptr;
}

QStringList KeyedStatusBar::Keys() const
{
    QStringList keys;
    for (const Entry &entry : m_panels)
        keys << entry.key;
    return keys;
}

QString KeyedStatusBar::Text(const QString &key) const
{
    const QLabel *label = Panel(key);
    return label ? label->text() : QString();
}

void KeyedStatusBar::SetText(const QString &key, const QString &text)
{
    if (Entry *entry = require(key))
        entry->label->setText(text);
}

bool KeyedStatusBar::PanelVisible(const QString &key) const
{
    const QLabel *label = Panel(key);
    // isHidden tells the panel's own setting; isVisible would also be false while the bar's window
    // is not shown.
    return label && !label->isHidden();
}

void KeyedStatusBar::SetPanelVisible(const QString &key, bool visible)
{
    if (Entry *entry = require(key))
        entry->label->setVisible(visible);
}

bool KeyedStatusBar::Centred(const QString &key) const
{
    const QLabel *label = Panel(key);
    // AlignCenter contains AlignHCenter, the left alignment does not, so this one flag tells them
    // apart.
    return label && (label->alignment() & Qt::AlignHCenter);
}

void KeyedStatusBar::SetCentred(const QString &key, bool centred)
{
    if (Entry *entry = require(key))
        entry->label->setAlignment(centred ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
}

int KeyedStatusBar::WidthTwips(const QString &key) const
{
    const Entry *entry = find(key);
    return entry ? entry->widthTwips : 0;
}

void KeyedStatusBar::SetWidthTwips(const QString &key, int twips)
{
    Entry *entry = require(key);
    if (!entry)
        return;
    // A negative width counts as 0, and 0 removes the minimum so that the label follows its text.
    entry->widthTwips = std::max(0, twips);
    entry->label->setMinimumWidth(entry->widthTwips > 0 ? Widgets::TwipsToPixelsX(entry->widthTwips, this) : 0);
}

} // namespace Corbalt::ScreenKit
