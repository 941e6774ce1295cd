// The research road end to end: the real start-up and window against the local service in-process,
// driven through the widgets as a person would.
#include "bloc/global_directory/global_directory_bloc.h"
#include "core/app_config.h"
#include "local_service.h"
#include "presentation/app/my_app.h"
#include "presentation/components/chat/answer_message_item.h"
#include "presentation/components/chat/chat_input_field.h"
#include "presentation/components/chat/chat_message_list_view.h"
#include "presentation/components/markdown_view/citation_link.h"
#include "presentation/components/source_file_viewer/source_file_viewer.h"
#include "presentation/components/warning_dialog.h"
#include "presentation/home/navigation_area/nav_button.h"
#include "presentation/home/navigation_area/navigation_items.h"
#include "presentation/home/research/chatroom.h"
#include "presentation/home/research/conversation_list_area.h"
#include "presentation/home/research/research_screen.h"
#include "presentation/home/research/source_files_area.h"
#include "presentation/home/research/source_files_explorer.h"
#include "presentation/overlay/overlay_host.h"
#include "presentation/overlay/overlay_route.h"
#include "route/app_router.h"
#include "store/demo_seed.h"

#include "support/screenshots.h"
#include "support/test_support.h"
#include "ui/road_fixture.h"

#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <algorithm>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace vesparo {
namespace {

// Works on the page that the app itself builds, so the page is looked up in the window each time
// instead of being held here. research() is null until the route is open, and the helpers built on
// it do not check for that: a test waits for research() before it uses them.
class ResearchRoadTest : public test::RoadFixture {
protected:
    // Set in the constructor so that it already holds when RoadFixture::SetUp() runs.
    ResearchRoadTest() { overlayAnimated = true; }
    void SetUp() override
    {
        RoadFixture::SetUp();
        // Slow enough for the polling in waitUntil() to catch an answer while it is still
        // streaming, which the test insists on having seen.
        service.chat().setStepInterval(60ms);
    }

