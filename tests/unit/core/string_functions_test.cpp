/*
 * Checks helpers that shorten viewer links in Markdown text and expand them again, that strip HTML
 * comments, and that judge email addresses. The table tests feed each row to one function and
 * compare the whole result, so a row whose output equals its input means that text must be left
 * alone. The round trip test joins the two link functions: a short link is expanded, then
 * shortened back to the same text. The tests share no changing state, just the constant viewer
 * address.
 */
#include "core/email_validator.h"
#include "core/string_functions.h"

#include "support/test_support.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace vesparo {
namespace {

// The tables spell this address out in their literals, closing slash included, and the id follows
// directly after it. A change here needs the same change in the rows.
const QString kViewer = u"https://viewer.example.com/"_s;

// `name` goes into the failure trace and has no part in the comparison.
struct LinkCase {
    const char16_t *name;
    const char16_t *input;
    const char16_t *expected;
};

TEST(StringFunctions, SimplifySourceLink)
{
    // Two rows show where values come from. For `p/9#file_id=q&file_name=&page=4` the fragment
    // gives q and 4, so the path's p and 9 are ignored. For `p/9#page=1=2&file_name=%C3%A9.pdf`
    // the page piece is dropped, so id and page fall back to the path: p and 9.
    const LinkCase cases[] = {
        {u"fragment gives id, encoded name and page",
         u"See [1](https://viewer.example.com/f1/3#file_id=f1&file_name=My%20Report.pdf&page=3).",
         u"See [1](file_id:f1, file_name:My Report.pdf, page:3)."},
        {u"path gives id and page without fragment", u"[2](https://viewer.example.com/abc/7)",
         u"[2](file_id:abc, page:7)"},
        {u"one path segment only stays", u"[2](https://viewer.example.com/abc)",
         u"[2](https://viewer.example.com/abc)"},
        {u"other address stays", u"[x](https://other.example.com/abc/7)",
         u"[x](https://other.example.com/abc/7)"},
        {u"bad escape in name stays", u"[1](https://viewer.example.com/f/3#file_id=f&file_name=a%zz&page=3)",
         u"[1](https://viewer.example.com/f/3#file_id=f&file_name=a%zz&page=3)"},
        {u"escape of bytes that are not UTF-8 stays",
         u"[1](https://viewer.example.com/f/3#file_id=f&file_name=a%FF&page=3)",
         u"[1](https://viewer.example.com/f/3#file_id=f&file_name=a%FF&page=3)"},
        {u"fragment wins over path; empty fragment name is no name",
         u"[1](https://viewer.example.com/p/9#file_id=q&file_name=&page=4)", u"[1](file_id:q, page:4)"},
        {u"piece with two equals signs is skipped",
         u"[1](https://viewer.example.com/p/9#page=1=2&file_name=%C3%A9.pdf)",
         u"[1](file_id:p, file_name:\u00e9.pdf, page:9)"},
        {u"several links, text between kept",
         u"a [1](https://viewer.example.com/x/1) b [2](https://viewer.example.com/y/2#) c",
         u"a [1](file_id:x, page:1) b [2](file_id:y, page:2) c"},
    };
    for (const auto &c : cases) {
        // The rows share one check, so the trace tells which of them failed.
        SCOPED_TRACE(QString::fromUtf16(c.name).toStdString());
        EXPECT_EQ(StringFunctions::simplifySourceLink(QString::fromUtf16(c.input), kViewer),
                  QString::fromUtf16(c.expected));
    }
}

TEST(StringFunctions, ExpandShorthandSourceLinks)
{
    // A link without a name becomes path and bare `#`; with a name the fragment repeats id and
    // page. Blanks around the name are trimmed. A raw `)` would close the Markdown link early, so
    // `b (1).pdf` becomes `b%20%281%29.pdf`, and the slash in `../x` becomes `%2F` so that the id
    // stays one segment.
    const LinkCase cases[] = {
        {u"without name: path and empty fragment", u"[1](file_id:abc, page:4)",
         u"[1](https://viewer.example.com/abc/4#)"},
        {u"name with a blank is encoded", u"[Doc](file_id:f1, file_name: My Report.pdf , page:3)",
         u"[Doc](https://viewer.example.com/f1/3#file_id=f1&file_name=My%20Report.pdf&page=3)"},
        {u"blank after the parenthesis does not match", u"[1]( file_id:abc, page:4)",
         u"[1]( file_id:abc, page:4)"},
        {u"name with a comma does not match", u"[1](file_id:a, file_name:x,y.pdf, page:4)",
         u"[1](file_id:a, file_name:x,y.pdf, page:4)"},
        {u"parentheses in the name cannot end the address", u"[1](file_id:a, file_name:b (1).pdf, page:2)",
         u"[1](https://viewer.example.com/a/2#file_id=a&file_name=b%20%281%29.pdf&page=2)"},
        {u"an id cannot leave its path segment", u"[1](file_id:../x?y#z, page:2)",
         u"[1](https://viewer.example.com/..%2Fx%3Fy%23z/2#)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.name).toStdString());
        EXPECT_EQ(StringFunctions::expandShorthandSourceLinks(QString::fromUtf16(c.input), kViewer),
                  QString::fromUtf16(c.expected));
    }
}

TEST(StringFunctions, CompactLinksRoundTrip)
{
    // These inputs already have the spacing that shortening writes, so they can come back exactly.
    // A name with extra blanks around it would return trimmed.
    for (const auto *compact : {u"[1](file_id:f1, file_name:My Report (final).pdf, page:3)",
                                u"[see here](file_id:abc-123, page:12)",
                                u"[\u00e9](file_id:x, file_name:\u00e9t\u00e9.pdf, page:1)"}) {
        const QString text = QString::fromUtf16(compact);
        const QString full = StringFunctions::expandShorthandSourceLinks(text, kViewer);
        // Two functions that both returned their input would pass the round trip, so the expansion
        // must be seen to change the text.
        EXPECT_NE(full, text);
        EXPECT_EQ(StringFunctions::simplifySourceLink(full, kViewer), text);
    }
}

TEST(StringFunctions, RemoveHtmlComments)
{
    // The comment holds a line break, so the match has to span lines. Taking it out leaves a run
    // of two breaks, which shrinks to one blank like the three blanks before `date`; blanks at the
    // end go.
    EXPECT_EQ(StringFunctions::removeHtmlComments(
                  u"What is the diagnosis?<!-- files: a, b\n -->\n\nAnd the   date?  \n"_s),
              u"What is the diagnosis? And the date?"_s);
    EXPECT_EQ(StringFunctions::removeHtmlComments(u"<!--a-->x<!--b-->y"_s), u"xy"_s); // shortest match
    EXPECT_EQ(StringFunctions::removeHtmlComments(u"one\ntwo"_s), u"one\ntwo"_s);     // a single break stays
    EXPECT_EQ(StringFunctions::removeHtmlComments(u"open <!-- never closed"_s), u"open <!-- never closed"_s);
}

TEST(EmailValidator, AcceptsAndRejects)
{
    // The rows with a blank or line break at either end demand that the whole text match; in
    // Perl-style patterns a plain `$` would let a final `\n` through. A quoted local part may hold
    // a blank but no line break, and a bracketed address needs four numbers.
    const std::pair<const char16_t *, bool> cases[] = {
        {u"jane.doe@example.com", true},
        {u"JANE@Example.CO.UK", true},
        {u"a-b_c+d@sub-domain.example.org", true},
        {u"\"jane doe\"@example.com", true},
        {u"jane@[192.168.0.1]", true},
        {u"jane@example.com ", false},
        {u" jane@example.com", false},
        {u"jane@example.com\n", false},
        {u"jane@localhost", false},
        {u"jane@example.c", false},
        {u"jane..doe@example.com", false},
        {u".jane@example.com", false},
        {u"jane@exa_mple.com", false},
        {u"jane@[1.2.3]", false},
        {u"ja ne@example.com", false},
        {u"\"ja\nne\"@example.com", false},
        {u"jane@example.com2", false},
        {u"", false},
    };
    for (const auto &[text, valid] : cases) {
        SCOPED_TRACE(QString::fromUtf16(text).toStdString());
        EXPECT_EQ(isValidEmail(QString::fromUtf16(text)), valid);
    }
}

} // namespace
} // namespace vesparo
