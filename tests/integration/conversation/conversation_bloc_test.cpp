/*
 * Runs the research chat engine against the local service's chat socket and checks the
 * conversation it shows, the errors it reports and what reached the service. A test usually queues
 * a script of stream steps, asks a question and waits for a state; without a script the service
 * makes up its own answer. Hold and release stop a stream at a known point, so a test can look at
 * it or act in the middle. Each state is recorded in one growing list, and tests remember its
 * length before a question to judge only what follows. Two tests swap the service for a bare TCP
 * listener to make the handshake fail.
 */
#include "bloc/conversation/conversation_bloc.h"
#include "conversations/conversation_store.h"
#include "data/datasources/remote/api/chat_api.h"
#include "data/datasources/remote/chat_socket/chat_protocol.h"
#include "data/datasources/remote/chat_socket/chat_socket_channel.h"
#include "data/repositories/conversation_repository.h"
#include "data/repositories/ready_file_folders.h"
#include "store/demo_seed.h"

#include "support/session_fixture.h"

#include <QTcpServer>
#include <QTcpSocket>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace vesparo {
namespace {

using local::ChatStep;

// The demo user signed in, with the research chat engine talking to the local service's chat socket,
// whose streams step every few milliseconds.
class ConversationBlocTest : public test::SessionFixture {
protected:
    void SetUp() override
    {
        SessionFixture::SetUp();
        useDemoServiceAndGateway();
        signIn(local::demoAccount().phone, local::demoAccount().smsCode);
        // A short step keeps the streams quick while the chunks still arrive one after another.
        service.chat().setStepInterval(5ms);
        // The last argument limits how long opening the connection may take; the test of the
        // hanging handshake passes 200ms instead.
        repository = std::make_shared<ConversationRepository>(
            api, api, provider, QUrl(AppConfig::instance().chatSocketUrl()), 5s);
        bloc = ConversationBloc::create<ConversationBloc>(repository);
        // The handler copies the whole state at each change, so later changes do not alter what
        // was recorded. The state the bloc starts with is not in the list, because no signal
        // announced it.
        QObject::connect(bloc.get(), &BlocBase::stateChanged, [this] { states.push_back(bloc->state()); });
        service.journal().clear();
    }

    // The bloc is closed and released first, since its signal handler writes into this fixture and
    // it works through the repository.
    void TearDown() override
    {
        bloc->close();
        bloc.reset();
        repository.reset();
        SessionFixture::TearDown();
    }

    // Without a conversation id the question opens a new conversation, so a follow-up has to pass
    // the selected id. Every question asked this way has the same single file chosen.
    void ask(const QString &text, std::optional<QString> conversationId = std::nullopt)
    {
        bloc->add(AskQuestionEvent{{FileSelection{u"file-retainer"_s, u"Retainer Agreement.pdf"_s, false}},
                                   std::move(conversationId),
                                   UserMessage{text, {}}});
    }

    // Null while the bloc shows an error or its initial state. The pointer leads into the current
    // state, so ask for it again after each wait instead of keeping it.
    const ConversationUpdatedState *loaded() const
    {
        return std::get_if<ConversationUpdatedState>(&bloc->state());
    }
    // True once answering has ended and the last message is an answer, even a partial one. Right
    // after a follow-up is asked it can still be true for the previous answer, so such waits also
    // check the number of messages or their text.
    bool answered() const
    {
        const auto *s = loaded();
        return s && !s->isAnswering && !s->messages.isEmpty() &&
               s->messages.last()->kind() == ChatMessage::Kind::Answer;
    }
    // "Q:text", "A:text" or "R:text" for each message of the open conversation.
    QStringList contents() const
    {
        QStringList out;
        if (const auto *s = loaded()) {
            for (const auto &m : s->messages) {
                // The kinds other than question and answer fall under "R:", which is how the
                // progress entry of a running search shows up.
                const auto kind = m->kind();
                out << (kind == ChatMessage::Kind::Question ? u"Q:"_s
                        : kind == ChatMessage::Kind::Answer ? u"A:"_s
                                                            : u"R:"_s) +
                           m->message;
            }
        }
        return out;
    }
    // The answering flag of the loaded states since `from`, repeats folded.
    QList<bool> answeringSince(qsizetype from) const
    {
        // Loaded states with the flags false, true, true, false give {false, true, false}. Other
        // states are skipped and do not break a run of equal flags.
        QList<bool> out;
        for (auto i = from; i < qsizetype(states.size()); ++i) {
            const auto *s = std::get_if<ConversationUpdatedState>(&states[i]);
            if (s && (out.isEmpty() || out.last() != s->isAnswering))
                out << s->isAnswering;
        }
        return out;
    }
    QStringList errorsSince(qsizetype from) const
    {
        QStringList out;
        for (auto i = from; i < qsizetype(states.size()); ++i) {
            if (const auto *e = std::get_if<ConversationErrorState>(&states[i])) {
                // An error is stored as an exception pointer, so its text can be read only by
                // throwing it again.
                try {
                    std::rethrow_exception(e->error);
                } catch (const std::exception &x) {
                    out << QString::fromUtf8(x.what());
                }
            }
        }
        return out;
    }

