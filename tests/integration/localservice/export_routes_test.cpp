/*
 * Follows a report's export from the status poll to the bytes of the PDF, Word and CSV files. The
 * fixture puts known sections into the stored report, and the tests then poll and download over
 * HTTP, taking the links from the report's JSON. File structure is checked by reading offsets out
 * of the bytes, with no PDF or zip library. The last test calls the writers directly with text
 * that needs escaping.
 */
#include "rest_api_fixture.h"

#include "exports/export_store.h"
#include "reports/report_records.h"

#include <QtEndian>

namespace vesparo::test::local_rest {
namespace {

const QString kStatus = u"users/user-demo/case/case-carter/report/report-carter-chronology/download/status"_s;

class ExportRoutesTest : public RestApiTest {
protected:
    // Each call is a request that counts as one check, so calling it an extra time changes what
    // the next call returns.
    QString status() { return get(kStatus).json.value(u"status"_s).toString(); }
    QJsonObject report()
    {
        return get(u"users/user-demo/case/case-carter/report/report-carter-chronology"_s)
            .json.value(u"report"_s)
            .toObject();
    }
    // The report's sections as these tests know them, whatever the demo holds.
    void SetUp() override
    {
        RestApiTest::SetUp();
        // The reference matters, as a copy would leave the store unchanged. If no report has this
        // id, nothing is replaced and the failure shows only later, in the tests.
        for (auto &r : store.data().reports) {
            if (r.id == u"report-carter-chronology")
                r.sections = {
                    {u"Summary"_s, u"John Carter was treated for a **lumbar strain** after a fall."_s},
                    {u"Treatment Timeline"_s, u"| Date | Event |\n|---|---|\n| 2021-04-02 | ER visit |"_s},
                    {u"Providers"_s, u"- Springfield General Hospital\n- Midwest Imaging"_s}};
        }
    }
    // An export link is opened in a browser: no bearer token.
    Reply download(const QString &link) { return get(link, {}); }
};

TEST_F(ExportRoutesTest, StatusIsPreparingForAFewChecksThenReadyUntilTheContentChanges)
{
    // With 2, the first and second checks say preparing and the third says ready, which then holds
    // until a section is saved.
    store.data().exportPreparingChecks = 2;
    EXPECT_EQ(status(), u"preparing");
    EXPECT_EQ(status(), u"preparing");
    EXPECT_EQ(status(), u"ready");
    EXPECT_EQ(status(), u"ready");
    EXPECT_EQ(get(kStatus).json.value(u"report_id"_s).toString(), u"report-carter-chronology");

    // A saved section makes the files stale: they are prepared again.
    ASSERT_EQ(send("PUT", u"users/user-demo/case/case-carter/report/report-carter-chronology/section"_s,
                   R"({"header":"Summary","markdown":"Changed."})")
                  .status,
              200);
    EXPECT_EQ(status(), u"preparing");

    // Another user's report is not theirs to ask about.
    EXPECT_EQ(get(kStatus, bearer(secondAccount().userId)).status, 403);
}

TEST_F(ExportRoutesTest, LinksServeRealFilesMadeFromTheSections)
{
    const QJsonObject r = report();
    const QString pdfLink = r.value(u"download_link"_s).toString();
    const QString docxLink = r.value(u"download_link_docx"_s).toString();
    const QString csvLink = r.value(u"download_link_csv"_s).toString();

    const Reply pdf = download(pdfLink + u"?latest=true"_s);
    ASSERT_EQ(pdf.status, 200);
    EXPECT_TRUE(pdf.body.startsWith("%PDF-1.4\n"));
    EXPECT_TRUE(pdf.body.endsWith("%%EOF\n"));
    // Tj is the PDF operator that shows a string. Finding it by plain search works only while the
    // page content is written uncompressed.
    EXPECT_TRUE(pdf.body.contains("(Medical Chronology) Tj"));
    EXPECT_TRUE(pdf.body.contains("(Providers) Tj"));
    // The cross-reference offset points at the table, and each entry at its object.
    const auto startxref = pdf.body.lastIndexOf("startxref\n");
    // "startxref\n" is 10 bytes long; the line after it holds the table's byte offset from the
    // start of the file.
    const qsizetype xref = pdf.body.mid(startxref + 10).split('\n').first().toLongLong();
    ASSERT_TRUE(pdf.body.mid(xref).startsWith("xref\n"));
    const QList<QByteArray> entries = pdf.body.mid(xref).split('\n');
    for (int i = 1; i + 2 < entries.size() && entries[i + 2].endsWith(" n "); ++i) {
        // An entry opens with a ten-digit offset, padded with zeros.
        const qsizetype offset = entries[i + 2].left(10).toLongLong();
        EXPECT_TRUE(pdf.body.mid(offset).startsWith(QByteArray(QByteArray::number(i) + " 0 obj"))) << i;
    }

    // One section only, its header sent encoded.
    const Reply section = download(pdfLink + u"?latest=true&section=Treatment%20Timeline"_s);
    ASSERT_EQ(section.status, 200);
    EXPECT_TRUE(section.body.contains("(Treatment Timeline) Tj"));
    EXPECT_FALSE(section.body.contains("(Providers) Tj"));
    // An unknown section is a 404, not an empty file.
    EXPECT_EQ(download(pdfLink + u"?latest=true&section=Nope"_s).status, 404);

    // A Word document: a zip of stored entries whose central directory lists the three parts.
    const Reply docx = download(docxLink + u"?latest=true&section=Providers"_s);
    ASSERT_EQ(docx.status, 200);
    ASSERT_TRUE(docx.body.startsWith("PK\x03\x04"));
    // The end record closes the zip, so the search runs from the back. A result of -1 would make
    // the pointer below invalid, hence the assertion.
    const auto end = docx.body.lastIndexOf("PK\x05\x06");
    ASSERT_GT(end, 0);
    const auto *eocd = reinterpret_cast<const uchar *>(docx.body.constData() + end);
    // In the end record, bytes 10 to 11 hold the total number of entries and bytes 16 to 19 the
    // offset of the central directory, both little-endian.
    EXPECT_EQ(qFromLittleEndian<quint16>(eocd + 10), 3);
    const quint32 dirOffset = qFromLittleEndian<quint32>(eocd + 16);
    EXPECT_TRUE(docx.body.mid(dirOffset).startsWith("PK\x01\x02"));
    EXPECT_TRUE(docx.body.contains("word/document.xml"));
    EXPECT_TRUE(docx.body.contains("Midwest Imaging"));
    EXPECT_FALSE(docx.body.contains("lumbar strain"));

    // The CSV holds every section, whatever the link asks.
    const Reply csv = download(csvLink);
    ASSERT_EQ(csv.status, 200);
    EXPECT_TRUE(csv.body.startsWith("Section,Content\r\n\"Summary\","));
    // Rows end in CRLF, while a line break inside a section stays a bare LF within the quotes.
    EXPECT_TRUE(csv.body.contains("\"Providers\",\"- Springfield General Hospital\n- Midwest Imaging\"\r\n"));

    EXPECT_EQ(download(u"storage/reports/report-none.pdf"_s).status, 404);
    EXPECT_EQ(download(u"storage/reports/report-carter-chronology.exe"_s).status, 404);
}

TEST_F(ExportRoutesTest, WrittenFilesEscapeWhatTheyCarry)
{
    const QList<local::SectionRecord> sections{{u"A (B) \\ C"_s, u"x"_s}, {u"Q \"quoted\""_s, u"<b>&"_s}};
    const QByteArray pdf = local::ExportStore::pdf(u"Caf\u00e9 \u4e2d"_s, sections);
    // U+00E9 fits in one byte and is written as E9; U+4E2D does not and becomes a question mark.
    EXPECT_TRUE(pdf.contains("(Caf\xe9 ?) Tj"));
    EXPECT_TRUE(pdf.contains("(A \\(B\\) \\\\ C) Tj"));
    const QByteArray docx = local::ExportStore::docx(u"T"_s, sections);
    EXPECT_TRUE(docx.contains("&lt;b&gt;&amp;"));
    // Only the quote is special inside a quoted CSV field and is doubled; the backslash, the angle
    // brackets and the ampersand stay as they are.
    EXPECT_EQ(local::ExportStore::csv(sections), "Section,Content\r\n\"A (B) \\ C\",\"x\"\r\n"
                                                 "\"Q \"\"quoted\"\"\",\"<b>&\"\r\n");
}

} // namespace
} // namespace vesparo::test::local_rest
