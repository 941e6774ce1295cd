// The report page and its chat as the application builds them (the real page registration, the
// application's holders) against the local service: what the service records of their use, New Chat,
// failures of the chat while a section is being edited, read access in the chat, and the layout at the
// window's breakpoints.
#include "conversations/conversation_store.h"
#include "domain/entities/conversation/interrupted_answer.h"
#include "presentation/components/chat/chat_input_field.h"
#include "presentation/components/chat/chat_message_list_view.h"
#include "presentation/components/markdown_view/markdown_view.h"
#include "presentation/components/notice_dialog.h"
#include "presentation/components/warning_dialog.h"
#include "presentation/home/content_area/report_detail/action_bar.h"
#include "presentation/home/content_area/report_detail/add_markdown_section_window.h"
#include "presentation/home/content_area/report_detail/report_chatroom.h"
#include "presentation/home/content_area/report_detail/report_content_section.h"
#include "presentation/home/content_area/report_detail/report_detail_view.h"
#include "presentation/home/content_area/report_detail/report_section_editing.h"
#include "presentation/home/content_area/report_detail/section_edit_sheet.h"
#include "store/service_store.h"
#include "support/screenshots.h"
#include "ui/accessible_names.h"
#include "ui/contact/contact_page_fixture.h"
#include "ui/text_area_lines.h"

#include <QAbstractTextDocumentLayout>
#include <QClipboard>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QJsonObject>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTcpServer>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>
#include <QToolButton>
#include <QToolTip>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace vesparo {
namespace {

using local::ChatStep;

const QString kCase = u"case-carter"_s;
// Serves both as the page to open and as the path a usage event must carry to count in recorded().
const QString kReportPage = u"/home/cases/case-carter/reports/report-carter-chronology"_s;

// Runs the report page inside the application's own window and router. A test opens the page with
// openReport(), acts through the view found in the router, and then reads the outcome from the
// widgets, the overlay's routes or the service's store. Nothing here caches the view or a dialog,
// since navigation and closing replace them.
class ReportChatRoadTest : public test::ContactPageFixture {
protected:
    void SetUp() override
    {
        ContactPageFixture::SetUp();
        service.chat().setStepInterval(5ms);
    }

    // Searches the router afresh on each call, so after a navigation it yields the page now in
    // place. It is null before the window or its router exists, which lets the waits poll it from
    // the start.
    ReportDetailView *view() const
    {
        return window && window->routerView() ? window->routerView()->findChild<ReportDetailView *>()
                                              : nullptr;
    }
    // The view existing is not enough: it must be visible, its stack must be at index 1 and a
    // section must be chosen.
    bool shown() const
    {
        auto *v = view();
        return v && v->isVisible() && v->stack()->currentIndex() == 1 && v->contentSection()->section();
    }
    // Empty while there is no view or no section, so it can be polled during a change of section.
    QString shownHeader() const
    {
        return view() && view()->contentSection()->section() ? view()->contentSection()->section()->header
                                                             : QString();
    }
    // Opens the report and waits for it, and on a wide window for the docked chat.
    void openReport(const local::SeedAccount &account, int width = 1280)
    {
        start(account, kReportPage, width);
        // On a narrow window the first half of the condition is already true, so no wait is made
        // for a docked chat that would not come: 800 waits for the report alone, 1280 for the chat
        // as well. A failed ASSERT leaves only this helper, and the calling test goes on.
        ASSERT_TRUE(test::waitUntil(
            [&] { return shown() && (width <= ReportDetailView::kWideAbove || view()->dockedChat()); }));
    }
    // "name path" of every usage event the service received.
    QStringList usage()
    {
        // Built from the store on each call, so a wait around recorded() sees events that arrive
        // late.
        QStringList out;
        for (const auto &event : service.store().data().usageEvents)
            out << event.event + u' ' + event.path;
        return out;
    }
    // Matches the whole "name path" entry, so the same event sent from another page does not
    // count.
    bool recorded(const QString &name) { return usage().contains(name + u' ' + kReportPage); }
    // Asks through the chat as its input does, once the chat takes questions (the report's files load
    // after the report).
    static void ask(ReportChatroom *chat, const QString &question)
    {
        ASSERT_TRUE(test::waitUntil([&] { return !chat->input()->isReadOnly(); }));
        chat->send(UserMessage{question, {}});
    }
    // True once the answer is complete: the last row carries exactly this text and its actions,
    // and the input takes questions again. A partly streamed answer fails the comparison of the
    // text.
    static bool answered(ReportChatroom *chat, const QString &text)
    {
        const auto &rows = chat->messageList()->rows();
        return !rows.isEmpty() && rows.last().kind == ChatRowData::Kind::Answer && rows.last().showActions &&
               rows.last().text == text && !chat->input()->isReadOnly();
    }
    // The store looks conversations up by user and case, so those of other reports of the same
    // case are filtered out here. The pointers lead into the store; they are not copies.
    QList<const local::ConversationRecord *> reportConversations(const QString &userId)
    {
        QList<const local::ConversationRecord *> out;
        for (const auto *c : service.store().conversations().conversations(userId, kCase)) {
            if (c->reportId == u"report-carter-chronology"_s)
                out << c;
        }
        return out;
    }
    // Finds an open dialog by the type of its content, whatever lies above it. A finished route
    // may still be in the overlay's list and is skipped, so a dialog that has been closed no
    // longer counts.
    template <typename T> T *dialogOf() const
    {
        for (auto *route : window->overlay()->routes()) {
            if (auto *content = qobject_cast<T *>(route->content()); content && !route->isFinished())
                return content;
        }
        return nullptr;
    }
    void shoot(const QString &name) { test::saveScreenshot(window.get(), name); }

