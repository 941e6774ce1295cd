/*
 * Exercises the chat socket helpers: decoding and routing frames, measuring questions against a
 * byte limit, and preparing names, ids and question text. Incoming text goes through decodeFrame,
 * which yields nothing for malformed input, and then through routeOf, which picks a route or
 * Ignore. The last test swaps the process-wide Qt message handler to see what decoding logs.
 */
#include "data/datasources/remote/chat_socket/chat_protocol.h"
#include "domain/entities/conversation/chat_message.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace vesparo {
namespace {

// A success frame needs a known type and a conversation_id to be routed. A failed frame is routed
// without a type, but still not without its payload.
TEST(ChatProtocol, IncomingFramesRouteByStatusPayloadAndType)
{
    struct Case {
        const char *frame;
        chat::FrameRoute route;
    };
    const std::vector<Case> cases = {
        {R"({"status":"success","payload":{"type":"answer","conversation_id":"cv1"}})",
         chat::FrameRoute::Answer},
        {R"({"status":"success","payload":{"type":"research","conversation_id":"cv1"}})",
         chat::FrameRoute::Research},
        {R"({"status":"failed","payload":{"conversation_id":"cv1"}})", chat::FrameRoute::Failed},
        {R"({"status":"failed"})", chat::FrameRoute::Ignore},
        {R"({"payload":{"type":"answer","conversation_id":"cv1"}})", chat::FrameRoute::Ignore},
        {R"({"status":"pending","payload":{"type":"answer","conversation_id":"cv1"}})",
         chat::FrameRoute::Ignore},
        {R"({"status":"success","payload":{"type":"answer"}})", chat::FrameRoute::Ignore},
        {R"({"status":"success","payload":{"type":"question","conversation_id":"cv1"}})",
         chat::FrameRoute::Ignore},
        {R"({"status":"success","payload":null})", chat::FrameRoute::Ignore},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.frame);
        const auto frame = chat::decodeFrame(QString::fromUtf8(c.frame));
        // Ignored frames must decode as well, and stopping here keeps an empty result from being
        // dereferenced below.
        ASSERT_TRUE(frame);
        EXPECT_EQ(chat::routeOf(*frame), c.route);
    }
}

