// The research question being typed, through the real start-up against the local service: it outlives
// a visit to another page and a refused session for the user who typed it, and goes with a sign-out the
// user asks for.
#include "bloc/auth/auth_bloc.h"
#include "bloc/global_directory/global_directory_bloc.h"
#include "conversations/conversation_store.h"
#include "presentation/app/app_scope.h"
#include "presentation/components/chat/chat_input_field.h"
#include "presentation/components/notice_dialog.h"
#include "presentation/home/research/chatroom.h"
#include "presentation/home/research/research_screen.h"
#include "presentation/home/research/source_files_area.h"
#include "presentation/home/research/source_files_explorer.h"
#include "store/service_store.h"

#include "support/screenshots.h"
#include "support/test_support.h"
#include "ui/road_fixture.h"

#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace vesparo {
namespace {

const QString kResearch = u"/home/research"_s;

class ResearchDraftRoadTest : public test::RoadFixture {
protected:
    ResearchManagement *research() const
    {
        return window->routerView() ? window->routerView()->findChild<ResearchManagement *>() : nullptr;
    }
    ChatInputField *newChatInput() const
    {
        return research() ? research()->screen()->chatroom()->newChatPage()->input() : nullptr;
    }
    // The research page, its new-chat page shown and the root of the files loaded.
    void openResearch()
    {
        ASSERT_TRUE(window->router()->go(kResearch));
        ASSERT_TRUE(test::waitUntil([&] {
            const auto *files =
                research()
                    ? std::get_if<global_directory::DirectoryLoadedState>(&research()->directory()->state())
                    : nullptr;
            return files && files->directoryLoaded && research()->screen()->chatroom()->page() == 2;
        }));
    }
    QString typed() const { return newChatInput()->textArea()->toPlainText(); }
    void clickRow(const QString &name)
    {
        auto *view = research()->screen()->sourceFilesArea()->explorer()->listView();
        ASSERT_TRUE(test::waitUntil([&] {
            const auto *s =
                std::get_if<global_directory::DirectoryLoadedState>(&research()->directory()->state());
            if (!s || s->loading)
                return false;
            for (int row = 0; row < view->model()->rowCount(); ++row)
                if (view->model()->index(row).data().toString() == name)
                    return !view->list()->visualRect(view->model()->index(row)).isEmpty();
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
};

TEST_F(ResearchDraftRoadTest, TheQuestionBeingTypedOutlivesAnotherPageAndARefusedSessionForItsUser)
{
    const QString question = u"What do the fees come to?"_s;
    startApp();
    signIn(local::demoAccount());
    closeHomeWindows();
    openResearch();
    newChatInput()->textArea()->setFocus();
    QTest::keyClicks(newChatInput()->textArea(), question);

    // Another page and back.
    ASSERT_TRUE(window->router()->go(u"/home/cases"_s));
    ASSERT_TRUE(test::waitUntil([&] { return research() == nullptr; }));
    openResearch();
    EXPECT_EQ(typed(), question);

    // Asked as the identity service refuses the session: the new conversation is never made, and the
    // user is signed out.
    clickRow(u"My Files"_s);
    clickRow(u"Forms"_s);
    clickRow(u"Retainer Agreement.pdf"_s);
    ASSERT_TRUE(test::waitUntil([&] { return newChatInput()->enabledSendMessage(); }));
    const auto conversations = [&] {
        return service.store().conversations().conversations(local::demoAccount().userId, {}).size();
    };
    const auto before = conversations();
    refuseTheSession();
    newChatInput()->textArea()->setFocus();
    QTest::keyClick(newChatInput()->textArea(), Qt::Key_Return);
    expectSessionExpired();
    EXPECT_EQ(conversations(), before) << "nothing reached the service";

    // The same user, back: the question is there to ask again.
    signIn(local::demoAccount());
    closeHomeWindows();
    openResearch();
    EXPECT_EQ(typed(), question);
    test::saveScreenshot(window.get(), u"research_draft_restored_1280"_s);

    // Asked now: once the service has the question nothing of it is kept.
    clickRow(u"My Files"_s);
    clickRow(u"Forms"_s);
    clickRow(u"Retainer Agreement.pdf"_s);
    ASSERT_TRUE(test::waitUntil([&] { return newChatInput()->enabledSendMessage(); }));
    newChatInput()->textArea()->setFocus();
    QTest::keyClick(newChatInput()->textArea(), Qt::Key_Return);
    ASSERT_TRUE(test::waitUntil([&] { return conversations() == before + 1; }));
    ASSERT_TRUE(test::waitUntil([&] { return research()->screen()->chatroom()->page() == 3; }));
    ASSERT_TRUE(window->router()->go(u"/home/cases"_s));
    ASSERT_TRUE(test::waitUntil([&] { return research() == nullptr; }));
    ASSERT_TRUE(window->router()->go(kResearch));
    ASSERT_TRUE(test::waitUntil([&] { return research() && research()->screen()->chatroom()->page() >= 2; }));
    EXPECT_EQ(typed(), QString());
    EXPECT_EQ(research()->screen()->chatroom()->input()->textArea()->toPlainText(), QString());

    // A sign-out the user asks for lets what was typed go.
    research()->screen()->chatroom()->input()->textArea()->setFocus();
    QTest::keyClicks(research()->screen()->chatroom()->input()->textArea(), u"Not for later."_s);
    window->appScope()->authBloc()->add(LogoutEvent{});
    ASSERT_TRUE(test::waitUntil([&] { return location() == u"/auth"_s; }));
    signIn(local::demoAccount());
    closeHomeWindows();
    ASSERT_TRUE(window->router()->go(kResearch));
    ASSERT_TRUE(test::waitUntil([&] { return research() && research()->screen()->chatroom()->page() >= 2; }));
    EXPECT_EQ(research()->screen()->chatroom()->input()->textArea()->toPlainText(), QString());
    EXPECT_EQ(typed(), QString());
}

} // namespace
} // namespace vesparo
