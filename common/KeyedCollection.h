#pragma once

#include "common/RuntimeErrors.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <utility>
#include <vector>

namespace Corbalt {

// A keyed collection: items in insertion order, reached by 1-based position or by
// an optional text key compared without regard to case. Items are held by value; hold
// std::shared_ptr<T> to share objects.
//
// Add returns false (and adds nothing) for a key already in use, so "add fails on duplicate"
// needs no exception; AddOrRaise raises error 457 instead. Item() on a missing
// key raises 5 and on a position out of range 9; Find() returns nullptr
// instead. Remove returns false when there is nothing to remove.
template <typename T>
class KeyedCollection
{
public:
    using iterator = typename std::vector<T>::iterator;
    using const_iterator = typename std::vector<T>::const_iterator;

    // An empty key adds the item without a key.
    bool Add(T item, const QString &key = QString())
    {
        if (!key.isEmpty()) {
            const QString folded = fold(key);
            if (m_index.contains(folded))
                return false;
            m_index.insert(folded, static_cast<qsizetype>(m_items.size()));
            m_exact.insert(key, static_cast<qsizetype>(m_items.size()));
        }
        m_items.push_back(std::move(item));
        m_keys.push_back(key);
        return true;
    }

    void AddOrRaise(T item, const QString &key = QString())
    {
        if (!Add(std::move(item), key))
            RuntimeError::Raise(RuntimeError::DuplicateKey, QStringLiteral("Collection.Add"));
    }

    bool HasKey(const QString &key) const { return IndexOf(key) != 0; }

    // 1-based position of the item under key, 0 when there is none.
    qsizetype IndexOf(const QString &key) const
    {
        if (key.isEmpty())
            return 0;
        // Most look-ups spell the key as it was added: found so, it needs no folded copy.
        if (const auto exact = m_exact.constFind(key); exact != m_exact.constEnd())
            return *exact + 1;
        const auto it = m_index.constFind(fold(key));
        return it == m_index.constEnd() ? 0 : *it + 1;
    }

    T *Find(const QString &key)
    {
        const qsizetype at = IndexOf(key);
        return at ? &m_items[at - 1] : nullptr;
    }
    const T *Find(const QString &key) const
    {
        const qsizetype at = IndexOf(key);
        return at ? &m_items[at - 1] : nullptr;
    }

    // A text key (outer blanks ignored) or a position from 1, as the collection classes' Item
    // takes them; nullptr when neither names an item.
    T *FindItem(const QVariant &vIndex)
    {
        if (vIndex.typeId() == QMetaType::QString)
            return Find(vIndex.toString().trimmed());
        bool ok = false;
        const qlonglong position = vIndex.toLongLong(&ok);
        if (!ok || position < 1 || position > Count())
            return nullptr;
        return &m_items[static_cast<size_t>(position - 1)];
    }

    T &Item(const QString &key) { return m_items[checkedKey(key)]; }
    const T &Item(const QString &key) const { return m_items[checkedKey(key)]; }
    T &Item(qsizetype index) { return m_items[checkedIndex(index)]; }
    const T &Item(qsizetype index) const { return m_items[checkedIndex(index)]; }

    // The key the item at a 1-based position was added under ("" for none), as it was given.
    QString KeyAt(qsizetype index) const { return m_keys[checkedIndex(index)]; }
    // The keys in item order, items without a key left out.
    QStringList Keys() const
    {
        QStringList keys;
        for (const QString &key : m_keys) {
            if (!key.isEmpty())
                keys.append(key);
        }
        return keys;
    }

    bool Remove(const QString &key)
    {
        const qsizetype at = IndexOf(key);
        return at && Remove(at);
    }
    bool Remove(qsizetype index)
    {
        if (index < 1 || index > Count())
            return false;
        m_items.erase(m_items.begin() + (index - 1));
        m_keys.erase(m_keys.begin() + (index - 1));
        reindex();
        return true;
    }

    qsizetype Count() const { return static_cast<qsizetype>(m_items.size()); }
    bool IsEmpty() const { return m_items.empty(); }
    void Clear()
    {
        m_items.clear();
        m_keys.clear();
        m_index.clear();
        m_exact.clear();
    }

    iterator begin() { return m_items.begin(); }
    iterator end() { return m_items.end(); }
    const_iterator begin() const { return m_items.begin(); }
    const_iterator end() const { return m_items.end(); }

private:
    static QString fold(const QString &key) { return key.toCaseFolded(); }

    qsizetype checkedIndex(qsizetype index) const
    {
        if (index < 1 || index > Count())
            RuntimeError::Raise(RuntimeError::SubscriptOutOfRange, QStringLiteral("Collection.Item"));
        return index - 1;
    }
    qsizetype checkedKey(const QString &key) const
    {
        const qsizetype at = IndexOf(key);
        if (!at)
            RuntimeError::Raise(RuntimeError::InvalidProcedureCall, QStringLiteral("Collection.Item"));
        return at - 1;
    }
    void reindex()
    {
        m_index.clear();
        m_exact.clear();
        for (qsizetype i = 0; i < Count(); ++i) {
            if (!m_keys[i].isEmpty()) {
                m_index.insert(fold(m_keys[i]), i);
                m_exact.insert(m_keys[i], i);
            }
        }
    }

    std::vector<T> m_items;
    std::vector<QString> m_keys;       // as given; "" for none
    QHash<QString, qsizetype> m_index; // case-folded key -> 0-based position
    QHash<QString, qsizetype> m_exact; // the same, by the key as given
};

// Whether the collection holds an item under the key (a text key, or a 1-based position).
template <typename T>
bool IsInCollection(const KeyedCollection<T> &collection, const QVariant &key)
{
    if (key.typeId() == QMetaType::Int || key.typeId() == QMetaType::LongLong) {
        const qlonglong position = key.toLongLong();
        return position >= 1 && position <= collection.Count();
    }
    return collection.HasKey(key.toString());
}

} // namespace Corbalt