TEST(ChatProtocol, BadFramesAreDroppedWithoutThrowing)
{
    for (const auto *text :
         {"garbage", "[1,2]", "", R"({"is_final":"yes"})", R"({"payload":{"message_id":"7"}})"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(chat::decodeFrame(QString::fromUtf8(text)));
    }
}

TEST(ChatProtocol, SizeLimitIsInclusiveOf128000Bytes)
{
    const QString id = u"0b3c5a8e-1f2d-4c6b-9a7e-3d2f1e0c9b8a"_s;
    const auto empty = chat::researchSizeCheck(id, {u"f1"_s}, QString(), id);
    // The body with an empty question gives the fixed overhead, and each added letter costs one
    // byte. If the overhead were 200 bytes, fits would hold kMaxQuestionBytes - 200 letters.
    const QString fits(chat::kMaxQuestionBytes - empty.size(), u'a');
    EXPECT_EQ(chat::researchSizeCheck(id, {u"f1"_s}, fits, id).size(), chat::kMaxQuestionBytes);
    EXPECT_FALSE(chat::isTooLarge(chat::researchSizeCheck(id, {u"f1"_s}, fits, id)));
    EXPECT_TRUE(chat::isTooLarge(chat::researchSizeCheck(id, {u"f1"_s}, fits + u'a', id)));
    // UTF-8 bytes count, not characters: "é" is two.
    EXPECT_TRUE(chat::isTooLarge(chat::researchSizeCheck(id, {u"f1"_s}, fits.chopped(1) + u"é"_s, id)));
}

TEST(ChatProtocol, ConversationNamesCutAt50Units)
{
    const QString fifty(50, u'x');
    // Exactly fifty units pass unchanged. With the flag set, the dots come on top of the fifty, so
    // a cut name can reach 53 units.
    EXPECT_EQ(chat::conversationName(fifty, true), fifty);
    EXPECT_EQ(chat::conversationName(fifty + u'y', true), fifty + u"..."_s);
    EXPECT_EQ(chat::conversationName(QString(120, u'z'), false), QString(50, u'z'));
    // A surrogate pair across the cut is left out whole.
    const QString emoji = QString(49, u'x') + u"😀"_s + u"tail"_s;
    // The pair fills units 50 and 51, so a plain cut at 50 would keep half of it.
    EXPECT_EQ(chat::conversationName(emoji, false), QString(49, u'x'));
    EXPECT_EQ(chat::conversationName(emoji, true), QString(49, u'x') + u"..."_s);
}

TEST(ChatProtocol, QuestionIdsAreVersion4Uuids)
{
    const auto id = chat::newQuestionId();
    EXPECT_EQ(id.size(), 36);
    EXPECT_EQ(id, id.toLower());
    EXPECT_EQ(id.at(14), u'4');
    EXPECT_NE(id, chat::newQuestionId());
}

TEST(ChatProtocol, QuestionTextLosesMentionData)
{
    EXPECT_EQ(
        chat::cleanQuestionText(
            u"Compare @a.pdf <!-- {\"file_id\":\"f1\"} --> and @b.pdf <!-- {\"file_id\":\n\"f2\"} --> "_s),
        u"Compare @a.pdf and @b.pdf"_s);
    // A single line break survives, two in a row become one space, and an unclosed comment stays
    // as typed.
    EXPECT_EQ(chat::cleanQuestionText(u"one\ntwo"_s), u"one\ntwo"_s);
    EXPECT_EQ(chat::cleanQuestionText(u"one\n\ntwo"_s), u"one two"_s);
    EXPECT_EQ(chat::cleanQuestionText(u"open <!-- never closed"_s), u"open <!-- never closed"_s);
}

TEST(ChatMessages, AnswersFromChunksAndEquality)
{
    const auto payload = TallixResponsePayload::fromMap(
        QJsonDocument::fromJson(
            R"({"type":"answer","conversation_id":"cv1","message":null,"references":[{"file_id":"f1"}]})")
            .object());
    const auto answer = AnswerMessage::fromResponse(payload);
    // The payload's null message turns into empty text, its missing page into 0, and without any
    // is_final the answer counts as final.
    EXPECT_EQ(answer.message, QString());
    EXPECT_TRUE(answer.isFinal);
    ASSERT_EQ(answer.references.size(), 1);
    EXPECT_EQ(answer.references.at(0).page, 0);
    auto streaming = answer;
    streaming.isFinal = false;
    EXPECT_FALSE(streaming == answer);
    EXPECT_EQ(answer.toJson(),
              R"({"user_id":"","case_id":"","conversation_id":"cv1","file_ids":[],"report_id":"",)"
              R"("message":"","question_id":"","message_id":0,"exportable_to_csv":false,)"
              R"("references":[{"file_id":"f1","file_name":"","page":0,"snippet":""}],"is_final":true})");
}

namespace {
// A Qt message handler is a plain function pointer and cannot carry state, so it finds the test's
// list here; null drops the message.
QStringList *g_captured = nullptr;
void capture(QtMsgType, const QMessageLogContext &, const QString &message)
{
    if (g_captured)
        *g_captured << message;
}
} // namespace

TEST(ChatProtocol, RawFramesStayOutOfTheLogUnlessSwitchedOn)
{
    EXPECT_FALSE(lcChatFrames().isDebugEnabled());
    QStringList captured;
    g_captured = &captured;
    const auto previous = qInstallMessageHandler(capture);
    chat::decodeFrame(u"{\"status\":\"success\",\"payload\":{\"message\":\"patient history\"}}"_s);
    chat::decodeFrame(u"not json: patient history"_s);
    // The old handler returns before the pointer is cleared and the local list dies, so later
    // messages cannot reach it.
    qInstallMessageHandler(previous);
    g_captured = nullptr;
    EXPECT_FALSE(captured.join(u'\n').contains(u"patient history"_s)) << captured.join(u'\n').toStdString();
}

} // namespace
} // namespace vesparo
