/*
 * Answers when a report's export is ready and builds the PDF, Word or CSV file byte by byte on
 * request. checkStatus counts the checks per report and starts over when contentKey shows changed
 * content or a ready export was left idle. file() does not look at that count: it needs only a
 * report with status "ready" and builds from the current sections, keeping no result. The PDF
 * writer depends on fixed object numbers and byte offsets, and the Word writer packs three XML
 * parts with storedZip.
 */
#include "exports/export_store.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QIODevice>

#include <array>

using namespace Qt::StringLiterals;

namespace vesparo::local {

namespace {

// A fingerprint for spotting change, made from status, headers and text. The status is in it, so a
// report that turns "ready" gets a new key and its count of checks starts over.
QString contentKey(const ReportRecord &report)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(report.status.toUtf8());
    for (const auto &s : report.sections) {
        // Separators keep the field borders in the hash: header "AB" with text "C" differs from
        // header "A" with text "BC".
        hash.addData(QByteArrayView("\x1f", 1));
        hash.addData(s.header.toUtf8());
        hash.addData(QByteArrayView("\x1e", 1));
        hash.addData(s.markdown.toUtf8());
    }
    return QString::fromLatin1(hash.result().toHex());
}

// ---- PDF: one Helvetica text page per 50 lines, Latin-1 text, a correct cross-reference table.

constexpr int kPdfLinesPerPage = 50;
// With 50 lines a page, the output stops after 1000 lines.
constexpr int kPdfMaxPages = 20;
// Counts characters, not printed width, and may cut inside a word.
constexpr int kPdfWrap = 90;

// Gives one byte per UTF-16 unit, ready for a PDF string in parentheses. Those and the backslash
// are escaped, so "a(b)" becomes "a\(b\)". A tab turns into a space, and a character outside the
// 16-bit range into two question marks.
QByteArray pdfText(const QString &text)
{
    QByteArray out;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        const char latin = u < 0x20 ? ' ' : u > 0xff ? '?' : static_cast<char>(u);
        if (latin == '\\' || latin == '(' || latin == ')')
            out += '\\';
        out += latin;
    }
    return out;
}

// A default one is a blank line; `bold` picks the font in pdf().
struct PdfLine {
    QString text;
    bool bold = false;
};

// Starts with the title and a blank line, so the list is never empty and the PDF has at least one
// page.
QList<PdfLine> pdfLines(const QString &title, const QList<SectionRecord> &sections)
{
    QList<PdfLine> lines{PdfLine{title, true}, PdfLine{}};
    for (const auto &s : sections) {
        lines.append(PdfLine{s.header, true});
        for (const QString &raw : s.markdown.split(u'\n')) {
            QString rest = raw;
            // Runs once even for an empty line, which keeps blank lines in the text. 200
            // characters become lines of 90, 90 and 20; exactly 90 stay one line.
            do {
                lines.append(PdfLine{rest.left(kPdfWrap), false});
                rest = rest.mid(kPdfWrap);
            } while (!rest.isEmpty());
        }
        lines.append(PdfLine{});
    }
    return lines;
}

// ---- ZIP with stored entries, enough for a Word document.

