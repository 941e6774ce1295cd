#pragma once

#include "bloc/document_tree/label_set.h"
#include "domain/entities/documents/document_entity.h"
#include "domain/entities/documents/document_order.h"
#include "domain/entities/documents/file_list_sorting.h"
#include "domain/enums/document_browsing_type.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <memory>
#include <optional>

namespace vesparo {

// What every tree holder knows of a folder tree, whoever's tree it is: the cached listings by folder
// key, where each listed entry sits, the open folder, the label filter and the sort. A listing is
// cached under its folder's id, or under the root key at the root (a case id, or "_root_" for the
// user's own tree). The holders add their own rules (selection, open file, case) around it.
class DocumentTree {
public:
    explicit DocumentTree(QString rootKey = {});

    const QString &rootKey() const { return m_rootKey; }
    void setRootKey(QString key);
    // A folder's key, or the root key for none.
    QString keyOf(const std::optional<DocumentEntity> &folder) const;

    // Replaces the listing cached under `key`, as a listing of the current root's tree. Listings of other
    // roots (cases visited before) are dropped, least recently used first, while the cache holds more
    // than its budget; the current root's listings are never dropped.
    void store(const QString &key, QList<DocumentEntity> entries);
    // Gives the files named in `labelsById` those labels wherever a listing holds them, as the service
    // now stores them after a label write, so that a listing opened from the cache (and what was chosen
    // from it) does not bring back the labels the write replaced.
    void relabel(const QHash<QString, QList<QString>> &labelsById);
    // `file` carrying `labels` instead of its own, in label order.
    static DocumentEntity relabelled(const DocumentEntity &file, QList<QString> labels);
    void setCacheBudget(qint64 bytes);
    // An estimate of the memory that the cached listings hold.
    qint64 cachedBytes() const { return m_cacheBytes; }
    bool isCached(const QString &key) const { return m_cache.contains(key); }
    // The listing cached under `key` in the service's order; empty when none is.
    const QList<DocumentEntity> &entriesOf(const QString &key) const;
    // The open folder's cached listing.
    const QList<DocumentEntity> &currentEntries() const { return entriesOf(keyOf(m_currentFolder)); }
    // The ids of the listing cached under `key`, gathered once when it was stored, so that choosing a whole
    // folder need not hash them again.
    const QSet<QString> &idsOf(const QString &key) const;
    const QSet<QString> &currentIds() const { return idsOf(keyOf(m_currentFolder)); }
    // The key of the listing `entry` was last seen in (its parent's id, or the root key); its own parent id
    // when it was never listed.
    QString listedIn(const DocumentEntity &entry) const
    {
        return m_listedIn.value(entry.id(), entry.parentId());
    }
    // The service holds the folder no more: its listing and those of every folder seen inside it are
    // dropped. Gives the ids of the folder and of every entry those listings held.
    QSet<QString> forgetFolder(const QString &folderId);

    // Opens `folder` (none: the root) from its cached listing: the folder labels and the filter labels
    // become new sets of every label of its files (all let through), each entry's parent is recorded,
    // and the browsing type follows whether it holds a file. Another folder than the one open also shows
    // its unlabelled files again: a filter left on from the last folder would hide files where its control
    // may not even show (a folder without labels has none). Throws when nothing is cached under the
    // folder's key, after the label sets were emptied.
    void open(const std::optional<DocumentEntity> &folder);
    const std::optional<DocumentEntity> &currentFolder() const { return m_currentFolder; }
    // Back at the root, as before any folder was opened.
    void resetCurrentFolder() { m_currentFolder.reset(); }
    DocumentBrowsingType browsingType() const { return m_browsingType; }

    // None for the root first, then the folders from the top down to `folder`. A parent is found
    // through the listings the folders were seen in; where the walk ends, the path starts at the root.
    QList<std::optional<DocumentEntity>> pathOf(const std::optional<DocumentEntity> &folder) const;
    QList<std::optional<DocumentEntity>> fullPath() const { return pathOf(m_currentFolder); }
    // The folder that lists `entry`, found as for the path; none for the root or when it is not found.
    std::optional<DocumentEntity> parentOf(const DocumentEntity &entry) const;

    const LabelSet &labelsUnderUser() const { return m_labelsUnderUser; }
    void setLabelsUnderUser(const QList<QString> &labels) { m_labelsUnderUser = LabelSet(labels); }
    const LabelSet &folderLabels() const { return m_folderLabels; }
    const LabelSet &filterLabels() const { return m_filterLabels; }
    bool showNonLabeled() const { return m_showNonLabeled; }
    // The user's labels, or the open folder's while the user has none.
    const LabelSet &allLabels() const;
    // The filter events; each does nothing and answers false in a folder without labels.
    bool toggleFilterLabel(const QString &label);
    // All labels and unlabelled files let through, or, when all labels already were, none of them.
    bool toggleAllLabels();
    bool toggleNonLabeled();
    // A file without labels passes while unlabelled files are shown; one with labels when any of them
    // is let through.
    bool passesFilter(const FileEntity &file) const;

    const FileListSorting &sorting() const { return m_sorting; }
    void selectSorting(FileListSortingType type) { m_sorting.select(type); }

    // What the screens show of the open folder: every folder and the files that pass the label filter,
    // in the sort's order; with a search text (trimmed, any case) only the entries whose names hold it.
    QList<DocumentEntity> visibleEntries(const QString &search = {}) const;

    // Forgets everything but the root key and the user's labels.
    void clear();

private:
    struct Listing {
        QList<DocumentEntity> entries;
        DocumentOrder order;
        QSet<QString> ids;
    };
    struct Cached {
        std::shared_ptr<const Listing> listing;
        QString rootKey; // the tree it was listed in
        qint64 bytes = 0;
        mutable quint64 lastUse = 0;
    };
    const Listing *listingOf(const QString &key) const;
    void evictOverBudget();

    QString m_rootKey;
    QHash<QString, Cached> m_cache;
    qint64 m_cacheBytes = 0;
    qint64 m_cacheBudget;
    mutable quint64 m_useClock = 0;
    // Entry id -> the key of the listing it was last seen in: its parent folder's id, or the root key.
    QHash<QString, QString> m_listedIn;
    std::optional<DocumentEntity> m_currentFolder;
    // The key of the folder last opened; none before the first.
    std::optional<QString> m_openedKey;
    DocumentBrowsingType m_browsingType = DocumentBrowsingType::grid;
    FileListSorting m_sorting = FileListSorting::defaultSorting();
    LabelSet m_labelsUnderUser;
    LabelSet m_folderLabels;
    LabelSet m_filterLabels;
    bool m_showNonLabeled = true;
};

} // namespace vesparo
