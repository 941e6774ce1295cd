/*
 * Defines an outgoing conversation body with conversions to JSON and text but none back from a
 * map.
 */
#pragma once

#include "core/json.h"

#include <QList>
#include <QString>

#include <optional>

namespace vesparo {

// Creates (id null, still sent) or renames a research conversation.
struct UpsertConversationRequest {
    std::optional<QString> id;
    QString name;
    // Written on a rename too, so a caller that leaves it unfilled sends an empty list, not a
    // missing key.
    QList<QString> fileIds;

    template <typename Fields> static void describe(Fields &f)
    {
        f.field(u"id", &UpsertConversationRequest::id);
        f.field(u"name", &UpsertConversationRequest::name);
        f.field(u"file_ids", &UpsertConversationRequest::fileIds);
    }

    JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    bool operator==(const UpsertConversationRequest &) const = default;
};

} // namespace vesparo