    // Types into the chat's input and presses Return, as a user asks.
    static void typeAndSend(ReportChatroom *chat, const QString &question)
    {
        ASSERT_TRUE(test::waitUntil([&] { return !chat->input()->isReadOnly(); }));
        chat->input()->setFocus();
        QTest::keyClicks(chat->input(), question);
        QTest::keyClick(chat->input(), Qt::Key_Return);
    }
    // Puts `text` on the clipboard and pastes it with Ctrl+V.
    static void paste(ReportChatroom *chat, const QString &text)
    {
        QGuiApplication::clipboard()->setText(text);
        chat->input()->setFocus();
        QTest::keyClick(chat->input(), Qt::Key_V, Qt::ControlModifier);
    }
    // The text of the "Error" notice, closed.
    QString closeErrorNotice()
    {
        // Gives up after ten seconds with an empty text, so a caller sees a notice that never came
        // as a failed comparison.
        if (!test::waitUntil([&] { return dialogOf<NoticeDialog>() != nullptr; }, 10s))
            return {};
        // The text is taken before the click, because the dialog may be gone after it.
        const QString text = dialogOf<NoticeDialog>()->message();
        QTest::mouseClick(dialogOf<NoticeDialog>()->okButton(), Qt::LeftButton);
        return text;
    }
    // Flattens the chat to its texts, both to compare two moments of it and to print what it
    // showed when a wait fails.
    static QStringList rowTexts(ReportChatroom *chat)
    {
        QStringList out;
        for (const auto &row : chat->messageList()->rows())
            out << row.text;
        return out;
    }
};

TEST_F(ReportChatRoadTest, TheReportViewsUsageReachesTheService)
{
    openReport(local::demoAccount());
    EXPECT_TRUE(test::waitUntil([&] { return recorded(u"vs_user_report-detail_viewed"_s); }));

    QTest::mouseClick(view()->nextLink(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return shownHeader() == u"Treatment Timeline"_s; }));
    ASSERT_TRUE(test::waitUntil([&] { return recorded(u"vs_user_report-detail-section_clicked"_s); }));
    // Checks the data of each click event in the store, so a second event naming another section
    // would fail too.
    for (const auto &event : service.store().data().usageEvents) {
        if (event.event == u"vs_user_report-detail-section_clicked"_s) {
            EXPECT_EQ(event.data.toObject().value(u"section"_s).toString(), u"Treatment Timeline"_s);
        }
    }

    view()->copySelectedSection();
    EXPECT_TRUE(
        test::waitUntil([&] { return recorded(u"vs_user_report-detail-copy-section-button_clicked"_s); }));

