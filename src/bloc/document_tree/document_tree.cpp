/*
 * Keeps folder listings in memory by folder key and derives from them the open folder's view, its
 * label filter and the path to it. A listing enters through store(), open() then makes it current
 * and records where its entries were seen, and visibleEntries() filters and sorts it. parentOf()
 * and pathOf() rely on those recorded places. Changes to the cache keep m_cacheBytes equal to the
 * sum of the entries' sizes, which evictOverBudget() compares with the budget.
 */
#include "bloc/document_tree/document_tree.h"

#include "core/message_error.h"

#include <QSet>

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {
// A path longer than this has run into a loop of parent ids; it is cut at the root.
constexpr int kMaxPathDepth = 1024;

// Listings of cases visited before are kept up to about this much memory.
constexpr qint64 kDefaultCacheBudget = qint64(32) * 1024 * 1024;

qint64 textBytes(const QString &text) { return text.size() * qint64(sizeof(QChar)); }

// What one entry holds: its texts, the entry and its shared holder, and its keys in the listing's order
// (a folded name and the sort ranks). An estimate: texts shared with other lists count fully.
qint64 approximateBytes(const DocumentEntity &entry)
{
    constexpr qint64 kEntryOverhead = 512;
    const auto &fields = entry.fields();
    qint64 bytes = kEntryOverhead + textBytes(fields.id) + 2 * textBytes(fields.name) +
                   textBytes(fields.ownerId) + textBytes(fields.parentId) +
                   (fields.permission ? textBytes(*fields.permission) : 0);
    if (const auto *file = entry.file()) {
        // Labels count twice, like the name: "tax" adds 2 * 6 bytes of text plus one QString.
        for (const auto &label : file->labels)
            bytes += 2 * textBytes(label) + qint64(sizeof(QString));
        bytes += textBytes(file->proxy) + textBytes(file->rawText) + textBytes(file->sourceFile) +
                 textBytes(file->status) + textBytes(file->fileToken);
    }
    return bytes;
}
} // namespace

DocumentTree::DocumentTree(QString rootKey)
    : m_rootKey(std::move(rootKey))
    , m_cacheBudget(kDefaultCacheBudget)
{}

void DocumentTree::setRootKey(QString key)
{
    // Listings stored under the previous root become evictable with this change, so the budget is
    // applied again at once.
    m_rootKey = std::move(key);
    evictOverBudget();
}

void DocumentTree::setCacheBudget(qint64 bytes)
{
    m_cacheBudget = bytes;
    evictOverBudget();
}

QString DocumentTree::keyOf(const std::optional<DocumentEntity> &folder) const
{
    return folder ? folder->id() : m_rootKey;
}

// Sizes, ids and order are taken from the entries before these are moved into the listing. The
// listing is tagged with the current root key, so the root must be set before its listings are
// stored.
void DocumentTree::store(const QString &key, QList<DocumentEntity> entries)
{
    qint64 bytes = 0;
    QSet<QString> ids;
    ids.reserve(entries.size());
    for (const auto &entry : std::as_const(entries)) {
        bytes += approximateBytes(entry);
        ids.insert(entry.id());
    }
    DocumentEntity::shareOneHolder(entries);
    DocumentOrder order(entries);
    // A replaced listing gives its bytes back first: with 1000 in total, replacing 300 by 500
    // leaves 1200, not 1500.
    if (const auto it = m_cache.constFind(key); it != m_cache.cend())
        m_cacheBytes -= it->bytes;
    m_cache.insert(key, Cached{std::make_shared<const Listing>(
                                   Listing{std::move(entries), std::move(order), std::move(ids)}),
                               m_rootKey, bytes, ++m_useClock});
    m_cacheBytes += bytes;
    evictOverBudget();
}

DocumentEntity DocumentTree::relabelled(const DocumentEntity &file, QList<QString> labels)
{
    const auto *fields = file.file();
    if (!fields)
        return file;
    FileEntity changed = *fields;
    FileEntity::sortLabels(labels);
    changed.labels = std::move(labels);
    return DocumentEntity(std::move(changed));
}

