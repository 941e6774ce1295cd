/*
 * Prepares the orders of one listing so that later views need no sorting. The constructor reads
 * the entries once, reduces names and first labels to integer ranks, then sorts the file positions
 * by date, name and label rank. Everything refers to entries by their position in that listing, so
 * an order fits only the list it was built from.
 */
#include "domain/entities/documents/document_order.h"

#include <QHash>

#include <algorithm>

namespace vesparo {

namespace {

// Equal texts get equal ranks; the order of ranks is the code-unit order of the texts.
std::vector<qint64> ranksOf(const std::vector<QString> &texts, const std::vector<qsizetype> &positions,
                            qint64 firstRank, std::size_t size)
{
    // Sorting positions rather than texts leaves the texts in place. Names "b", "a", "b" at
    // positions 0, 2 and 3 sort to 2, 0, 3 and, from first rank 0, get ranks 1, 0, 1; position 1,
    // not being listed, keeps 0.
    std::vector<qsizetype> order = positions;
    std::stable_sort(order.begin(), order.end(), [&texts](qsizetype a, qsizetype b) {
        return texts[std::size_t(a)] < texts[std::size_t(b)];
    });
    std::vector<qint64> ranks(size, 0);
    qint64 rank = firstRank;
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (i > 0 && texts[std::size_t(order[i])] != texts[std::size_t(order[i - 1])])
            ++rank;
        ranks[std::size_t(order[i])] = rank;
    }
    return ranks;
}

} // namespace

DocumentOrder::DocumentOrder(const QList<DocumentEntity> &entries)
{
    const auto size = std::size_t(entries.size());
    m_lowerNames.reserve(size);
    m_created.resize(size, 0);
    m_labelStart.reserve(size + 1);
    std::vector<QString> firstLabels(size);
    std::vector<qsizetype> files, labelled;
    QHash<QString, qint32> labelIds;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const auto &entry = entries[i];
        m_lowerNames.push_back(entry.name().toLower());
        // Written before the folder check, so a folder too has a range, an empty one, and
        // positions index this array directly.
        m_labelStart.push_back(qint32(m_labelIds.size()));
        const auto *file = entry.file();
        if (!file) {
            m_folders.push_back(i);
            continue;
        }
        files.push_back(i);
        m_created[std::size_t(i)] = file->dateCreated.toMSecsSinceEpoch();
        if (!file->labels.isEmpty()) {
            firstLabels[std::size_t(i)] = file->labels.first().toLower();
            labelled.push_back(i);
        }
        for (const auto &label : file->labels) {
            // Labels are numbered as spelled: "Tax" and "tax" get two indices here, though as
            // first labels they share one rank.
            auto id = labelIds.constFind(label);
            if (id == labelIds.cend()) {
                id = labelIds.insert(label, qint32(m_labels.size()));
                m_labels.append(label);
            }
            m_labelIds.push_back(*id);
        }
    }
    // The closing bound lets the last entry find its end at position + 1.
    m_labelStart.push_back(qint32(m_labelIds.size()));
    m_nameRank = ranksOf(m_lowerNames, files, 0, size);
    // Ranks start at 1 because 0 is kept for files without labels.
    m_labelRank = ranksOf(firstLabels, labelled, 1, size);
    auto sortedBy = [&files](const std::vector<qint64> &key) {
        std::vector<qsizetype> order = files;
        std::stable_sort(order.begin(), order.end(), [&key](qsizetype a, qsizetype b) {
            return key[std::size_t(a)] < key[std::size_t(b)];
        });
        return order;
    };
    m_byDate = sortedBy(m_created);
    m_byName = sortedBy(m_nameRank);
    m_byLabel = sortedBy(m_labelRank);
}

// Must pick the same key as ascendingOrder: the descending walk finds runs of equal keys in that
// order. Dates 5, 3, 5 give the order 1, 0, 2, walked backwards by runs as 0, 2, 1.
const std::vector<qint64> &DocumentOrder::keys(FileListSortingType type) const
{
    switch (type) {
    case FileListSortingType::date:
        return m_created;
    case FileListSortingType::name:
        return m_nameRank;
    case FileListSortingType::label:
        break;
    }
    return m_labelRank;
}

const std::vector<qsizetype> &DocumentOrder::ascendingOrder(FileListSortingType type) const
{
    switch (type) {
    case FileListSortingType::date:
        return m_byDate;
    case FileListSortingType::name:
        return m_byName;
    case FileListSortingType::label:
        break;
    }
    return m_byLabel;
}

// Builds a whole DocumentOrder for one use; a caller needing several views of a listing does
// better to keep one.
QList<DocumentEntity> sortDocuments(const QList<DocumentEntity> &entries, const FileListSorting &sorting)
{
    const DocumentOrder order(entries);
    QList<DocumentEntity> out;
    out.reserve(entries.size());
    for (const auto position : order.folders())
        out.push_back(entries[position]);
    order.forEachFile(sorting, [&](qsizetype position) { out.push_back(entries[position]); });
    return out;
}

} // namespace vesparo
