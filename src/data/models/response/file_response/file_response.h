/*
 * Models one file record as optional members, so a value that was left out can be told from one
 * that is empty. fromMap and toMap do the reading and writing, while describe offers the same keys
 * to a generic visitor. FileResponse::fromMap also serves as the element parser for the file lists
 * of CaseFilesResponse.
 */
#pragma once

#include "core/json.h"

#include <QList>
#include <QString>

#include <optional>

namespace vesparo {

// One file of a listing.
struct FileResponse {
    // fromMap fills these by position, so their order is part of its contract; move a member and
    // its call there together.
    std::optional<QString> id;
    std::optional<bool> active;
    std::optional<QString> dateCreated;
    std::optional<QString> dateUpdated;
    std::optional<QList<QString>> labels;
    std::optional<QString> name;
    std::optional<QString> ownerId;
    std::optional<QString> parentId;
    std::optional<QString> permission;
    std::optional<QString> proxy;
    std::optional<QString> rawText;
    std::optional<qint64> size;
    std::optional<QString> sourceFile;
    std::optional<QString> status;
    std::optional<qint64> tokens;
    std::optional<qint64> numOfPages;
    std::optional<QString> fileToken;

    // Sorts the members into three kinds: plain fields, links and one secret. The choice matches
    // toString, where links go through maskedQuery and the secret through masked, so change both
    // together.
    template <typename Fields> static void describe(Fields &f)
    {
        f.field(u"id", &FileResponse::id);
        f.field(u"active", &FileResponse::active);
        f.field(u"date_created", &FileResponse::dateCreated);
        f.field(u"date_updated", &FileResponse::dateUpdated);
        f.field(u"labels", &FileResponse::labels);
        f.field(u"name", &FileResponse::name);
        f.field(u"owner_id", &FileResponse::ownerId);
        f.field(u"parent_id", &FileResponse::parentId);
        f.field(u"permission", &FileResponse::permission);
        f.link(u"proxy", &FileResponse::proxy);
        f.field(u"raw_text", &FileResponse::rawText);
        f.field(u"size", &FileResponse::size);
        f.link(u"source_file", &FileResponse::sourceFile);
        f.field(u"status", &FileResponse::status);
        f.field(u"tokens", &FileResponse::tokens);
        f.field(u"num_of_pages", &FileResponse::numOfPages);
        f.secret(u"file_token", &FileResponse::fileToken);
    }

    static FileResponse fromMap(const QJsonObject &map);
    JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    bool operator==(const FileResponse &) const = default;
};

} // namespace vesparo