    // Reorder and "Save"; "Cancel" records nothing.
    QTest::mouseClick(view()->reorderButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return view()->reorderSaveButton()->isVisible(); }));
    view()->dropSection(2, 0);
    QTest::mouseClick(view()->reorderSaveButton(), Qt::LeftButton);
    EXPECT_TRUE(test::waitUntil([&] {
        return recorded(u"vs_user_report-detail-reorder-section-button_clicked"_s) &&
               recorded(u"vs_user_report-detail-save-reorder-button_clicked"_s) &&
               recorded(u"vs_user_report-detail-section-order_updated"_s);
    }));

    // Add with the button (Enter records nothing), then edit, save and delete it.
    QTest::keyClicks(view()->newSectionInput(), u"Costs"_s);
    QTest::mouseClick(view()->addButton(), Qt::LeftButton);
    // The added section becomes the selected one, and its header shows that the add has finished
    // before the edit begins.
    ASSERT_TRUE(test::waitUntil([&] { return shownHeader() == u"Costs"_s; }));
    EXPECT_TRUE(test::waitUntil([&] {
        return recorded(u"vs_user_report-detail-add-section-button_clicked"_s) &&
               recorded(u"vs_user_report-detail-section_added"_s);
    }));
    // The three sections from before keep indexes 0 to 2 in whatever order, so the new one is at
    // 3.
    view()->editSection(3);
    SectionEditSheet *sheet = nullptr;
    // The sheet can be open before its editor is shown, and keys typed too early would be lost.
    // The pointer is set inside the wait so that it holds the sheet that passed.
    ASSERT_TRUE(test::waitUntil([&] {
        sheet = dialogOf<SectionEditSheet>();
        return sheet && sheet->isEditorShown();
    }));
    QTest::keyClicks(sheet->editing()->editor(), u" more"_s);
    QTest::mouseClick(sheet->saveButton(), Qt::LeftButton);
    // The sheet has to be gone before the delete, whose warning opens in the same overlay.
    ASSERT_TRUE(test::waitUntil([&] { return !dialogOf<SectionEditSheet>(); }));
    EXPECT_TRUE(test::waitUntil([&] {
        return recorded(u"vs_user_report-detail-edit-section-button_clicked"_s) &&
               recorded(u"vs_user_report-detail-save-edited-section-button_clicked"_s) &&
               recorded(u"vs_user_report-detail-section-content_updated"_s);
    }));
    // Deleting asks first; both delete events are awaited after "Yes".
    view()->deleteSection(3);
    ASSERT_TRUE(test::waitUntil([&] { return dialogOf<WarningDialog>() != nullptr; }));
    QTest::mouseClick(dialogOf<WarningDialog>()->yesButton(), Qt::LeftButton);
    EXPECT_TRUE(test::waitUntil([&] {
        return recorded(u"vs_user_report-detail-delete-section-button_clicked"_s) &&
               recorded(u"vs_user_report-detail-section_deleted"_s);
    }));

    // The chat toggle of the section list.
    QTest::mouseClick(view()->chatToggle(), Qt::LeftButton);
    EXPECT_TRUE(
        test::waitUntil([&] { return recorded(u"vs_user_report-detail-report-tallix-button_clicked"_s); }));
}

TEST_F(ReportChatRoadTest, TheChatsUsageReachesTheServiceAndNewChatStartsANewConversation)
{
    openReport(local::demoAccount());
    const QString demo = local::demoAccount().userId;
    // The seeded data already holds one conversation for this report. Its id is kept to tell it
    // from the one that New Chat leads to.
    ASSERT_EQ(reportConversations(demo).size(), 1);
    const QString first = reportConversations(demo).constFirst()->id;

    // The script is queued before the question, because the service plays it as the reply.
    service.chat().queueScript({ChatStep::chunk(u"answer"_s, u"A disc bulge."_s, true)});
    ReportChatroom *chat = view()->dockedChat();
    ask(chat, u"What did the MRI show?"_s);
    ASSERT_TRUE(test::waitUntil([&] { return answered(chat, u"A disc bulge."_s); }));
    EXPECT_TRUE(test::waitUntil([&] {
        return recorded(u"vs_user_report-tallix-message_sent"_s) &&
               recorded(u"vs_user_report-tallix-message_received"_s);
    }));

    // The answer's actions, clicked where they are drawn.
    auto *list = chat->messageList();
    // The answer is the last row, and its index is what findHit() needs.
    const qsizetype row = list->rows().size() - 1;
    // The actions are painted by the list and are not widgets, so the click goes to the viewport
    // at the point findHit() returns. The result is empty when there is no active action to hit.
    const auto copy = list->findHit(row, ChatMessageItem::Hit::Copy);
    ASSERT_TRUE(copy);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, *copy);
    EXPECT_TRUE(test::waitUntil([&] { return recorded(u"vs_user_report-tallix-message_copied"_s); }));
    const auto add = list->findHit(row, ChatMessageItem::Hit::AddToNewSection);
    ASSERT_TRUE(add);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, *add);
    ASSERT_TRUE(test::waitUntil([&] { return dialogOf<AddMarkdownSectionWindow>() != nullptr; }));
    EXPECT_TRUE(test::waitUntil(
        [&] { return recorded(u"vs_user_report-tallix-message-to-new-section-button_clicked"_s); }));
    // Closes the window without adding a section; the event above comes from the press alone.
    window->overlay()->topRoute()->pop();

    // Stop while an answer is held back.
    service.chat().queueScript({ChatStep::chunk(u"research"_s, u"Reading."_s), ChatStep::hold()});
    ask(chat, u"And the X-ray?"_s);
    ASSERT_TRUE(test::waitUntil([&] { return chat->input()->isReadOnly(); }));
    chat->stop();
    // Stopping has to unlock the input as well as record the event, though the service still holds
    // its script.
    EXPECT_TRUE(test::waitUntil([&] {
        return recorded(u"vs_user_report-tallix-message_stopped"_s) && !chat->input()->isReadOnly();
    }));
    // The held script is let go before the next one is queued.
    service.chat().release();

    // New Chat asks first; "No" changes nothing.
    QTest::mouseClick(chat->newChatButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return dialogOf<WarningDialog>() != nullptr; }));
    EXPECT_EQ(dialogOf<WarningDialog>()->message(),
              u"Do you want to clear the conversation and start a new chat?"_s);
    QTest::mouseClick(dialogOf<WarningDialog>()->noButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return !dialogOf<WarningDialog>(); }));
    // The event belongs to the confirmed choice, not to the press that opened the warning.
    EXPECT_FALSE(recorded(u"vs_user_report-tallix-new-conversation-button_clicked"_s));
    EXPECT_FALSE(list->rows().isEmpty());
    QTest::mouseClick(chat->newChatButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return dialogOf<WarningDialog>() != nullptr; }));
    QTest::mouseClick(dialogOf<WarningDialog>()->yesButton(), Qt::LeftButton);
    // After "Yes" the chat is back in its empty state: no rows, and New Chat disabled because
    // there is nothing to clear.
    EXPECT_TRUE(test::waitUntil([&] {
        return recorded(u"vs_user_report-tallix-new-conversation-button_clicked"_s) &&
               list->rows().isEmpty() && !chat->newChatButton()->isEnabled();
    }));

    // The next question opens a new conversation, named after it; the old one keeps its messages.
    service.chat().queueScript({ChatStep::chunk(u"answer"_s, u"Fine."_s, true)});
    ask(chat, u"Any fracture?"_s);
    ASSERT_TRUE(test::waitUntil([&] { return answered(chat, u"Fine."_s); }));
    const auto conversations = reportConversations(demo);
    ASSERT_EQ(conversations.size(), 2);
    // The two are told apart by id, so the order in which the store lists them does not matter.
    for (const auto *c : conversations) {
        if (c->id == first) {
            EXPECT_GE(c->messages.size(), 2);
        } else {
            EXPECT_EQ(c->name, u"Any fracture?"_s);
        }
    }
    // These are the question "Any fracture?" and the answer "Fine."; rows left from the first
    // conversation would raise the number.
    ASSERT_EQ(list->rows().size(), 2) << "only the new conversation shows";

    // Pop out, dock back, exit.
    QTest::mouseClick(chat->popOutButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return view()->sheetChat() != nullptr; }));
    QTest::mouseClick(view()->sheetChat()->dockBackButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return view()->dockedChat() && !view()->chatSheetRoute(); }));
    QTest::mouseClick(view()->dockedChat()->exitButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return !view()->chatPanel()->isVisible(); }));
    EXPECT_TRUE(test::waitUntil([&] {
        return recorded(u"vs_user_report-tallix-pop-out-button_clicked"_s) &&
               recorded(u"vs_user_report-tallix-dock-back-button_clicked"_s) &&
               recorded(u"vs_user_report-tallix-close-button_clicked"_s);
    }));
}

