/*
 * Holds what the chat service sends back: an answer, or a piece of one, with the sources it cites.
 * A `TallixResponsePayload` owns its `MessageReferenceResponse` values in a list, and both types
 * pair their members with JSON keys in `describe`. Nearly all members are optional, so a partly
 * filled object can be held as it came.
 */
#pragma once

#include "core/json.h"

#include <QList>
#include <QString>

#include <optional>

namespace vesparo {

// A cited source of an answer.
struct MessageReferenceResponse {
    // The order of the members is part of the contract: `fromMap` fills them by position.
    std::optional<QString> fileId;
    std::optional<QString> fileName;
    std::optional<qint64> page;
    std::optional<QString> snippet;

    template <typename Fields> static void describe(Fields &f)
    {
        f.field(u"file_id", &MessageReferenceResponse::fileId);
        f.field(u"file_name", &MessageReferenceResponse::fileName);
        f.field(u"page", &MessageReferenceResponse::page);
        f.field(u"snippet", &MessageReferenceResponse::snippet);
    }

    static MessageReferenceResponse fromMap(const QJsonObject &map);
    JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    bool operator==(const MessageReferenceResponse &) const = default;
};

// One chunk of a streamed answer, or one stored message of a conversation's history.
struct TallixResponsePayload {
    // Filled by position as well, so moving a member here means moving its line in `fromMap`.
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
    // Absent and empty are different values here: no list and a list of no references compare
    // unequal. In `fileIds` the two are the same.
    std::optional<QList<MessageReferenceResponse>> references;
    std::optional<QString> dateCreated;
    std::optional<QString> dateUpdated;

    // The third list of the fields, beside `fromMap` and `toMap`; its keys and order match theirs.
    template <typename Fields> static void describe(Fields &f)
    {
        f.field(u"type", &TallixResponsePayload::type);
        f.field(u"user_id", &TallixResponsePayload::userId);
        f.field(u"case_id", &TallixResponsePayload::caseId);
        f.field(u"conversation_id", &TallixResponsePayload::conversationId);
        f.field(u"file_ids", &TallixResponsePayload::fileIds);
        f.field(u"report_id", &TallixResponsePayload::reportId);
        f.field(u"message", &TallixResponsePayload::message);
        f.field(u"question_id", &TallixResponsePayload::questionId);
        f.field(u"message_id", &TallixResponsePayload::messageId);
        f.field(u"exportable_to_csv", &TallixResponsePayload::exportableToCsv);
        f.field(u"references", &TallixResponsePayload::references);
        f.field(u"date_created", &TallixResponsePayload::dateCreated);
        f.field(u"date_updated", &TallixResponsePayload::dateUpdated);
    }

    static TallixResponsePayload fromMap(const QJsonObject &map);
    JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    // Compares every member, so two chunks of one answer that differ only in `message` are
    // unequal.
    bool operator==(const TallixResponsePayload &) const = default;
};

} // namespace vesparo