    std::shared_ptr<ConversationRepository> repository;
    std::shared_ptr<ConversationBloc> bloc;
    // Grows through the whole test and is emptied only where a test replaces the bloc; hence the
    // "before" indexes taken ahead of a question.
    std::vector<ConversationState> states;
};

TEST_F(ConversationBlocTest, OfferedFilesWalkTheUsersFoldersFirstThenTheCasesInTheServicesOrder)
{
    const QString user = local::demoAccount().userId;
    // The expected order comes from the service's own two answers, the user's files first. A
    // folder that is in both keeps its first place.
    QStringList expected;
    for (const auto &answer :
         {test::await(api->getUserFiles(user)), test::await(api->getUserAllCaseFiles(user))})
        for (const auto &[path, files] : foldersWithFiles(answer))
            if (!expected.contains(path))
                expected << path;
    QStringList sorted = expected;
    sorted.sort();
    ASSERT_NE(expected, sorted) << "the seed must tell the service's order from a sorted one";

    bloc->add(InitConversationsEvent{});
    ASSERT_TRUE(test::waitUntil([&] { return loaded() && !loaded()->filesByFolder.isEmpty(); }));
    QStringList paths;
    for (const auto &[path, files] : loaded()->filesByFolder)
        paths << path;
    EXPECT_EQ(paths, expected);
}

TEST_F(ConversationBlocTest, ScriptedStreamBuildsTheAnswerAndClearsProgressAtTheFirstAnswerChunk)
{
    // The hold stops the stream after two research chunks, so the progress can be looked at before
    // an answer exists. The last chunk is empty and carries only the final flag, which must end
    // the answer without changing its text.
    service.chat().queueScript(
        {ChatStep::chunk(u"research"_s, u"Reading. "_s), ChatStep::chunk(u"research"_s, u"Searching."_s),
         ChatStep::hold(), ChatStep::chunk(u"answer"_s, u"The fee "_s),
         ChatStep::chunk(u"answer"_s, u"is fixed."_s), ChatStep::chunk(u"answer"_s, u""_s, true)});
    ask(u"What   is the fee? "_s);
    ASSERT_TRUE(test::waitUntil([this] {
        return loaded() && loaded()->researchMessage &&
               loaded()->researchMessage->message == u"Reading. Searching."_s;
    }));
    // While no answer has begun, the progress is also the last entry of the message list.
    EXPECT_EQ(contents().last(), u"R:Reading. Searching."_s);
    service.chat().release();
    ASSERT_TRUE(test::waitUntil([this] { return answered(); }));

    // The chat shows the question with its runs of blanks folded and its end trimmed; the frame
    // and the stored history below keep it as typed.
    EXPECT_EQ(contents(), (QStringList{u"Q:What is the fee?"_s, u"A:The fee is fixed."_s}));
    EXPECT_EQ(answeringSince(0), (QList<bool>{false, true, false}));
    // Progress grows chunk by chunk and is gone from the state that shows the first answer chunk.
    QStringList progress;
    bool clearedAtFirstAnswer = false;
    for (const auto &state : states) {
        const auto *s = std::get_if<ConversationUpdatedState>(&state);
        if (!s)
            continue;
        // Several states can carry the same progress, so each text is taken once, in the order it
        // first appeared.
        if (s->researchMessage && !progress.contains(s->researchMessage->message))
            progress << s->researchMessage->message;
        const bool hasAnswer = std::any_of(s->messages.cbegin(), s->messages.cend(), [](const auto &m) {
            return m->kind() == ChatMessage::Kind::Answer;
        });
        // Looks at the first state with an answer in it: progress must go in that very state,
        // leaving question and answer, not one state later.
        if (hasAnswer && !clearedAtFirstAnswer) {
            clearedAtFirstAnswer = true;
            EXPECT_FALSE(s->researchMessage);
            EXPECT_EQ(s->messages.size(), 2) << "the progress entry left the list";
        }
    }
    EXPECT_EQ(progress, (QStringList{u"Reading. "_s, u"Reading. Searching."_s}));

    // The handshake carries nothing but the path; the token travels inside the frame.
    ASSERT_EQ(service.chat().handshakes().size(), 1);
    // Header names are case-insensitive in HTTP, so the head is lowered once and compared in lower
    // case, request line included.
    const QByteArray head = service.chat().handshakes().first().toLower();
    EXPECT_TRUE(head.startsWith("get /production http/1.1\r\n")) << head.constData();
    EXPECT_FALSE(head.contains("authorization"));
    EXPECT_FALSE(head.contains("sec-websocket-protocol"));
    ASSERT_EQ(service.chat().receivedFrames().size(), 1);
    const QString sent = service.chat().receivedFrames().first();
    EXPECT_TRUE(sent.startsWith(u"{\"token\":\"ey"_s));
    // Compares raw text, so the order of the keys and the missing blanks between them are part of
    // the check. It stops at the opening quote of the question id, whose value is new for each
    // question.
    EXPECT_TRUE(sent.contains(
        u"\",\"action\":\"research\",\"payload\":{\"user_id\":\""_s + provider->authInfo()->localId +
        u"\",\"conversation_id\":\""_s + *loaded()->selectedConversationId +
        u"\",\"file_ids\":[\"file-retainer\"],\"message\":\"What   is the fee? \",\"question_id\":\""_s));

    // The service keeps the question as sent in the conversation's history.
    const auto &stored = service.store().conversations().conversation(provider->authInfo()->localId,
                                                                      *loaded()->selectedConversationId, {});
    ASSERT_EQ(stored.messages.size(), 1);
    EXPECT_EQ(stored.messages.first().toObject().value(u"message"_s).toString(), u"What   is the fee? "_s);
}

TEST_F(ConversationBlocTest, GeneratedAnswerCitesTheChosenFile)
{
    // No script is queued, so the service writes the answer itself and stores it.
    ask(u"Who signed?"_s);
    ASSERT_TRUE(test::waitUntil([this] { return answered(); }));
    // The cast is unchecked; it holds because answered() has just found the last message to be an
    // answer.
    const auto answer = std::static_pointer_cast<AnswerMessage>(loaded()->messages.last());
    EXPECT_TRUE(answer->message.startsWith(u"Based on Retainer Agreement.pdf"_s));
    ASSERT_EQ(answer->references.size(), 1);
    EXPECT_EQ(answer->references.first().fileName, u"Retainer Agreement.pdf"_s);
    EXPECT_EQ(answer->references.first().page, 1);
    // The client may see the end of the answer before the service is done with the stream, so the
    // history is read only after the stream is over.
    ASSERT_TRUE(test::waitUntil([this] { return service.chat().activeStreams() == 0; }));
    const auto history = test::await(repository->getChatMessages(*loaded()->selectedConversationId));
    ASSERT_EQ(history.size(), 2);
    EXPECT_EQ(history.last()->message, answer->message);
}

TEST_F(ConversationBlocTest, QuestionsOverTheLimitAreRefusedBeforeAnythingHappens)
{
    // Builds a frame with an empty message to learn how many bytes the rest takes. The second new
    // id stands in for the conversation's, since only its length matters.
    const QByteArray overhead =
        chat::researchSizeCheck(chat::newQuestionId(), {u"file-retainer"_s}, {}, chat::newQuestionId());
    // An "a" is one byte in UTF-8 and needs no escape in JSON, so this many fill the frame to
    // exactly the limit and one more goes over it.
    const qsizetype fits = chat::kMaxQuestionBytes - overhead.size();

    ask(QString(fits + 1, u'a'));
    ASSERT_TRUE(test::waitUntil([this] { return !errorsSince(0).isEmpty(); }));
    EXPECT_EQ(errorsSince(0), QStringList{QString::fromLatin1(chat::kMessageTooLarge)});
    // The refusal comes before the connection and before the conversation is created, so nothing
    // has to be undone.
    EXPECT_TRUE(service.chat().handshakes().isEmpty());
    EXPECT_TRUE(service.journal().matching(u"conversations"_s, "POST").isEmpty());

    const auto before = qsizetype(states.size());
    ask(QString(fits, u'a'));
    ASSERT_TRUE(test::waitUntil([this] { return answered(); }, 20s));
    EXPECT_TRUE(errorsSince(before).isEmpty());
    // One frame in all, that of the question that fits.
    EXPECT_EQ(service.chat().receivedFrames().size(), 1);
}

TEST_F(ConversationBlocTest, FailedFrameOrExpiredTokenEndsTheAnswer)
{
    // No chunk here is marked final; it is the failed step that ends the answer, and the part that
    // came stays.
    service.chat().queueScript({ChatStep::chunk(u"research"_s, u"Reading."_s),
                                ChatStep::chunk(u"answer"_s, u"Partly"_s), ChatStep::failed()});
    ask(u"First?"_s);
    ASSERT_TRUE(test::waitUntil([this] { return answered(); }));
    EXPECT_EQ(contents(), (QStringList{u"Q:First?"_s, u"A:Partly"_s}));

    // The service checks the token of every frame: one it no longer accepts gets a "failed" frame.
    service.identity().expireAllTokens();
    const auto before = qsizetype(states.size());
    ask(u"Second?"_s, loaded()->selectedConversationId);
    // answered() would not do here: the second question gets no answer at all, so the wait follows
    // the answering flag going on and then off.
    ASSERT_TRUE(test::waitUntil([&] { return answeringSince(before) == QList<bool>{true, false}; }));
    EXPECT_EQ(contents().last(), u"Q:Second?"_s);
    EXPECT_TRUE(errorsSince(before).isEmpty()) << "a failed frame carries no text for the user";
}

TEST_F(ConversationBlocTest, GarbageAndBinaryFramesAreDroppedAndTheNextOneHandled)
{
    // Three frames that bring no text come first: broken JSON, a binary frame, and valid JSON
    // whose payload holds just two ids. If one of them stopped the reader, the real chunk would
    // not be shown and the wait would run out.
    service.chat().queueScript(
        {ChatStep::text("{not json"), ChatStep::binary("\x01\x02"),
         ChatStep::text(
             R"({"status":"success","payload":{"conversation_id":"$conversation","message_id":"x"}})"),
         ChatStep::chunk(u"answer"_s, u"Still here."_s, true)});
    ask(u"Anything?"_s);
    ASSERT_TRUE(test::waitUntil([this] { return answered(); }));
    EXPECT_EQ(contents(), (QStringList{u"Q:Anything?"_s, u"A:Still here."_s}));
}

TEST_F(ConversationBlocTest, ServerCloseIsFollowedByAReconnectOnTheNextQuestion)
{
    service.chat().queueScript({ChatStep::chunk(u"answer"_s, u"One."_s, true), ChatStep::close()});
    ask(u"One?"_s);
    ASSERT_TRUE(test::waitUntil([this] { return answered(); }));
    // The next question must not go out before the client has noticed the close, or it could still
    // be sent over the old connection.
    ASSERT_TRUE(test::waitUntil([this] { return !repository->getWSMessages()->isOpen(); }));

    service.chat().queueScript({ChatStep::chunk(u"answer"_s, u"Two."_s, true)});
    ask(u"Two?"_s, loaded()->selectedConversationId);
    ASSERT_TRUE(test::waitUntil([this] { return answered() && contents().size() == 4; }));
    EXPECT_EQ(contents(), (QStringList{u"Q:One?"_s, u"A:One."_s, u"Q:Two?"_s, u"A:Two."_s}));
    // One connection for each question: the first, and the one opened after the close.
    EXPECT_EQ(service.chat().handshakes().size(), 2);
}

// A connection that ends before the answer is whole, closed by the service or broken, cannot bring the
// rest: answering ends with an error at once, and the part that came stays, marked as incomplete. A
// question that no answer had begun for gets an empty answer marked the same, so the chat shows it failed.
TEST_F(ConversationBlocTest, ASocketThatEndsBeforeTheAnswerIsWholeEndsAnsweringAndMarksTheAnswer)
{
    const struct {
        const char *name;
        QList<ChatStep> before;
        // The text the answer must still have after the cut; where it is empty, the chat must show
        // an answer with no text, "A:".
        QString kept;
    } cases[] = {
        {"mid-answer",
         {ChatStep::chunk(u"research"_s, u"Reading."_s), ChatStep::chunk(u"answer"_s, u"Partly"_s)},
         u"Partly"_s},
        {"while researching", {ChatStep::chunk(u"research"_s, u"Reading."_s)}, QString()},
        {"before anything", {}, QString()},
    };
    for (const auto &c : cases) {
        for (const ChatStep &end : {ChatStep::close(), ChatStep::drop()}) {
            SCOPED_TRACE(std::string(c.name) +
                         (end.kind == ChatStep::Kind::Close ? ", closed" : ", dropped"));
            // The ending is added to a copy, because the steps of a case are used twice, once
            // closed and once dropped.
            service.chat().queueScript(QList<ChatStep>(c.before) << end);
            const auto before = qsizetype(states.size());
            // All rounds share one conversation and each adds a question and an answer, so the new
            // part starts at 0, then 2, then 4. The selected id is passed on from the second
            // round.
            const auto asked = loaded() ? contents().size() : 0;
            ask(u"Cut off?"_s, loaded() ? loaded()->selectedConversationId : std::nullopt);
            // Waits for the error too, since the flag alone is already off from the round before.
            ASSERT_TRUE(test::waitUntil(
                [&] { return !errorsSince(before).isEmpty() && loaded() && !loaded()->isAnswering; }));
            EXPECT_EQ(errorsSince(before), QStringList{QString::fromLatin1(chat::kConnectionLost)});
            EXPECT_EQ(contents().mid(asked), (QStringList{u"Q:Cut off?"_s, u"A:"_s + c.kept}));
            const auto &answer = static_cast<const AnswerMessage &>(*loaded()->messages.last());
            EXPECT_TRUE(answer.isInterrupted);
            EXPECT_FALSE(answer.isFinal);
            EXPECT_FALSE(loaded()->researchMessage);
        }
    }
    // The next question opens a new connection and is answered in full.
    service.chat().queueScript({ChatStep::chunk(u"answer"_s, u"Whole."_s, true)});
    ask(u"Again?"_s, loaded()->selectedConversationId);
    // The interrupted answer before it already satisfies answered(), so the text has to tell the
    // new one.
    ASSERT_TRUE(test::waitUntil([this] { return answered() && contents().last() == u"A:Whole."_s; }));
    // Three cases with two endings each used six connections; this question opened the seventh.
    EXPECT_EQ(service.chat().handshakes().size(), 7);
}

TEST_F(ConversationBlocTest, StopDropsTheRestOfTheStreamWhileANewQuestionIsAnswered)
{
    // The hold leaves the answer at "Kept", so the stop falls in the middle of the stream and the
    // two later chunks arrive after it.
    service.chat().queueScript({ChatStep::chunk(u"answer"_s, u"Kept"_s), ChatStep::hold(),
                                ChatStep::chunk(u"answer"_s, u" dropped"_s),
                                ChatStep::chunk(u"answer"_s, u" dropped"_s, true)});
    ask(u"Long?"_s);
    ASSERT_TRUE(test::waitUntil([this] { return contents().size() == 2; }));
    // The stop names the question, so the engine can drop the late chunks of that one and still
    // take those of the next.
    bloc->add(StopQuestionEvent{loaded()->questionId});
    ASSERT_TRUE(test::waitUntil([this] { return loaded() && !loaded()->isAnswering; }));

    // The rest of the stopped stream reaches the client before the next question goes out.
    service.chat().release();
    ASSERT_TRUE(test::waitUntil([this] { return service.chat().activeStreams() == 0; }));
    service.chat().queueScript({ChatStep::chunk(u"answer"_s, u"Short."_s, true)});
    ask(u"Short?"_s, loaded()->selectedConversationId);
    ASSERT_TRUE(test::waitUntil([this] { return answered() && contents().size() == 4; }));
    EXPECT_EQ(contents(), (QStringList{u"Q:Long?"_s, u"A:Kept"_s, u"Q:Short?"_s, u"A:Short."_s}));
}

TEST_F(ConversationBlocTest, AHandshakeRefusedByTheServiceIsToldInTheChatsOwnWords)
{
    // A service that answers the upgrade with 503, as one that is down for maintenance does.
    QTcpServer refusing;
    // No port is given, so the system picks a free one, which goes into the address below.
    ASSERT_TRUE(refusing.listen(QHostAddress::LocalHost));
    QObject::connect(&refusing, &QTcpServer::newConnection, [&] {
        // One signal can stand for several waiting connections, so all of them are taken.
        while (QTcpSocket *socket = refusing.nextPendingConnection()) {
            // The socket is also the context object, so the handler goes away with it.
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket] {
                socket->readAll();
                socket->write(
                    "HTTP/1.1 503 Service Unavailable\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
                socket->disconnectFromHost();
            });
        }
    });
    bloc->close();
    repository = std::make_shared<ConversationRepository>(
        api, api, provider, QUrl(u"ws://127.0.0.1:%1/production"_s.arg(refusing.serverPort())), 5s);
    bloc = ConversationBloc::create<ConversationBloc>(repository);
    // The recording of SetUp was bound to the replaced bloc, so the list is emptied and the new
    // bloc connected in its turn.
    states.clear();
    QObject::connect(bloc.get(), &BlocBase::stateChanged, [this] { states.push_back(bloc->state()); });

