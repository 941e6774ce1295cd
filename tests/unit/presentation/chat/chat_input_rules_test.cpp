/*
 * Checks how the chat input treats mentions and the send key. The controller tests set a text, add
 * spans against it as half-open offsets, and after an edit call updateMentions() to drop spans
 * that no longer fit. The chat_input tests work on plain values along the path of a mention: the
 * query is read at the cursor, options are filtered by it, one is inserted, and the finished text
 * gets the mentions' data written into it.
 */
#include "presentation/components/chat/chat_input_rules.h"
#include "presentation/components/chat/mention_text_editing_controller.h"

#include <QKeyEvent>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace vesparo {
namespace {

using Segment = MentionTextEditingController::Segment;

// One shared character pushes the old span out: [5, 12) covers 10 and 11. A span that begins at 20
// or ends at 10 shares none, so both remain. The list keeps the order of adding, so the new span
// is last even when it lies before the old one, as [4, 10) does.
TEST(MentionTextEditingController, OverlappingSpansAreReplacedAndTouchingOnesStay)
{
    struct Case {
        const char *name;
        qsizetype start, end;
        bool keepsOld;
    };
    // The existing span covers [10, 20).
    const std::vector<Case> cases = {
        {"starts inside", 15, 25, false},   {"ends inside", 5, 12, false}, {"inside it", 12, 14, false},
        {"encloses it", 5, 25, false},      {"same range", 10, 20, false}, {"touches its end", 20, 26, true},
        {"touches its start", 4, 10, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        MentionTextEditingController controller;
        controller.setText(QString(40, u'x'));
        controller.addMentionWithColor(10, 20, u"@old"_s);
        controller.addMentionWithColor(c.start, c.end, u"@new"_s);
        EXPECT_EQ(controller.mentions().size(), c.keepsOld ? 2 : 1);
        EXPECT_EQ(controller.mentions().last().text, u"@new"_s);
    }
}

// The offsets do not move with the text. After an "X" in front, [4, 10) reads " @a.pd" instead of
// "@a.pdf", so the mention goes although its words are still there.
TEST(MentionTextEditingController, EditsInsideOrBeforeAMentionDropItAndEditsAfterKeepIt)
{
    const QString base = u"see @a.pdf now"_s; // the mention is [4, 10)
    struct Case {
        const char *name;
        QString edited;
        bool kept;
    };
    const std::vector<Case> cases = {
        {"typing after it", u"see @a.pdf now!"_s, true},
        {"typing inside it", u"see @ab.pdf now"_s, false},
        {"typing in front of it", u"Xsee @a.pdf now"_s, false},
        {"deleting part of it", u"see @a.pd now"_s, false},
        {"deleting all text", QString(), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        MentionTextEditingController controller;
        controller.setText(base);
        controller.addMentionWithColor(4, 10, u"@a.pdf"_s);
        controller.setText(c.edited);
        controller.updateMentions();
        EXPECT_EQ(controller.mentions().size(), c.kept ? 1 : 0);
    }
    MentionTextEditingController controller;
    controller.setText(base);
    controller.addMentionWithColor(4, 10, u"@a.pdf"_s);
    controller.clear();
    EXPECT_TRUE(controller.text().isEmpty());
    EXPECT_TRUE(controller.mentions().isEmpty());
}

TEST(MentionTextEditingController, PaintsSpansInTextOrderAndSkipsThoseOutside)
{
    MentionTextEditingController controller;
    controller.setText(u"@b and @a."_s);
    controller.addMentionWithColor(7, 9, u"@a"_s);
    controller.addMentionWithColor(0, 2, u"@b"_s);
    controller.addMentionWithColor(30, 40, u"@gone"_s);
    // A segment holds start and length, while a span holds start and end: the plain part {2, 5}
    // runs from 2 up to 7. The spans were added out of text order, and [30, 40) lies beyond the
    // ten characters.
    EXPECT_EQ(controller.buildTextSpan(),
              (QList<Segment>{{0, 2, true}, {2, 5, false}, {7, 2, true}, {9, 1, false}}));
    // Empty text still gives one empty plain segment, not an empty list, even with the spans added
    // above and no updateMentions() in between.
    controller.setText(QString());
    EXPECT_EQ(controller.buildTextSpan(), (QList<Segment>{{0, 0, false}}));
}

TEST(ChatInputRules, MentionQueryStartsAtAnAtSignAfterABlankOrALineBreak)
{
    struct Case {
        QString text;
        qsizetype cursor;
        std::optional<QString> query;
    };
    // An empty query differs from no query: a lone "@" gives an empty string, nullopt means the
    // cursor is in no mention. Blanks may belong to a query, a line break ends it, and text after
    // the cursor does not count.
    const std::vector<Case> cases = {
        {u"@"_s, 1, u""_s},
        {u"@rep"_s, 4, u"rep"_s},
        {u"ask @re"_s, 7, u"re"_s},
        {u"line\n@re"_s, 8, u"re"_s},
        {u"mail@host"_s, 9, std::nullopt},
        {u"@a b"_s, 4, u"a b"_s},
        {u"@a\nb"_s, 4, std::nullopt},
        {u"@abc"_s, 0, std::nullopt},
        {u"no mention"_s, 5, std::nullopt},
        // An "@" behind a letter is passed over for an earlier one.
        {u"@x mail@host"_s, 12, u"x mail@host"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(chat_input::mentionQuery(c.text, c.cursor), c.query);
    }
}

TEST(ChatInputRules, FilteringListsPriorityOptionsFirstAndTwice)
{
    const MentionOption report{u"Letters/Report.pdf"_s, {{u"file_id"_s, u"f1"_s}}};
    const MentionOption summary{u"Letters/summary.pdf"_s, {{u"file_id"_s, u"f2"_s}}};
    const auto filtered = chat_input::filterOptions({report}, {report, summary}, u"REP"_s);
    EXPECT_EQ(filtered.priority, QList<MentionOption>{report});
    EXPECT_EQ(filtered.others, QList<MentionOption>{report});
    EXPECT_EQ(chat_input::filterOptions({}, {report, summary}, QString()).size(), 2);
}

TEST(ChatInputRules, SuggestionsSitAboveTheInputForUpToFiveRows)
{
    // A row is 40 high and the list adds 16: 3 * 40 + 16 = 136. Seven rows count as five, 5 * 40 +
    // 16 = 216.
    EXPECT_EQ(chat_input::suggestionOffset(3), QPoint(-10, -136));
    EXPECT_EQ(chat_input::suggestionOffset(7), QPoint(-10, -216));
    EXPECT_EQ(chat_input::suggestionOffset(1), QPoint(-10, -56));
}

TEST(ChatInputRules, ProcessedTextPutsEachMentionsDataBehindIt)
{
    const QJsonObject f1{{u"file_id"_s, u"f1"_s}};
    const QJsonObject f2{{u"file_id"_s, u"f2"_s}};
    const QString text = u"  @a.pdf vs @b.pdf and @c "_s;
    // The offsets count the two leading blanks that the result no longer has, and the list is not
    // in text order. Text put in at 8 would shift the span at 12, so an insertion has to allow for
    // the others. Empty data adds nothing behind "@c".
    const QList<MentionData> mentions = {
        {13 - 1, 18, u"@b.pdf"_s, f2}, {2, 8, u"@a.pdf"_s, f1}, {23, 25, u"@c"_s, {}}};
    EXPECT_EQ(chat_input::processedText(text, mentions),
              u"@a.pdf <!-- {\"file_id\":\"f1\"} --> vs @b.pdf <!-- {\"file_id\":\"f2\"} --> and @c"_s);

    const MentionOption a{u"a.pdf"_s, f1};
    const MentionOption b{u"b.pdf"_s, f2};
    // The same option twice is listed once; a mention without an option is skipped.
    const QList<MentionData> placed = {{0, 6, u"@a.pdf"_s, f1},
                                       {7, 13, u"@a.pdf"_s, f1},
                                       {14, 18, u"@zzz"_s, f2},
                                       {19, 25, u"@b.pdf"_s, f2}};
    EXPECT_EQ(chat_input::mentionedOptions(placed, {}, {a, b}), (QList<MentionOption>{a, b}));
}

TEST(ChatInputRules, InsertingAMentionReplacesTheQueryAndAddsABlank)
{
    const auto insertion = chat_input::insertMention(u"ask @re about"_s, 7, u"Letters/Report.pdf"_s);
    ASSERT_TRUE(insertion);
    // The part from the "@" at 4 to the cursor at 7 is replaced. "@Letters/Report.pdf" has 19
    // characters, so the span ends at 23 and the cursor stands behind the added blank at 24. The
    // blank already there stays, hence two in a row.
    EXPECT_EQ(insertion->text, u"ask @Letters/Report.pdf  about"_s);
    EXPECT_EQ(insertion->start, 4);
    EXPECT_EQ(insertion->end, 23);
    EXPECT_EQ(insertion->cursor, 24);
    EXPECT_FALSE(chat_input::insertMention(u"no at"_s, 5, u"x"_s));
}

TEST(ChatInputRules, OnlyAPlainFirstPressOfReturnSends)
{
    struct Case {
        const char *name;
        int key;
        Qt::KeyboardModifiers modifiers;
        bool autoRepeat;
        bool sends;
    };
    // Qt reports the keypad's Enter as a key of its own, and it does not send. Refusing
    // auto-repeat keeps a held key from sending again and again.
    const std::vector<Case> cases = {
        {"Return", Qt::Key_Return, Qt::NoModifier, false, true},
        {"Shift+Return", Qt::Key_Return, Qt::ShiftModifier, false, false},
        {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier, false, false},
        {"held Return", Qt::Key_Return, Qt::NoModifier, true, false},
        {"a letter", Qt::Key_A, Qt::NoModifier, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QKeyEvent press(QEvent::KeyPress, c.key, c.modifiers, QString(), c.autoRepeat);
        EXPECT_EQ(chat_input::isSendKey(press), c.sends);
    }
    // A release carries the same key as its press, so the event type has to be checked too.
    const QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
    EXPECT_FALSE(chat_input::isSendKey(release));
}

} // namespace
} // namespace vesparo
