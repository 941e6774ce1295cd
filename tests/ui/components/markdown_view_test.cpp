/*
 * Feeds Markdown to a MarkdownView and checks the resulting text, the citation tooltips, the
 * height and where clicks on links lead. The fixture records at both ends a click can reach: a
 * replaced external opener fills `opened`, and the view's sourceFileClicked signal fills `clicks`.
 * A link that the view refuses shows up in neither list. Tests therefore click real positions in
 * the view and then compare both lists.
 */
#include "presentation/components/markdown_view/citation_link.h"
#include "presentation/components/markdown_view/markdown_view.h"
#include "utils/url_launcher.h"

#include "ui/ui_test_window.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace vesparo {
namespace {

struct MarkdownViewTest : ::testing::Test {
    void SetUp() override
    {
        setExternalUrlOpener([this](const QUrl &url) {
            opened << url;
            return true;
        });
        // Links under this base address are the ones the view reports as citations.
        view = new MarkdownView({.autoHeight = false, .viewerBaseUrl = u"https://viewer.example.com/"_s});
        ui.pageLayout->addWidget(view);
        connect();
    }
    // The opener set in SetUp captures this fixture and is held outside it, so it must be replaced
    // before the fixture is destroyed.
    void TearDown() override { setExternalUrlOpener({}); }

    void connect()
    {
        QObject::connect(view, &MarkdownView::sourceFileClicked, view,
                         [this](const QString &id, const QString &page, const std::optional<QString> &name,
                                const std::optional<QString> &snippet) {
                             clicks.push_back({LinkTarget::Kind::Citation, id, page, name, snippet});
                         });
    }

    // Clicks the middle of the first link whose text is `text`.
    void clickLink(const QString &text)
    {
        // An index in the plain text serves as a cursor position here. The first match is taken,
        // so `text` must not occur earlier in the shown text.
        const int at = view->document()->toPlainText().indexOf(text);
        ASSERT_GE(at, 0) << text.toStdString();
        QTextCursor cursor(view->document());
        // For "noted", 5 / 2 gives 2, which puts the cursor between "no" and "ted", well inside
        // the link.
        cursor.setPosition(at + int(text.size() / 2));
        const QPoint point = view->cursorRect(cursor).center();
        // Proves that a link lies under the point. Without this, a refused link and a missed click
        // would look the same to the tests.
        ASSERT_FALSE(view->anchorAt(point).isEmpty()) << text.toStdString();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, point);
    }

    test::UiTestWindow ui{{800, 600}};
    MarkdownView *view = nullptr;
    QList<QUrl> opened;
    std::vector<LinkTarget> clicks;
};

TEST_F(MarkdownViewTest, CitationsReachTheScreenAndOnlyWebLinksOpen)
{
    view->setMarkdown(
        u"Pain "
        u"[noted](https://viewer.example.com/f1/3#file_id=f1&file_name=A%20b.pdf&page=3&snippet=low+back) "
        "and [page](https://viewer.example.com/f2/9) and [site](https://example.org/x) and "
        "[script](javascript:alert(1)) and [local](file:///etc/passwd) and <b>raw</b> <img src=x> and "
        "[attach](mailto:a@b.c?attach=/etc/passwd) and [write](mailto:a@b.c?subject=Hi)."_s);

    EXPECT_TRUE(view->document()->toPlainText().contains(u"<b>raw</b> <img src=x>"_s));

    clickLink(u"noted"_s);
    clickLink(u"page"_s);
    ASSERT_EQ(clicks.size(), 2u);
    // The name and snippet come from the fragment, decoded: "A%20b.pdf" becomes "A b.pdf", and the
    // plus in "low+back" becomes a space.
    EXPECT_EQ(clicks[0],
              (LinkTarget{LinkTarget::Kind::Citation, u"f1"_s, u"3"_s, u"A b.pdf"_s, u"low back"_s}));
    // This link has no fragment, so the id and page come from its path, "/f2/9", and the name and
    // snippet stay unset.
    EXPECT_EQ(clicks[1],
              (LinkTarget{LinkTarget::Kind::Citation, u"f2"_s, u"9"_s, std::nullopt, std::nullopt}));

    clickLink(u"script"_s);
    clickLink(u"local"_s);
    clickLink(u"attach"_s);
    clickLink(u"site"_s);
    clickLink(u"write"_s);
    // Five links were clicked and two get through, in click order. The script, the local file and
    // the mail link that names an attachment are dropped.
    EXPECT_EQ(opened, (QList<QUrl>{QUrl(u"https://example.org/x"_s), QUrl(u"mailto:a@b.c?subject=Hi"_s)}));
    EXPECT_EQ(clicks.size(), 2u);
}