    ask(u"Anyone there?"_s);
    ASSERT_TRUE(test::waitUntil([this] { return !errorsSince(0).isEmpty(); }, 10s));
    EXPECT_EQ(errorsSince(0).first(), u"Could not connect to the chat service. Please ask again."_s);
    // The engine connects first and creates the conversation afterwards, so a refused connection
    // leaves no empty conversation on the service.
    EXPECT_TRUE(service.journal().matching(u"conversations"_s, "POST").isEmpty());
}

TEST_F(ConversationBlocTest, HandshakeThatHangsFailsTheQuestionAndFreesTheQueue)
{
    // A listener that accepts the connection and never answers the upgrade.
    QTcpServer silent;
    // The system completes the TCP connection for a listening socket, so the client gets as far as
    // sending its upgrade and then waits for the answer.
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    bloc->close();
    repository = std::make_shared<ConversationRepository>(
        api, api, provider, QUrl(u"ws://127.0.0.1:%1/production"_s.arg(silent.serverPort())), 200ms);
    bloc = ConversationBloc::create<ConversationBloc>(repository);
    states.clear();
    QObject::connect(bloc.get(), &BlocBase::stateChanged, [this] { states.push_back(bloc->state()); });

    ask(u"Anyone there?"_s);
    // Added straight behind the question, so it has to wait until the failed connection gives the
    // queue free.
    bloc->add(InitConversationsEvent{});
    ASSERT_TRUE(test::waitUntil([this] { return !errorsSince(0).isEmpty(); }, 10s));
    EXPECT_TRUE(errorsSince(0).first().startsWith(u"Could not connect to the chat service"_s));
    // Nothing was created, and the event queued behind the question still runs.
    EXPECT_TRUE(service.journal().matching(u"conversations"_s, "POST").isEmpty());
    ASSERT_TRUE(test::waitUntil([this] { return loaded() && !loaded()->conversations.isEmpty(); }));
    EXPECT_FALSE(loaded()->isAnswering);
}