TEST_F(ReportChatRoadTest, AFailureOfTheChatKeepsTheReportAndTheOpenEditorsText)
{
    openReport(local::demoAccount());
    // An answer under way when the connection drops, and the section editor open with unsaved text.
    service.chat().queueScript({ChatStep::chunk(u"research"_s, u"Reading."_s), ChatStep::hold()});
    ask(view()->dockedChat(), u"What did the MRI show?"_s);
    ASSERT_TRUE(test::waitUntil([&] { return view()->dockedChat()->input()->isReadOnly(); }));
    view()->editSection(0);
    SectionEditSheet *sheet = nullptr;
    // Waits for the editor itself, since the unsaved words are typed straight into it.
    ASSERT_TRUE(test::waitUntil([&] {
        sheet = dialogOf<SectionEditSheet>();
        return sheet && sheet->isEditorShown();
    }));
    QTextEdit *editor = sheet->editing()->editor();
    // The words go after the existing text, so what is checked later is an addition to the section
    // and not a replacement.
    editor->moveCursor(QTextCursor::End);
    QTest::keyClicks(editor, u" Unsaved words."_s);

    service.chat().closeAll();
    // The notice opens while the sheet is still there. dialogOf() tells them apart by type, so
    // both can be reached.
    ASSERT_TRUE(test::waitUntil([&] { return dialogOf<NoticeDialog>() != nullptr; }));
    QTest::mouseClick(dialogOf<NoticeDialog>()->okButton(), Qt::LeftButton);
    // A page change or a closing sheet cannot be awaited when it should not happen, so the events
    // run for a while before the page is checked.
    test::processEventsFor(300ms);
    EXPECT_EQ(location(), kReportPage);
    // The sheet is looked up again; the pointer from before the failure would prove nothing if the
    // sheet had been closed.
    ASSERT_TRUE(dialogOf<SectionEditSheet>());
    EXPECT_TRUE(
        dialogOf<SectionEditSheet>()->editing()->editor()->toPlainText().contains(u"Unsaved words."_s));
    // The chat may be asked again, and shows that the question went unanswered.
    EXPECT_FALSE(view()->dockedChat()->input()->isReadOnly());
    const auto rows = view()->dockedChat()->messageList()->rows();
    // Two rows are the least that the reads from the end below need: the question and the note
    // under it.
    ASSERT_GE(rows.size(), 2);
    EXPECT_EQ(rows.at(rows.size() - 2).kind, ChatRowData::Kind::Question);
    EXPECT_EQ(rows.at(rows.size() - 2).text, u"What did the MRI show?"_s);
    EXPECT_EQ(rows.last().kind, ChatRowData::Kind::Answer);
    // The note takes the place of the answer. The research text that was streaming must not stay
    // as the last row.
    EXPECT_EQ(rows.last().text, QString::fromLatin1(chat::kUnansweredNote));
    EXPECT_FALSE(rows.last().isStreaming);

    // "Cancel" closes the sheet straight away even with unsaved text, and the page stays where it
    // is.
    QTest::mouseClick(dialogOf<SectionEditSheet>()->cancelButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return !dialogOf<SectionEditSheet>(); }));
    EXPECT_EQ(location(), kReportPage);
}

