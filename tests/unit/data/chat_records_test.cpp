/*
 * Pins the JSON form of the chat records in both directions. Replies are parsed from an object,
 * written back and compared byte for byte, while outgoing requests and socket messages are built
 * directly and compared with their expected bodies. Shared samples are spliced into the case
 * tables by fill, so each pattern must go through it before it is valid JSON. Further tests check
 * that a wrongly typed value throws JsonTypeError with the right key and that the text form masks
 * the token.
 */
#include "data/models/payload/websocket_message/websocket_message.h"
#include "data/models/request/upsert_conversation_request/upsert_conversation_request.h"
#include "data/models/response/get_conversation_messages_response/get_conversation_messages_response.h"
#include "data/models/response/get_conversations_response/get_conversations_response.h"
#include "data/models/response/tallix_ai_response/tallix_ai_response.h"
#include "data/models/response/upsert_conversation_response/upsert_conversation_response.h"

#include "record_test_support.h"
#include <QJsonDocument>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace vesparo {
namespace {

using test::obj;
using test::reader;

// The keys run in the reverse of the written order, so a writer that echoed its input would fail.
// The odd values are deliberate test input: 7.9 must come back as 7, 3.0 as 3, and the second
// reference has only its file_id, so its other keys must come back as null.
constexpr const char *kPayloadIn =
    R"({"date_updated": "2024-05-01T09:00:01Z", "date_created": "2024-05-01T09:00:00Z",
        "references": [{"snippet": "BP 140/90", "page": 3.0, "file_name": "a.pdf", "file_id": "f1"},
                       {"file_id": "f2"}],
        "exportable_to_csv": true, "message_id": 7.9, "question_id": "q1", "message": "Blood pressure",
        "report_id": null, "file_ids": ["f1", "f2"], "conversation_id": "cv1", "case_id": "c1",
        "user_id": "u1", "type": "answer"})";
constexpr const char *kPayloadOut =
    R"({"type":"answer","user_id":"u1","case_id":"c1","conversation_id":"cv1","file_ids":["f1","f2"],)"
    R"("report_id":null,"message":"Blood pressure","question_id":"q1","message_id":7,)"
    R"("exportable_to_csv":true,)"
    R"("references":[{"file_id":"f1","file_name":"a.pdf","page":3,"snippet":"BP 140/90"},)"
    R"({"file_id":"f2","file_name":null,"page":null,"snippet":null}],)"
    R"("date_created":"2024-05-01T09:00:00Z","date_updated":"2024-05-01T09:00:01Z"})";
constexpr const char *kConversationIn =
    R"({"date_updated": "2024-05-01T09:00:00Z", "date_created": "2024-04-30T09:00:00Z", "report_id": "r1",
        "file_ids": ["f1"], "name": "Blood pressure", "id": "cv1"})";
constexpr const char *kConversationOut =
    R"({"id":"cv1","name":"Blood pressure","file_ids":["f1"],"report_id":"r1",)"
    R"("date_created":"2024-04-30T09:00:00Z","date_updated":"2024-05-01T09:00:00Z"})";

// Swaps the upper-case placeholders for the samples. The replacement is case-sensitive and the
// samples hold only lower-case keys, so inserted text is not replaced again. A new placeholder
// must not contain another one's name, or the earlier replacement would break it.
QByteArray fill(const char *pattern)
{
    return QByteArray(pattern)
        .replace("PAYLOAD_IN", kPayloadIn)
        .replace("PAYLOAD_OUT", kPayloadOut)
        .replace("CONVERSATION_IN", kConversationIn)
        .replace("CONVERSATION_OUT", kConversationOut);
}

// One round trip: read takes the parsed reply and returns the written bytes, while in and out are
// patterns that still need fill.
struct ReplyCase {
    const char *name;
    std::function<QByteArray(const QJsonObject &)> read;
    const char *in;
    const char *out;
};

