#pragma once

#include "domain/entities/case_list/case_list_element_entity.h"

#include <QList>

#include <iterator>
#include <memory>

namespace vesparo {

// A list of cases shown in some order: positions into a loaded list that the index and every state of
// one load share. Searching, filtering and sorting thus write positions, never copies of the cases, and a
// list of a hundred thousand cases is rebuilt per keystroke without walking the cases' own memory.
// It reads like a constant `QList` of cases.
class CaseRows {
public:
    using Cases = QList<CaseListElementEntity>;

    class const_iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = CaseListElementEntity;
        using difference_type = qsizetype;
        using pointer = const CaseListElementEntity *;
        using reference = const CaseListElementEntity &;

        const_iterator() = default;
        const_iterator(const CaseRows *rows, qsizetype row)
            : m_rows(rows)
            , m_row(row)
        {}

        reference operator*() const { return (*m_rows)[m_row]; }
        pointer operator->() const { return &(*m_rows)[m_row]; }
        reference operator[](difference_type n) const { return (*m_rows)[m_row + n]; }
        const_iterator &operator++() { return ++m_row, *this; }
        const_iterator operator++(int) { return {m_rows, m_row++}; }
        const_iterator &operator--() { return --m_row, *this; }
        const_iterator operator--(int) { return {m_rows, m_row--}; }
        const_iterator &operator+=(difference_type n) { return m_row += n, *this; }
        const_iterator &operator-=(difference_type n) { return m_row -= n, *this; }
        friend const_iterator operator+(const_iterator it, difference_type n) { return it += n; }
        friend const_iterator operator+(difference_type n, const_iterator it) { return it += n; }
        friend const_iterator operator-(const_iterator it, difference_type n) { return it -= n; }
        friend difference_type operator-(const const_iterator &a, const const_iterator &b)
        {
            return a.m_row - b.m_row;
        }
        bool operator==(const const_iterator &other) const { return m_row == other.m_row; }
        auto operator<=>(const const_iterator &other) const { return m_row <=> other.m_row; }

    private:
        const CaseRows *m_rows = nullptr;
        qsizetype m_row = 0;
    };
    using iterator = const_iterator;
    using value_type = CaseListElementEntity;
    using size_type = qsizetype;

    CaseRows() = default;
    // Every case of the list, in the list's order.
    CaseRows(Cases cases);
    // The cases of `source` at `positions`, in that order.
    CaseRows(std::shared_ptr<const Cases> source, QList<qsizetype> positions);

    qsizetype size() const { return m_positions.size(); }
    qsizetype count() const { return size(); }
    bool isEmpty() const { return m_positions.isEmpty(); }
    const CaseListElementEntity &operator[](qsizetype row) const { return (*m_source)[m_positions[row]]; }
    const CaseListElementEntity &at(qsizetype row) const { return (*this)[row]; }
    const CaseListElementEntity &first() const { return at(0); }
    const CaseListElementEntity &last() const { return at(size() - 1); }
    // The case at `row`, or a default one outside the rows.
    CaseListElementEntity value(qsizetype row) const;

    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }

    // A list of its own, for a caller that keeps the cases past this list.
    Cases toList() const;
    operator Cases() const { return toList(); }

    // The same cases in the same order, wherever they are kept.
    bool operator==(const CaseRows &other) const;

private:
    std::shared_ptr<const Cases> m_source;
    QList<qsizetype> m_positions;
};

} // namespace vesparo