TEST_F(ConversationBlocTest, QuestionWhoseFrameCannotGoOutEndsAnsweringWithAnError)
{
    service.chat().queueScript({ChatStep::chunk(u"answer"_s, u"One."_s, true)});
    ask(u"One?"_s);
    ASSERT_TRUE(test::waitUntil([this] { return answered(); }));
    // A copy, since the failing question replaces the state it is read from.
    const auto conversationId = loaded()->selectedConversationId;

    // The session is due for a refresh that the identity service keeps failing: no token for the frame.
    clock->advance(std::chrono::hours(2));
    // The count is high so that repeated attempts to refresh fail as well, not just the first one.
    service.injectFault({.path = u"securetoken/v1/token"_s, .count = 100, .status = 503});
    const auto before = qsizetype(states.size());
    ask(u"Two?"_s, conversationId);
    // The flag is off before the question is handled too; the error is what shows that it has
    // failed.
    ASSERT_TRUE(test::waitUntil(
        [&] { return !errorsSince(before).isEmpty() && loaded() && !loaded()->isAnswering; }));
    EXPECT_EQ(answeringSince(before).first(), true) << "the question was shown as being answered first";
    // The single frame is that of the first question; the second stopped for want of a token.
    EXPECT_EQ(service.chat().receivedFrames().size(), 1);
    // It never reached the service: it leaves the conversation and goes back to its input.
    EXPECT_EQ(contents(), (QStringList{u"Q:One?"_s, u"A:One."_s}));
    std::optional<QString> givenBack;
    // Goes through the error states since the question; the text must come back as asked, so that
    // it can be put into the input again.
    for (auto i = before; i < qsizetype(states.size()); ++i) {
        if (const auto *e = std::get_if<ConversationErrorState>(&states[i]))
            givenBack = e->unsentQuestion;
    }
    EXPECT_EQ(givenBack, u"Two?"_s);
}