TEST(ChatRecords, RepliesAndFramesParseAndWriteBackInRecordOrder)
{
    // Absent and null values are both written as null, so every key appears in the output. The
    // exception is file_ids, which becomes [] when missing, as the bare chunk and the empty
    // conversation show; a null messages list stays null.
    const std::vector<ReplyCase> cases = {
        {"socket frame", reader<TallixAiResponse>(),
         R"({"status": "success", "is_final": true, "timestamp": "1714554000", "payload": PAYLOAD_IN})",
         R"({"payload":PAYLOAD_OUT,"timestamp":"1714554000","is_final":true,"status":"success"})"},
        {"frame with nulls", reader<TallixAiResponse>(), R"({"status": null, "is_final": null})",
         R"({"payload":null,"timestamp":null,"is_final":null,"status":null})"},
        // A chunk without file ids reads them as an empty list.
        {"bare chunk", reader<TallixAiResponse>(),
         R"({"status": "success",
             "payload": {"type": "research", "conversation_id": "cv1", "message": null}})",
         R"({"payload":{"type":"research","user_id":null,"case_id":null,"conversation_id":"cv1",)"
         R"("file_ids":[],)"
         R"("report_id":null,"message":null,"question_id":null,"message_id":null,"exportable_to_csv":null,)"
         R"("references":null,"date_created":null,"date_updated":null},"timestamp":null,"is_final":null,)"
         R"("status":"success"})"},
        {"history", reader<GetConversationMessagesResponse>(), R"({"messages": [PAYLOAD_IN]})",
         R"({"messages":[PAYLOAD_OUT]})"},
        {"empty history", reader<GetConversationMessagesResponse>(), R"({"messages": null})",
         R"({"messages":null})"},
        {"conversations", reader<GetConversationsResponse>(), R"({"conversations": [CONVERSATION_IN, {}]})",
         R"({"conversations":[CONVERSATION_OUT,{"id":null,"name":null,"file_ids":[],"report_id":null,)"
         R"("date_created":null,"date_updated":null}]})"},
        {"upserted", reader<UpsertConversationResponse>(), R"({"conversation": CONVERSATION_IN})",
         R"({"conversation":CONVERSATION_OUT})"},
        {"upsert without conversation", reader<UpsertConversationResponse>(), R"({})",
         R"({"conversation":null})"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The comparison is on bytes, so key order and the lack of spaces count too. Adding a
        // field to a record means extending the expected text here.
        EXPECT_EQ(c.read(obj(fill(c.in))), fill(c.out));
    }
}

TEST(ChatRecords, NumbersTruncate)
{
    // Decimals are cut, not rounded: 7.9 gives 7 where rounding would give 8.
    const auto payload = TallixResponsePayload::fromMap(obj(kPayloadIn));
    EXPECT_EQ(payload.messageId, 7);
    // The list is optional, so its presence is asserted before it is dereferenced.
    ASSERT_TRUE(payload.references);
    EXPECT_EQ(payload.references->at(0).page, 3);
    EXPECT_FALSE(payload.references->at(1).page);
}

// A reply with one badly typed value, and the key the error must name.
struct TypeCase {
    std::function<void(const QJsonObject &)> read;
    const char *reply;
    const char *key;
};

// Wraps fromMap and drops its result, since these cases only care about the exception.
template <typename T> std::function<void(const QJsonObject &)> parse()
{
    return [](const QJsonObject &map) { T::fromMap(map); };
}

