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

    JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    // By value over every field; the kind counts.
    bool operator==(const DocumentEntity &other) const;

private:
    std::shared_ptr<const std::variant<FolderEntity, FileEntity>> m_entry;
};

} // namespace vesparo