// A question whose connection dropped before any answer came is marked in the chat; asked again and
// answered, the first keeps its mark when the history is read from the service again (another report
// and back).
TEST_F(ReportChatRoadTest, AQuestionLeftUnansweredKeepsItsMarkWhenTheHistoryIsReadAgain)
{
    openReport(local::demoAccount());
    ReportChatroom *chat = view()->dockedChat();
    // The script holds at once, so not even a research step arrives before the drop.
    service.chat().queueScript({ChatStep::hold()});
    ask(chat, u"What did the MRI show?"_s);
    // Dropped once the service has the question (and stored it), before any answer.
    ASSERT_TRUE(test::waitUntil([&] { return service.chat().activeStreams() == 1; }));
    service.chat().closeAll();
    // The notice is read and closed here, so the second question is asked with no dialog in front.
    EXPECT_FALSE(closeErrorNotice().isEmpty());
    ask(chat, u"Who read the MRI?"_s);
    // No script was queued for the second question, so the wording of its answer is not known
    // here. That is why this looks at the kind and the actions of the last row and not at a text,
    // as answered() would.
    const auto answeredLast = [&] {
        const auto &rows = chat->messageList()->rows();
        return rows.size() >= 3 && rows.last().kind == ChatRowData::Kind::Answer && rows.last().showActions &&
               !chat->input()->isReadOnly();
    };
    ASSERT_TRUE(test::waitUntil(answeredLast, 10s)) << rowTexts(chat).join(u" | "_s).toStdString();
    const QString mark = QString::fromLatin1(chat::kUnansweredNote);
    const QStringList before = rowTexts(chat);
    // The first three rows are known: question, mark, second question. What follows them is left
    // out because the answer was not scripted.
    ASSERT_EQ(before.mid(0, 3), (QStringList{u"What did the MRI show?"_s, mark, u"Who read the MRI?"_s}));

    go(u"/home/cases/case-stone/reports/report-stone-summary"_s);
    // shown() can still be true for the report being left, so the title tells when the new one has
    // arrived.
    ASSERT_TRUE(test::waitUntil(
        [&] { return shown() && view()->titleLabel()->text().contains(u"Personal Injury Summary"_s); }));
    go(kReportPage);
    ASSERT_TRUE(test::waitUntil(
        [&] { return shown() && view()->titleLabel()->text().contains(u"Medical Chronology"_s); }));
    // The chat opened again as the user opens it.
    if (!view()->dockedChat())
        QTest::mouseClick(view()->chatToggle(), Qt::LeftButton);
    // The page was built again, so the old chat pointer is dropped and set anew in each round. It
    // may be null until the chat has opened, and the message below allows for that.
    const bool back = test::waitUntil([&] {
        chat = view() ? view()->dockedChat() : nullptr;
        return shown() && chat && chat->messageList()->rows().size() >= 3 && !chat->input()->isReadOnly();
    });
    ASSERT_TRUE(back) << (chat ? rowTexts(chat).join(u" | "_s).toStdString() : "no chat");
    // Compares the whole list, so the mark must come back with the same words and in the same
    // place, between its question and the next one.
    EXPECT_EQ(rowTexts(chat), before);
}

