/*
 * Builds the sample chronology as JSON sections of Markdown text and later fits its links to a
 * running service. Citations are written with a placeholder in front of the file id, because the
 * service's address isn't part of the seed. withViewerAddress() swaps that placeholder in a copy
 * of the text, so the stored text stays independent of the port.
 */
#include "report_detail/report_detail_demo_seed.h"

#include <QJsonObject>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace vesparo::local {

namespace {

QJsonObject section(const QString &header, const QString &markdown, const QString &status = u"ready"_s)
{
    return {{u"header"_s, header}, {u"markdown"_s, markdown}, {u"status"_s, status}};
}

// A citation as the service writes it: the viewer address with the file and page, and the same in the
// fragment with the file's name and, when given, the quoted passage.
QString cite(const QString &text, const QString &fileId, const QString &fileName, int page,
             const QString &snippet = {})
{
    // For page 2 of file-mri without a snippet the link target is the placeholder followed by
    // "file-mri/2#file_id=file-mri&file_name=MRI%20Lumbar%20Spine.pdf&page=2".
    const QString pageText = QString::number(page);
    QString link = QString::fromUtf16(kViewerPlaceholder) + fileId + u'/' + pageText + u"#file_id="_s +
                   fileId + u"&file_name="_s + QString::fromLatin1(QUrl::toPercentEncoding(fileName)) +
                   u"&page="_s + pageText;
    // Encoding is essential here: a bare "&" in the passage would start a new fragment field, and
    // a ")" would end the Markdown link early.
    if (!snippet.isEmpty())
        link += u"&snippet="_s + QString::fromLatin1(QUrl::toPercentEncoding(snippet));
    return u"["_s + text + u"]("_s + link + u')';
}

} // namespace

QString withViewerAddress(const QString &markdown, const QString &rootUrl)
{
    // The root must come without a trailing slash, as "/viewer/" is added here; a text without the
    // placeholder comes back unchanged.
    QString out = markdown;
    return out.replace(QString::fromUtf16(kViewerPlaceholder), rootUrl + u"/viewer/"_s);
}

QJsonArray demoChronologySections()
{
    const QString er = u"file-er-visit"_s, erName = u"ER Visit 2021-04-02.pdf"_s;
    const QString mri = u"file-mri"_s, mriName = u"MRI Lumbar Spine.pdf"_s;
    // The first two sections take the default status "ready"; the last passes "pending" to show
    // one that isn't finished.
    return {
        section(
            u"Summary"_s,
            u"# Summary\n\nJohn Carter was treated for a **lumbar strain** after a fall at work "_s +
                cite(u"ER p.3"_s, er, erName, 3, u"Patient slipped on a wet floor & landed on his back."_s) +
                u". The MRI showed a mild disc bulge at L4-L5 "_s + cite(u"MRI p.2"_s, mri, mriName, 2) +
                u".\n\nNo fracture was found."_s),
        section(
            u"Treatment Timeline"_s,
            u"# Treatment Timeline\n\n| Date | Event | Source |\n|---|---|---|\n| 2021-04-02 | ER visit, "_s
            u"pain 8/10 | "_s +
                cite(u"ER p.1"_s, er, erName, 1, u"Chief complaint: low back pain, 8/10."_s) +
                u" |\n| 2021-04-20 | MRI of the lumbar spine | "_s + cite(u"MRI p.1"_s, mri, mriName, 1) +
                u" |\n| 2021-05-10 | Physical therapy begins | none |\n\n- Medication: ibuprofen 600 mg\n"_s
                u"- Work restrictions: no lifting over 10 lb "_s +
                cite(u"ER p.9"_s, er, erName, 9, u"Return to light duty in two weeks."_s) + u'\n'),
        section(u"Providers"_s, u"# Providers\n\n- Springfield General Hospital\n- Midwest Imaging"_s,
                u"pending"_s),
    };
}

} // namespace vesparo::local
