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
// The keys of one listing are prepared once (names and labels folded to ranks), so that every later
// order is an integer sort: a folder of 10,000 entries re-sorts on each click without folding a text.
class DocumentOrder {
public:
    DocumentOrder() = default;
    explicit DocumentOrder(const QList<DocumentEntity> &entries);

    // Sorts positions of files of the listing this order was made from, in place, by `sorting`.
    void sortFiles(std::vector<qsizetype> &files, const FileListSorting &sorting) const;
    // The entry's name in lower case, for searching.
    const QString &lowerName(qsizetype position) const { return m_lowerNames[std::size_t(position)]; }

private:
    const std::vector<qint64> &keys(FileListSortingType type) const;

    std::vector<QString> m_lowerNames;
    std::vector<qint64> m_created;
    std::vector<qint64> m_nameRank;
    // 0 for a file without labels, so that it leads an ascending sort and ends a descending one.
    std::vector<qint64> m_labelRank;
};

// The whole list in the rule's order: folders in their given order, then the files sorted.
QList<DocumentEntity> sortDocuments(const QList<DocumentEntity> &entries, const FileListSorting &sorting);

} // namespace vesparo