// Listings are immutable, so an affected one is replaced whole, and references from entriesOf() or
// idsOf() to it must not be kept across this call. The open folder's label sets stay as they are
// until the next open().
void DocumentTree::relabel(const QHash<QString, QList<QString>> &labelsById)
{
    if (labelsById.isEmpty())
        return;
    for (auto it = m_cache.begin(); it != m_cache.end(); ++it) {
        const Listing &listing = *it->listing;
        bool holds = false;
        // Testing the ids first spares untouched listings the copy and the rebuilding of their
        // order.
        for (auto label = labelsById.cbegin(); label != labelsById.cend() && !holds; ++label)
            holds = listing.ids.contains(label.key());
        if (!holds)
            continue;
        QList<DocumentEntity> entries = listing.entries;
        qint64 bytes = 0;
        for (auto &entry : entries) {
            // A folder whose id is among the keys is left as it is, since only files carry labels.
            if (const auto found = labelsById.constFind(entry.id());
                found != labelsById.cend() && entry.isFile())
                entry = relabelled(entry, *found);
            bytes += approximateBytes(entry);
        }
        DocumentEntity::shareOneHolder(entries);
        DocumentOrder order(entries);
        QSet<QString> ids = listing.ids;
        // Only the difference is added: a listing going from 900 to 960 bytes raises the total by
        // 60.
        m_cacheBytes += bytes - it->bytes;
        it->bytes = bytes;
        it->listing =
            std::make_shared<const Listing>(Listing{std::move(entries), std::move(order), std::move(ids)});
    }
    evictOverBudget();
}

// Drops the least recently used listings of other roots until the total fits. Those of the current
// root are never dropped, so the total may stay above the budget: with a budget of 100, 120 under
// the current root and 30 under another, the 30 go and 120 remain.
void DocumentTree::evictOverBudget()
{
    while (m_cacheBytes > m_cacheBudget) {
        auto oldest = m_cache.end();
        for (auto it = m_cache.begin(); it != m_cache.end(); ++it) {
            if (it->rootKey != m_rootKey && (oldest == m_cache.end() || it->lastUse < oldest->lastUse))
                oldest = it;
        }
        if (oldest == m_cache.end())
            return;
        // The places recorded from the listing go with it, unless a later listing recorded another.
        const QString key = oldest.key();
        for (const auto &entry : oldest->listing->entries) {
            const auto seen = m_listedIn.constFind(entry.id());
            if (seen != m_listedIn.cend() && *seen == key)
                m_listedIn.erase(seen);
        }
        // The size is read before the erase, which invalidates the iterator.
        m_cacheBytes -= oldest->bytes;
        m_cache.erase(oldest);
    }
}

// Each successful lookup here counts as a use and postpones eviction, even though the method is
// const. The pointer holds only until the listing is replaced, evicted or forgotten.
const DocumentTree::Listing *DocumentTree::listingOf(const QString &key) const
{
    const auto it = m_cache.constFind(key);
    if (it == m_cache.cend())
        return nullptr;
    it->lastUse = ++m_useClock;
    return it->listing.get();
}

const QList<DocumentEntity> &DocumentTree::entriesOf(const QString &key) const
{
    // A static empty list lets a reference be returned for an unknown key; a caller can't tell
    // that case from an empty folder.
    static const QList<DocumentEntity> none;
    const auto *listing = listingOf(key);
    return listing ? listing->entries : none;
}

const QSet<QString> &DocumentTree::idsOf(const QString &key) const
{
    static const QSet<QString> none;
    const auto *listing = listingOf(key);
    return listing ? listing->ids : none;
}