// Pasted text sizes the docked chat's input at once, as typed text does: one line per line it takes,
// up to six.
TEST_F(ReportChatRoadTest, PastedTextGivesTheInputItsHeightAtOnce)
{
    openReport(local::demoAccount());
    ReportChatroom *chat = view()->dockedChat();
    ASSERT_TRUE(test::waitUntil([&] { return !chat->input()->isReadOnly(); }));
    // The sentence has 41 characters with its space, so four of them make 164, more than one line
    // of the docked input.
    const QString paragraph = QString(u"What did the MRI of the lower back show? "_s).repeated(4);
    // The first text ends in a line that does not wrap, the second wraps on both sides of the
    // break.
    const QString texts[] = {paragraph + u"\nShort line."_s, paragraph + u"\n"_s + paragraph};
    for (const QString &text : texts) {
        // Empties the input first, so the height after the paste owes nothing to the text before
        // it.
        chat->input()->clear();
        paste(chat, text);
        EXPECT_TRUE(test::waitUntil([&] {
            // The two counts must agree up to the limit: four wrapped lines show as four, nine
            // show as six.
            return test::shownLines(chat->input()) == std::min(test::wrappedLines(chat->input()), 6);
        })) << test::wrappedLines(chat->input())
            << " lines, shown " << test::shownLines(chat->input());
        // The line break alone would give two lines. More than two proves that the paragraphs
        // really wrapped, without which the height check would say little.
        EXPECT_GT(test::wrappedLines(chat->input()), 2);
    }
}