TEST_F(MarkdownViewTest, EachImageShowsAsItsAltText)
{
    // Neighbouring images must each give their own text, even when both alt text and source are
    // equal, and emphasis inside an alt text loses its asterisks.
    const struct {
        QString markdown, shown;
    } cases[] = {
        {u"Scans ![scan](s.png) end"_s, u"Scans scan end"_s},
        {u"Scans ![a](s.png)![b](s.png) end"_s, u"Scans ab end"_s},
        {u"Scans ![scan](s.png)![scan](s.png) end"_s, u"Scans scanscan end"_s},
        {u"Scans ![MRI *axial* view](x.png) end"_s, u"Scans MRI axial view end"_s},
    };
    for (const auto &c : cases) {
        view->setMarkdown(c.markdown);
        EXPECT_EQ(view->document()->toPlainText(), c.shown) << c.markdown.toStdString();
    }
}

TEST_F(MarkdownViewTest, CitationTooltipEscapesServiceText)
{
    const QString withSnippet = MarkdownView::citationToolTip(
        {LinkTarget::Kind::Citation, u"f"_s, u"2"_s, u"<i>a</i>.pdf"_s, u"x < y & <script>"_s});
    EXPECT_TRUE(withSnippet.contains(u"&lt;i&gt;a&lt;/i&gt;.pdf (Page 2)"_s));
    EXPECT_TRUE(withSnippet.contains(u"x &lt; y &amp; &lt;script&gt;"_s));
    EXPECT_TRUE(withSnippet.contains(u"width=\"220\""_s));
    // A snippet that is set but empty counts as none, so the block with the fixed width is left
    // out.
    const QString bare =
        MarkdownView::citationToolTip({LinkTarget::Kind::Citation, u"f"_s, u"2"_s, u"a.pdf"_s, u""_s});
    EXPECT_FALSE(bare.contains(u"220"_s));
}

TEST_F(MarkdownViewTest, AutoHeightFollowsTheWidth)
{
    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    auto *body = new QWidget;
    auto *layout = new QVBoxLayout(body);
    auto *fitted = new MarkdownView({.autoHeight = true, .viewerBaseUrl = {}});
    layout->addWidget(fitted);
    // The stretch takes the spare height, so the view is not pulled taller than its text needs.
    layout->addStretch();
    scroll->setWidget(body);
    ui.pageLayout->addWidget(scroll);
    QString text;
    for (int i = 0; i < 40; ++i)
        text += u"A line of words that wraps when the view is narrow enough to need it. "_s;
    fitted->setMarkdown(text);

    ASSERT_TRUE(test::waitUntil(
        [&] { return fitted->height() > 0 && fitted->height() == fitted->heightForWidth(fitted->width()); }));
    const int wide = fitted->height();
    ui.window->resize(400, 600);
    // The width is awaited first: until the resize arrives, the old height still fits the old
    // width, and the next wait would succeed at once.
    ASSERT_TRUE(test::waitUntil([&] { return fitted->width() < 400; }));
    ASSERT_TRUE(test::waitUntil([&] { return fitted->height() == fitted->heightForWidth(fitted->width()); }));
    EXPECT_GT(fitted->height(), wide);
    EXPECT_EQ(fitted->verticalScrollBar()->maximum(), 0);
}

} // namespace
} // namespace vesparo