    ResearchManagement *research() const { return window->findChild<ResearchManagement *>(); }
    ResearchScreen *screen() const { return research()->screen(); }
    // Returns right after the click, without waiting for what it brings. Callers follow it with
    // waitFolder() or a wait on selectedIds(), or the next click could meet the rows of the folder
    // being left.
    void clickRow(QStringView name)
    {
        auto *view = screen()->sourceFilesArea()->explorer()->listView();
        ASSERT_TRUE(test::waitUntil([&] {
            // Being in the model is not enough: until the view has laid the row out its rectangle
            // is empty, and a click at the centre of that would miss it.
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
    // No name stands for the root. Folders are told apart by their bare name, so two of the same
    // name in different places would both pass.
    void waitFolder(const std::optional<QString> &name)
    {
        ASSERT_TRUE(test::waitUntil([&] {
            const auto *s =
                std::get_if<global_directory::DirectoryLoadedState>(&research()->directory()->state());
            // A state that is still loading does not count, so that the next click is not aimed at
            // rows about to be replaced.
            if (!s || s->loading)
                return false;
            return name ? s->currentFolder && s->currentFolder->name() == *name
                        : !s->currentFolder.has_value();
        }));
    }
    QStringList selectedIds() const
    {
        // Stays empty as well while the directory is in another state, so an empty result alone
        // does not prove that nothing is chosen.
        QStringList ids;
        if (const auto *s =
                std::get_if<global_directory::DirectoryLoadedState>(&research()->directory()->state()))
            for (const auto &f : s->selectedFiles)
                ids << f.id;
        return ids;
    }
    // Saves one picture per width, such as research_answer_1280, research_answer_1000 and
    // research_answer_800. Without a screenshot directory it returns at once, closing and resizing
    // nothing, so no step of a test may count on its side effects.
    void shoot(const QString &name)
    {
        if (test::screenshotDir().isEmpty())
            return;
        // Other features' pop-ups (the demo user's invitations) stay out of the pictures.
        window->overlay()->closeAll();
        for (const int width : {1280, 1000, 800}) {
            window->resize(width, 800);
            ASSERT_TRUE(test::waitUntil([&] { return window->width() == width; }));
            // The panels follow the width with an animation.
            ASSERT_TRUE(test::waitForAnimations(window.get()));
            test::saveScreenshot(window.get(), name + u'_' + QString::number(width));
        }
        // Back to the wide layout, which the later steps need: the conversation list is expected
        // to be 360 px wide again once the viewer closes.
        window->resize(1280, 800);
        ASSERT_TRUE(test::waitUntil([&] { return window->width() == 1280; }));
    }
};

// One long walk in which each step starts from what the last one left: the count of three chosen
// files, the single frame sent and the four rows of the second question all build on earlier
// steps, so these cannot be reordered or dropped on their own.
TEST_F(ResearchRoadTest, AskAboutTwoFilesAndAMentionFollowACitationStopAndDelete)
{
    startApp();
    signIn(local::demoAccount());

    auto *navigation = window->findChild<NavigationItems *>();
    ASSERT_TRUE(test::waitUntil([&] { return navigation && navigation->entry(u"Research"_s); }));
    QTest::mouseClick(navigation->entry(u"Research"_s), Qt::LeftButton);
    ASSERT_TRUE(
        test::waitUntil([&] { return window->router()->location() == u"/home/research"_s && research(); }));
    waitFolder(std::nullopt);
    auto *chatroom = screen()->chatroom();
    ASSERT_TRUE(test::waitUntil([&] { return chatroom->page() == 2; })) << "the new-chat page";
    shoot(u"research_new_chat"_s);

    // Two files from the explorer.
    clickRow(u"My Files");
    waitFolder(u"My Files"_s);
    clickRow(u"Forms");
    waitFolder(u"Forms"_s);
    clickRow(u"Retainer Agreement.pdf");
    ASSERT_TRUE(test::waitUntil([&] { return selectedIds().size() == 1; }));
    // The first part of the path leads back to the root. The file chosen in Forms has to outlast
    // the move, since the count of 2 awaited below includes it.
    QTest::mouseClick(screen()->sourceFilesArea()->explorer()->pathArea()->parts().first(), Qt::LeftButton);
    waitFolder(std::nullopt);
    clickRow(u"My Files");
    waitFolder(u"My Files"_s);
    clickRow(u"Firm Templates");
    waitFolder(u"Firm Templates"_s);
    clickRow(u"Demand Template.docx");
    ASSERT_TRUE(test::waitUntil([&] { return selectedIds().size() == 2; }));

    // A third file mentioned with "@".
    auto *input = chatroom->newChatPage()->input();
    EXPECT_TRUE(input->submitButton()->isVisible());
    input->textArea()->setFocus();
    QTest::keyClicks(input->textArea(), u"What do these say about fees, also in @"_s);
    ASSERT_TRUE(
        test::waitUntil([&] { return input->suggestionList() && input->suggestionList()->count() > 0; }));
    // Takes the first row that is neither a divider (an empty label) nor one of the two files
    // already chosen. Picking one of those would leave the count at 2, and the wait for 3 would
    // fail. -1 means that no such row was found.
    int pick = -1;
    for (int row = 0; row < input->suggestionList()->count(); ++row) {
        const QString label = input->suggestionList()->item(row)->text();
        if (!label.isEmpty() && !label.contains(u"Retainer"_s) && !label.contains(u"Demand"_s)) {
            pick = row;
            break;
        }
    }
    ASSERT_GE(pick, 0);
    // Below the selected files, the list walks the user's own folders first, then the cases' folders.
    {
        // The new-chat page lists no selected files first; after a divider, only the rest counts.
        QStringList others;
        // Each divider empties the list, so only the labels after the last one remain: "A", "",
        // "B", "C" leaves "B", "C". With no divider every label is kept.
        for (int row = 0; row < input->suggestionList()->count(); ++row) {
            const QString label = input->suggestionList()->item(row)->text();
            if (label.isEmpty())
                others.clear();
            else
                others << label;
        }
        ASSERT_FALSE(others.isEmpty());
        EXPECT_TRUE(others.first().startsWith(u"My Files"_s)) << others.join(u" | "_s).toStdString();
        // From the first label outside "My Files" on, none may be inside it again: My Files, My
        // Files, case passes, while My Files, case, My Files fails. If there are no case folders
        // the range is empty and the check holds.
        const auto firstCase = std::find_if(others.cbegin(), others.cend(),
                                            [](const QString &l) { return !l.startsWith(u"My Files"_s); });
        EXPECT_TRUE(std::all_of(firstCase, others.cend(), [](const QString &l) {
            return !l.startsWith(u"My Files"_s);
        })) << others.join(u" | "_s).toStdString();
    }
    const QString mentioned = input->suggestionList()->item(pick)->text();
    // Counts what has reached the service's store, not what the page has sent, so the count can
    // trail the selection and is waited for separately.
    const auto mentionEvents = [&] {
        return std::count_if(
            service.store().data().usageEvents.cbegin(), service.store().data().usageEvents.cend(),
            [](const auto &e) { return e.event == u"vs_user_research-mentioned-files_changed"_s; });
    };
    input->pickSuggestion(pick);
    ASSERT_TRUE(test::waitUntil([&] { return selectedIds().size() == 3; })) << "the mention selects its file";
    ASSERT_TRUE(test::waitUntil([&] { return mentionEvents() == 1; }));
    // Dropping the mention (its blank, then one of its letters) deselects the file with one event.
    QTest::keyClick(input->textArea(), Qt::Key_Backspace);
    QTest::keyClick(input->textArea(), Qt::Key_Backspace);
    ASSERT_TRUE(test::waitUntil([&] { return selectedIds().size() == 2; }));
    // One event for the mention and one for dropping it. The wait ends as soon as the count is 2,
    // so the pause and the second check are what would catch a surplus event from the second
    // Backspace.
    ASSERT_TRUE(test::waitUntil([&] { return mentionEvents() == 2; }));
    test::processEventsFor(300ms); // nothing more arrives
    EXPECT_EQ(mentionEvents(), 2);
    // Mentioned again for the question.
    QTest::keyClicks(input->textArea(), u" @"_s);
    // The row is used again by its number, so the list must first reach past it. The same label
    // there shows that dropping the mention brought the earlier order back.
    ASSERT_TRUE(
        test::waitUntil([&] { return input->suggestionList() && input->suggestionList()->count() > pick; }));
    ASSERT_EQ(input->suggestionList()->item(pick)->text(), mentioned);
    input->pickSuggestion(pick);
    ASSERT_TRUE(test::waitUntil([&] { return selectedIds().size() == 3; }));
    QTest::keyClicks(input->textArea(), u"?"_s);
    QTest::keyClick(input->textArea(), Qt::Key_Return);

    // The answer streams into the new conversation.
    ASSERT_TRUE(test::waitUntil([&] { return chatroom->page() == 3; }));
    auto *list = chatroom->messageList();
    bool sawStreaming = false;
    // The condition also takes notes: each poll looks for a streaming answer and remembers it,
    // because the flag is gone once the answer is complete. The wait ends when the last row is an
    // answer that offers its actions, with a longer limit since the answer arrives step by step.
    ASSERT_TRUE(test::waitUntil(
        [&] {
            const auto &rows = list->rows();
            for (const auto &row : rows)
                sawStreaming = sawStreaming || (row.kind == ChatRowData::Kind::Answer && row.isStreaming);
            return !rows.isEmpty() && rows.last().kind == ChatRowData::Kind::Answer &&
                   rows.last().showActions;
        },
        30s));
    EXPECT_TRUE(sawStreaming);
    EXPECT_TRUE(list->rows().first().text.startsWith(u"What do these say about fees, also in @"_s));
    EXPECT_TRUE(list->rows().first().text.contains(u" @"_s + mentioned))
        << list->rows().first().text.toStdString();
    // The reader sees the mention's label only; the marker with the file's id must stay out of the
    // row, yet be in the frame that was sent.
    EXPECT_FALSE(list->rows().first().text.contains(u"<!--"_s));
    const auto &sent = service.chat().receivedFrames();
    // Exactly one frame, so Return sent the question once and picking the mentions sent nothing.
    ASSERT_EQ(sent.size(), 1);
    // The quotes are looked for with a backslash before them because the message is a string
    // inside the frame's JSON.
    EXPECT_TRUE(sent.first().contains(u"<!-- {\\\"file_id\\\":"_s)) << sent.first().toStdString();
    shoot(u"research_answer"_s);

    // A citation opens its file at its page beside the chat.
    const qsizetype answerRow = list->rows().size() - 1;
    const QString viewerBase = AppConfig::instance().documentViewerUrl();
    // Gives a point in the viewport over a link of the answer that belongs to the document viewer,
    // or nothing if the answer has none.
    const auto at = list->findHit(answerRow, ChatMessageItem::Hit::Link, viewerBase);
    ASSERT_TRUE(at.has_value());
    // The link under that same point tells which file and page to expect, so the checks follow
    // whatever the answer cites instead of fixed ids.
    const auto hit = list->item(answerRow)->hitAt(list->rowRect(answerRow), *at);
    const auto citation = parseCitationLink(hit.href, viewerBase);
    ASSERT_EQ(citation.kind, LinkTarget::Kind::Citation);
    EXPECT_FALSE(hit.tooltip.isEmpty()) << "citations show their source on hover";
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, *at);
    ASSERT_TRUE(test::waitUntil([&] {
        return screen()->isShowingSource() && screen()->viewer()->file() &&
               screen()->viewer()->file()->id == citation.fileId;
    }));
    // Waited for apart from the file, as the viewer may have the file before it reaches the page.
    // The link carries the page as text; toInt() turns anything but a number into 0.
    ASSERT_TRUE(test::waitUntil([&] { return screen()->viewer()->currentPage() == citation.page.toInt(); }));
    // The panel changes its width with an animation, so the target is checked at once; the real
    // width is waited for after the viewer has closed.
    EXPECT_EQ(screen()->conversationList()->targetWidth(), 0);
    shoot(u"research_citation"_s);
    // Closing the viewer brings back the list and the panels.
    QToolButton *close = nullptr;
    // Other buttons of the viewer may carry the same tooltip while hidden, so only a visible one
    // is accepted.
    for (auto *button : screen()->viewer()->findChildren<QToolButton *>())
        if (button->toolTip() == u"Close"_s && button->isVisible())
            close = button;
    ASSERT_TRUE(close);
    QTest::mouseClick(close, Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return !screen()->isShowingSource(); }));
    EXPECT_EQ(screen()->conversationList()->targetWidth(), 360);
    ASSERT_TRUE(test::waitUntil([&] { return screen()->conversationList()->width() == 360; }));

    // A second question, stopped mid-stream.
    service.chat().queueScript({local::ChatStep::chunk(u"answer"_s, u"Partly "_s), local::ChatStep::hold(),
                                local::ChatStep::chunk(u"answer"_s, u"never shown"_s),
                                local::ChatStep::chunk(u"answer"_s, u"."_s, true)});
    // The script queued above sends "Partly " and then holds until release(), so Stop is sure to
    // be pressed mid-stream however slow the machine is. A conversation is open now, so the
    // question goes into the room's own input and not the new-chat page's.
    auto *roomInput = chatroom->input();
    roomInput->textArea()->setFocus();
    QTest::keyClicks(roomInput->textArea(), u"And the deadline?"_s);
    QTest::keyClick(roomInput->textArea(), Qt::Key_Return);
    // At least four rows: the first question and its answer, then the second question and the row
    // for its reply.
    ASSERT_TRUE(
        test::waitUntil([&] { return roomInput->stopButton()->isVisible() && list->rows().size() >= 4; }));
    // Stop is pressed only once part of the answer shows; pressed earlier, it would test a
    // question stopped before any reply.
    ASSERT_TRUE(test::waitUntil([&] {
        return std::any_of(list->rows().cbegin(), list->rows().cend(),
                           [](const ChatRowData &r) { return r.text == u"Partly "_s; });
    }));
    QTest::mouseClick(roomInput->stopButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return roomInput->submitButton()->isVisible(); }));
    // Released only after the stop, so that the service can go on to the text that must not
    // appear. Looking for that text means something only when the stream has ended and late frames
    // have had time to arrive, hence the wait and the pause before the loop.
    service.chat().release();
    ASSERT_TRUE(test::waitUntil([&] { return service.chat().activeStreams() == 0; }));
    test::processEventsFor(200ms); // the rest of the stopped stream must not show
    for (const auto &row : list->rows())
        EXPECT_FALSE(row.text.contains(u"never shown"_s));

