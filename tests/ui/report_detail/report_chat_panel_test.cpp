/*
 * Opens a report page against the local service and checks where its chat appears at given window
 * widths, what survives a move between the docked panel and the sheet, and what can be done with
 * an answer. The tests act on the view's widgets, then wait until the bloc is idle and both state
 * and widgets have followed. Scripts, faults and stored messages are put in place before the step
 * that reads them. The final test mounts a bare chat on the same bloc to watch it through loading.
 */
#include "conversations/conversation_store.h"
#include "core/string_functions.h"
#include "data/datasources/remote/chat_socket/chat_protocol.h"
#include "presentation/components/chat/chat_input_field.h"
#include "presentation/components/chat/chat_message_list_view.h"
#include "presentation/components/source_file_viewer/source_file_viewer.h"
#include "presentation/home/content_area/report_detail/add_markdown_section_window.h"
#include "presentation/home/content_area/report_detail/report_chatroom.h"
#include "store/service_store.h"

#include "ui/report_detail/report_detail_ui_fixture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QJsonObject>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace std::chrono_literals;

namespace vesparo {
namespace {

using local::ChatStep;
using namespace report_detail;

// Signs in as the demo account before the test body runs. The helpers reach the chat from three
// sides: the stored conversation, the input widget and the bloc's state.
class ReportChatPanelTest : public test::ReportDetailUiFixture {
protected:
    void SetUp() override
    {
        ReportDetailUiFixture::SetUp();
        // Scripted answers advance every 5 ms, so the waits on them stay short.
        service.chat().setStepInterval(5ms);
        signInAs(local::demoAccount());
    }

    // Returns a reference into the service's store, so a test that changes the messages changes
    // what the next poll reads.
    local::ConversationRecord &conversation()
    {
        return service.store().conversations().conversation(local::demoAccount().userId,
                                                            u"conv-carter-report"_s, kCarter);
    }
    // Moves the caret to the end before typing, so a second call appends even when the input was
    // rebuilt with its text already set: "What happened" and then " in April?" give one sentence.
    void type(QPlainTextEdit *input, const QString &text)
    {
        input->setFocus();
        QTextCursor cursor = input->textCursor();
        cursor.movePosition(QTextCursor::End);
        input->setTextCursor(cursor);
        QTest::keyClicks(input, text);
    }
    // Reads the state, not the widgets. It is false while no report is loaded, and it can be true
    // while no chat is visible, as after the resize to 870 px.
    bool chatOpen() const { return loaded() && loaded()->showTallix; }
};

TEST_F(ReportChatPanelTest, AboveEightHundredSeventyPixelsTheChatIsASidePanelOtherwiseASheet)
{
    // 871 and 870 are the two sides of the limit: the panel needs a width strictly above 870.
    open(kCarter, kChronology, {871, 800});
    ASSERT_TRUE(test::waitUntil([&] { return idle() && chatOpen() && view->dockedChat(); }));
    EXPECT_TRUE(view->chatPanel()->isVisible());
    EXPECT_EQ(view->chatPanel()->width(), ReportDetailView::kSidePanelWidth);
    EXPECT_EQ(view->dockedChat()->listSidePadding(), 20) << "docked: no dock-back, the narrow padding";
    // The connecting line lies over the list's top: the list does not move when it shows.
    {
        auto *chat = view->dockedChat();
        const QRect before = chat->messageList()->geometry();
        chat->connectingLine()->show();
        // Growing by one pixel and shrinking again forces two layout passes and ends at the
        // starting size, so a difference from `before` could only come from the line being shown.
        chat->resize(chat->width(), chat->height() + 1);
        chat->resize(chat->width(), chat->height() - 1);
        QCoreApplication::processEvents();
        EXPECT_EQ(chat->messageList()->geometry(), before);
        EXPECT_EQ(chat->connectingLine()->geometry().top(), before.top());
        chat->connectingLine()->hide();
    }
    EXPECT_FALSE(view->chatTopButton()->isVisible());
    EXPECT_TRUE(view->dockedChat()->popOutButton()->isVisible());
    EXPECT_FALSE(view->dockedChat()->dockBackButton()->isVisible());
    shoot(u"report_chat_docked_871"_s);

    // At 870 the open chat is not shown beside the report; the top bar has its button.
    window->window->resize(870, 800);
    // Waits on the panel alone: the state still says open, which is why the press below shows the
    // chat instead of closing it.
    ASSERT_TRUE(test::waitUntil([&] { return !view->chatPanel()->isVisible(); }));
    EXPECT_TRUE(view->chatTopButton()->isVisible());
    // The chat is open but unseen: one press shows it in its sheet.
    QTest::mouseClick(view->chatTopButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return idle() && chatOpen() && view->sheetChat(); }));
    ASSERT_TRUE(view->chatSheetRoute());
    // A sheet opened on a window that is not wide can neither pop out nor dock back, nor shows a file.
    EXPECT_FALSE(view->sheetChat()->dockBackButton()->isVisible());
    EXPECT_FALSE(view->sheetChat()->popOutButton()->isVisible());
    EXPECT_FALSE(view->chatSheetSourceViewer());
    shoot(u"report_chat_sheet_870"_s);
    // Dragged down: the chat closes.
    view->chatSheetRoute()->pop();
    // The state has to follow the sheet. If it stayed open after the pop, the next press of a chat
    // button would start from the wrong side.
    EXPECT_TRUE(test::waitUntil([&] { return idle() && !chatOpen() && !view->sheetChat(); }));

