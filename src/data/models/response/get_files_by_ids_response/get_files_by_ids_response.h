/*
 * Wraps a list of files in a record that can be read, written, printed and compared.
 */
#pragma once

#include "core/json.h"
#include "data/models/response/file_response/file_response.h"

#include <QList>
#include <QString>

#include <optional>

namespace vesparo {

// Files asked for by id.
struct GetFilesByIdsResponse {
    // Test the optional before looping: a missing list is kept apart from a list with no files.
    std::optional<QList<FileResponse>> files;

    template <typename Fields> static void describe(Fields &f)
    {
        f.field(u"files", &GetFilesByIdsResponse::files);
    }

    static GetFilesByIdsResponse fromMap(const QJsonObject &map);
    JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    bool operator==(const GetFilesByIdsResponse &) const = default;
};

} // namespace vesparo
