#pragma once

#include "core/json.h"
#include "domain/entities/documents/document_fields.h"

namespace vesparo {

struct FolderResponse;

// A folder of a tree. Immutable once made.
struct FolderEntity : DocumentFields {
    // A missing text reads as "", a missing flag as false, a missing date as the epoch; a date that does
    // not parse fails the conversion.
    static FolderEntity fromResponse(const FolderResponse &response);

    JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    bool operator==(const FolderEntity &) const = default;
};

} // namespace vesparo