    // At 800 the section list's toggle shows the chat too, in its sheet; its next press closes it.
    window->window->resize(800, 800);
    ASSERT_TRUE(test::waitUntil([&] { return view->chatToggle()->isVisible(); }));
    QTest::mouseClick(view->chatToggle(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return idle() && chatOpen() && view->sheetChat(); }));
    EXPECT_TRUE(view->sheetChat()->isVisible());
    view->chatSheetRoute()->pop(true);
    EXPECT_TRUE(test::waitUntil([&] { return idle() && !chatOpen() && !view->sheetChat(); }));
}

TEST_F(ReportChatPanelTest, TheDockedChatKeepsItsInputClearOfTheFloatingCards)
{
    open(kCarter, kChronology, {1280, 800});
    ASSERT_TRUE(test::waitUntil([&] { return idle() && chatOpen() && view->dockedChat(); }));
    // The upload card of the shell, at the window's bottom right as the shell places it.
    auto *card = new QWidget(window->window.get());
    card->setObjectName(u"FileUploadWindow"_s);
    // In window coordinates this is x 876, y 680, 380 by 120: the card ends 24 px from the right
    // edge and touches the bottom, over the place of the docked input.
    card->setGeometry(1280 - 24 - 380, 800 - 120, 380, 120);
    card->show();
    // Closing and opening the chat makes it lay itself out with the card already on screen.
    QTest::mouseClick(view->chatToggle(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return idle() && !chatOpen(); }));
    QTest::mouseClick(view->chatToggle(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return idle() && chatOpen() && view->dockedChat(); }));
    auto *top = window->window.get();
    // The card is a direct child of the window, so its geometry is in window coordinates; the
    // input's box is mapped to the same origin before the two are compared.
    const auto boxOf = [top](QWidget *w) { return QRect(w->mapTo(top, QPoint(0, 0)), w->size()); };
    ASSERT_TRUE(test::waitUntil([&] {
        return !boxOf(view->dockedChat()->inputField()).intersects(card->geometry());
    })) << "the input stays above the card";
    // The card going away gives the room back.
    const int raised = boxOf(view->dockedChat()->inputField()).bottom();
    card->hide();
    EXPECT_TRUE(test::waitUntil([&] { return boxOf(view->dockedChat()->inputField()).bottom() > raised; }));
}

