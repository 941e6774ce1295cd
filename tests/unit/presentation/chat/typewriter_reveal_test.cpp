#include "presentation/components/chat/chat_markdown.h"
#include "presentation/components/chat/typewriter_reveal.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace vesparo {
namespace {

TEST(TypewriterReveal, StreamedTextLagsAtMostFiftyUnitsAndFinalShowsAll)
{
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
    while (reveal.shownCount() < 61)
        reveal.tick();
    EXPECT_EQ(reveal.shownText(), QString(60, u'x'));
    reveal.tick();
    EXPECT_EQ(reveal.shownText(), text);
}

TEST(ChatMarkdown, GrowingTextReparsesOnlyTheChangedBlocks)
{
    EXPECT_EQ(ChatMarkdown::splitBlocks(u"one\n\n```\na\n\nb\n```\n\n| x |\n|---|\n| 1 |"_s),
              (QList<QString>{u"one"_s, u"```\na\n\nb\n```"_s, u"| x |\n|---|\n| 1 |"_s}));

    ChatMarkdown markdown;
    QString text;
    for (int i = 0; i < 20; ++i)
        text += u"Paragraph %1 with some words.\n\n"_s.arg(i);
    markdown.setText(text);
    EXPECT_EQ(markdown.takeParseCount(), 20);
    markdown.setText(text + u"Tail"_s);
    EXPECT_EQ(markdown.takeParseCount(), 1);
    markdown.setText(text + u"Tail grows"_s);
    EXPECT_EQ(markdown.takeParseCount(), 1);
    EXPECT_GT(markdown.height(), 0);
}

TEST(ChatMarkdown, RawHtmlStaysTextAndCitationsAreRecognised)
{
    ChatMarkdown markdown;
    markdown.setTextWidth(600);
    markdown.setText(u"<b>bold</b> [x](https://viewer.test/f1/3#file_id=f1&file_name=A%20B.pdf&page=3)"_s);
    EXPECT_GT(markdown.height(), 0);

    const QString base = u"https://viewer.test/"_s;
    struct Case {
        QString href;
        std::optional<std::pair<QString, QString>> citation;
    };
    const std::vector<Case> cases = {
        {base + u"f1/3#file_id=f1&file_name=A%20B.pdf&page=3"_s, std::pair{u"f1"_s, u"3"_s}},
        {base + u"f2/7#"_s, std::pair{u"f2"_s, u"7"_s}},
        {base + u"f3#page=2"_s, std::nullopt},
        {base + u"only"_s, std::nullopt},
        {u"https://elsewhere.test/f1/3"_s, std::nullopt},
        {u"javascript:alert(1)"_s, std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.href.toStdString());
        const auto citation = parseCitation(c.href, base);
        ASSERT_EQ(citation.has_value(), c.citation.has_value());
        if (citation) {
            EXPECT_EQ(citation->fileId, c.citation->first);
            EXPECT_EQ(citation->page, c.citation->second);
        }
    }
}

} // namespace
} // namespace vesparo
