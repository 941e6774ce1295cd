/*
 * Wraps one optional file in a record that can be read, written, printed and compared.
 */
#pragma once

#include "core/json.h"
#include "data/models/response/file_response/file_response.h"

#include <QString>

#include <optional>

namespace vesparo {

// One file asked for by id.
struct GetFileResponse {
    // May be empty, so test it before reading the file inside.
    std::optional<FileResponse> file;

    template <typename Fields> static void describe(Fields &f) { f.field(u"file", &GetFileResponse::file); }

    static GetFileResponse fromMap(const QJsonObject &map);
    JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    bool operator==(const GetFileResponse &) const = default;
};

} // namespace vesparo
