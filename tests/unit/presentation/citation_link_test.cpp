/*
 * Checks how a link in an answer is sorted into a citation, a plain viewer page or neither.
 * parseCitationLink() gets the link and the viewer's base address; the fragment supplies a
 * citation's fields, and if that does not work out, the path below the base can still name a file
 * and page. The helpers build the expected targets, and PrintTo makes a mismatch readable.
 */
#include "presentation/components/markdown_view/citation_link.h"

#include "support/test_support.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

using namespace Qt::StringLiterals;

namespace vesparo {

// GoogleTest finds this through the namespace of LinkTarget, so it has to stay in vesparo and
// outside the unnamed namespace. It prints "none" for a missing name or snippet, which sets it
// apart from an empty one.
void PrintTo(const LinkTarget &t, std::ostream *os)
{
    *os << "{kind " << int(t.kind) << ", id \"" << t.fileId.toStdString() << "\", page \""
        << t.page.toStdString() << "\", name "
        << (t.fileName ? '"' + t.fileName->toStdString() + '"' : std::string("none")) << ", snippet "
        << (t.snippet ? '"' + t.snippet->toStdString() + '"' : std::string("none")) << '}';
}

namespace {

using Kind = LinkTarget::Kind;

LinkTarget citation(const QString &id, const QString &page, const QString &name,
                    std::optional<QString> snippet = std::nullopt)
{
    return {Kind::Citation, id, page, name, std::move(snippet)};
}
// Name and snippet stay unset here, as a path carries neither.
LinkTarget viewerPage(const QString &id, const QString &page) { return {Kind::ViewerPage, id, page, {}, {}}; }

TEST(CitationLink, ReadsWhatALinkPointsAt)
{
    const QString viewer = u"https://viewer.example.com/"_s;
    const QString local = u"http://127.0.0.1:8080/viewer/"_s;
    struct Case {
        const char16_t *name;
        QString viewer;
        QString href;
        LinkTarget expected;
    };
    // An expected value of {} means the link is neither kind. A citation needs the viewer's own
    // scheme, a viewer page does not: the http link to the https viewer falls back to its path.
    // One bad escape such as "50%" stops decoding for the whole fragment, so "f%201" stays as
    // written. The path must have exactly two segments below the base, and they are split before
    // decoding, which is how "f%2F1" becomes the single id "f/1". An empty "snippet=" gives an
    // empty text, not a missing one.
    const Case cases[] = {
        {u"citation with snippet", viewer,
         u"https://viewer.example.com/f1/3#file_id=f1&file_name=My%20Report.pdf&page=3&snippet=pain%20in+the%20back"_s,
         citation(u"f1"_s, u"3"_s, u"My Report.pdf"_s, u"pain in the back"_s)},
        {u"citation without snippet", viewer,
         u"https://viewer.example.com/f1/3#file_id=f1&file_name=a.pdf&page=3"_s,
         citation(u"f1"_s, u"3"_s, u"a.pdf"_s)},
        {u"plus is a blank, UTF-8 decoded", viewer,
         u"https://viewer.example.com/f1/3#file_id=f1&file_name=Caf%C3%A9+notes.pdf&page=x"_s,
         citation(u"f1"_s, u"x"_s, u"Café notes.pdf"_s)},
        {u"no name: a viewer page from the path", viewer,
         u"https://viewer.example.com/f1/3#file_id=f1&page=3"_s, viewerPage(u"f1"_s, u"3"_s)},
        {u"no name and one path segment", viewer, u"https://viewer.example.com/f1#file_id=f1&page=3"_s, {}},
        {u"no name and three path segments", viewer, u"https://viewer.example.com/a/f1/3"_s, {}},
        {u"another host", viewer, u"https://example.org/f1/3#file_id=f1&file_name=a.pdf&page=3"_s, {}},
        {u"http is no citation, still a viewer page", viewer,
         u"http://viewer.example.com/f1/3#file_id=f1&file_name=a.pdf&page=3"_s, viewerPage(u"f1"_s, u"3"_s)},
        {u"malformed escape: clean pairs kept as written", viewer,
         u"https://viewer.example.com/f1/3#file_id=f%201&file_name=A%20b.pdf&page=3&snippet=50%"_s,
         citation(u"f%201"_s, u"3"_s, u"A%20b.pdf"_s, u"50%"_s)},
        {u"malformed escape in the name pair only", viewer,
         u"https://viewer.example.com/f1/3#file_id=f1&file_name=a=b%zz&page=3"_s,
         viewerPage(u"f1"_s, u"3"_s)},
        {u"script address", viewer, u"javascript:alert(1)"_s, {}},
        {u"not an address", viewer, u"#file_id=f1&file_name=a&page=3"_s, {}},
        {u"local viewer below a path", local, u"http://127.0.0.1:8080/viewer/f%2F1/3"_s,
         viewerPage(u"f/1"_s, u"3"_s)},
        {u"local viewer over http cites", local,
         u"http://127.0.0.1:8080/viewer/f1/3#file_id=f1&file_name=a.pdf&page=3&snippet="_s,
         citation(u"f1"_s, u"3"_s, u"a.pdf"_s, u""_s)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.name).toStdString());
        EXPECT_EQ(parseCitationLink(c.href, c.viewer), c.expected);
    }
}

} // namespace
} // namespace vesparo