TEST_F(ConversationBlocTest, EndOfAReplacedChannelLeavesTheNewOneInCharge)
{
    service.chat().queueScript({ChatStep::chunk(u"answer"_s, u"One."_s, true), ChatStep::close()});
    ask(u"One?"_s);
    ASSERT_TRUE(test::waitUntil([this] { return answered(); }));
    // Kept so that the replaced channel can still be made to signal after the repository has moved
    // on to a new one.
    const auto old = repository->getWSMessages();
    ASSERT_TRUE(test::waitUntil([&] { return !old->isOpen(); }));

    service.chat().queueScript({ChatStep::chunk(u"answer"_s, u"Two."_s, true)});
    ask(u"Two?"_s, loaded()->selectedConversationId);
    ASSERT_TRUE(test::waitUntil([this] { return answered() && contents().size() == 4; }));
    // Makes sure the second question did get a new channel; otherwise the signals below would come
    // from the one in use.
    ASSERT_NE(repository->getWSMessages(), old);

    // A late end or error of the replaced connection must not mark the engine disconnected.
    Q_EMIT old->ended();
    // Signals are public functions in Qt, so the test can raise them itself instead of timing a
    // real late end.
    Q_EMIT old->failed(u"late"_s);
    service.chat().queueScript({ChatStep::chunk(u"answer"_s, u"Three."_s, true)});
    ask(u"Three?"_s, loaded()->selectedConversationId);
    ASSERT_TRUE(test::waitUntil([this] { return answered() && contents().size() == 6; }));
    // The third question went over the second connection. Had the late signals counted, it would
    // have opened a third.
    EXPECT_EQ(service.chat().handshakes().size(), 2);
}

