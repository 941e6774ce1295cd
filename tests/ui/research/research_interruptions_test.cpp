// The research page when the service lets it down: a folder that does not load, and a question whose
// answer never comes.
#include "data/datasources/remote/chat_socket/chat_protocol.h"
#include "domain/entities/conversation/interrupted_answer.h"
#include "presentation/components/chat/chat_input_field.h"
#include "presentation/components/chat/chat_message_list_view.h"
#include "presentation/home/research/chatroom.h"
#include "presentation/home/research/source_files_area.h"
#include "presentation/home/research/source_files_explorer.h"

#include "support/shifted_clock.h"
#include "ui/research/research_fixture.h"

#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace vesparo {
namespace {

using namespace global_directory;

class ResearchInterruptionsTest : public test::ResearchFixture {
protected:
    research::SourceFilesExplorer *explorer() const { return screen()->sourceFilesArea()->explorer(); }
    research::SelectedFilesSection *selectedSection() const
    {
        return screen()->selectedFilesArea()->section();
    }
    // Clicks the row named `name` of the open folder, as the mouse does.
    void clickRow(const QString &name)
    {
        auto *view = explorer()->listView();
        ASSERT_TRUE(test::waitUntil([&] {
            for (int row = 0; row < view->model()->rowCount(); ++row)
                if (view->model()->index(row).data().toString() == name)
                    return true;
            return false;
        }));
        for (int row = 0; row < view->model()->rowCount(); ++row) {
            const auto index = view->model()->index(row);
            if (index.data().toString() == name) {
                QTest::mouseClick(view->list()->viewport(), Qt::LeftButton, {},
                                  view->list()->visualRect(index).center());
                return;
            }
        }
    }
    bool showsFolder(const std::optional<QString> &name) const
    {
        const auto *s = directoryState();
        if (!s || s->loading)
            return false;
        return name ? s->currentFolder && s->currentFolder->name() == *name : !s->currentFolder.has_value();
    }

    // A stored question asked `ago` before now, as the service lists it.
    static QJsonObject question(const QString &text, std::chrono::milliseconds ago)
    {
        return {{u"type"_s, u"question"_s},
                {u"message"_s, text},
                {u"date_created"_s,
                 QDateTime::currentDateTimeUtc().addMSecs(-ago.count()).toString(Qt::ISODateWithMs)}};
    }
    void select(const QString &conversationId)
    {
        conversations->add(SelectConversationEvent{conversationId});
        ASSERT_TRUE(test::waitUntil([&] {
            return loaded() && loaded()->selectedConversationId == conversationId &&
                   !loaded()->chatroomLoading && conversations->isIdle();
        }));
    }
    QList<ChatRowData::Kind> rowKinds() const
    {
        QList<ChatRowData::Kind> kinds;
        for (const auto &row : screen()->chatroom()->messageList()->rows())
            kinds << row.kind;
        return kinds;
    }
};

// A folder that does not load says so, with "Try Again", and nothing is left waiting: the files chosen so
// far stay chosen (and the question can still be asked about them), and trying again opens the folder.
TEST_F(ResearchInterruptionsTest, AFolderThatDoesNotLoadSaysSoKeepsTheChoiceAndCanBeTriedAgain)
{
    // The page's first load.
    service.injectFault({.path = u"users/{uid}/folders_and_files"_s, .status = 500});
    openPage();
    ASSERT_TRUE(test::waitUntil([&] { return explorer()->failureBar()->isVisible(); }));
    EXPECT_EQ(shownErrors, 1);
    EXPECT_EQ(selectedSection()->page(), 0) << "\"No file is selected\", not a loading line";
    EXPECT_FALSE(explorer()->isShowingLoading());
    QTest::mouseClick(explorer()->retryButton(), Qt::LeftButton);
    ASSERT_TRUE(
        test::waitUntil([&] { return showsFolder(std::nullopt) && directoryState()->directoryLoaded; }));
    EXPECT_FALSE(explorer()->failureBar()->isVisible());

    // A folder opened later, with a file already chosen.
    clickRow(u"My Files"_s);
    ASSERT_TRUE(test::waitUntil([&] { return showsFolder(u"My Files"_s); }));
    clickRow(u"Forms"_s);
    ASSERT_TRUE(test::waitUntil([&] { return showsFolder(u"Forms"_s); }));
    clickRow(u"Retainer Agreement.pdf"_s);
    ASSERT_TRUE(test::waitUntil([&] { return selectedIds() == QStringList{u"file-retainer"_s}; }));
    QTest::mouseClick(explorer()->pathArea()->parts().first(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return showsFolder(std::nullopt); }));
    service.injectFault({.path = u"users/{uid}/folders_and_files"_s, .status = 500});
    clickRow(u"My Files"_s);
    ASSERT_TRUE(
        test::waitUntil([&] { return explorer()->failureBar()->isVisible() && showsFolder(std::nullopt); }));
    EXPECT_EQ(shownErrors, 2);
    EXPECT_FALSE(explorer()->isVeiled());
    EXPECT_EQ(selectedSection()->page(), 2);
    EXPECT_EQ(selectedSection()->model()->files().size(), 1);
    auto *input = screen()->chatroom()->newChatPage()->input();
    QTest::keyClicks(input->textArea(), u"Any fees?"_s);
    EXPECT_TRUE(input->submitButton()->isEnabled()) << "the chosen file is still there to ask about";

