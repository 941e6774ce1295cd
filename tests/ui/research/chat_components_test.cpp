/*
 * Drives the chat input and the chat message list with simulated keys and clicks in a test window
 * and checks what they show and report. The input tests share a fixture whose send and change
 * callbacks record into fields that the tests read afterwards. A suggestion is picked from an open
 * list, so an @ query is typed first. The list test passes the whole row list to setRows after
 * each change and moves the reveal forward by hand.
 */
#include "presentation/components/chat/answer_message_item.h"
#include "presentation/components/chat/chat_input_field.h"
#include "presentation/components/chat/chat_message_list_view.h"

#include "ui/ui_test_window.h"

#include <QListWidget>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace vesparo {
namespace {

// The query "rep" matches this name despite its capital R, and "sum" matches the other one; a bare
// @ lists both.
const MentionOption kReport{u"Forms/Report.pdf"_s, {{u"file_id"_s, u"f1"_s}}};
const MentionOption kSummary{u"Forms/summary.pdf"_s, {{u"file_id"_s, u"f2"_s}}};

class ChatInputFieldTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        input = new ChatInputField();
        // The stretch pushes the input to the bottom, which leaves room above it for the
        // suggestion card.
        window.pageLayout->addStretch();
        window.pageLayout->addWidget(input);
        input->setMentionOptions({kReport, kSummary});
        // Without this, Return would break the line instead of sending.
        input->setCanSend(true);
        input->setOnSend([this](const UserMessage &message) { sent << message; });
        input->setOnChanged([this](const QString &text, const QList<MentionData> &mentions, qsizetype) {
            lastText = text;
            lastMentions = mentions;
            ++reports;
        });
        ASSERT_TRUE(test::waitUntil([&] { return input->isVisible(); }));
        input->textArea()->setFocus();
        ASSERT_TRUE(test::waitUntil([&] { return input->textArea()->hasFocus(); }));
    }
    void type(const QString &text) { QTest::keyClicks(input->textArea(), text); }
    QString text() const { return input->textArea()->toPlainText(); }
    // Zero stands both for an empty list and for no list at all.
    int listRows() const { return input->suggestionList() ? input->suggestionList()->count() : 0; }

    test::UiTestWindow window{{900, 600}};
    ChatInputField *input = nullptr;
    QList<UserMessage> sent;
    QString lastText;
    QList<MentionData> lastMentions;
    // Counts calls of the change callback. Typing a query adds its own, so tests set it to 0
    // before the step they measure.
    int reports = 0;
};

TEST_F(ChatInputFieldTest, AtSignOpensTheListOnlyAtTheStartOrAfterABlankOrLineBreak)
{
    type(u"@"_s);
    ASSERT_EQ(text(), u"@"_s);
    ASSERT_TRUE(input->suggestionCard()) << "no card";
    EXPECT_EQ(listRows(), 2) << input->suggestionCard()->isVisible();
    // The card ends just above the text area: two rows of 40 px and a 16 px margin.
    const QPoint area = input->textArea()->mapTo(window.window.get(), QPoint(0, 0));
    EXPECT_EQ(input->suggestionCard()->geometry().top(), area.y() - 96);
    EXPECT_EQ(input->suggestionCard()->width(), input->width() - 40);
    type(u"sum"_s);
    EXPECT_EQ(listRows(), 1);
    type(u"zz"_s);
    EXPECT_EQ(listRows(), 0);
    input->textArea()->clear();
    // This @ follows a letter and starts no query; the line break puts the next @ at the start of
    // a line, where it does.
    type(u"mail@"_s);
    EXPECT_EQ(listRows(), 0);
    QTest::keyClick(input->textArea(), Qt::Key_Return, Qt::ShiftModifier);
    type(u"@rep"_s);
    EXPECT_EQ(listRows(), 1);
}

