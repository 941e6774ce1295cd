// The report chat's history ending in a question whose answer never came: awaited for a bounded time
// from the question's time, then marked as unanswered, with the polling ended and the input free.
#include "conversations/conversation_store.h"
#include "data/datasources/remote/chat_socket/chat_protocol.h"
#include "domain/entities/conversation/interrupted_answer.h"
#include "presentation/components/chat/chat_input_field.h"
#include "presentation/components/chat/chat_message_list_view.h"
#include "presentation/home/content_area/report_detail/report_chatroom.h"
#include "store/service_store.h"

#include "support/shifted_clock.h"
#include "ui/report_detail/report_detail_ui_fixture.h"

#include <QJsonObject>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace std::chrono_literals;

namespace vesparo {
namespace {

using namespace report_detail;

class ReportChatOverdueTest : public test::ReportDetailUiFixture {
protected:
    void SetUp() override
    {
        ReportDetailUiFixture::SetUp();
        signInAs(local::demoAccount());
        // The same holder on a clock the test moves on; its short pauses still pass by themselves.
        bloc->close();
        bloc = ReportDetailBloc::create<ReportDetailBloc>(
            std::make_shared<ReportDetailRepository>(api, api, api, provider,
                                                     QUrl(AppConfig::instance().chatSocketUrl())),
            shifted);
    }

    local::ConversationRecord &conversation()
    {
        return service.store().conversations().conversation(local::demoAccount().userId,
                                                            u"conv-carter-report"_s, kCarter);
    }
    static QJsonObject question(const QString &text, std::chrono::milliseconds ago)
    {
        return {{u"type"_s, u"question"_s},
                {u"message"_s, text},
                {u"date_created"_s,
                 QDateTime::currentDateTimeUtc().addMSecs(-ago.count()).toString(Qt::ISODateWithMs)}};
    }
    QList<ChatRowData::Kind> rowKinds(ReportChatroom *chat) const
    {
        QList<ChatRowData::Kind> kinds;
        for (const auto &row : chat->messageList()->rows())
            kinds << row.kind;
        return kinds;
    }

    // The history's last question shows as unanswered, nothing polls, and Return sends a new question.
    void expectMarkedAndAskAgain(ReportChatroom *chat)
    {
        using Kind = ChatRowData::Kind;
        ASSERT_TRUE(
            test::waitUntil([&] { return idle() && !loaded()->isAwaitingAnswer && !view->pollTimer(); }));
        EXPECT_FALSE(loaded()->isAnswering);
        const auto kinds = rowKinds(chat);
        EXPECT_EQ(kinds.mid(kinds.size() - 2), (QList<Kind>{Kind::Question, Kind::Answer}));
        EXPECT_EQ(chat->messageList()->rows().last().text, QString::fromLatin1(chat::kUnansweredNote));
        EXPECT_FALSE(chat->inputField()->stopButton()->isVisible());
        const auto frames = service.chat().receivedFrames().size();
        chat->input()->setFocus();
        QTest::keyClicks(chat->input(), u"Asked again?"_s);
        QTest::keyClick(chat->input(), Qt::Key_Return);
        ASSERT_TRUE(test::waitUntil([&] { return service.chat().receivedFrames().size() == frames + 1; }));
    }

    std::shared_ptr<test::ShiftedClock> shifted = std::make_shared<test::ShiftedClock>();
};

// Read after its wait is over: marked at once, never polled, and Return asks again.
TEST_F(ReportChatOverdueTest, AQuestionReadAfterItsWaitIsMarkedAndNotPolled)
{
    conversation().messages.prepend(question(u"What did the MRI show?"_s, chat::kAnswerWait + 1min));
    open(kCarter, kChronology);
    ASSERT_TRUE(test::waitUntil([&] { return idle() && view->dockedChat(); }));
    expectMarkedAndAskAgain(view->dockedChat());
}

// Read within its wait: awaited with the dots and Stop and polled, until a poll past the wait marks it.
TEST_F(ReportChatOverdueTest, AQuestionPolledPastItsWaitIsMarkedAndThePollingEnds)
{
    conversation().messages.prepend(question(u"What did the MRI show?"_s, 1min));
    open(kCarter, kChronology);
    ASSERT_TRUE(test::waitUntil([&] { return idle() && view->dockedChat() && view->pollTimer(); }));
    ReportChatroom *chat = view->dockedChat();
    EXPECT_EQ(rowKinds(chat).mid(rowKinds(chat).size() - 2),
              (QList<ChatRowData::Kind>{ChatRowData::Kind::Question, ChatRowData::Kind::Replying}));
    EXPECT_TRUE(chat->inputField()->stopButton()->isVisible());
    bloc->add(PollMessagesEvent{});
    ASSERT_TRUE(test::waitUntil([&] { return idle(); }));
    EXPECT_TRUE(view->pollTimer()) << "still within the wait";
    shifted->advance(chat::kAnswerWait);
    bloc->add(PollMessagesEvent{});
    expectMarkedAndAskAgain(chat);
}

} // namespace
} // namespace vesparo
