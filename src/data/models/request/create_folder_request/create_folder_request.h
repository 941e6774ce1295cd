/*
 * Describes one folder to be created, with its keys in describe and only the writing side
 * declared, as it has no fromMap.
 */
#pragma once

#include "core/json.h"

#include <QString>

namespace vesparo {

// One new folder; sent inside a JSON array.
struct CreateFolderRequest {
    // Starts as false, so a caller wanting an active folder must set it.
    bool active = false;
    QString id;
    QString name;
    QString ownerId;
    QString parentId;

    // Pairs each key with its member, for example "parent_id" with parentId.
    template <typename Fields> static void describe(Fields &f)
    {
        f.field(u"active", &CreateFolderRequest::active);
        f.field(u"id", &CreateFolderRequest::id);
        f.field(u"name", &CreateFolderRequest::name);
        f.field(u"owner_id", &CreateFolderRequest::ownerId);
        f.field(u"parent_id", &CreateFolderRequest::parentId);
    }

    JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    bool operator==(const CreateFolderRequest &) const = default;
};

} // namespace vesparo