    // Deleting the conversation.
    auto *conversations = screen()->conversationList();
    ASSERT_GE(conversations->model()->rowCount(), 1);
    conversations->openMenu(0);
    ASSERT_TRUE(test::waitUntil([&] { return conversations->openMenuWidget() != nullptr; }));
    QTest::mouseClick(conversations->openMenuWidget()->findChildren<QAbstractButton *>().first(),
                      Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return dialog<WarningDialog>() != nullptr; }));
    // Read while the dialog is still open, before anything is deleted. The list may hold other
    // conversations, so the check is for one fewer and not for an empty list.
    const auto before = conversations->model()->rowCount();
    QTest::mouseClick(dialog<WarningDialog>()->yesButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return window->overlay()->currentSnackBar() != nullptr; }));
    EXPECT_EQ(window->overlay()->currentSnackBar()->text(), u"The conversation has been deleted"_s);
    // Waited for separately, since the message and the shorter list need not come at the same
    // moment.
    ASSERT_TRUE(test::waitUntil([&] { return conversations->model()->rowCount() == before - 1; }));

    // The narrow window's sheets, for a look by eye.
    if (!test::screenshotDir().isEmpty()) {
        window->overlay()->closeAll();
        window->resize(800, 800);
        // The two buttons sit in the top bar, so it has to be visible before they can be clicked.
        ASSERT_TRUE(test::waitUntil([&] { return chatroom->topBar()->isVisible(); }));
        for (auto *button :
             {chatroom->topBar()->conversationsButton(), chatroom->topBar()->sourceFilesButton()}) {
            QTest::mouseClick(button, Qt::LeftButton);
            ASSERT_TRUE(test::waitUntil([&] { return window->overlay()->topRoute() != nullptr; }));
            ASSERT_TRUE(test::waitForAnimations(window.get())) << "the sheet slides in";
            test::saveScreenshot(window.get(),
                                 u"research_sheet_"_s + button->toolTip().replace(u' ', u'_') + u"_800"_s);
            // The sheet must be gone before the next button is clicked, or the wait for a top
            // route would be met by the old sheet and the picture would show the wrong one.
            window->overlay()->closeAll();
            ASSERT_TRUE(test::waitUntil([&] { return window->overlay()->topRoute() == nullptr; }));
        }
    }
}

} // namespace
} // namespace vesparo
