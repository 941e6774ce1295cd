#pragma once

#include "domain/entities/file_upload/chunk_source.h"

#include <QString>

#include <memory>

namespace vesparo {

// A file handed to an upload: its name (never a path), its size in bytes as the file system gave it,
// and its bytes as a stream read lazily, one chunk at a time. Two picked files are the same only when
// they share the stream.
struct PickedFile {
    QString name;
    qint64 size = 0;
    std::shared_ptr<ChunkSource> stream;

    bool operator==(const PickedFile &) const = default;
};

} // namespace vesparo
