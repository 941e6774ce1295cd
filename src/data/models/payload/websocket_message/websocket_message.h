#pragma once

#include "core/json.h"
#include "data/models/payload/report_tallix_conversation_payload/report_tallix_conversation_payload.h"
#include "data/models/payload/tallix_conversation_payload/tallix_conversation_payload.h"

#include <QString>

#include <variant>

namespace vesparo {

// One outgoing chat socket frame. The ID token travels inside every frame, never in the connection.
struct WebsocketMessage {
    QString token;
    QString action = QStringLiteral("research");
    std::variant<TallixConversationPayload, ReportTallixConversationPayload> payload;

    template <typename Fields> static void describe(Fields &f)
    {
        f.secret(u"token", &WebsocketMessage::token);
        f.field(u"action", &WebsocketMessage::action);
        f.field(u"payload", &WebsocketMessage::payload);
    }

    JsonMap toMap() const;
    // The frame text: compact JSON, keys in wire order.
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    bool operator==(const WebsocketMessage &) const = default;
};

} // namespace vesparo
