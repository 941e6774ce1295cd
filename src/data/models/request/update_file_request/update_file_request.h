/*
 * Carries a full file record for an update; toJson() serializes what toMap() builds, and equality
 * compares each member.
 */
#pragma once

#include "core/json.h"

#include <QList>
#include <QString>

namespace vesparo {

// A file's current values with its new labels.
struct UpdateFileRequest {
    // No member is optional: a value nobody sets is an empty string or list, and its key is still
    // written.
    QString id;
    QList<QString> labels;
    QString name;
    QString ownerId;
    QString parentId;
    QString sourceFile;
    QString status;

    template <typename Fields> static void describe(Fields &f)
    {
        f.field(u"id", &UpdateFileRequest::id);
        f.field(u"labels", &UpdateFileRequest::labels);
        f.field(u"name", &UpdateFileRequest::name);
        f.field(u"owner_id", &UpdateFileRequest::ownerId);
        f.field(u"parent_id", &UpdateFileRequest::parentId);
        // Listed with link() instead of field(), in step with the maskedQuery() call in
        // toString().
        f.link(u"source_file", &UpdateFileRequest::sourceFile);
        f.field(u"status", &UpdateFileRequest::status);
    }

    JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    bool operator==(const UpdateFileRequest &) const = default;
};

} // namespace vesparo
