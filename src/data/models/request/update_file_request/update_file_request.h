#pragma once

#include "core/json.h"

#include <QList>
#include <QString>

namespace vesparo {

// A file's current values with its new labels.
struct UpdateFileRequest {
    QString id;
    QList<QString> labels;
    QString name;
    QString ownerId;
    QString parentId;
    QString sourceFile;
    QString status;

    JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    bool operator==(const UpdateFileRequest &) const = default;
};

} // namespace vesparo
