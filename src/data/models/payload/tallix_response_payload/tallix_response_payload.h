#pragma once

#include "core/json.h"

#include <QList>
#include <QString>

#include <optional>

namespace vesparo {

// A cited source of an answer.
struct MessageReferenceResponse {
    std::optional<QString> fileId;
    std::optional<QString> fileName;
    std::optional<qint64> page;
    std::optional<QString> snippet;

    static MessageReferenceResponse fromMap(const QJsonObject &map);
    JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    bool operator==(const MessageReferenceResponse &) const = default;
};

// One chunk of a streamed answer, or one stored message of a conversation's history.
struct TallixResponsePayload {
    std::optional<QString> type;
    std::optional<QString> userId;
    std::optional<QString> caseId;
    std::optional<QString> conversationId;
    QList<QString> fileIds; // missing or null reads as empty
    std::optional<QString> reportId;
    std::optional<QString> message;
    std::optional<QString> questionId;
    std::optional<qint64> messageId;
    std::optional<bool> exportableToCsv;
    std::optional<QList<MessageReferenceResponse>> references;
    std::optional<QString> dateCreated;
    std::optional<QString> dateUpdated;

    static TallixResponsePayload fromMap(const QJsonObject &map);
    JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    bool operator==(const TallixResponsePayload &) const = default;
};

} // namespace vesparo
