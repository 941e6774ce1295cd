/*
 * Runs the report chat end to end: the bloc sends questions through the repository to the local
 * service's chat socket, and the frames that come back build the answer. A test opens a report,
 * adds a question event and waits on the bloc's state, while the service's store, received frames
 * and handshakes show the other side. Some tests queue a script of chunks, holds and endings
 * before asking, to fix what the socket sends and when. The states vector keeps the history, so a
 * test notes its size before a step and later looks only at what was added.
 */
#include "bloc/report_detail/report_detail_bloc.h"
#include "conversations/conversation_store.h"
#include "core/clock.h"
#include "data/datasources/remote/chat_socket/chat_protocol.h"
#include "data/repositories/report_detail_repository.h"
#include "store/demo_seed.h"
#include "store/service_store.h"

#include "support/session_fixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace vesparo {
namespace {

using local::ChatStep;
using namespace report_detail;

const QString carter = u"case-carter"_s, chronology = u"report-carter-chronology"_s;
const QString stone = u"case-stone"_s, stoneSummary = u"report-stone-summary"_s;
const QString carterConversation = u"conv-carter-report"_s;

// The demo user signed in, the report chat talking to the local service's chat socket, whose streams step
// every few milliseconds.
class ReportChatTest : public test::SessionFixture {
protected:
    void SetUp() override
    {
        SessionFixture::SetUp();
        useDemoServiceAndGateway();
        signIn(local::demoAccount().phone, local::demoAccount().smsCode);
        service.chat().setStepInterval(5ms);
        repository = std::make_shared<ReportDetailRepository>(
            api, api, api, provider, QUrl(AppConfig::instance().chatSocketUrl()), 5s);
        // The bloc is built after the sign-in, so it starts with a user already there.
        bloc = ReportDetailBloc::create<ReportDetailBloc>(repository, Clock::system());
        QObject::connect(bloc.get(), &BlocBase::stateChanged, [this] { states.push_back(bloc->state()); });
    }

    // The bloc is closed and released first because it uses the repository, and both go before the
    // base fixture takes down what they were built on.
    void TearDown() override
    {
        bloc->close();
        bloc.reset();
        repository.reset();
        SessionFixture::TearDown();
    }

    void open(const QString &caseId, const QString &reportId)
    {
        bloc->add(LoadReportDetailEvent{caseId, reportId});
        // Idleness is not enough here: the wait also asks for a loaded state that has finished
        // loading, so the tests can dereference loaded() after open().
        ASSERT_TRUE(test::waitUntil([this] { return bloc->isIdle() && loaded() && !loaded()->isLoading; }));
    }
    // Null in any other state, such as an error. The pointer leads into the bloc's current state,
    // so fetch it again after anything that may emit.
    const ReportDetailLoadedState *loaded() const
    {
        return std::get_if<ReportDetailLoadedState>(&bloc->state());
    }
    // True once the last message is an answer and answering has ended, whether the answer is whole
    // or was interrupted. It says nothing about which question was answered: with an earlier
    // answer in the list it can hold before a new question is taken up, so later questions also
    // need a check on the message count.
    bool answered() const
    {
        const auto *s = loaded();
        return s && bloc->isIdle() && !s->isAnswering && !s->messages.isEmpty() &&
               s->messages.last()->kind() == ChatMessage::Kind::Answer;
    }
    // "Q:text" or "A:text" for each message of the open conversation.
    QStringList contents() const
    {
        QStringList out;
        if (const auto *s = loaded()) {
            for (const auto &m : s->messages)
                out << (m->kind() == ChatMessage::Kind::Question ? u"Q:"_s : u"A:"_s) + m->message;
        }
        return out;
    }
    // Turns the error states from index from onwards into their texts, in order. The exception is
    // held as a pointer, and rethrowing it is how its what() is reached.
    QStringList errorsSince(size_t from) const
    {
        QStringList out;
        for (auto i = from; i < states.size(); ++i) {
            if (const auto *e = std::get_if<ReportDetailErrorState>(&states[i])) {
                try {
                    std::rethrow_exception(e->error);
                } catch (const std::exception &x) {
                    out << QString::fromUtf8(x.what());
                }
            }
        }
        return out;
    }
    // Knows two reports only: the chronology is looked up in the Carter case and anything else in
    // the Stone case. Null means that the store has no conversation for the report, which the
    // naming test relies on. The record belongs to the store and may go when the conversation is
    // dropped.
    const local::ConversationRecord *conversationOf(const QString &reportId)
    {
        for (const auto *c : service.store().conversations().conversations(
                 local::demoAccount().userId, reportId == chronology ? carter : stone)) {
            if (c->reportId == reportId)
                return c;
        }
        return nullptr;
    }

