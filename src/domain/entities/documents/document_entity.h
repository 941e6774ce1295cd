#pragma once

#include "domain/entities/documents/file_entity.h"
#include "domain/entities/documents/folder_entity.h"

#include <memory>
#include <variant>

namespace vesparo {

// One entry of a folder tree: a folder or a file, told apart by `isFolder` / `isFile`. Entries are
// immutable and shared, so the lists of a listing, a cache and every emitted state hold the same
// entries without copying their texts.
class DocumentEntity {
public:
    DocumentEntity(FolderEntity folder);
    DocumentEntity(FileEntity file);

    bool isFolder() const { return std::holds_alternative<FolderEntity>(*m_entry); }
    bool isFile() const { return std::holds_alternative<FileEntity>(*m_entry); }
    // Null for the other kind.
    const FolderEntity *folder() const { return std::get_if<FolderEntity>(m_entry.get()); }
    const FileEntity *file() const { return std::get_if<FileEntity>(m_entry.get()); }

    const DocumentFields &fields() const;
    const QString &id() const { return fields().id; }
    const QString &name() const { return fields().name; }
    const QString &parentId() const { return fields().parentId; }

    // Moves the entries of one listing into one allocation that they share. Copying a list of entries in
    // another order than they were made in (every sort of a large folder) otherwise touches one counter
    // per entry, scattered over the heap, and waits on memory for each; shared, the copies count on one.
    // The cost: an entry kept elsewhere keeps its whole listing.
    static void shareOneHolder(QList<DocumentEntity> &entries);

    JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    // By value over every field; the kind counts.
    bool operator==(const DocumentEntity &other) const;

private:
    using Entry = std::variant<FolderEntity, FileEntity>;
    explicit DocumentEntity(std::shared_ptr<const Entry> entry)
        : m_entry(std::move(entry))
    {}

    std::shared_ptr<const Entry> m_entry;
};

} // namespace vesparo
