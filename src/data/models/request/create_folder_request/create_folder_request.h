#pragma once

#include "core/json.h"

#include <QString>

namespace vesparo {

// One new folder; sent inside a JSON array.
struct CreateFolderRequest {
    bool active = false;
    QString id;
    QString name;
    QString ownerId;
    QString parentId;

    JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    bool operator==(const CreateFolderRequest &) const = default;
};

} // namespace vesparo
