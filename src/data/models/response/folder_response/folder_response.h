/*
 * Describes a folder record whose members are optional, so missing and empty values stay apart.
 * The static fromMap builds it, toJson serialises what toMap gives, and describe names the same
 * keys for a visitor.
 */
#pragma once

#include "core/json.h"

#include <QString>

#include <optional>

namespace vesparo {

// One folder of a listing.
struct FolderResponse {
    std::optional<QString> id;
    std::optional<bool> active;
    std::optional<QString> dateCreated;
    std::optional<QString> dateUpdated;
    std::optional<QString> name;
    std::optional<QString> ownerId;
    std::optional<QString> parentId;
    std::optional<QString> permission;

    // Static and free of any object: the visitor gets member pointers, which it can apply to
    // whichever instance it holds.
    template <typename Fields> static void describe(Fields &f)
    {
        f.field(u"id", &FolderResponse::id);
        f.field(u"active", &FolderResponse::active);
        f.field(u"date_created", &FolderResponse::dateCreated);
        f.field(u"date_updated", &FolderResponse::dateUpdated);
        f.field(u"name", &FolderResponse::name);
        f.field(u"owner_id", &FolderResponse::ownerId);
        f.field(u"parent_id", &FolderResponse::parentId);
        f.field(u"permission", &FolderResponse::permission);
    }

    static FolderResponse fromMap(const QJsonObject &map);
    JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    bool operator==(const FolderResponse &) const = default;
};

} // namespace vesparo