TEST(ChatRecords, WrongTypeFailsNamingTheKey)
{
    // The error names the innermost key, not the path to it: a text page inside payload and
    // references reports "page". A bad list element has no key of its own, so the list's key is
    // reported, as with file_ids holding 1.
    const std::vector<TypeCase> cases = {
        {parse<TallixAiResponse>(), R"({"is_final": "true"})", "is_final"},
        {parse<TallixAiResponse>(), R"({"payload": "answer"})", "payload"},
        {parse<TallixAiResponse>(), R"({"payload": {"conversation_id": 12}})", "conversation_id"},
        {parse<TallixAiResponse>(), R"({"payload": {"file_ids": "f1"}})", "file_ids"},
        {parse<TallixAiResponse>(), R"({"payload": {"message_id": "7"}})", "message_id"},
        {parse<TallixAiResponse>(), R"({"payload": {"references": [{"page": "3"}]}})", "page"},
        {parse<TallixAiResponse>(), R"({"payload": {"references": ["a.pdf"]}})", "references"},
        {parse<GetConversationMessagesResponse>(), R"({"messages": {}})", "messages"},
        {parse<GetConversationsResponse>(), R"({"conversations": [{"file_ids": [1]}]})", "file_ids"},
        {parse<UpsertConversationResponse>(), R"({"conversation": {"date_updated": 1714554000}})",
         "date_updated"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.reply);
        try {
            c.read(obj(c.reply));
            // Reached only when nothing was thrown. ADD_FAILURE records the miss and lets the
            // remaining cases run.
            ADD_FAILURE() << "no type error";
        } catch (const JsonTypeError &e) {
            EXPECT_EQ(e.key(), QString::fromLatin1(c.key));
        }
    }
}

TEST(ChatRecords, OutgoingBodiesAndFrames)
{
    // The fields are filled by position and nearly all are strings, so swapping two of them would
    // still compile and show up only in the expected JSON.
    const WebsocketMessage research{u"id.tok.en"_s, u"research"_s,
                                    TallixConversationPayload{u"u1"_s,
                                                              u"cv1"_s,
                                                              {u"f1"_s, u"f2"_s},
                                                              u"Wie hoch war der Blutdruck? é"_s,
                                                              u"0b3c5a8e-1f2d-4c6b-9a7e-3d2f1e0c9b8a"_s}};
    // The same message type carries a second payload kind, which writes case_id and report_id and
    // has no file_ids key.
    const WebsocketMessage report{
        u"id.tok.en"_s, u"research"_s,
        ReportTallixConversationPayload{u"u1"_s, u"c1"_s, u"cv2"_s, u"r1"_s, u"Summarise"_s, u"q2"_s}};
    // In the upsert bodies a missing id is written as null and an empty file list as [], so no key
    // is left out.
    const std::vector<std::pair<QByteArray, QByteArray>> cases = {
        // Non-ASCII text goes out as UTF-8, not as escapes.
        {research.toJson(), u"{\"token\":\"id.tok.en\",\"action\":\"research\","
                            u"\"payload\":{\"user_id\":\"u1\","
                            u"\"conversation_id\":\"cv1\",\"file_ids\":[\"f1\",\"f2\"],"
                            u"\"message\":\"Wie hoch war der Blutdruck? é\","
                            u"\"question_id\":\"0b3c5a8e-1f2d-4c6b-9a7e-3d2f1e0c9b8a\"}}"_s.toUtf8()},
        {report.toJson(), R"({"token":"id.tok.en","action":"research","payload":{"user_id":"u1",)"
                          R"("case_id":"c1","conversation_id":"cv2","report_id":"r1","message":"Summarise",)"
                          R"("question_id":"q2"}})"},
        {UpsertConversationRequest{std::nullopt, u"New chat"_s, {u"f1"_s}}.toJson(),
         R"({"id":null,"name":"New chat","file_ids":["f1"]})"},
        {UpsertConversationRequest{u"cv1"_s, u"Renamed"_s, {}}.toJson(),
         R"({"id":"cv1","name":"Renamed","file_ids":[]})"},
    };
    for (const auto &[body, expected] : cases)
        EXPECT_EQ(body, expected);
}

TEST(ChatRecords, FrameTextHidesTheToken)
{
    const WebsocketMessage message{u"eyJhbGciOi.secret.sig"_s, u"research"_s,
                                   TallixConversationPayload{u"u1"_s, u"cv1"_s, {}, u"Hi"_s, u"q1"_s}};
    // Only the token is masked; ids and message text are printed. The whole string is compared, so
    // a new field in the payload's text must be added here.
    EXPECT_EQ(message.toString(),
              u"WebsocketMessage(token: ***, action: research, "
              u"payload: TallixConversationPayload(userId: u1, conversationId: cv1, fileIds: [], "
              u"message: Hi, questionId: q1))"_s);
}

} // namespace
} // namespace vesparo