TEST_F(ReportChatPanelTest, PopOutAndDockBackKeepTheTypedText)
{
    open(kCarter, kChronology);
    ASSERT_TRUE(test::waitUntil([&] { return idle() && view->dockedChat(); }));
    type(view->dockedChat()->input(), u"What happened"_s);

    QTest::mouseClick(view->dockedChat()->popOutButton(), Qt::LeftButton);
    // Both conditions are needed: the sheet may exist before the panel beside the report has gone.
    ASSERT_TRUE(test::waitUntil([&] { return view->sheetChat() && !view->chatPanel()->isVisible(); }));
    EXPECT_EQ(view->sheetChat()->input()->toPlainText(), u"What happened"_s);
    EXPECT_TRUE(view->sheetChat()->dockBackButton()->isVisible());
    EXPECT_FALSE(view->sheetChat()->popOutButton()->isVisible());
    // Popped out on a window wider than 934 px: the wide side padding, read once the panel is placed.
    EXPECT_EQ(view->sheetChat()->listSidePadding(), 32);
    // A docked chat need not exist while the chat is popped out; without one the check compares 20
    // with 20.
    EXPECT_EQ(view->dockedChat() ? view->dockedChat()->listSidePadding() : 20, 20);
    shoot(u"report_chat_popped_out_1280"_s);
    // More text is added in the sheet, so the way back has to carry the newer text and not what
    // was typed before the pop-out.
    type(view->sheetChat()->input(), u" in April?"_s);

    QTest::mouseClick(view->sheetChat()->dockBackButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return !view->chatSheetRoute() && view->dockedChat(); }));
    EXPECT_TRUE(test::waitUntil([&] { return idle() && view->chatPanel()->isVisible(); }));
    EXPECT_TRUE(chatOpen());
    EXPECT_EQ(view->dockedChat()->input()->toPlainText(), u"What happened in April?"_s);
    // The holder keeps it too, for a panel built later from the state alone.
    EXPECT_TRUE(
        test::waitUntil([&] { return idle() && loaded()->chatInputText == u"What happened in April?"_s; }));

    QTest::mouseClick(view->dockedChat()->exitButton(), Qt::LeftButton);
    EXPECT_TRUE(test::waitUntil([&] { return idle() && !chatOpen() && !view->chatPanel()->isVisible(); }));
}

TEST_F(ReportChatPanelTest, PollingRunsOneTimerWhileAnAnswerIsAwaited)
{
    // Newest messages come first in the record. A question at the front with no answer before it
    // leaves the conversation awaiting one, and that is what starts the polling.
    conversation().messages.prepend(QJsonObject{{u"type"_s, u"question"_s}, {u"message"_s, u"Open one?"_s}});
    open(kCarter, kChronology);
    ASSERT_TRUE(test::waitUntil([&] { return idle() && view->pollTimer(); }));
    QTimer *timer = view->pollTimer();
    EXPECT_EQ(timer->interval(), ReportDetailView::kPollIntervalMs);
    EXPECT_TRUE(timer->isActive());
    // Further states that still await keep the same timer.
    view->chooseSection(1);
    ASSERT_TRUE(test::waitUntil([&] { return idle() && loaded()->selectedSectionIndex == 1; }));
    EXPECT_EQ(view->pollTimer(), timer);
    // Counting the children by name would also find a second timer that pollTimer() does not
    // return.
    EXPECT_EQ(view->findChildren<QTimer *>(u"chatPollTimer"_s).size(), 1);

    conversation().messages.prepend(QJsonObject{{u"type"_s, u"answer"_s}, {u"message"_s, u"Yes."_s}});
    // The poll is asked for directly, so the test does not depend on the timer's interval.
    bloc->add(PollMessagesEvent{});
    EXPECT_TRUE(test::waitUntil([&] { return idle() && !loaded()->isAwaitingAnswer && !view->pollTimer(); }));
    // The timer must be gone from the view's children, not merely stopped.
    EXPECT_TRUE(view->findChildren<QTimer *>(u"chatPollTimer"_s).isEmpty());
}