// A question refused before it was sent stays in the input: one too large to send, pasted, and, with
// the chat service out of reach, one typed.
TEST_F(ReportChatRoadTest, AQuestionRefusedBeforeItWasSentStaysInTheInput)
{
    openReport(local::demoAccount());
    ReportChatroom *chat = view()->dockedChat();
    ASSERT_TRUE(test::waitUntil([&] { return !chat->input()->isReadOnly(); }));
    // 39 characters repeated 3400 times give 132600, and as they are ASCII that is also the size
    // in bytes.
    const QString large = QString(u"A very long question about the report. "_s).repeated(3400);
    ASSERT_GT(large.toUtf8().size(), 128000);
    paste(chat, large);
    // Puts the caret at position 1, a place where neither a paste nor a text set afresh would
    // leave it. A Return that slipped through would also break the text there.
    QTest::keyClick(chat->input(), Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(chat->input(), Qt::Key_Right);
    QTest::keyClick(chat->input(), Qt::Key_Return);
    EXPECT_EQ(closeErrorNotice(), u"Message too large. Please shorten your message."_s);
    EXPECT_EQ(chat->input()->toPlainText(), large) << "no line break, nothing lost";
    // It never left the input: the caret stays and undo still takes the paste back.
    EXPECT_EQ(chat->input()->textCursor().position(), 1);
    // Setting the text of a QPlainTextEdit clears its undo history. One undo that empties the
    // input and one redo that fills it again therefore show that the text was never taken out and
    // put back.
    QTest::keyClick(chat->input(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(chat->input()->toPlainText(), QString());
    QTest::keyClick(chat->input(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(chat->input()->toPlainText(), large);
    EXPECT_TRUE(chat->inputField()->submitButton()->isEnabled());
    // The size is checked before the socket is opened, so the chat service has seen no connection
    // at all.
    EXPECT_TRUE(service.chat().handshakes().isEmpty());
    EXPECT_EQ(location(), kReportPage);
}

TEST_F(ReportChatRoadTest, AQuestionTheChatSocketRefusedStaysInTheInput)
{
    // Listening and closing again finds a port that was free a moment ago, so a connection to it
    // is refused at once. The port number has to be read before close(), after which the server
    // reports none.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    // A copy is changed and then installed as a whole, before the report opens, so the chat finds
    // the new address when it connects.
    AppConfig config = AppConfig::instance();
    config.set(u"chat_socket_url"_s, u"ws://127.0.0.1:%1/production"_s.arg(closed.serverPort()));
    closed.close();
    AppConfig::setInstance(config);

    openReport(local::demoAccount());
    ReportChatroom *chat = view()->dockedChat();
    // Typed and not sent through ask(), because the check is that the words remain in the input.
    typeAndSend(chat, u"What did the MRI show?"_s);
    // Only the start of the message is compared; what follows it is left open.
    EXPECT_TRUE(closeErrorNotice().startsWith(u"Could not connect to the chat service"_s));
    EXPECT_EQ(chat->input()->toPlainText(), u"What did the MRI show?"_s);
    // A question that was not sent must not appear in the chat either, or it would stand both
    // there and in the input.
    EXPECT_TRUE(chat->messageList()->rows().isEmpty()) << rowTexts(chat).join(u" | "_s).toStdString();
    // Nothing was created on the service.
    EXPECT_TRUE(service.journal().matching(u"conversations"_s, "POST").isEmpty());
}

// A screen reader tells every button apart, the icon-only ones included (bell, back, the chat's toggles,
// send, copy, export and the editor's toolbar), and names the chat's input.
TEST_F(ReportChatRoadTest, EveryButtonOnThePageAndInTheEditorHasAName)
{
    openReport(local::demoAccount());
    // The input unlocks once the report's files have loaded, so the page is complete when its
    // buttons are gathered.
    ASSERT_TRUE(test::waitUntil([&] { return !view()->dockedChat()->input()->isReadOnly(); }));
    // Comparing with an empty list prints the buttons without a name when the check fails.
    EXPECT_EQ(test::unnamedButtons(window.get()), QStringList());
    EXPECT_EQ(test::accessibleNameOf(view()->dockedChat()->input()), u"Message"_s);
    EXPECT_EQ(test::accessibleNameOf(view()->chatToggle()), view()->chatToggle()->toolTip());

    view()->editSection(0);
    SectionEditSheet *sheet = nullptr;
    ASSERT_TRUE(test::waitUntil([&] {
        sheet = dialogOf<SectionEditSheet>();
        return sheet && sheet->isEditorShown();
    }));
    // The search covers the whole window again, now with the sheet and its toolbar in it.
    EXPECT_EQ(test::unnamedButtons(window.get()), QStringList());
}

TEST_F(ReportChatRoadTest, ReadAccessGreysAddToNewSectionInEveryChatBuiltAgain)
{
    const auto &second = local::secondAccount();
    // This account may read the report but not change it, which is what the checks on the second
    // action rely on.
    openReport(second);
    service.chat().queueScript({ChatStep::chunk(u"answer"_s, u"A disc bulge."_s, true)});
    ask(view()->dockedChat(), u"What did the MRI show?"_s);
    ASSERT_TRUE(test::waitUntil([&] { return answered(view()->dockedChat(), u"A disc bulge."_s); }));

    // The same checks run for each place the chat can be in. A chat built anew has to learn about
    // the read access again, so a single check on the first one would not be enough.
    const auto check = [&](ReportChatroom *chat, const char *where) {
        // Names the place in the failure message, since all the places share these lines.
        SCOPED_TRACE(where);
        auto *list = chat->messageList();
        // A rebuilt chat first has to show its history; until then there is no last row to look
        // into.
        ASSERT_TRUE(test::waitUntil([&] { return answered(chat, u"A disc bulge."_s); }));
        const qsizetype row = list->rows().size() - 1;
        EXPECT_FALSE(list->findHit(row, ChatMessageItem::Hit::AddToNewSection)) << "inert";
        const auto copy = list->findHit(row, ChatMessageItem::Hit::Copy);
        ASSERT_TRUE(copy);
        // The inert action yields no hit point, so its place is worked out from its neighbour: one
        // action's size plus one gap to the right of Copy.
        const QPoint add = *copy + QPoint(AnswerMessageItem::kActionSize + AnswerMessageItem::kActionGap, 0);
        // Sending the event by hand shows the tooltip without waiting for a hover.
        QHelpEvent help(QEvent::ToolTip, add, list->viewport()->mapToGlobal(add));
        QCoreApplication::sendEvent(list->viewport(), &help);
        EXPECT_EQ(QToolTip::text(), u"Read Access Only"_s);
        // Hides the tooltip so that the text read in the next round cannot be left over from this
        // one.
        QToolTip::hideText();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, add);
        // Gives a window that should not open the time to do so before its absence is checked.
        test::processEventsFor(100ms);
        EXPECT_FALSE(dialogOf<AddMarkdownSectionWindow>());
        EXPECT_FALSE(recorded(u"vs_user_report-tallix-message-to-new-section-button_clicked"_s));
    };
    check(view()->dockedChat(), "docked");

    // Built again by its toggle.
    QTest::mouseClick(view()->chatToggle(), Qt::LeftButton);
    // Waits until the old chat is really gone; otherwise the next wait could be met by it and the
    // check would run on the same object.
    ASSERT_TRUE(test::waitUntil([&] { return !view()->dockedChat(); }));
    QTest::mouseClick(view()->chatToggle(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return view()->dockedChat() != nullptr; }));
    check(view()->dockedChat(), "toggled");
    shoot(u"report_chat_read_access_1280"_s);

    // Popped out, and back.
    QTest::mouseClick(view()->dockedChat()->popOutButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return view()->sheetChat() != nullptr; }));
    check(view()->sheetChat(), "popped out");
    QTest::mouseClick(view()->sheetChat()->dockBackButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return view()->dockedChat() && !view()->chatSheetRoute(); }));
    check(view()->dockedChat(), "docked back");

    // In the sheet of a narrow window.
    window->resize(800, 800);
    // The narrow window gives up the docked chat, so the top bar's button is used to bring it back
    // in a sheet.
    ASSERT_TRUE(test::waitUntil([&] { return !view()->dockedChat(); }));
    QTest::mouseClick(view()->chatTopButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return view()->sheetChat() != nullptr; }));
    check(view()->sheetChat(), "sheet at 800");
}

