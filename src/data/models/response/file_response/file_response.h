#pragma once

#include "core/json.h"

#include <QList>
#include <QString>

#include <optional>

namespace vesparo {

// One file of a listing.
struct FileResponse {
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

    static FileResponse fromMap(const QJsonObject &map);
    JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    bool operator==(const FileResponse &) const = default;
};

} // namespace vesparo