    QTest::mouseClick(explorer()->retryButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return showsFolder(u"My Files"_s); }));
    EXPECT_FALSE(explorer()->failureBar()->isVisible());
    EXPECT_EQ(selectedIds(), QStringList{u"file-retainer"_s});
}

// A stored history that ends with a question is polled while its answer may still come, and no longer:
// past the wait from the question's time the question is marked as unanswered, the replying dots and
// Stop go, the polling ends and Return asks again.
TEST_F(ResearchInterruptionsTest, AQuestionWhoseAnswerNeverCameIsMarkedOnceTheWaitIsOver)
{
    auto shifted = std::make_shared<test::ShiftedClock>();
    conversations->close();
    conversations = ConversationBloc::create<ConversationBloc>(repository, shifted);
    const QStringList files{u"file-retainer"_s};
    const QString old =
        seedConversation(u"Old"_s, files, {question(u"Any fees?"_s, chat::kAnswerWait + 1min)});
    const QString recent = seedConversation(u"Recent"_s, files, {question(u"Any dates?"_s, 1min)});
    openPage();
    const QString mark = QString::fromLatin1(chat::kUnansweredNote);
    using Kind = ChatRowData::Kind;
    auto *room = screen()->chatroom();

    // Asked before the wait: marked when read, never polled.
    select(old);
    ASSERT_TRUE(test::waitUntil([&] { return rowKinds() == QList<Kind>{Kind::Question, Kind::Answer}; }));
    EXPECT_EQ(room->messageList()->rows().last().text, mark);
    EXPECT_FALSE(screen()->isPolling());
    EXPECT_FALSE(loaded()->isAnswering);
    EXPECT_TRUE(room->input()->submitButton()->isVisible());
    // Return asks it again.
    ASSERT_TRUE(test::waitUntil([&] { return selectedIds() == files; }));
    room->input()->textArea()->setFocus();
    QTest::keyClicks(room->input()->textArea(), u"Any fees at all?"_s);
    ASSERT_TRUE(room->input()->enabledSendMessage());
    QTest::keyClick(room->input()->textArea(), Qt::Key_Return);
    ASSERT_TRUE(test::waitUntil([&] { return service.chat().receivedFrames().size() == 1; }));

    // Asked a minute ago: awaited, with the dots and Stop, and polled until the wait is over.
    select(recent);
    ASSERT_TRUE(test::waitUntil([&] { return screen()->isPolling(); }));
    EXPECT_EQ(rowKinds(), (QList<Kind>{Kind::Question, Kind::Replying}));
    EXPECT_TRUE(room->input()->stopButton()->isVisible());
    const auto loads = [&] {
        return received(u"users/{user}/conversations/"_s + recent + u"/messages"_s).size();
    };
    const auto before = loads();
    window->clock->advance(ResearchScreen::kPollInterval);
    ASSERT_TRUE(test::waitUntil([&] { return loads() == before + 1 && conversations->isIdle(); }));
    EXPECT_TRUE(screen()->isPolling()) << "still within the wait";
    shifted->advance(chat::kAnswerWait);
    window->clock->advance(ResearchScreen::kPollInterval);
    ASSERT_TRUE(test::waitUntil([&] { return !screen()->isPolling(); }));
    EXPECT_EQ(rowKinds(), (QList<Kind>{Kind::Question, Kind::Answer}));
    EXPECT_EQ(room->messageList()->rows().last().text, mark);
    EXPECT_FALSE(room->input()->stopButton()->isVisible());
    const auto polled = loads();
    window->clock->advance(ResearchScreen::kPollInterval * 3);
    test::SessionFixture::settle(); // nothing more is asked for
    EXPECT_EQ(loads(), polled);
}

} // namespace
} // namespace vesparo
