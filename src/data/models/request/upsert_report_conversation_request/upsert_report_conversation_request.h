/*
 * Defines the outgoing body for a report chat's conversation, which refers to one report where the
 * research chat's body lists files.
 */
#pragma once

#include "core/json.h"

#include <QString>

#include <optional>

namespace vesparo {

// Creates (id null, still sent) or renames the report chat's conversation.
struct UpsertReportConversationRequest {
    std::optional<QString> id;
    QString name;
    // Not optional, so a caller that forgets it still sends the key, with an empty text.
    QString reportId;

    template <typename Fields> static void describe(Fields &f)
    {
        f.field(u"id", &UpsertReportConversationRequest::id);
        f.field(u"name", &UpsertReportConversationRequest::name);
        f.field(u"report_id", &UpsertReportConversationRequest::reportId);
    }

    JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    bool operator==(const UpsertReportConversationRequest &) const = default;
};

} // namespace vesparo
