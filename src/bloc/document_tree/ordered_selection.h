#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <concepts>
#include <functional>
#include <utility>

namespace vesparo {

namespace selection_detail {

// A value that names its own id (`id()` or `id`) need not have it kept a second time.
template <typename T>
concept IdGetter = std::convertible_to<decltype(std::declval<const T &>().id()), const QString &>;
template <typename T>
concept IdMember = std::convertible_to<decltype(std::declval<const T &>().id), const QString &>;
template <typename T>
concept NamesItsId = IdGetter<T> || IdMember<T>;

} // namespace selection_detail

// A selection keyed by id that keeps the order in which entries were chosen. Its id set and value list
// are implicitly shared, so every emitted state takes them without copying, and a later change of the
// selection leaves those states as they were. A value that names its own id must be put under that id.
template <typename T> class OrderedSelection {
public:
    bool contains(const QString &id) const { return m_ids.contains(id); }
    qsizetype size() const { return m_values.size(); }
    bool isEmpty() const { return m_values.isEmpty(); }
    const QSet<QString> &ids() const { return m_ids; }
    // In the order of choosing.
    const QList<T> &values() const { return m_values; }
    QList<QString> orderedIds() const
    {
        if constexpr (kKeepsIds) {
            return m_order;
        } else {
            QList<QString> ids;
            ids.reserve(m_values.size());
            for (const auto &value : m_values)
                ids.append(idOf(value));
            return ids;
        }
    }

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
        if constexpr (kKeepsIds)
            m_order.append(id);
        m_values.append(std::move(value));
    }

    // Puts every value of `listing` (each under its own id) in its order; `ids` are the listing's ids. An
    // empty selection takes both as they are (shared: nothing is copied or hashed). Until something is
    // let go, the selection then answers `containsAll` of that same listing at once.
    void putAll(const QList<T> &listing, const QSet<QString> &ids) requires selection_detail::NamesItsId<T>
    {
        // A listing that names an id twice is not taken whole: the first entry of that id keeps its
        // place and takes the last one's value, as `put` does.
        if (m_values.isEmpty() && ids.size() == listing.size()) {
            m_ids = ids;
            m_values = listing;
        } else {
            reserve(listing.size());
            for (const auto &value : listing)
                put(idOf(value), value);
        }
        // Held, so that its address cannot stand for another listing later.
        m_whole = listing;
    }

    // Whether every value of `listing` is chosen; the listing last put whole answers at once.
    bool containsAll(const QList<T> &listing) const requires selection_detail::NamesItsId<T>
    {
        if (m_whole.constData() == listing.constData() && m_whole.size() == listing.size())
            return true;
        for (const auto &value : listing) {
            if (!m_ids.contains(idOf(value)))
                return false;
        }
        return true;
    }

    // Room for `count` more entries, so that choosing a whole folder grows nothing twice.
    void reserve(qsizetype count)
    {
        const auto total = m_values.size() + count;
        m_ids.reserve(total);
        if constexpr (kKeepsIds)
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
        for (qsizetype i = 0; i < m_values.size(); ++i) {
            if (const QString &id = idAt(i); matches(id)) {
                m_ids.remove(id);
                continue;
            }
            if (kept != i) {
                if constexpr (kKeepsIds)
                    m_order[kept] = std::move(m_order[i]);
                m_values[kept] = std::move(m_values[i]);
            }
            ++kept;
        }
        if (kept == m_values.size())
            return;
        if constexpr (kKeepsIds)
            m_order.remove(kept, m_order.size() - kept);
        m_values.remove(kept, m_values.size() - kept);
        m_positions.clear();
        m_indexed = false;
        m_whole = {};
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
        m_whole = {};
    }

private:
    static constexpr bool kKeepsIds = !selection_detail::NamesItsId<T>;

    template <typename V> static const QString &idOf(const V &value)
    {
        if constexpr (selection_detail::IdGetter<V>)
            return value.id();
        else
            return value.id;
    }

    // Read before the value at `i` is moved: it may be the value's own.
    const QString &idAt(qsizetype i) const
    {
        if constexpr (kKeepsIds)
            return m_order[i];
        else
            return idOf(m_values[i]);
    }

    // Where each id sits; built on the first new value for a chosen id and kept from then on, so that
    // choosing a folder into an empty selection fills one hash table, not two.
    qsizetype positionOf(const QString &id)
    {
        if (!m_indexed) {
            m_positions.reserve(m_values.size());
            for (qsizetype i = 0; i < m_values.size(); ++i)
                m_positions.insert(idAt(i), i);
            m_indexed = true;
        }
        return m_positions.value(id);
    }

    QSet<QString> m_ids;
    // The ids in the order of choosing, for values that do not name their own.
    QList<QString> m_order;
    QList<T> m_values;
    QHash<QString, qsizetype> m_positions;
    bool m_indexed = false;
    // The listing last put whole, while nothing has been let go since.
    QList<T> m_whole;
};

} // namespace vesparo
