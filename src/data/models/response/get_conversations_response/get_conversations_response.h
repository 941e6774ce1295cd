/*
 * Wraps a list of conversations in a record that can be read from JSON, written back, printed and
 * compared.
 */
#pragma once

#include "core/json.h"
#include "data/models/response/conversation_response/conversation_response.h"

#include <QList>
#include <QString>

#include <optional>

namespace vesparo {

// The conversations of a user or of a case.
struct GetConversationsResponse {
    std::optional<QList<ConversationResponse>> conversations;

    template <typename Fields> static void describe(Fields &f)
    {
        f.field(u"conversations", &GetConversationsResponse::conversations);
    }

    static GetConversationsResponse fromMap(const QJsonObject &map);
    JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    // Compares the lists element by element, so the same conversations in another order are not
    // equal.
    bool operator==(const GetConversationsResponse &) const = default;
};

} // namespace vesparo