TEST_F(ConversationBlocTest, SignOutClosesTheSocketAndStoppedQuestionsStayIgnored)
{
    service.chat().queueScript({ChatStep::chunk(u"answer"_s, u"Kept"_s), ChatStep::hold(),
                                ChatStep::chunk(u"answer"_s, u" late"_s, true)});
    ask(u"Long?"_s);
    ASSERT_TRUE(test::waitUntil([this] { return contents().size() == 2; }));
    bloc->add(StopQuestionEvent{loaded()->questionId});
    ASSERT_TRUE(test::waitUntil([this] { return loaded() && !loaded()->isAnswering; }));
    // A stop ends the answering but leaves the connection open, so it is the clearing below that
    // closes it.
    ASSERT_EQ(service.chat().openConnections(), 1);

    bloc->add(ClearConversationEvent{});
    ASSERT_TRUE(test::waitUntil([this] { return service.chat().openConnections() == 0; }));
    EXPECT_TRUE(std::holds_alternative<ConversationInitial>(bloc->state()));

    // Signed in again: the next question opens a new connection.
    service.chat().release();
    // The released stream belonged to the closed connection, and its " late" must not turn up in
    // the new conversation.
    service.chat().queueScript({ChatStep::chunk(u"answer"_s, u"Fresh."_s, true)});
    ask(u"Again?"_s);
    ASSERT_TRUE(test::waitUntil([this] { return answered(); }));
    // The earlier question is gone as well, because clearing took the bloc back to its initial
    // state.
    EXPECT_EQ(contents(), (QStringList{u"Q:Again?"_s, u"A:Fresh."_s}));
    EXPECT_EQ(service.chat().handshakes().size(), 2);
}