// Needs the folder's listing to be stored already. On failure the label sets are left empty, while
// the current folder and the opened key stay those of the last successful call.
void DocumentTree::open(const std::optional<DocumentEntity> &folder)
{
    m_folderLabels = LabelSet();
    m_filterLabels = LabelSet();
    const auto *listing = listingOf(keyOf(folder));
    if (!listing)
        throw MessageError(u"This folder has not been loaded yet"_s);

    QList<QString> labels;
    bool holdsFile = false;
    const QString key = keyOf(folder);
    for (const auto &entry : listing->entries) {
        // Places are recorded here and not in store(), so entries of a listing that was stored but
        // never opened have no recorded parent.
        m_listedIn.insert(entry.id(), key);
        if (const auto *file = entry.file()) {
            holdsFile = true;
            labels += file->labels;
        }
    }
    m_folderLabels = LabelSet(labels);
    // The filter starts with all the folder's labels chosen, so reopening a folder also undoes its
    // label choices.
    m_filterLabels = LabelSet(labels);
    // Reopening the same folder keeps the choice for files without labels; moving to another one
    // shows them again.
    if (m_openedKey && *m_openedKey != key)
        m_showNonLabeled = true;
    m_openedKey = key;
    m_currentFolder = folder;
    // A single file is enough for the list view; a folder that is empty or holds only folders gets
    // the grid.
    m_browsingType = holdsFile ? DocumentBrowsingType::list : DocumentBrowsingType::grid;
}

// Drops the folder's listing and those cached beneath it, and returns the folder's id with the ids
// of all entries found on the way. It reaches only as deep as listings are cached. The current
// folder is not changed.
QSet<QString> DocumentTree::forgetFolder(const QString &folderId)
{
    QSet<QString> gone{folderId};
    QList<QString> waiting{folderId};
    // Each listing is dropped once it is walked, so a loop of parent ids ends.
    while (!waiting.isEmpty()) {
        const QString key = waiting.takeLast();
        const auto it = m_cache.find(key);
        if (it == m_cache.end())
            continue;
        // This shared copy keeps the listing alive for the loop below after its cache entry is
        // erased.
        const auto listing = it->listing;
        m_cacheBytes -= it->bytes;
        m_cache.erase(it);
        for (const auto &entry : listing->entries) {
            gone.insert(entry.id());
            if (entry.isFolder())
                waiting.append(entry.id());
        }
    }
    for (const auto &id : std::as_const(gone))
        m_listedIn.remove(id);
    return gone;
}

// Finds the parent in two steps: the key the entry was listed under is the parent's id, and the
// parent's own entry is then looked up in the listing it was seen in. For a file in B, itself in
// A, that means searching A's listing for B. None is returned for the root's entries and also when
// a link is unknown or its listing is gone.
std::optional<DocumentEntity> DocumentTree::parentOf(const DocumentEntity &entry) const
{
    // The listing an entry was seen in names its parent; the parent id it carries serves only for an
    // entry never listed. The root's entries carry whatever parent id the service gives them (the user's
    // tree gives none), so the root is known by its key.
    const QString parentKey = m_listedIn.value(entry.id(), entry.parentId());
    if (parentKey == m_rootKey)
        return std::nullopt;
    const auto grandparent = m_listedIn.constFind(parentKey);
    if (grandparent == m_listedIn.cend())
        return std::nullopt;
    const auto *listing = listingOf(*grandparent);
    if (!listing)
        return std::nullopt;
    for (const auto &candidate : listing->entries) {
        // Only a folder can hold entries, whatever ids a reply repeats.
        if (candidate.isFolder() && candidate.id() == parentKey)
            return candidate;
    }
    return std::nullopt;
}

// Climbs from the folder to the root and then turns the steps round: C inside B inside A gives
// none, A, B, C, and no folder gives just none. Where a parent can't be found the path starts at
// the last folder reached.
QList<std::optional<DocumentEntity>> DocumentTree::pathOf(const std::optional<DocumentEntity> &folder) const
{
    QList<std::optional<DocumentEntity>> reversed;
    QSet<QString> seen;
    for (auto step = folder; step && reversed.size() < kMaxPathDepth; step = parentOf(*step)) {
        // An id met twice means a loop of parents; the climb ends before the repeated folder is
        // added.
        if (seen.contains(step->id()))
            break;
        seen.insert(step->id());
        reversed.append(step);
    }
    // The root's entry is the list's own empty first element.
    QList<std::optional<DocumentEntity>> path(reversed.size() + 1);
    for (qsizetype i = 0; i < reversed.size(); ++i)
        path[i + 1] = reversed[reversed.size() - 1 - i];
    return path;
}