TEST_F(ReportChatRoadTest, TheLayoutFollowsTheWindow)
{
    // The name is lengthened in the store before the page opens, so the view loads it like any
    // other name.
    for (auto &report : service.store().data().reports) {
        if (report.id == u"report-carter-chronology"_s)
            report.name =
                u"Medical Chronology of John Carter from the Emergency Visit to the Last Follow-up"_s;
    }
    openReport(local::demoAccount(), 800);
    const QString full =
        u"Medical Chronology of John Carter from the Emergency Visit to the Last Follow-up"_s;

    // A name too long for the bar ends in an ellipsis and shows whole in its tooltip.
    QLabel *title = view()->titleLabel();
    ASSERT_TRUE(test::waitUntil([&] { return title->text().endsWith(QChar(0x2026)); }));
    // Without its last character, the ellipsis, the shown text must be the start of the full name:
    // the cut is at the end and not in the middle.
    EXPECT_TRUE(full.startsWith(title->text().chopped(1)));
    // Measured with the label's own font, so an ellipsis that is itself cut off would be noticed.
    EXPECT_LE(title->fontMetrics().horizontalAdvance(title->text()), title->contentsRect().width());
    EXPECT_EQ(title->toolTip(), full);

    // A chat sheet opened for want of room becomes the side panel once the window is wide.
    QTest::mouseClick(view()->chatTopButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return view()->sheetChat() != nullptr; }));
    shoot(u"report_chat_sheet_800"_s);
    window->resize(1280, 800);
    // The sheet must close and the panel must open; one without the other would leave two chats or
    // none.
    ASSERT_TRUE(test::waitUntil([&] {
        return !view()->chatSheetRoute() && view()->dockedChat() && view()->chatPanel()->isVisible();
    }));

    // With the source file beside the report too, the first line of the text and the rebuilding notice
    // stay clear of the action bar.
    view()->followCitation(u"file-er-visit"_s, u"3"_s);
    ASSERT_TRUE(test::waitUntil([&] { return view()->sourcePanel()->isVisible(); }));
    view()->chooseSection(1);
    ASSERT_TRUE(test::waitUntil([&] { return shownHeader() == u"Treatment Timeline"_s; }));
    auto *top = window.get();
    // Measured anew on each call, because the bar moves when the layout changes.
    const auto barRect = [&] {
        return QRect(view()->actionBar()->mapTo(top, QPoint(0, 0)), view()->actionBar()->size());
    };
    {
        auto *markdown = view()->contentSection()->markdownView();
        ASSERT_TRUE(
            test::waitUntil([&] { return view()->actionBar()->isVisible() && markdown->isVisible(); }));
        QCoreApplication::processEvents();
        // The first line is measured from the document's layout, as the text has no widget of its
        // own to ask. The assert below makes sure that this layout has produced a line.
        const QTextBlock first = markdown->document()->firstBlock();
        ASSERT_TRUE(first.layout() && first.layout()->lineCount() > 0);
        // naturalTextRect() covers just the width the words take. The full width of the line would
        // overlap the bar even where no text runs under it.
        QRectF line = first.layout()->lineAt(0).naturalTextRect();
        // The line's rectangle is relative to its block, so the block's position is added to get
        // document coordinates. They match the viewport's while the text is scrolled to the top,
        // which holds here as nothing has scrolled it.
        line.translate(markdown->document()->documentLayout()->blockBoundingRect(first).topLeft());
        const QRect onScreen(markdown->viewport()->mapTo(top, line.topLeft().toPoint()),
                             line.size().toSize());
        EXPECT_FALSE(onScreen.intersects(barRect())) << onScreen.right() << " / " << barRect().left();
    }
    shoot(u"report_detail_source_and_chat_1280"_s);
    view()->chooseSection(2);
    ASSERT_TRUE(test::waitUntil([&] { return view()->contentSection()->isPendingShown(); }));
    QLabel *notice = nullptr;
    // The notice is found by its text among the labels. Its own box is needed, not that of the
    // surrounding area, which may reach under the bar.
    for (auto *label : view()->contentSection()->pendingNotice()->findChildren<QLabel *>()) {
        if (label->text() == u"Rebuilding Section..."_s)
            notice = label;
    }
    ASSERT_TRUE(notice);
    // Lets pending layout work finish before positions are read.
    QCoreApplication::processEvents();
    EXPECT_FALSE(QRect(notice->mapTo(top, QPoint(0, 0)), notice->size()).intersects(barRect()));
    shoot(u"report_detail_rebuilding_1280"_s);

    // Reorder mode shows no caret in the section's text, which cannot be edited.
    QTest::mouseClick(view()->reorderButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return view()->reorderSaveButton()->isVisible(); }));
    auto *markdown = view()->contentSection()->markdownView();
    // The click is what would normally place a caret in the text.
    QTest::mouseClick(markdown->viewport(), Qt::LeftButton, {}, QPoint(40, 40));
    // A width of 0 means that no caret is drawn, wherever the click has put the cursor.
    EXPECT_EQ(markdown->cursorWidth(), 0);
}

} // namespace
} // namespace vesparo
