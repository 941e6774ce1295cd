/*
 * Writes and prints one report section as a flat pair of header and text.
 */
#include "data/models/request/upsert_report_markdown_section_request/upsert_report_markdown_section_request.h"

#include "core/text_form.h"

using namespace Qt::StringLiterals;

namespace vesparo {

JsonMap UpsertReportMarkdownSectionRequest::toMap() const
{
    return {{u"header"_s, header}, {u"markdown"_s, markdown}};
}

QString UpsertReportMarkdownSectionRequest::toString() const
{
    // Both values are printed without masking, so the output includes section content.
    return textForm(u"UpsertReportMarkdownSectionRequest",
                    {{u"header", textOf(header)}, {u"markdown", textOf(markdown)}});
}

} // namespace vesparo
