/*
 * Wraps a folder or a file in a shared, immutable variant and forwards calls to whichever kind it
 * holds. Copies of an entry share one variant, and a whole listing can be moved onto one common
 * allocation.
 */
#include "domain/entities/documents/document_entity.h"

namespace vesparo {

DocumentEntity::DocumentEntity(FolderEntity folder)
    : m_entry(std::make_shared<const std::variant<FolderEntity, FileEntity>>(std::move(folder)))
{}

DocumentEntity::DocumentEntity(FileEntity file)
    : m_entry(std::make_shared<const std::variant<FolderEntity, FileEntity>>(std::move(file)))
{}

void DocumentEntity::shareOneHolder(QList<DocumentEntity> &entries)
{
    auto holder = std::make_shared<std::vector<Entry>>();
    holder->reserve(std::size_t(entries.size()));
    for (const auto &entry : std::as_const(entries))
        holder->push_back(*entry.m_entry);
    // Taking addresses is left until the vector is full, because growth would move its elements.
    // Each new pointer refers to its own element but counts on the whole vector.
    for (qsizetype i = 0; i < entries.size(); ++i)
        entries[i] = DocumentEntity(std::shared_ptr<const Entry>(holder, &(*holder)[std::size_t(i)]));
}

const DocumentFields &DocumentEntity::fields() const
{
    // The spelled-out return type keeps this a reference to the shared base part; a deduced one
    // would return a copy.
    return std::visit([](const auto &entry) -> const DocumentFields & { return entry; }, *m_entry);
}

JsonMap DocumentEntity::toMap() const
{
    return std::visit([](const auto &entry) { return entry.toMap(); }, *m_entry);
}

QString DocumentEntity::toString() const
{
    return std::visit([](const auto &entry) { return entry.toString(); }, *m_entry);
}

bool DocumentEntity::operator==(const DocumentEntity &other) const
{
    return m_entry == other.m_entry || *m_entry == *other.m_entry;
}

} // namespace vesparo