const LabelSet &DocumentTree::allLabels() const
{
    return m_labelsUnderUser.isEmpty() ? m_folderLabels : m_labelsUnderUser;
}

// False means that the folder has no labels and nothing changed, so the caller need not publish a
// state.
bool DocumentTree::toggleFilterLabel(const QString &label)
{
    if (m_folderLabels.isEmpty())
        return false;
    m_filterLabels = m_filterLabels.toggled(label);
    return true;
}

bool DocumentTree::toggleAllLabels()
{
    if (m_folderLabels.isEmpty())
        return false;
    // Only the sizes are compared, which relies on the filter holding no label from outside the
    // folder. With three labels, three chosen clears them and hides unlabelled files too; two
    // chosen brings everything back.
    if (m_filterLabels.size() == m_folderLabels.size()) {
        m_filterLabels = LabelSet();
        m_showNonLabeled = false;
    } else {
        m_filterLabels = LabelSet(m_folderLabels.values());
        m_showNonLabeled = true;
    }
    return true;
}

bool DocumentTree::toggleNonLabeled()
{
    if (m_folderLabels.isEmpty())
        return false;
    m_showNonLabeled = !m_showNonLabeled;
    return true;
}

// One chosen label is enough: a file labelled "a" and "b" passes while only "b" is chosen.
bool DocumentTree::passesFilter(const FileEntity &file) const
{
    if (file.labels.isEmpty())
        return m_showNonLabeled;
    for (const auto &label : file.labels) {
        if (m_filterLabels.contains(label))
            return true;
    }
    return false;
}

// Lists the open folder's matching folders first, untouched by the label filter, then its files in
// the chosen sort. Without a stored listing the result is empty.
QList<DocumentEntity> DocumentTree::visibleEntries(const QString &search) const
{
    const auto *listing = listingOf(keyOf(m_currentFolder));
    if (!listing)
        return {};
    const QString needle = search.trimmed().toLower();
    const auto &entries = listing->entries;
    const auto &order = listing->order;
    // The filter as the listing's label numbers, so that each file is tested without hashing a text.
    std::vector<char> allowed(std::size_t(order.labels().size()));
    // The flags must follow the order of order.labels(), because anyLabelIn() receives them by
    // label number.
    for (qsizetype i = 0; i < order.labels().size(); ++i)
        allowed[std::size_t(i)] = m_filterLabels.contains(order.labels()[i]);
    auto matches = [&](qsizetype position) {
        // The needle is trimmed and lowercased to suit the folded names, so " Tax " finds "Income
        // tax"; a blank search matches everything.
        return needle.isEmpty() || order.lowerName(position).contains(needle);
    };

    std::vector<qsizetype> picked;
    picked.reserve(std::size_t(entries.size()));
    for (const auto position : order.folders()) {
        if (matches(position))
            picked.push_back(position);
    }
    order.forEachFile(m_sorting, [&](qsizetype position) {
        if (matches(position) && order.anyLabelIn(position, allowed, m_showNonLabeled))
            picked.push_back(position);
    });
    QList<DocumentEntity> shown;
    shown.reserve(qsizetype(picked.size()));
    // Positions index into the listing's entries, so entries are copied only once the picks are
    // complete.
    for (const auto position : picked)
        shown.append(entries[position]);
    return shown;
}

// The root key and the cache budget survive, so the tree can be filled again without setting them
// anew.
void DocumentTree::clear()
{
    m_cache.clear();
    m_cacheBytes = 0;
    m_listedIn.clear();
    m_currentFolder.reset();
    m_openedKey.reset();
    m_browsingType = DocumentBrowsingType::grid;
    m_sorting = FileListSorting::defaultSorting();
    m_folderLabels = LabelSet();
    m_filterLabels = LabelSet();
    m_showNonLabeled = true;
}

} // namespace vesparo
