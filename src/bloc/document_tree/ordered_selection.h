#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <functional>

namespace vesparo {

// A selection keyed by id that keeps the order in which entries were chosen. Its id set and value list
// are implicitly shared, so every emitted state takes them without copying, and a later change of the
// selection leaves those states as they were.
template <typename T> class OrderedSelection {
public:
    bool contains(const QString &id) const { return m_ids.contains(id); }
    qsizetype size() const { return m_values.size(); }
    bool isEmpty() const { return m_values.isEmpty(); }
    const QSet<QString> &ids() const { return m_ids; }
    // In the order of choosing.
    const QList<T> &values() const { return m_values; }
    const QList<QString> &orderedIds() const { return m_order; }

    // Adds at the end; an id already chosen keeps its place and takes the new value.
    void put(const QString &id, T value)
    {
        const auto before = m_ids.size();
        m_ids.insert(id);
        if (m_ids.size() == before) {
            m_values[positionOf(id)] = std::move(value);
            return;
        }
        if (m_indexed)
            m_positions.insert(id, m_values.size());
        m_order.append(id);
        m_values.append(std::move(value));
    }

    // Room for `count` more entries, so that choosing a whole folder grows nothing twice.
    void reserve(qsizetype count)
    {
        const auto total = m_values.size() + count;
        m_ids.reserve(total);
        m_order.reserve(total);
        m_values.reserve(total);
        if (m_indexed)
            m_positions.reserve(total);
    }

    // Removes the id when chosen, otherwise adds the value at the end.
    void toggle(const QString &id, T value)
    {
        if (contains(id))
            removeWhere([&id](const QString &candidate) { return candidate == id; });
        else
            put(id, std::move(value));
    }

    // Removes every entry whose id matches; one pass, however many go.
    void removeWhere(const std::function<bool(const QString &)> &matches)
    {
        qsizetype kept = 0;
        for (qsizetype i = 0; i < m_order.size(); ++i) {
            if (matches(m_order[i])) {
                m_ids.remove(m_order[i]);
                continue;
            }
            if (kept != i) {
                m_order[kept] = std::move(m_order[i]);
                m_values[kept] = std::move(m_values[i]);
            }
            ++kept;
        }
        if (kept == m_order.size())
            return;
        m_order.remove(kept, m_order.size() - kept);
        m_values.remove(kept, m_values.size() - kept);
        m_positions.clear();
        m_indexed = false;
    }

    void removeAll(const QSet<QString> &ids)
    {
        if (!ids.isEmpty())
            removeWhere([&ids](const QString &id) { return ids.contains(id); });
    }

    void clear()
    {
        m_ids.clear();
        m_order.clear();
        m_values.clear();
        m_positions.clear();
        m_indexed = false;
    }

private:
    // Where each id sits; built on the first new value for a chosen id and kept from then on, so that
    // choosing a folder into an empty selection fills one hash table, not two.
    qsizetype positionOf(const QString &id)
    {
        if (!m_indexed) {
            m_positions.reserve(m_order.size());
            for (qsizetype i = 0; i < m_order.size(); ++i)
                m_positions.insert(m_order[i], i);
            m_indexed = true;
        }
        return m_positions.value(id);
    }

    QSet<QString> m_ids;
    QList<QString> m_order;
    QList<T> m_values;
    QHash<QString, qsizetype> m_positions;
    bool m_indexed = false;
};

} // namespace vesparo
