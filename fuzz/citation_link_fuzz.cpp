// Citation links. Any address parses without a fault; and a citation built from pasted short form (file
// id, name and page, whatever characters they hold) parses back to the same file id, name and page.

#include "core/string_functions.h"
#include "fuzz_support.h"
#include "presentation/components/markdown_view/citation_link.h"

#include <QLoggingCategory>

using namespace vesparo;
using namespace Qt::StringLiterals;

namespace {
const QString kViewer = u"https://viewer.example/"_s;
}

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    QLoggingCategory::setFilterRules(u"*=false"_s);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const LinkTarget any = parseCitationLink(text, kViewer);
    if (any.kind == LinkTarget::Kind::Citation)
        fuzz::check(any.fileName.has_value(), "a citation has a file name", text);

    // Input "id\0name\0page": the parts of one short citation.
    const QStringList parts = text.split(QChar(0));
    if (parts.size() != 3)
        return 0;
    const QString id = parts[0].trimmed();
    const QString name = parts[1].trimmed();
    QString page = parts[2];
    page.removeIf([](QChar c) { return c < u'0' || c > u'9'; });
    if (id.isEmpty() || name.isEmpty() || page.isEmpty() || id.contains(u',') || name.contains(u',') ||
        id.contains(u')') || name.contains(u')'))
        return 0;
    for (const QChar c : QString(id + name))
        if (c.isSpace() || c.category() == QChar::Other_Control || c.isSurrogate() ||
            c == QChar::ReplacementCharacter)
            return 0;
    const QHash<QString, QString> fields{
        {u"link_text"_s, u"source"_s}, {u"file_id"_s, id}, {u"file_name"_s, name}, {u"page"_s, page}};
    const QString link = StringFunctions::buildSourceLink(fields, kViewer);
    const qsizetype open = link.indexOf(u"]("_s);
    const QString href = link.mid(open + 2).chopped(1);
    const LinkTarget back = parseCitationLink(href, kViewer);
    fuzz::check(back.kind == LinkTarget::Kind::Citation && back.fileId == id && back.fileName == name &&
                    back.page == page,
                "a built citation reads back",
                href + u"\n"_s + back.fileId + u" / "_s + back.fileName.value_or(QString()) + u" / "_s +
                    back.page);
    return 0;
}