quint32 crc32(const QByteArray &data)
{
    // The same CRC-32 that ZIP readers check; the table is built on the first call.
    static const auto table = [] {
        std::array<quint32, 256> t{};
        for (quint32 i = 0; i < 256; ++i) {
            quint32 c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : data)
        crc = table[(crc ^ static_cast<quint8>(byte)) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

// Writes a header and the data for each entry, then the directory, then the end record. The
// directory is gathered alongside in `central`, because its entries need the offsets of the
// headers already written.
QByteArray storedZip(const QList<std::pair<QByteArray, QByteArray>> &entries)
{
    QByteArray out, central;
    QDataStream file(&out, QIODevice::WriteOnly);
    file.setByteOrder(QDataStream::LittleEndian);
    QDataStream dir(&central, QIODevice::WriteOnly);
    dir.setByteOrder(QDataStream::LittleEndian);
    // A fixed stamp, so the same content gives the same bytes. The packed form holds the years
    // since 1980 above four bits of month and five of day.
    const quint16 time = 0, date = (2026 - 1980) << 9 | 1 << 5 | 1;
    for (const auto &[name, data] : entries) {
        // Taken before the header is written, so it points at the header's first byte.
        const auto offset = static_cast<quint32>(out.size());
        const quint32 crc = crc32(data);
        const auto size = static_cast<quint32>(data.size());
        // The size stands twice, packed and unpacked, and both are equal because method 0 stores
        // the data as it is.
        file << quint32(0x04034b50) << quint16(20) << quint16(0) << quint16(0) << time << date << crc << size
             << size << quint16(name.size()) << quint16(0);
        // Raw writes, because streaming a QByteArray with << would put its length in front.
        file.writeRawData(name.constData(), static_cast<int>(name.size()));
        file.writeRawData(data.constData(), static_cast<int>(data.size()));
        dir << quint32(0x02014b50) << quint16(20) << quint16(20) << quint16(0) << quint16(0) << time << date
            << crc << size << size << quint16(name.size()) << quint16(0) << quint16(0) << quint16(0)
            << quint16(0) << quint32(0) << offset;
        dir.writeRawData(name.constData(), static_cast<int>(name.size()));
    }
    // Must be read before the directory is appended: it is where the directory starts.
    const auto dirOffset = static_cast<quint32>(out.size());
    file.writeRawData(central.constData(), static_cast<int>(central.size()));
    const auto count = static_cast<quint16>(entries.size());
    file << quint32(0x06054b50) << quint16(0) << quint16(0) << count << count
         << static_cast<quint32>(central.size()) << dirOffset << quint16(0);
    return out;
}

// For text between tags only: quotes are left as they are, so the result does not suit an
// attribute value.
QString xmlText(const QString &text)
{
    QString out;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'&')
            out += u"&amp;"_s;
        else if (u == u'<')
            out += u"&lt;"_s;
        else if (u == u'>')
            out += u"&gt;"_s;
        else if (u < 0x20 && u != u'\t')
            out += u' '; // not allowed in XML 1.0
        else
            out += c;
    }
    return out;
}

// Word counts font sizes in half points: 36 is 18 pt, 28 is 14 pt and 22 is 11 pt.
QString docxParagraph(const QString &text, int halfPoints, bool bold)
{
    QString props = u"<w:sz w:val=\""_s + QString::number(halfPoints) + u"\"/>"_s;
    // The bold mark goes ahead of the size, the order the schema gives run properties.
    if (bold)
        props.prepend(u"<w:b/>"_s);
    // Without the preserve setting Word may drop spaces at the ends of a line, such as the indent
    // of a nested list.
    return u"<w:p><w:r><w:rPr>"_s + props + u"</w:rPr><w:t xml:space=\"preserve\">"_s + xmlText(text) +
           u"</w:t></w:r></w:p>"_s;
}

// Quotes every cell, so commas and line breaks in the text stay inside it. Inner quotes are
// doubled: say "hi" becomes "say ""hi""".
QString csvCell(const QString &text)
{
    QString quoted = text;
    quoted.replace(u'"', u"\"\""_s);
    return u'"' + quoted + u'"';
}

// Leaves only ASCII characters that can stand in the quoted file name of the download header.
// "Q1/Über" becomes "Q1__ber"; a name that is empty or only spaces becomes "report".
QString fileBase(const QString &name)
{
    QString out;
    for (const QChar c : name)
        out += (c.isLetterOrNumber() && c.unicode() < 0x80) || c == u'-' || c == u'_' || c == u' ' ? c : u'_';
    out = out.trimmed();
    return out.isEmpty() ? u"report"_s : out;
}

} // namespace

// Asking changes the state, since each call counts as a check. With the default of 2, the first
// two calls answer "preparing" and the third "ready".
QString ExportStore::checkStatus(const ReportRecord &report)
{
    const QString key = contentKey(report);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    auto &jobs = data().exportJobs;
    auto it = jobs.find(report.id);
    // Changed content restarts at any time, but idling does so only once the count has passed the
    // limit. A slow poller therefore still gets to "ready".
    const bool stale = it != jobs.end() &&
                       (it->contentKey != key || (it->checks > data().exportPreparingChecks &&
                                                  it->lastCheck.msecsTo(now) > data().exportIdleRestartMs));
    // Replaces an old job under the same id; the present call then counts as its first check.
    if (it == jobs.end() || stale)
        it = jobs.insert(report.id, ExportJob{key, 0, now});
    ++it->checks;
    // Set after the idle test, which needs the previous time. Regular checks keep a ready export
    // from going stale.
    it->lastCheck = now;
    // A report still being built has no files to offer.
    if (report.status != u"ready")
        return u"preparing"_s;
    return it->checks > data().exportPreparingChecks ? u"ready"_s : u"preparing"_s;
}

ExportFile ExportStore::file(const QString &reportId, const QString &type, const QString &section) const
{
    const auto &reports = data().reports;
    const auto report = std::find_if(reports.cbegin(), reports.cend(),
                                     [&](const ReportRecord &r) { return r.id == reportId; });
    if (report == reports.cend() || report->status != u"ready")
        throw ServiceError(404, u"Export not found"_s);
    // A copy, so dropping sections below leaves the stored report whole.
    QList<SectionRecord> sections = report->sections;
    // Sections match by their exact header, and all that share it are kept. CSV takes the whole
    // report whatever section is asked for, so its file is named after the report too.
    if (!section.isEmpty() && type != u"csv") {
        sections.removeIf([&](const SectionRecord &s) { return s.header != section; });
        if (sections.isEmpty())
            throw ServiceError(404, u"Section not found"_s);
    }
    const QString base = fileBase(section.isEmpty() || type == u"csv" ? report->name : section);
    if (type == u"pdf")
        return {pdf(report->name, sections), "application/pdf", base + u".pdf"_s};
    if (type == u"docx")
        return {docx(report->name, sections),
                "application/vnd.openxmlformats-officedocument.wordprocessingml.document", base + u".docx"_s};
    if (type == u"csv")
        return {csv(sections), "text/csv; charset=utf-8", base + u".csv"_s};
    throw ServiceError(404, u"Export not found"_s);
}