TEST_F(ChatInputFieldTest, PickedMentionCarriesItsDataAndTypingInFrontMakesItPlain)
{
    type(u"Compare @rep"_s);
    // Replaces "@rep" with the full name and a blank: 8 characters of "Compare ", 17 of the
    // mention and the blank put the caret at 26.
    input->pickSuggestion(0);
    EXPECT_EQ(text(), u"Compare @Forms/Report.pdf "_s);
    EXPECT_EQ(input->textArea()->textCursor().position(), 26);
    ASSERT_EQ(lastMentions.size(), 1);
    EXPECT_EQ(lastMentions.first().start, 8);
    // The mention is painted blue; what is typed behind it is not.
    type(u"with"_s);
    const auto selections = input->textArea()->extraSelections();
    ASSERT_EQ(selections.size(), 1);
    EXPECT_EQ(selections.first().cursor.selectedText(), u"@Forms/Report.pdf"_s);

    QTest::keyClick(input->textArea(), Qt::Key_Return);
    ASSERT_EQ(sent.size(), 1);
    // The sent text differs from the shown one: the option's data follows the name as JSON in an
    // HTML comment, before the blank that was typed after the mention.
    EXPECT_EQ(sent.first().message, u"Compare @Forms/Report.pdf <!-- {\"file_id\":\"f1\"} --> with"_s);
    EXPECT_EQ(sent.first().mentionedOptions, QList<MentionOption>{kReport});
    EXPECT_EQ(text(), QString()) << "the line break of the sending key is dropped";
    EXPECT_TRUE(lastText.isEmpty());

    type(u"@sum"_s);
    input->pickSuggestion(0);
    auto cursor = input->textArea()->textCursor();
    cursor.setPosition(0);
    input->textArea()->setTextCursor(cursor);
    // The @ now follows a letter, where it could not have opened the list, so it stops counting as
    // a mention and loses its paint.
    type(u"X"_s);
    EXPECT_TRUE(lastMentions.isEmpty());
    EXPECT_TRUE(input->textArea()->extraSelections().isEmpty());
}