    std::shared_ptr<ReportDetailRepository> repository;
    std::shared_ptr<ReportDetailBloc> bloc;
    std::vector<ReportDetailState> states;
};

TEST_F(ReportChatTest, AQuestionIsAnsweredFromTheReportsFilesInItsExistingConversation)
{
    open(carter, chronology);
    bloc->add(AskQuestionEvent{u"When was the MRI?"_s});
    ASSERT_TRUE(test::waitUntil([this] { return answered(); }));

    EXPECT_EQ(contents().first(), u"Q:When was the MRI?"_s);
    // The cast needs no check of its own, since answered() has just found that the last message is
    // of kind Answer.
    const auto &answer = static_cast<const AnswerMessage &>(*loaded()->messages.last());
    EXPECT_TRUE(answer.isFinal);
    QStringList cited;
    for (const auto &reference : answer.references)
        cited << reference.fileId;
    EXPECT_EQ(cited, (QStringList{u"file-er-visit"_s, u"file-mri"_s}));

    // The frame carries the report payload and went into the report's own conversation.
    ASSERT_EQ(service.chat().receivedFrames().size(), 1);
    const auto frame = QJsonDocument::fromJson(service.chat().receivedFrames().first().toUtf8()).object();
    const auto payload = frame.value(u"payload"_s).toObject();
    // QJsonObject returns its keys in sorted order, so this comparison fixes the exact set: a
    // missing field fails it and so does an extra one.
    EXPECT_EQ(payload.keys(), (QStringList{u"case_id"_s, u"conversation_id"_s, u"message"_s, u"question_id"_s,
                                           u"report_id"_s, u"user_id"_s}));
    EXPECT_EQ(payload.value(u"conversation_id"_s).toString(), carterConversation);
    EXPECT_EQ(payload.value(u"report_id"_s).toString(), chronology);
    // The id sent is the one the state holds as current, which ties the streamed answer to this
    // question.
    EXPECT_EQ(payload.value(u"question_id"_s).toString(), loaded()->currentQuestionId.value_or(QString()));
    // An existing conversation is renamed to the question.
    EXPECT_EQ(conversationOf(chronology)->name, u"When was the MRI?"_s);
}

TEST_F(ReportChatTest, ANewConversationIsNamedByTheQuestionCutAtFiftyUnits)
{
    struct Case {
        QString question;
        QString name;
    };
    const QString fifty(50, u'a');
    const QString emoji = u"\U0001F600"_s;
    // In the first two cases 50 units stay whole and the 51st is cut. In the third, 49 letters and
    // an emoji of two units make 51 before the z, so unit 50 is the first half of the pair and the
    // name ends at 49.
    const QList<Case> cases{
        {fifty, fifty},
        {fifty + u"b"_s, fifty},
        // A cut that would split a surrogate pair stops before it.
        {QString(49, u'a') + emoji + u"z"_s, QString(49, u'a')},
    };
    for (const auto &c : cases) {
        open(stone, stoneSummary);
        // Confirms that the round starts without a conversation; otherwise the question would go
        // into an existing one and test the rename instead.
        ASSERT_EQ(conversationOf(stoneSummary), nullptr);
        bloc->add(AskQuestionEvent{c.question});
        ASSERT_TRUE(test::waitUntil([this] { return answered(); }));
        const auto *conversation = conversationOf(stoneSummary);
        ASSERT_NE(conversation, nullptr);
        EXPECT_EQ(conversation->name, c.name) << c.question.toStdString();
        // The next round starts without a conversation for the report.
        service.store().conversations().dropReport(stoneSummary);
        open(carter, chronology);
    }
}

TEST_F(ReportChatTest, AQuestionOverTheByteLimitIsRefusedBeforeAnyConnection)
{
    open(carter, chronology);
    // Taken before the wait so that only this question's errors count. The text has 64000 units,
    // which make 128000 bytes in UTF-8.
    const auto from = states.size();
    // Fewer UTF-16 units than the limit, but two UTF-8 bytes each.
    bloc->add(AskQuestionEvent{QString(64000, u'\u00e9')});
    ASSERT_TRUE(test::waitUntil([&] { return bloc->isIdle() && !errorsSince(from).isEmpty(); }));
    EXPECT_EQ(errorsSince(from), QStringList{QString::fromLatin1(chat::kMessageTooLarge)});
    // No handshake shows that the size was checked before the socket was opened, and the empty
    // list below that the refused question was not kept as a message.
    EXPECT_TRUE(service.chat().handshakes().isEmpty());
    EXPECT_TRUE(contents().isEmpty());
    EXPECT_FALSE(loaded()->isAnswering);
}

TEST_F(ReportChatTest, ChunksBuildTheAnswerAndOtherConversationsChunksAreDropped)
{
    // Marked final and successful but for the conversation "another": if it were accepted, "not
    // ours" would end up in the answer checked below.
    const QByteArray foreign =
        R"({"payload":{"type":"answer","conversation_id":"another","message":"not ours","question_id":"$question"},)"
        R"("is_final":true,"status":"success"})";
    // One script serves one question, in the order queued. The hold stops the stream after the
    // research chunks and the foreign frame, which lets the test look at the progress text before
    // any answer chunk arrives.
    service.chat().queueScript(
        {ChatStep::chunk(u"research"_s, u"Reading. "_s), ChatStep::chunk(u"research"_s, u"Searching."_s),
         ChatStep::text(foreign), ChatStep::hold(), ChatStep::chunk(u"answer"_s, u"The fee "_s),
         ChatStep::chunk(u"answer"_s, u"is fixed."_s), ChatStep::chunk(u"answer"_s, u""_s, true)});
    // A lone final chunk is a whole answer.
    service.chat().queueScript({ChatStep::chunk(u"answer"_s, u"Complete."_s, true)});
    open(carter, chronology);
    bloc->add(AskQuestionEvent{u"What is the fee?"_s});
    // The two research chunks are joined into one progress text, so the exact match also shows
    // that both have come.
    ASSERT_TRUE(test::waitUntil([this] {
        return loaded() && loaded()->researchMessage &&
               loaded()->researchMessage->message == u"Reading. Searching."_s;
    }));
    EXPECT_TRUE(loaded()->isAnswering);
    // Noted while the stream is held, so the research updates lie before this index and are left
    // out of the count below.
    const auto from = states.size();
    service.chat().release();
    ASSERT_TRUE(test::waitUntil([this] { return answered(); }));
    EXPECT_EQ(contents(), (QStringList{u"Q:What is the fee?"_s, u"A:The fee is fixed."_s}));
    // The first answer chunk cleared the progress text, and every chunk was one updated state.
    int updates = 0;
    for (auto i = from; i < states.size(); ++i) {
        const auto *s = std::get_if<ReportDetailLoadedState>(&states[i]);
        if (!s || !s->conversationUpdated)
            continue;
        ++updates;
        EXPECT_FALSE(s->researchMessage);
    }
    // Three answer chunks follow the hold: "The fee ", "is fixed." and an empty final one. The
    // last adds no text but still makes an update.
    EXPECT_EQ(updates, 3);

    bloc->add(AskQuestionEvent{u"Again?"_s});
    // Four messages are two questions and their answers. Without the count the wait could pass on
    // the first answer, before the second question is taken up.
    ASSERT_TRUE(test::waitUntil([this] { return answered() && contents().size() == 4; }));
    EXPECT_EQ(contents().last(), u"A:Complete."_s);
    EXPECT_TRUE(static_cast<const AnswerMessage &>(*loaded()->messages.last()).isFinal);
}

// A connection that ends before the answer is whole, closed by the service or broken, cannot bring the
// rest: answering ends with an error at once, and the part that came stays, marked as incomplete. A
// question that no answer had begun for gets an empty answer marked the same, so the chat shows it failed.
TEST_F(ReportChatTest, ASocketThatEndsBeforeTheAnswerIsWholeEndsAnsweringAndMarksTheAnswer)
{
    open(carter, chronology);
    const struct {
        const char *name;
        QList<ChatStep> before;
        QString kept;
    } cases[] = {
        {"mid-answer",
         {ChatStep::chunk(u"research"_s, u"Reading."_s), ChatStep::chunk(u"answer"_s, u"Partly"_s)},
         u"Partly"_s},
        {"while researching", {ChatStep::chunk(u"research"_s, u"Reading."_s)}, QString()},
        {"before anything", {}, QString()},
    };
    // Three openings times two endings make six rounds in one conversation. The messages of
    // earlier rounds stay, so the checks work from an offset and not from the start of the list.
    for (const auto &c : cases) {
        for (const ChatStep &end : {ChatStep::close(), ChatStep::drop()}) {
            SCOPED_TRACE(std::string(c.name) +
                         (end.kind == ChatStep::Kind::Close ? ", closed" : ", dropped"));
            service.chat().queueScript(QList<ChatStep>(c.before) << end);
            const auto before = states.size();
            // The list size before the question is also the index of the new question: with 4
            // messages held, the question lands at 4 and its answer at 5.
            const auto asked = loaded() ? loaded()->messages.size() : 0;
            bloc->add(AskQuestionEvent{u"Cut off?"_s});
            ASSERT_TRUE(test::waitUntil([&] {
                return !errorsSince(before).isEmpty() && bloc->isIdle() && loaded() && !loaded()->isAnswering;
            }));
            EXPECT_EQ(errorsSince(before), QStringList{QString::fromLatin1(chat::kConnectionLost)});
            ASSERT_EQ(loaded()->messages.size(), asked + 2) << "the question and its marked answer";
            // With no answer chunk received, kept is empty and the answer reads "A:", so the
            // failed question still has its own entry.
            EXPECT_EQ(contents().mid(asked), (QStringList{u"Q:Cut off?"_s, u"A:"_s + c.kept}));
            const auto &answer = static_cast<const AnswerMessage &>(*loaded()->messages.last());
            EXPECT_TRUE(answer.isInterrupted);
            EXPECT_FALSE(answer.isFinal);
            // The marked answer carries its question's id even when no chunk ever came to supply
            // one.
            EXPECT_EQ(answer.questionId, loaded()->messages.at(asked)->questionId);
            EXPECT_FALSE(loaded()->researchMessage);
        }
    }
}

TEST_F(ReportChatTest, AfterStopChunksAreDroppedButAFailureStillEndsAnswering)
{
    service.chat().queueScript({ChatStep::chunk(u"answer"_s, u"Part one. "_s), ChatStep::hold(),
                                ChatStep::chunk(u"answer"_s, u"Part two."_s), ChatStep::failed()});
    open(carter, chronology);
    bloc->add(AskQuestionEvent{u"Tell me"_s});
    // Two messages mean that the first answer chunk is in. The stream is then on hold, so the stop
    // surely comes before "Part two.".
    ASSERT_TRUE(test::waitUntil([this] { return contents().size() == 2; }));
    bloc->add(StopQuestionEvent{loaded()->currentQuestionId});
    ASSERT_TRUE(test::waitUntil([this] { return bloc->isIdle() && !loaded()->isAnswering; }));
    const auto from = states.size();
    service.chat().release();
    // The failure arrives as one state of its own, without the updated flag.
    ASSERT_TRUE(test::waitUntil([&] { return states.size() > from && bloc->isIdle(); }));
    // Waits for the stream to end, so that the whole script has been sent before the text is
    // compared; otherwise a late "Part two." could go unnoticed.
    ASSERT_TRUE(test::waitUntil([this] { return service.chat().activeStreams() == 0; }));
    EXPECT_EQ(contents(), (QStringList{u"Q:Tell me"_s, u"A:Part one. "_s}));
    const auto *last = std::get_if<ReportDetailLoadedState>(&states.back());
    ASSERT_NE(last, nullptr);
    EXPECT_FALSE(last->isAnswering);
    EXPECT_FALSE(last->conversationUpdated);
}

TEST_F(ReportChatTest, AHistoryEndingWithAQuestionIsAwaitedUntilAPollFindsTheAnswer)
{
    auto &record =
        service.store().conversations().conversation(local::demoAccount().userId, carterConversation, carter);
    // Put at the front because the stored history runs from newest to oldest, while contents()
    // lists the oldest first. The record is a reference into the store, so the answer put in front
    // later is what the poll finds.
    record.messages.prepend(QJsonObject{{u"type"_s, u"question"_s}, {u"message"_s, u"Still open?"_s}});
    open(carter, chronology);
    EXPECT_TRUE(loaded()->isAnswering);
    EXPECT_TRUE(loaded()->isAwaitingAnswer);
    EXPECT_EQ(contents(), QStringList{u"Q:Still open?"_s});

    record.messages.prepend(QJsonObject{{u"type"_s, u"answer"_s}, {u"message"_s, u"Yes."_s}});
    // The poll is triggered by hand, so the test does not depend on a timer.
    bloc->add(PollMessagesEvent{});
    ASSERT_TRUE(test::waitUntil([this] { return bloc->isIdle() && contents().size() == 2; }));
    EXPECT_FALSE(loaded()->isAnswering);
    EXPECT_FALSE(loaded()->isAwaitingAnswer);
}

TEST_F(ReportChatTest, OutgoingFramesAreNeverLoggedAndAReplacedSocketsEndIsIgnored)
{
    // Qt takes the message handler as a plain function pointer, so the lambda cannot capture
    // anything and writes to a static list. The list outlives a run of the test, hence the
    // clearing.
    static QStringList logged;
    logged.clear();
    QLoggingCategory::setFilterRules(u"vesparo.chat.*=true"_s);
    const auto previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext &, const QString &message) { logged << message; });
    open(carter, chronology);
    bloc->add(AskQuestionEvent{u"First"_s});
    ASSERT_TRUE(test::waitUntil([this] { return answered(); }));

    // Another report closes the first socket; its question opens a second one, which later questions use.
    open(stone, stoneSummary);
    bloc->add(AskQuestionEvent{u"Second"_s});
    ASSERT_TRUE(test::waitUntil([this] { return answered(); }));
    bloc->add(AskQuestionEvent{u"Third"_s});
    ASSERT_TRUE(test::waitUntil([this] { return answered() && contents().size() == 4; }));
    // The old handler comes back before the checks, so their own output does not land in the list
    // being checked.
    qInstallMessageHandler(previous);
    QLoggingCategory::setFilterRules(QString());

    EXPECT_EQ(service.chat().handshakes().size(), 2);
    ASSERT_EQ(service.chat().receivedFrames().size(), 3);
    const QString token = QJsonDocument::fromJson(service.chat().receivedFrames().first().toUtf8())
                              .object()
                              .value(u"token"_s)
                              .toString();
    // Every string contains the empty string, so an empty token would match every logged line and
    // make the filter below meaningless.
    ASSERT_FALSE(token.isEmpty());
    EXPECT_TRUE(logged.filter(u"ws: connected"_s).size() == 2) << logged.join(u'\n').toStdString();
    EXPECT_TRUE(logged.filter(token).isEmpty());
    EXPECT_TRUE(logged.filter(u"\"token\""_s).isEmpty()) << "an outgoing frame was logged";
    // The incoming frames were written, so a logged outgoing one would have been caught.
    EXPECT_FALSE(logged.filter(u"message:"_s).isEmpty());
}

} // namespace
} // namespace vesparo