TEST_F(ConversationBlocTest, ConversationsAreNamedAfterTheQuestion)
{
    // The two texts lie on either side of the limit: 50 characters stay whole, while of 51 the
    // last one, the "h", is cut off.
    const QString fifty(50, u'f');
    const QString fiftyOne = QString(50, u'g') + u'h';
    // Reads the name from the service's store, which can differ from the one the client shows.
    const auto nameOnService = [this](const QString &id) {
        return service.store().conversations().conversation(provider->authInfo()->localId, id, {}).name;
    };

    ask(fifty);
    ASSERT_TRUE(test::waitUntil([this] { return answered(); }));
    EXPECT_EQ(nameOnService(*loaded()->selectedConversationId), fifty);

    // Leaves the first conversation, so that the next question opens one of its own.
    bloc->add(SelectConversationEvent{std::nullopt});
    ask(fiftyOne);
    ASSERT_TRUE(test::waitUntil([&] { return answered() && contents().first() == u"Q:"_s + fiftyOne; }));
    const QString id = *loaded()->selectedConversationId;
    // A new conversation gets the first 50 characters with three dots after them, while the later
    // rename on the service cuts at 50 without dots.
    EXPECT_EQ(nameOnService(id), QString(50, u'g') + u"..."_s);

    // In an existing chat the local name is the whole text, the service's the first 50 units.
    const QString long120(120, u'x');
    ask(long120, id);
    ASSERT_TRUE(test::waitUntil([&] { return contents().size() == 4 && answered(); }));
    // Looks in the client's own list of conversations, the counterpart of nameOnService.
    const auto named = [&](const QString &name) {
        const auto *s = loaded();
        return s &&
               std::any_of(s->conversations.cbegin(), s->conversations.cend(), [&](const Conversation &c) {
                   return c.conversationId == id && c.conversationName == name;
               });
    };
    EXPECT_TRUE(named(long120));
    EXPECT_EQ(nameOnService(id), QString(50, u'x'));

    // With a mention the list is reloaded and shows the service's name.
    bloc->add(AskQuestionEvent{{FileSelection{u"file-retainer"_s, u"Retainer Agreement.pdf"_s, false}},
                               id,
                               UserMessage{QString(120, u'y'),
                                           {MentionOption{u"Letters/Retainer Agreement.pdf"_s,
                                                          {{u"file_id"_s, u"file-retainer"_s}}}}}});
    // The local name would be all 120 characters, so 50 of them in the client's list can come only
    // from the reload.
    ASSERT_TRUE(test::waitUntil([&] { return named(QString(50, u'y')); }));
}

