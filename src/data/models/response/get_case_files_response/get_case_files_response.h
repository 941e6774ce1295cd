/*
 * Nests the listing as GetCaseFilesResponse, CaseFilesResponse and FileResponse, outermost first.
 * Comparing two answers therefore goes down to the single file members, and the order of folders
 * and files counts.
 */
#pragma once

#include "core/json.h"
#include "data/models/response/file_response/file_response.h"

#include <QList>
#include <QString>

#include <optional>

namespace vesparo {

// One folder's ready files with the folder's path.
struct CaseFilesResponse {
    std::optional<QString> path;
    std::optional<QString> id;
    // No value and an empty list are different: the first means that no list was read, the second
    // that the list had no entries.
    std::optional<QList<FileResponse>> files;

    template <typename Fields> static void describe(Fields &f)
    {
        f.field(u"path", &CaseFilesResponse::path);
        f.field(u"id", &CaseFilesResponse::id);
        f.field(u"files", &CaseFilesResponse::files);
    }

    static CaseFilesResponse fromMap(const QJsonObject &map);
    JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    bool operator==(const CaseFilesResponse &) const = default;
};

// Ready files grouped by folder.
struct GetCaseFilesResponse {
    // A list and not a map, so nothing here stops two entries from having the same id.
    std::optional<QList<CaseFilesResponse>> folders;

    template <typename Fields> static void describe(Fields &f)
    {
        f.field(u"folders", &GetCaseFilesResponse::folders);
    }

    static GetCaseFilesResponse fromMap(const QJsonObject &map);
    JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    bool operator==(const GetCaseFilesResponse &) const = default;
};

} // namespace vesparo