QByteArray ExportStore::pdf(const QString &title, const QList<SectionRecord> &sections)
{
    const QList<PdfLine> lines = pdfLines(title, sections);
    QList<QByteArray> contents;
    // Stops at the page limit even if lines are left over.
    for (qsizetype first = 0; first < lines.size() && contents.size() < kPdfMaxPages;
         first += kPdfLinesPerPage) {
        // Lines are 14 points apart and start at height 750, so the 50th stands at 750 - 49 × 14 =
        // 64, still on the page of 792.
        QByteArray stream = "BT 14 TL 50 750 Td\n";
        for (qsizetype i = first; i < std::min(lines.size(), first + kPdfLinesPerPage); ++i) {
            stream += lines[i].bold ? "/F2 12 Tf " : "/F1 11 Tf ";
            stream += '(' + pdfText(lines[i].text) + ") Tj T*\n";
        }
        contents.append(stream + "ET\n");
    }
    // Objects: 1 catalog, 2 page tree, 3 and 4 fonts, then a page and its content for each page.
    const auto pageCount = contents.size();
    QList<QByteArray> objects;
    QByteArray kids;
    // Page p is object 5 + 2p and its content 6 + 2p, so two pages take 5, 6, 7 and 8. The appends
    // below must keep this order, because an object's number is its place in the list.
    for (qsizetype p = 0; p < pageCount; ++p)
        kids += QByteArray::number(5 + 2 * p) + " 0 R ";
    objects.append("<< /Type /Catalog /Pages 2 0 R >>");
    objects.append("<< /Type /Pages /Kids [" + kids.trimmed() + "] /Count " + QByteArray::number(pageCount) +
                   " >>");
    // This encoding agrees with Latin-1 from 0xA0 up, so the bytes from pdfText show as the right
    // letters.
    objects.append("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    objects.append("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica-Bold /Encoding /WinAnsiEncoding >>");
    for (qsizetype p = 0; p < pageCount; ++p) {
        objects.append(
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 3 0 R "
            "/F2 4 0 R >> >> /Contents " +
            QByteArray::number(6 + 2 * p) + " 0 R >>");
        // The length covers the content only, up to the newline after ET, not the word
        // "endstream".
        objects.append("<< /Length " + QByteArray::number(contents[p].size()) + " >>\nstream\n" +
                       contents[p] + "endstream");
    }
    // The comment line with bytes above 127 tells transfer tools that the file is binary.
    QByteArray out = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    QList<qsizetype> offsets;
    for (qsizetype i = 0; i < objects.size(); ++i) {
        // Noted before the object is written, because the cross-reference table lists where each
        // begins. The first lies at 15, right after the two header lines.
        offsets.append(out.size());
        out += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const qsizetype xref = out.size();
    // One more than the objects, as entry 0 heads the list of free ones.
    out += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    // Entries must be exactly 20 bytes, hence the ten padded digits and the space before the
    // newline: 15 is written as 0000000015.
    for (const qsizetype offset : offsets)
        out += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    out += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           QByteArray::number(xref) + "\n%%EOF\n";
    return out;
}

// Gives each line of a section its own paragraph; Markdown marks stay in the text as typed.
QByteArray ExportStore::docx(const QString &title, const QList<SectionRecord> &sections)
{
    QString body = docxParagraph(title, 36, true);
    for (const auto &s : sections) {
        body += docxParagraph(s.header, 28, true);
        for (const QString &line : s.markdown.split(u'\n'))
            body += docxParagraph(line, 22, false);
    }
    const QByteArray xmlHead = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
                               "\n";
    const QByteArray types =
        xmlHead +
        R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
        R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
        R"(<Default Extension="xml" ContentType="application/xml"/>)"
        R"(<Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/>)"
        R"(</Types>)";
    const QByteArray rels =
        xmlHead +
        R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
        R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/>)"
        R"(</Relationships>)";
    const QByteArray document =
        xmlHead +
        R"(<w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"><w:body>)" +
        body.toUtf8() + "</w:body></w:document>";
    // The entry names must match the paths in the two parts above, or Word can't find the
    // document.
    return storedZip(
        {{"[Content_Types].xml", types}, {"_rels/.rels", rels}, {"word/document.xml", document}});
}

// One row per section after the heading row, with CRLF between rows; line breaks inside a text
// stay in its quoted cell.
QByteArray ExportStore::csv(const QList<SectionRecord> &sections)
{
    QString out = u"Section,Content\r\n"_s;
    for (const auto &s : sections)
        out += csvCell(s.header) + u',' + csvCell(s.markdown) + u"\r\n"_s;
    return out.toUtf8();
}

} // namespace vesparo::local
