#pragma once

#include "domain/entities/documents/document_entity.h"
#include "domain/entities/documents/file_list_sorting.h"

#include <QList>

#include <vector>

namespace vesparo {

// The ordering rule of every folder-and-file list: folders before files, files by the active key of a
// `FileListSorting` (date: creation instant; name: lower-cased name; label: lower-cased first label,
// unlabelled files first when ascending and last when descending), comparing texts code unit by code
// unit, never by locale. Equal keys keep the listing's order under either direction.
//
// The orders of one listing are sorted once, when it arrives, and each file's labels are numbered: every
// later view of it (another sort, a label filter, a search) is one pass over a prepared order that reads
// only this object's arrays, never the entries themselves, so it grows with the listing's size alone.
class DocumentOrder {
public:
    DocumentOrder() = default;
    explicit DocumentOrder(const QList<DocumentEntity> &entries);

    // Positions of the folders, in the listing's order.
    const std::vector<qsizetype> &folders() const { return m_folders; }
    // Calls `take(position)` for every file of the listing in the order of `sorting`.
    template <typename Take> void forEachFile(const FileListSorting &sorting, Take &&take) const
    {
        const auto type = sorting.fileListSortingType;
        const auto &order = ascendingOrder(type);
        if (sorting.ascending()) {
            for (const auto position : order)
                take(position);
            return;
        }
        // Keys descending, equal keys still in the listing's order: the ascending order's runs of one
        // key, last run first.
        const auto &key = keys(type);
        std::size_t end = order.size();
        while (end > 0) {
            std::size_t begin = end - 1;
            while (begin > 0 && key[std::size_t(order[begin - 1])] == key[std::size_t(order[begin])])
                --begin;
            for (std::size_t i = begin; i < end; ++i)
                take(order[i]);
            end = begin;
        }
    }
    // The entry's name in lower case, for searching.
    const QString &lowerName(qsizetype position) const { return m_lowerNames[std::size_t(position)]; }
    // The distinct labels of the listing's files; a file's labels are indices into it.
    const QList<QString> &labels() const { return m_labels; }
    // Whether the file at `position` has a label whose index is set in `allowed`; `withoutLabels` when
    // it has none.
    bool anyLabelIn(qsizetype position, const std::vector<char> &allowed, bool withoutLabels) const
    {
        const auto begin = m_labelStart[std::size_t(position)];
        const auto end = m_labelStart[std::size_t(position) + 1];
        if (begin == end)
            return withoutLabels;
        for (auto i = begin; i < end; ++i) {
            if (allowed[std::size_t(m_labelIds[std::size_t(i)])])
                return true;
        }
        return false;
    }

private:
    const std::vector<qint64> &keys(FileListSortingType type) const;
    const std::vector<qsizetype> &ascendingOrder(FileListSortingType type) const;

    std::vector<QString> m_lowerNames;
    std::vector<qsizetype> m_folders;
    std::vector<qint64> m_created;
    std::vector<qint64> m_nameRank;
    // 0 for a file without labels, so that it leads an ascending sort and ends a descending one.
    std::vector<qint64> m_labelRank;
    // The files' positions by each key ascending, equal keys in the listing's order.
    std::vector<qsizetype> m_byDate;
    std::vector<qsizetype> m_byName;
    std::vector<qsizetype> m_byLabel;
    // The labels of the entry at position p are m_labelIds[m_labelStart[p] .. m_labelStart[p + 1]).
    QList<QString> m_labels;
    std::vector<qint32> m_labelIds;
    std::vector<qint32> m_labelStart;
};

// The whole list in the rule's order: folders in their given order, then the files sorted.
QList<DocumentEntity> sortDocuments(const QList<DocumentEntity> &entries, const FileListSorting &sorting);

} // namespace vesparo
