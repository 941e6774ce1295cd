/*
 * Wraps the messages of a conversation in a record that can be read from JSON, written back,
 * printed and compared.
 */
#pragma once

#include "core/json.h"
#include "data/models/payload/tallix_response_payload/tallix_response_payload.h"

#include <QList>
#include <QString>

#include <optional>

namespace vesparo {

// A conversation's stored messages, newest first.
struct GetConversationMessagesResponse {
    // An empty optional and an empty list are different values, and operator== treats them as
    // unequal.
    std::optional<QList<TallixResponsePayload>> messages;

    template <typename Fields> static void describe(Fields &f)
    {
        f.field(u"messages", &GetConversationMessagesResponse::messages);
    }

    static GetConversationMessagesResponse fromMap(const QJsonObject &map);
    JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    bool operator==(const GetConversationMessagesResponse &) const = default;
};

} // namespace vesparo
