/*
 * Drives the chat engine with hand-made frames and checks the messages, progress and notices that
 * result. A test calls `start`, which builds the engine on a fake connection and waits for its
 * first channel; `send` then emits a frame on the newest channel. The engine's callbacks write
 * into `changes` and `ends`, and the tests compare these logs along with the message lists.
 * Results are read right after each emit, with no event loop in between, so a frame has to be
 * handled before the emit returns.
 */
#include "core/message_error.h"
#include "data/datasources/remote/chat_socket/chat_connection.h"
#include "data/datasources/remote/chat_socket/chat_socket_channel.h"
#include "data/services/chat_engine.h"

#include "support/test_support.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace vesparo {
namespace {

// Channels that never connect: the frames and ends a test emits on them are all that arrives, and every
// `ensureConnected` opens a new one.
class FakeConnection final : public ChatConnection {
public:
    FakeConnection()
        : ChatConnection(QUrl(u"ws://127.0.0.1:9"_s))
    {}
    // There is no `co_await` here, so the new channel is in the list once the task is done. The
    // engine can then fetch it with `getWSMessages`.
    QCoro::Task<> connectWS() override
    {
        channels << std::make_shared<ChatSocketChannel>(QUrl(u"ws://127.0.0.1:9"_s));
        co_return;
    }
    // Only counts. The channels stay in the list, so a test can still emit on one the engine has
    // dropped.
    void disconnectWS() override { ++disconnects; }
    // `last()` needs a list that is not empty, so `connectWS` has to run first.
    std::shared_ptr<ChatSocketChannel> getWSMessages() const override { return channels.last(); }

    // One entry for each connect, oldest first, so the size tells how often the engine connected.
    QList<std::shared_ptr<ChatSocketChannel>> channels;
    int disconnects = 0;
};

// The defaults describe a successful frame for question q1 in conversation c1, so tests name just
// what differs. Ids, type and text sit inside `payload`; `is_final` and `status` stand beside it.
QString frame(const QString &type, const QString &text, bool isFinal, const QString &conversation = u"c1"_s,
              const QString &question = u"q1"_s, const QString &status = u"success"_s)
{
    const QJsonObject payload{{u"type"_s, type},
                              {u"conversation_id"_s, conversation},
                              {u"message"_s, text},
                              {u"question_id"_s, question}};
    return QString::fromUtf8(
        QJsonDocument(QJsonObject{{u"payload"_s, payload}, {u"is_final"_s, isFinal}, {u"status"_s, status}})
            .toJson(QJsonDocument::Compact));
}

// "Q:", "A:" or "R:" and the text of each message.
QStringList contents(const QList<ChatMessagePtr> &messages)
{
    // The tag lets one list comparison check order, kind and text together.
    QStringList out;
    for (const auto &m : messages) {
        const auto kind = m->kind();
        out << (kind == ChatMessage::Kind::Question ? u"Q:"_s
                : kind == ChatMessage::Kind::Answer ? u"A:"_s
                                                    : u"R:"_s) +
                   m->message;
    }
    return out;
}

class ChatEngineTest : public ::testing::Test {
protected:
    // An `accepts` left out reaches the engine as an empty function. A second call replaces the
    // engine but keeps the connection and both logs, so a test that loops has to clear `changes`
    // itself.
    void start(ProgressPlacement placement, std::function<bool(const QString &)> accepts = {})
    {
        engine = std::make_unique<ChatEngine>(
            connection, &context,
            ChatPolicy{.progress = placement,
                       .accepts = std::move(accepts),
                       .changed =
                           [this](const QString &id, bool answering, std::optional<QString> reason) {
                               // Gives lines such as `c1 answering`, or with a reason `c2 done
                               // (received message with failed status)`.
                               changes << id + (answering ? u" answering"_s : u" done"_s) +
                                              (reason ? u" ("_s + *reason + u")"_s : QString());
                           },
                       .ended = [this](const QString &error) { ends << error; }});
        // `send` uses the newest channel, so the connect has to finish before a test emits
        // anything.
        test::await(engine->ensureConnected());
    }
    void send(const QString &text) { Q_EMIT connection->channels.last()->frameReceived(text); }

