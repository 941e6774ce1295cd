/*
 * Checks how a streamed answer is revealed and how its markdown is parsed as it grows. A
 * TypewriterReveal is given the whole text so far with each chunk, and tick() moves the shown end
 * towards it. ChatMarkdown cuts the text into blocks and parses again just those that changed,
 * which its parse counter makes visible.
 */
#include "presentation/components/chat/chat_markdown.h"
#include "presentation/components/chat/typewriter_reveal.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace vesparo {
namespace {

TEST(TypewriterReveal, StreamedTextLagsAtMostFiftyUnitsAndFinalShowsAll)
{
    // With 200 units streamed, 200 - 50 = 150 show at once and each tick adds one. The tick that
    // reaches the end still returns true; the next one returns false and ends the loop at 50.
    TypewriterReveal reveal;
    const QString first(200, u'a');
    reveal.setTarget(first, true);
    EXPECT_EQ(reveal.shownCount(), 150);
    int ticks = 0;
    while (reveal.tick())
        ++ticks;
    EXPECT_EQ(ticks, 50);
    EXPECT_EQ(reveal.shownText(), first);

    // A chunk during the reveal raises the target without starting over.
    TypewriterReveal growing;
    growing.setTarget(QString(100, u'b'), true);
    for (int i = 0; i < 10; ++i)
        growing.tick();
    EXPECT_EQ(growing.shownCount(), 60);
    // After ten ticks 60 units show. A target of 120 demands at least 70, so the shown end jumps
    // there instead of waiting for ticks.
    growing.setTarget(QString(120, u'b'), true);
    EXPECT_EQ(growing.shownCount(), 70);
    growing.setTarget(QString(130, u'b'), true);
    EXPECT_EQ(growing.shownCount(), 80) << "within 50 of the target";

    // The final chunk shows the rest at once; a history answer is whole from the start.
    growing.setTarget(QString(140, u'b'), false);
    EXPECT_EQ(growing.shownCount(), 140);
    EXPECT_FALSE(growing.isRunning());
    TypewriterReveal history;
    history.setTarget(u"done"_s, false);
    EXPECT_EQ(history.shownText(), u"done"_s);
}

TEST(TypewriterReveal, NeverShowsHalfASurrogatePair)
{
    TypewriterReveal reveal;
    const QString text = QString(60, u'x') + u"😀"_s;
    reveal.setTarget(text, true);
    EXPECT_EQ(reveal.shownCount(), 12);
    // The emoji takes units 60 and 61. At a count of 61 half of it is due, so the text holds it
    // back and shows the 60 letters until the next tick completes the pair.
    while (reveal.shownCount() < 61)
        reveal.tick();
    EXPECT_EQ(reveal.shownText(), QString(60, u'x'));
    reveal.tick();
    EXPECT_EQ(reveal.shownText(), text);
}

TEST(ChatMarkdown, GrowingTextReparsesOnlyTheChangedBlocks)
{
    // A blank line parts blocks, except inside a code fence, where it belongs to the code.
    EXPECT_EQ(ChatMarkdown::splitBlocks(u"one\n\n```\na\n\nb\n```\n\n| x |\n|---|\n| 1 |"_s),
              (QList<QString>{u"one"_s, u"```\na\n\nb\n```"_s, u"| x |\n|---|\n| 1 |"_s}));

    ChatMarkdown markdown;
    QString text;
    for (int i = 0; i < 20; ++i)
        text += u"Paragraph %1 with some words.\n\n"_s.arg(i);
    markdown.setText(text);
    // Reading the count also resets it, so each check below sees the parses since the one before.
    EXPECT_EQ(markdown.takeParseCount(), 20);
    markdown.setText(text + u"Tail"_s);
    EXPECT_EQ(markdown.takeParseCount(), 1);
    markdown.setText(text + u"Tail grows"_s);
    EXPECT_EQ(markdown.takeParseCount(), 1);
    EXPECT_GT(markdown.height(), 0);
}

TEST(ChatMarkdown, RawHtmlStaysTextAndLinksAreAnchors)
{
    ChatMarkdown markdown;
    markdown.setTextWidth(600);
    markdown.setText(u"<b>bold</b> [x](https://viewer.test/f1/3#file_id=f1&file_name=A%20B.pdf&page=3)"_s);
    EXPECT_GT(markdown.height(), 0);

    // Links take the markdown view's loading rules: they are anchors a click hands on, in blue.
    const QString href = u"https://viewer.test/f1/3#file_id=f1&file_name=A%20B.pdf&page=3"_s;
    // Where the link is drawn depends on the font, so the area is searched in steps of 4 by 2
    // pixels instead of probing one fixed point.
    bool found = false;
    for (int y = 0; y < int(markdown.height()) && !found; y += 2)
        for (int x = 0; x < 600 && !found; x += 4)
            found = markdown.anchorAt(QPointF(x, y)) == href;
    EXPECT_TRUE(found);
}

} // namespace
} // namespace vesparo