TEST_F(ChatInputFieldTest, EachEditIsReportedOnceAndACursorMoveOnce)
{
    // The owner acts on every report (a usage event, a saved input), so one edit must be one report.
    type(u"ab"_s);
    EXPECT_EQ(reports, 2);
    type(u" @rep"_s);
    reports = 0;
    input->pickSuggestion(0);
    EXPECT_EQ(reports, 1);
    // "ab " is 3 characters, the mention 17 and the blank 1, which makes 21. The wait and the
    // event pass give a delayed second report the chance to show up.
    ASSERT_TRUE(test::waitUntil([&] { return input->textArea()->textCursor().position() == 21; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(reports, 1) << "putting the cursor back behind the mention is no new change";

    // Dropping the mention with one key: one report, without the mention.
    reports = 0;
    QTest::keyClick(input->textArea(), Qt::Key_Backspace);
    QTest::keyClick(input->textArea(), Qt::Key_Backspace);
    EXPECT_EQ(reports, 2);
    EXPECT_TRUE(lastMentions.isEmpty());

    // A cursor move alone is told once, and reopens the list when it lands in a query.
    reports = 0;
    QTest::keyClick(input->textArea(), Qt::Key_Home);
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(listRows(), 0);
    input->textArea()->clear();
    type(u"@repzz"_s);
    EXPECT_EQ(listRows(), 0);
    // The query ends at the caret, not at the end of the word: two steps left in "@repzz" leave
    // "rep", which matches again.
    QTest::keyClick(input->textArea(), Qt::Key_Left);
    QTest::keyClick(input->textArea(), Qt::Key_Left);
    EXPECT_EQ(listRows(), 1);
}

TEST_F(ChatInputFieldTest, TheInputIsTallEnoughForItsWrappedHint)
{
    // The hint of an empty input wraps like text would; a narrow input grows for it and shrinks back.
    input->setHintText(u"Ask questions about your report"_s);
    // Taken with the hint set and the window still wide, as the height the input must return to.
    const int oneLine = input->textArea()->height();
    window.window->resize(260, 600);
    ASSERT_TRUE(test::waitUntil([&] { return input->textArea()->height() > oneLine; }));
    const QFontMetrics metrics(input->textArea()->font());
    // The document keeps its margin on both sides, so it comes off twice; measuring the full width
    // could give fewer lines than the hint takes.
    const int room =
        input->textArea()->contentsRect().width() - 2 * int(input->textArea()->document()->documentMargin());
    const int needed =
        metrics.boundingRect(QRect(0, 0, room, 10000), Qt::TextWordWrap, input->textArea()->placeholderText())
            .height();
    EXPECT_GE(input->textArea()->contentsRect().height(), needed);
    window.window->resize(900, 600);
    EXPECT_TRUE(test::waitUntil([&] { return input->textArea()->height() == oneLine; }));
}

TEST_F(ChatInputFieldTest, KeysAndBlanksFollowTheSendingRules)
{
    // Blanks and line breaks typed into an empty input vanish.
    type(u"   "_s);
    QTest::keyClick(input->textArea(), Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(text(), QString());
    QTest::keyClick(input->textArea(), Qt::Key_Return);
    EXPECT_TRUE(sent.isEmpty());

    type(u"one"_s);
    QTest::keyClick(input->textArea(), Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClick(input->textArea(), Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_TRUE(sent.isEmpty());
    EXPECT_EQ(text(), u"one\n\n"_s);

    // Without permission to send, Return breaks the line.
    input->setCanSend(false);
    EXPECT_FALSE(input->submitButton()->isEnabled());
    QTest::keyClick(input->textArea(), Qt::Key_Return);
    EXPECT_TRUE(sent.isEmpty());
    input->setCanSend(true);
    EXPECT_TRUE(input->submitButton()->isEnabled());
    QTest::mouseClick(input->submitButton(), Qt::LeftButton);
    ASSERT_EQ(sent.size(), 1);
    // The text held "one" and three line breaks, the last from the Return that could not send; the
    // message goes out without them.
    EXPECT_EQ(sent.first().message, u"one"_s);

    // While an answer streams the Stop button stands in for Submit.
    int stops = 0;
    input->setOnStop([&] { ++stops; });
    input->setAnswering(true);
    EXPECT_TRUE(input->stopButton()->isVisible());
    EXPECT_FALSE(input->submitButton()->isVisible());
    QTest::mouseClick(input->stopButton(), Qt::LeftButton);
    EXPECT_EQ(stops, 1);
}

TEST(ChatMessageList, StreamedAnswerRevealsWithoutAClockAndTheListSticksToTheBottom)
{
    test::UiTestWindow window({900, 500});
    auto *list = new ChatMessageListView();
    window.pageLayout->addWidget(list);
    // With the timer off, the reveal advances by the milliseconds given to advanceAnimations, so
    // the counts below do not depend on the machine's speed.
    list->setAnimationTimerEnabled(false);
    ASSERT_TRUE(test::waitUntil([&] { return list->isVisible() && list->viewport()->height() > 100; }));
    // The addresses serve as row identities, so the values are left unset. Questions take the even
    // places and answers the odd ones.
    int ids[40];
    QList<ChatRowData> rows;
    for (int i = 0; i < 20; ++i) {
        rows << ChatRowData{ChatRowData::Kind::Question, &ids[2 * i], u"Question %1"_s.arg(i)};
        rows << ChatRowData{ChatRowData::Kind::Answer, &ids[2 * i + 1],
                            u"A stored answer, shown whole at once.\n\nSecond paragraph."_s, false, true};
    }
    list->setRows(rows);
    ASSERT_TRUE(test::waitUntil([&] { return list->verticalScrollBar()->maximum() > 0; }));
    ASSERT_GT(list->verticalScrollBar()->maximum(), 0);
    EXPECT_TRUE(list->isAtBottom());
    // The cast is unchecked and holds because row 1 was built as an Answer.
    auto *history = static_cast<AnswerMessageItem *>(list->item(1));
    EXPECT_EQ(history->shownText(), u"A stored answer, shown whole at once.\n\nSecond paragraph."_s);

    int streamingId = 0;
    const QString first(200, u'a');
    rows << ChatRowData{ChatRowData::Kind::Answer, &streamingId, first, true, false};
    list->setRows(rows);
    // Read again after two more setRows calls, so the test relies on the item being kept while its
    // row has the same id.
    auto *answer = static_cast<AnswerMessageItem *>(list->item(rows.size() - 1));
    // This is 50 short of the 200 characters received; 100 ms then reveal 10 more.
    EXPECT_EQ(answer->reveal().shownCount(), 150);
    list->advanceAnimations(100);
    EXPECT_EQ(answer->reveal().shownCount(), 160);
    // A chunk during the reveal raises the target; the reveal goes on from where it stood.
    rows.last().text = first + QString(30, u'b');
    list->setRows(rows);
    // Of 230 characters received, 50 are again held back, so the chunk itself moved the reveal
    // from 160 to 180 without any time passing.
    EXPECT_EQ(answer->reveal().shownCount(), 180);
    EXPECT_TRUE(list->isAtBottom());
    // The final chunk shows the rest at once, with the actions.
    rows.last().text += u"c"_s;
    rows.last().isStreaming = false;
    rows.last().showActions = true;
    list->setRows(rows);
    // Ending the stream drops the 50 character lag without another advanceAnimations call.
    EXPECT_EQ(answer->shownText(), rows.last().text);
    EXPECT_TRUE(list->isAtBottom());
    EXPECT_TRUE(list->findHit(rows.size() - 1, ChatMessageItem::Hit::Copy).has_value());
}

} // namespace
} // namespace vesparo