TEST_F(ConversationBlocTest, StoppedQuestionStaysIgnoredAfterReselecting)
{
    service.chat().queueScript({ChatStep::chunk(u"answer"_s, u"Kept"_s), ChatStep::hold(),
                                ChatStep::chunk(u"answer"_s, u" dropped"_s),
                                ChatStep::chunk(u"answer"_s, u" dropped"_s, true)});
    ask(u"Long?"_s);
    ASSERT_TRUE(test::waitUntil([this] { return contents().size() == 2; }));
    const QString id = *loaded()->selectedConversationId;
    bloc->add(StopQuestionEvent{loaded()->questionId});
    // Leaving and selecting the conversation again replaces its messages by the stored history,
    // while the engine must still remember which question was stopped.
    bloc->add(SelectConversationEvent{std::nullopt});
    bloc->add(SelectConversationEvent{id});
    // The history load that follows the selection holds the question only: the answer is not stored yet.
    ASSERT_TRUE(test::waitUntil([&] {
        // The partial "Kept" was known to the client alone, so it is gone once the history has
        // replaced the messages. The loading flag must be off, or the list might be one from
        // before the reload.
        return loaded() && loaded()->selectedConversationId == id && !loaded()->chatroomLoading &&
               contents() == QStringList{u"Q:Long?"_s};
    }));
    service.chat().release();
    ASSERT_TRUE(test::waitUntil([this] { return service.chat().activeStreams() == 0; }));
    // Queued after the stopped stream has ended, so its " dropped" chunks have been sent before
    // the new answer begins.
    service.chat().queueScript({ChatStep::chunk(u"answer"_s, u"Short."_s, true)});
    ask(u"Short?"_s, id);
    ASSERT_TRUE(
        test::waitUntil([this] { return contents().size() == 3 && contents().last().startsWith(u"A:"_s); }));
    // Two questions and one answer: neither "Kept" nor a dropped chunk is attached to the first
    // question or mixed into the second answer.
    EXPECT_EQ(contents(), (QStringList{u"Q:Long?"_s, u"Q:Short?"_s, u"A:Short."_s}));
}

} // namespace
} // namespace vesparo