TEST_F(ReportChatPanelTest, ASourceFileWithoutTextShowsDashesInItsSheet)
{
    // A file whose text is null (an empty text still counts as a text: a fresh upload's).
    local::Fault noText;
    noText.path = u"users/{uid}/file/file-mri"_s;
    // With status 200 and its own body the fault is a well-formed reply, so the null raw_text
    // arrives as a loaded file and not as a failed request.
    noText.status = 200;
    noText.count = 5;
    noText.body = R"({"file":{"id":"file-mri","name":"MRI Lumbar Spine.pdf","raw_text":null}})";
    service.injectFault(noText);
    // At 800 px the source file opens in a sheet; the wide test below finds it in the side panel.
    open(kCarter, kChronology, {800, 800});
    ASSERT_TRUE(waitIdle());
    view->followCitation(u"file-mri"_s, u"2"_s);
    ASSERT_TRUE(test::waitUntil([&] { return view->sourceSheetRoute() && idle(); }));
    auto *viewer = qobject_cast<SourceFileViewer *>(view->sourceSheetRoute()->content());
    ASSERT_TRUE(viewer);
    // A null text has to end the loading display. Showing no source and still loading would be two
    // answers at once.
    EXPECT_TRUE(test::waitUntil([&] { return viewer->isShowingNoSource(); }));
    EXPECT_FALSE(viewer->isShowingLoading());
    shoot(u"report_source_without_text_800"_s);
    view->sourceSheetRoute()->pop(true);
    ASSERT_TRUE(test::waitUntil([&] { return !view->sourceSheetRoute(); }));

    // A page that is not a whole number sends nothing.
    for (const QString &page : {u"2.5"_s, u"two"_s, u""_s}) {
        // "2.5", "two" and the empty text all fail as whole numbers, so the citation is dropped
        // before a sheet opens.
        view->followCitation(u"file-er-visit"_s, page);
        EXPECT_FALSE(view->sourceSheetRoute()) << page.toStdString();
    }
    test::processEventsFor(50ms); // asserting no fetch starts
    // This also needs the close of the earlier sheet to have cleared the file it had loaded.
    EXPECT_FALSE(loaded()->sourceFile);
}

