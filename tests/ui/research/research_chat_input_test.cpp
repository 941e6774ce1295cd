// The research page's chat inputs as a user meets them: questions the chat refuses before
// sending, and stored questions that never got an answer.
#include "domain/entities/conversation/interrupted_answer.h"
#include "presentation/components/chat/chat_input_field.h"
#include "presentation/components/chat/chat_message_list_view.h"
#include "presentation/home/research/chatroom.h"

#include "ui/research/research_fixture.h"
#include "ui/text_area_lines.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTcpServer>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace vesparo {
namespace {

using namespace global_directory;

class ResearchChatInputTest : public test::ResearchFixture {
protected:
    // Puts `text` on the clipboard and pastes it with Ctrl+V, as a user does.
    static void paste(ChatInputField *input, const QString &text)
    {
        QGuiApplication::clipboard()->setText(text);
        input->textArea()->setFocus();
        QTest::keyClick(input->textArea(), Qt::Key_V, Qt::ControlModifier);
    }
    void selectFile()
    {
        management->directory()->add(
            SelectFileEvent{FileSelection{u"file-retainer"_s, u"Retainer Agreement.pdf"_s}});
        ASSERT_TRUE(test::waitUntil([&] { return selectedIds() == QStringList{u"file-retainer"_s}; }));
    }
    void open(const QString &conversationId)
    {
        conversations->add(SelectConversationEvent{conversationId});
        ASSERT_TRUE(test::waitUntil([&] {
            return loaded() && loaded()->selectedConversationId == conversationId &&
                   !loaded()->chatroomLoading && screen()->chatroom()->page() == 3;
        }));
    }
    // The chat socket's address points at a port where nothing listens.
    void refuseTheChatSocket()
    {
        QTcpServer closed;
        ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
        const quint16 port = closed.serverPort();
        closed.close();
        conversations->close();
        repository = std::make_shared<ConversationRepository>(
            api, api, provider, QUrl(u"ws://127.0.0.1:%1/production"_s.arg(port)), std::chrono::seconds(5));
        conversations = ConversationBloc::create<ConversationBloc>(repository);
    }
    QStringList rowTexts() const
    {
        QStringList out;
        for (const auto &row : screen()->chatroom()->messageList()->rows())
            out << row.text;
        return out;
    }
};

// A question too large to send, pasted into a new chat: the error is told and the text stays.
TEST_F(ResearchChatInputTest, AQuestionTooLargeToSendStaysInTheNewChatInput)
{
    openPage();
    selectFile();
    auto *input = screen()->chatroom()->newChatPage()->input();
    ASSERT_TRUE(test::waitUntil([&] { return screen()->chatroom()->page() == 2 && input->isVisible(); }));
    const QString large = QString(u"A very long question about the records. "_s).repeated(3400);
    ASSERT_GT(large.toUtf8().size(), 128000);
    paste(input, large);
    ASSERT_TRUE(test::waitUntil([&] { return input->enabledSendMessage(); }));
    // Return with the caret inside the text: the question is refused where it stands.
    QTest::keyClick(input->textArea(), Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(input->textArea(), Qt::Key_Right);
    QTest::keyClick(input->textArea(), Qt::Key_Return);

    ASSERT_TRUE(test::waitUntil([&] { return !shownErrorTexts.isEmpty(); }));
    EXPECT_EQ(shownErrorTexts, QStringList{u"Message too large. Please shorten your message."_s});
    ASSERT_TRUE(test::waitUntil([&] { return screen()->chatroom()->page() == 2; }));
    EXPECT_EQ(input->textArea()->toPlainText(), large) << "no line break, nothing lost";
    // It never left the input: the caret stays and undo still takes the paste back.
    EXPECT_EQ(input->textArea()->textCursor().position(), 1);
    QTest::keyClick(input->textArea(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(input->textArea()->toPlainText(), QString());
    QTest::keyClick(input->textArea(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(input->textArea()->toPlainText(), large);
    EXPECT_TRUE(input->submitButton()->isEnabled()) << "it may be shortened and sent again";
    EXPECT_TRUE(service.journal().matching(u"conversations"_s, "POST").isEmpty()) << "nothing was created";
    EXPECT_TRUE(service.chat().handshakes().isEmpty());
}

// With the chat service out of reach, the question asked in an open conversation comes back to the
// input with its mention, and what was typed meanwhile stays after it.
TEST_F(ResearchChatInputTest, AQuestionTheChatSocketRefusedComesBackWithItsMention)
{
    refuseTheChatSocket();
    const QString id = seedConversation(u"Fees"_s, {u"file-retainer"_s}, {});
    openPage();
    open(id);
    auto *input = screen()->chatroom()->input();
    ASSERT_TRUE(test::waitUntil([&] { return !selectedIds().isEmpty(); }));
    input->textArea()->setFocus();
    QTest::keyClicks(input->textArea(), u"What does @Retainer"_s);
    ASSERT_TRUE(
        test::waitUntil([&] { return input->suggestionList() && input->suggestionList()->count() > 0; }));
    input->pickSuggestion(0);
    QTest::keyClicks(input->textArea(), u"say?"_s);
    const QString asked = input->textArea()->toPlainText();
    const auto mentions = input->placedMentions();
    ASSERT_EQ(mentions.size(), 1);
    QTest::keyClick(input->textArea(), Qt::Key_Return);
    EXPECT_TRUE(input->textArea()->toPlainText().isEmpty());

    ASSERT_TRUE(test::waitUntil([&] { return !shownErrorTexts.isEmpty(); }, 10s));
    EXPECT_TRUE(shownErrorTexts.first().startsWith(u"Could not connect to the chat service"_s))
        << shownErrorTexts.first().toStdString();
    ASSERT_TRUE(test::waitUntil([&] { return input->textArea()->toPlainText() == asked; }));
    EXPECT_EQ(input->placedMentions(), mentions);
    EXPECT_TRUE(rowTexts().isEmpty()) << rowTexts().join(u" | "_s).toStdString();

    // Refused again while the user had typed on: both texts stay, the question first.
    QTest::keyClick(input->textArea(), Qt::Key_Return);
    QTest::keyClicks(input->textArea(), u"Also the fees?"_s);
    ASSERT_TRUE(test::waitUntil([&] { return shownErrorTexts.size() == 2; }, 10s));
    ASSERT_TRUE(
        test::waitUntil([&] { return input->textArea()->toPlainText() == asked + u"\nAlso the fees?"_s; }));
    EXPECT_EQ(input->placedMentions(), mentions);
}

// A stored question that another question follows got no answer: it shows the mark a dropped
// connection leaves. The last question is the one awaited and shows the waiting line instead.
TEST_F(ResearchChatInputTest, AStoredQuestionWithoutAnAnswerIsMarked)
{
    const QString id =
        seedConversation(u"Fees"_s, {},
                         {stored(u"question"_s, u"Third?"_s), stored(u"answer"_s, u"Two."_s),
                          stored(u"question"_s, u"Second?"_s), stored(u"question"_s, u"First?"_s)});
    openPage();
    open(id);
    const QString mark = QString::fromLatin1(chat::kUnansweredNote);
    ASSERT_TRUE(test::waitUntil([&] { return !rowTexts().isEmpty(); }));
    EXPECT_EQ(rowTexts(), (QStringList{u"First?"_s, mark, u"Second?"_s, u"Two."_s, u"Third?"_s, QString()}));
    EXPECT_EQ(screen()->chatroom()->messageList()->rows().last().kind, ChatRowData::Kind::Replying);
}

// Pasted text sizes the input as typed text does: one line per line it takes, up to six, whether the
// long paragraph comes first or last and whatever the width the page gives the input.
TEST_F(ResearchChatInputTest, PastedTextGivesTheInputItsHeightAtOnce)
{
    const QString paragraph =
        QString(u"The patient was seen again for pain in the lower back. "_s).repeated(4);
    const QString texts[] = {paragraph + u"\nShort line."_s, u"Short line.\n"_s + paragraph, paragraph,
                             QString(u"One line of many.\n"_s).repeated(9).chopped(1)};
    const QString id = seedConversation(u"Fees"_s, {}, {stored(u"answer"_s, u"Two."_s)});
    openPage();
    open(id);
    QPlainTextEdit *area = screen()->chatroom()->input()->textArea();
    for (const int width : {1280, 800}) {
        resize(width);
        for (const QString &text : texts) {
            area->clear();
            ASSERT_TRUE(test::waitUntil([&] { return test::shownLines(area) == 1; }));
            paste(screen()->chatroom()->input(), text);
            EXPECT_TRUE(test::waitUntil([&] {
                return test::shownLines(area) == std::min(test::wrappedLines(area), 6);
            })) << width
                << " px, " << test::wrappedLines(area) << " lines, shown " << test::shownLines(area) << ": "
                << text.left(40).toStdString();
            EXPECT_GT(test::wrappedLines(area), 2);
        }
    }
    // Laid out again when the page narrows under the pasted text.
    area->clear();
    paste(screen()->chatroom()->input(), paragraph);
    ASSERT_TRUE(
        test::waitUntil([&] { return test::shownLines(area) == std::min(test::wrappedLines(area), 6); }));
    const int before = test::shownLines(area);
    resize(470);
    EXPECT_TRUE(test::waitUntil([&] {
        return test::shownLines(area) == std::min(test::wrappedLines(area), 6);
    })) << test::wrappedLines(area)
        << " lines, shown " << test::shownLines(area);
    EXPECT_GT(test::shownLines(area), before);
}

} // namespace
} // namespace vesparo