    // `engine` is declared after the context and the connection it was given, so it is destroyed
    // before them.
    QObject context;
    std::shared_ptr<FakeConnection> connection = std::make_shared<FakeConnection>();
    std::unique_ptr<ChatEngine> engine;
    QStringList changes;
    QStringList ends;
};

TEST_F(ChatEngineTest, ChunksBuildOneGrowingAnswerWithTheProgressInOrBesideTheMessages)
{
    struct Step {
        QString frame;
        QStringList inMessages; // the messages when progress is one of them
        QStringList beside;     // the messages when progress shows beside them
        QString progress;       // the progress text, empty when there is none
    };
    // Chunks are joined as they come, with no blank added: `Reading` and ` files` bring their own,
    // while `Be` and `cause.` make `Because.`. The first answer chunk ends the progress, which
    // leaves the messages and the progress text at once.
    const QList<Step> steps{
        {frame(u"research"_s, u"Reading"_s, false),
         {u"Q:Why?"_s, u"R:Reading"_s},
         {u"Q:Why?"_s},
         u"Reading"_s},
        {frame(u"research"_s, u" files"_s, false),
         {u"Q:Why?"_s, u"R:Reading files"_s},
         {u"Q:Why?"_s},
         u"Reading files"_s},
        {frame(u"answer"_s, u"Be"_s, false), {u"Q:Why?"_s, u"A:Be"_s}, {u"Q:Why?"_s, u"A:Be"_s}, {}},
        {frame(u"answer"_s, u"cause."_s, true),
         {u"Q:Why?"_s, u"A:Because."_s},
         {u"Q:Why?"_s, u"A:Because."_s},
         {}},
    };
    for (const auto placement : {ProgressPlacement::InMessages, ProgressPlacement::Beside}) {
        SCOPED_TRACE(placement == ProgressPlacement::InMessages ? "in messages" : "beside");
        // The second round would otherwise still hold the four lines of the first.
        changes.clear();
        start(placement);
        auto question = std::make_shared<QuestionMessage>();
        question->message = u"Why?"_s;
        // The question is put in by hand, not by a frame. It adds no line to `changes`, which in
        // the end has one line for each of the four frames.
        engine->append(u"c1"_s, question);
        ChatMessagePtr firstAnswer;
        for (const auto &step : steps) {
            send(step.frame);
            const auto messages = engine->messages(u"c1"_s);
            EXPECT_EQ(contents(messages),
                      placement == ProgressPlacement::InMessages ? step.inMessages : step.beside);
            const auto progress = engine->progress(u"c1"_s);
            // The progress text can be asked for in both placements, even when it is also one of
            // the messages.
            EXPECT_EQ(progress ? progress->message : QString(), step.progress);
            // The answer grows in place: views holding it see every chunk.
            if (messages.last()->kind() == ChatMessage::Kind::Answer) {
                if (!firstAnswer)
                    firstAnswer = messages.last();
                // Compares pointers, so a new message with the same text would fail.
                EXPECT_EQ(messages.last(), firstAnswer);
            }
        }
        ASSERT_TRUE(firstAnswer);
        // The cast holds because the pointer was stored only after its kind was found to be
        // `Answer`. Without the assert above, a run that gave no answer would read through null.
        EXPECT_TRUE(static_cast<const AnswerMessage &>(*firstAnswer).isFinal);
        EXPECT_EQ(changes,
                  (QStringList{u"c1 answering"_s, u"c1 answering"_s, u"c1 answering"_s, u"c1 done"_s}));
    }
}

TEST_F(ChatEngineTest, RefusedConversationsStoppedQuestionsAndGarbageChangeNothingButFailuresComeThrough)
{
    // Only c1 is accepted, so frames for c2 stand for a conversation this engine does not show.
    start(ProgressPlacement::InMessages, [](const QString &id) { return id == u"c1"_s; });
    // The question is stopped before any of its frames has come, so the engine has to remember the
    // id by itself.
    engine->stop(u"q-stopped"_s);
    // The four frames fail for different reasons: text that is no JSON, a refused conversation, a
    // stopped question, and a type that is neither answer nor research.
    send(u"{not json"_s);
    send(frame(u"answer"_s, u"Other"_s, true, u"c2"_s));
    send(frame(u"answer"_s, u"Stopped"_s, true, u"c1"_s, u"q-stopped"_s));
    send(frame(u"question"_s, u"Odd type"_s, true));
    EXPECT_TRUE(engine->messages(u"c1"_s).isEmpty());
    // A refused frame must not even leave an empty conversation behind.
    EXPECT_FALSE(engine->hasConversation(u"c2"_s));
    EXPECT_TRUE(changes.isEmpty());

    // A failure is reported whichever conversation it names.
    send(frame({}, {}, true, u"c2"_s, u"q2"_s, u"failed"_s));
    // c2 is still refused for answers, so a failed status has to be looked at before the
    // conversation is filtered. The list has just this line, which also shows that the frames
    // before it reported nothing.
    EXPECT_EQ(changes, QStringList{u"c2 done (received message with failed status)"_s});

    // Stopping is for good: a later answer of another question still comes in.
    engine->clear();
    // `clear` drops the messages but not the stopped ids, so this answer is ignored and only the
    // one for q3 arrives.
    send(frame(u"answer"_s, u"Again"_s, true, u"c1"_s, u"q-stopped"_s));
    send(frame(u"answer"_s, u"Fresh"_s, true, u"c1"_s, u"q3"_s));
    EXPECT_EQ(contents(engine->messages(u"c1"_s)), QStringList{u"A:Fresh"_s});
}

TEST_F(ChatEngineTest, AnInterruptedAnswerKeepsItsPartAndTheNextChunkStartsANewOne)
{
    start(ProgressPlacement::InMessages);
    send(frame(u"answer"_s, u"Partly"_s, false));
    Q_EMIT connection->channels.last()->ended();
    // A plain end is reported as an empty error text. The expected list has one empty entry, which
    // is not the same as an empty list.
    EXPECT_EQ(ends, QStringList{QString()});
    // The interruption is a call of its own, made here by the test after the end was reported.
    engine->interrupt(u"c1"_s);
    const auto messages = engine->messages(u"c1"_s);
    ASSERT_EQ(contents(messages), QStringList{u"A:Partly"_s});
    // The reference stays valid to the end of the test, because `messages` holds a shared pointer
    // to this answer. The last check uses it to see that the later frame left the old text alone.
    const auto &cut = static_cast<const AnswerMessage &>(*messages.first());
    EXPECT_TRUE(cut.isInterrupted);
    EXPECT_FALSE(cut.isFinal);

    try {
        // `connectionLost` returns an exception pointer, so it is thrown here to get at its type
        // and text. An exception of another type would leave the `try` block and fail the test.
        std::rethrow_exception(ChatEngine::connectionLost());
    } catch (const MessageError &e) {
        EXPECT_EQ(QString::fromUtf8(e.what()),
                  u"The connection to the chat service was lost before the answer was complete. "
                  u"Please ask again."_s);
    }

    // The ended connection is replaced; what it still delivered would not be glued onto the cut answer.
    test::await(engine->ensureConnected());
    // Asserted because `send` goes to the newest channel, which has to be the replacement and not
    // the ended one.
    ASSERT_EQ(connection->channels.size(), 2);
    send(frame(u"answer"_s, u"Whole."_s, true, u"c1"_s, u"q2"_s));
    // Same conversation, new message: once cut, an answer takes no further chunks, so `Whole.`
    // stands beside `Partly` and not behind it.
    EXPECT_EQ(contents(engine->messages(u"c1"_s)), (QStringList{u"A:Partly"_s, u"A:Whole."_s}));
    EXPECT_EQ(cut.message, u"Partly"_s);
}

TEST_F(ChatEngineTest, OnlyTheHeldChannelIsHeardAndADisconnectSilencesIt)
{
    start(ProgressPlacement::Beside);
    // Both channels are kept by pointer, so the test can emit on the first after the engine has
    // moved on to the second.
    const auto first = connection->channels.last();
    test::await(engine->ensureConnected());
    const auto second = connection->channels.last();
    ASSERT_NE(first, second);

    // Neither an answer nor a failure of the replaced channel may count, or a late error could end
    // the talk on the new one.
    Q_EMIT first->frameReceived(frame(u"answer"_s, u"Old"_s, true));
    Q_EMIT first->failed(u"late"_s);
    EXPECT_TRUE(engine->messages(u"c1"_s).isEmpty());
    EXPECT_TRUE(ends.isEmpty());

    // On the held channel the error text is passed on unchanged, where a plain end gives empty
    // text.
    Q_EMIT second->failed(u"broken"_s);
    EXPECT_EQ(ends, QStringList{u"broken"_s});

    // Only the difference is checked, so earlier disconnects do not matter.
    const int disconnectsBefore = connection->disconnects;
    engine->disconnect();
    EXPECT_EQ(connection->disconnects, disconnectsBefore + 1);
    // The channel object still lives and emits, so silence here means that the engine stopped
    // listening. `ends` keeps its single earlier entry: a disconnect made on purpose is not
    // reported as an end.
    Q_EMIT second->frameReceived(frame(u"answer"_s, u"After"_s, true));
    Q_EMIT second->ended();
    EXPECT_TRUE(engine->messages(u"c1"_s).isEmpty());
    EXPECT_EQ(ends, QStringList{u"broken"_s});
}

} // namespace
} // namespace vesparo
