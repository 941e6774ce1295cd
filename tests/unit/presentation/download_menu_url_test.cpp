/*
 * Checks the address a report is downloaded from. exportUrl() picks the link for the wanted type;
 * for pdf and docx it adds latest=true and then the section if there is one, while the csv link is
 * handed back as it is.
 */
#include "presentation/report_download/download_menu_button.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace vesparo {
namespace {

// The id plays no part in the expected addresses; the three links are what the rows vary.
ReportEntity report(const QString &pdf, const QString &docx, const QString &csv)
{
    ReportEntity r;
    r.id = u"r1"_s;
    r.downloadLink = pdf;
    r.downloadLinkDocx = docx;
    r.downloadLinkCsv = csv;
    return r;
}

TEST(DownloadMenuUrl, FormsTheExportAddress)
{
    const auto plain =
        report(u"https://x.test/r1.pdf"_s, u"https://x.test/r1.docx"_s, u"https://x.test/r1.csv"_s);
    const auto withQuery = report(u"https://x.test/r1.pdf?sig=abc"_s, u"https://x.test/r1.docx?sig=abc&t=1"_s,
                                  u"https://x.test/r1.csv?sig=abc"_s);
    struct Case {
        const char *name;
        ReportEntity report;
        QString type;
        std::optional<QString> section;
        QString expected;
    };
    // A link that already has a query is continued with "&", its own items first, so "sig=abc" is
    // left untouched. The section is encoded as one query value: "&", "=", "#", "+" and "/" must
    // be escaped, or "A & B" would end at the ampersand and start a new item. New items go in
    // front of a fragment, since all text after "#" belongs to it. An empty link stays empty
    // instead of turning into a bare "?latest=true".
    const Case cases[] = {
        {"whole report as pdf", plain, u"pdf"_s, std::nullopt, u"https://x.test/r1.pdf?latest=true"_s},
        {"whole report as docx", plain, u"docx"_s, std::nullopt, u"https://x.test/r1.docx?latest=true"_s},
        {"one section", plain, u"pdf"_s, u"Summary"_s,
         u"https://x.test/r1.pdf?latest=true&section=Summary"_s},
        {"blanks and ampersand", plain, u"docx"_s, u"A & B"_s,
         u"https://x.test/r1.docx?latest=true&section=A%20%26%20B"_s},
        {"non-ASCII letters", plain, u"pdf"_s, u"Résumé 中"_s,
         u"https://x.test/r1.pdf?latest=true&section=R%C3%A9sum%C3%A9%20%E4%B8%AD"_s},
        {"what a URI component keeps", plain, u"pdf"_s, u"a-b_c.d!e~f*g'h(i)j/k?l#m+n=o"_s,
         u"https://x.test/r1.pdf?latest=true&section=a-b_c.d!e~f*g'h(i)j%2Fk%3Fl%23m%2Bn%3Do"_s},
        {"csv ignores the section", plain, u"csv"_s, u"Summary"_s, u"https://x.test/r1.csv"_s},
        {"csv as it is", withQuery, u"csv"_s, std::nullopt, u"https://x.test/r1.csv?sig=abc"_s},
        {"a link with a query", withQuery, u"pdf"_s, u"S"_s,
         u"https://x.test/r1.pdf?sig=abc&latest=true&section=S"_s},
        {"a link with two query items", withQuery, u"docx"_s, std::nullopt,
         u"https://x.test/r1.docx?sig=abc&t=1&latest=true"_s},
        {"a fragment stays last", report(u"https://x.test/r1.pdf#page=2"_s, {}, {}), u"pdf"_s, std::nullopt,
         u"https://x.test/r1.pdf?latest=true#page=2"_s},
        {"an empty link gives nothing", report({}, {}, {}), u"pdf"_s, std::nullopt, QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DownloadMenuButton::exportUrl(c.report, c.type, c.section), c.expected);
    }
}

} // namespace
} // namespace vesparo
