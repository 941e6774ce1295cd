/*
 * Defines one received conversation with its field list and conversions. The scalar fields are
 * optional texts, so readers have to expect any of them to be unset, the id included.
 */
#pragma once

#include "core/json.h"

#include <QList>
#include <QString>

#include <optional>

namespace vesparo {

// One conversation of the research chat or of a report chat.
struct ConversationResponse {
    std::optional<QString> id;
    std::optional<QString> name;
    QList<QString> fileIds; // missing or null reads as empty
    // Nothing here ties this to fileIds: both may be filled or neither.
    std::optional<QString> reportId;
    // Both dates stay the received text; a bad format is not noticed at this level.
    std::optional<QString> dateCreated;
    std::optional<QString> dateUpdated;

    template <typename Fields> static void describe(Fields &f)
    {
        f.field(u"id", &ConversationResponse::id);
        f.field(u"name", &ConversationResponse::name);
        f.field(u"file_ids", &ConversationResponse::fileIds);
        f.field(u"report_id", &ConversationResponse::reportId);
        f.field(u"date_created", &ConversationResponse::dateCreated);
        f.field(u"date_updated", &ConversationResponse::dateUpdated);
    }

    static ConversationResponse fromMap(const QJsonObject &map);
    JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    bool operator==(const ConversationResponse &) const = default;
};

} // namespace vesparo