TEST_F(ReportChatPanelTest, AskAnswerCopyShortAndAddTheAnswerAsASectionWithFullLinks)
{
    const QString viewer = AppConfig::instance().documentViewerUrl();
    // The link names the file and page twice, in the path and in the fragment. The copy below
    // shortens it while the new section keeps it whole.
    const QString link = u"[MRI p.2]("_s + viewer +
                         u"file-mri/2#file_id=file-mri&file_name=MRI%20Lumbar%20Spine.pdf&page=2)"_s;
    // The script stops at hold() after the research step, which keeps the answering state still
    // for the checks. release() then lets both answer chunks through, and they must be joined into
    // one row.
    service.chat().queueScript({ChatStep::chunk(u"research"_s, u"Reading the report."_s), ChatStep::hold(),
                                ChatStep::chunk(u"answer"_s, u"A disc bulge, "_s),
                                ChatStep::chunk(u"answer"_s, u"see "_s + link + u"."_s, true)});
    open(kCarter, kChronology);
    ASSERT_TRUE(test::waitUntil([&] { return idle() && view->dockedChat(); }));
    ReportChatroom *chat = view->dockedChat();

    // An empty conversation: nothing to start over. Sections come before files among the mentions.
    EXPECT_FALSE(chat->newChatButton()->isEnabled());
    const auto options = chat->offeredMentions();
    // Three sections and at least one file, so the loop over the files below has something to
    // check.
    ASSERT_GE(options.size(), 4);
    QStringList firstLabels;
    for (int i = 0; i < 3; ++i)
        firstLabels << options.at(i).label;
    EXPECT_EQ(firstLabels, (QStringList{u"Summary"_s, u"Treatment Timeline"_s, u"Providers"_s}));
    EXPECT_EQ(options.at(0).data.value(u"section"_s).toString(), u"Summary"_s);
    for (qsizetype i = 3; i < options.size(); ++i)
        EXPECT_TRUE(options.at(i).data.contains(u"file_id"_s)) << options.at(i).label.toStdString();

    // Typing "@" offers the sections before any file.
    type(chat->input(), u"@"_s);
    ASSERT_TRUE(test::waitUntil([&] { return chat->inputField()->suggestionList() != nullptr; }));
    EXPECT_EQ(chat->inputField()->suggestionList()->item(0)->text(), u"Summary"_s);
    // Takes the "@" away again, so the question goes out as plain text.
    QTest::keyClick(chat->input(), Qt::Key_Backspace);
    type(chat->input(), u"What did the MRI show?"_s);
    QTest::keyClick(chat->input(), Qt::Key_Return);
    // The research message is the sign that the script has reached its hold.
    ASSERT_TRUE(test::waitUntil([&] { return loaded()->researchMessage != nullptr; }));
    EXPECT_TRUE(chat->input()->isReadOnly());
    EXPECT_TRUE(chat->inputField()->stopButton()->isVisible());
    EXPECT_TRUE(chat->newChatButton()->isEnabled());
    shoot(u"report_chat_answering_1280"_s);
    service.chat().release();
    ASSERT_TRUE(
        test::waitUntil([&] { return idle() && !loaded()->isAnswering && !chat->input()->isReadOnly(); }));
    const QString full = u"A disc bulge, see "_s + link + u"."_s;
    ASSERT_FALSE(chat->messageList()->rows().isEmpty());
    const auto answerRow = chat->messageList()->rows().last();
    EXPECT_EQ(answerRow.kind, ChatRowData::Kind::Answer);
    EXPECT_TRUE(answerRow.showActions);
    // Asserted, not expected, because this text is the input of both the copy and the new section
    // below.
    ASSERT_EQ(answerRow.text, full);
    shoot(u"report_chat_answered_1280"_s);

    chat->copyAnswer(answerRow.text);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), StringFunctions::simplifySourceLink(full));
    // Guards the check above: if the shortening left the text unchanged, that comparison alone
    // would still pass.
    EXPECT_NE(QGuiApplication::clipboard()->text(), full);
    EXPECT_TRUE(test::waitUntil([&] { return snackText() == u"The message is copied to clipboard"_s; }));

    chat->addAnswerToNewSection(answerRow.text);
    // The window is looked up without a wait, so addAnswerToNewSection() has to open it before it
    // returns.
    auto *sectionWindow = topDialog<AddMarkdownSectionWindow>();
    ASSERT_TRUE(sectionWindow);
    sectionWindow->field()->setText(u"MRI Findings"_s);
    QTest::mouseClick(sectionWindow->addButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return idle() && storedHeaders().contains(u"MRI Findings"_s); }));
    for (const auto &section : storedReport().sections) {
        if (section.header == u"MRI Findings"_s) {
            // The header becomes the first line of the markdown, then a blank line, then the
            // answer with its long link untouched.
            EXPECT_EQ(section.markdown, u"# MRI Findings\n\n"_s + full);
        }
    }

    // The new section's citation opens its page in the side panel, beside the chat.
    ASSERT_TRUE(test::waitUntil([&] { return idle() && loaded()->selectedSectionIndex == 3; }));
    view->followCitation(u"file-mri"_s, u"2"_s);
    ASSERT_TRUE(test::waitUntil([&] { return idle() && view->sourcePanel()->isVisible(); }));
    EXPECT_TRUE(view->chatPanel()->isVisible());
    shoot(u"report_chat_with_source_1280"_s);
}

TEST_F(ReportChatPanelTest, TheInputWaitsForTheReportToLoad)
{
    window = std::make_unique<test::UiTestWindow>(QSize{600, 600});
    // The chat is built before the load event is added, so it receives the loading states from the
    // first one on.
    auto *chat = new ReportChatroom(bloc, {});
    window->pageLayout->addWidget(chat);
    // Checked after the panel's own update of each state.
    int loadingStates = 0;
    // Qt calls slots in the order they were connected. The chat subscribed in its constructor, so
    // it has handled a state before this lambda looks at it. Passing `chat` as context ends the
    // connection with the chat.
    QObject::connect(bloc.get(), &BlocBase::stateChanged, chat, [&] {
        if (const auto *s = loaded(); s && s->isLoading) {
            ++loadingStates;
            EXPECT_TRUE(chat->input()->isReadOnly());
            EXPECT_TRUE(chat->isShowingLoading());
        }
    });
    bloc->add(LoadReportDetailEvent{kCarter, kChronology});
    ASSERT_TRUE(waitIdle());
    // Without this the checks inside the lambda could pass by never having run.
    EXPECT_GT(loadingStates, 0);
    EXPECT_FALSE(chat->input()->isReadOnly());
    EXPECT_FALSE(chat->isShowingLoading());
}

} // namespace
} // namespace vesparo
