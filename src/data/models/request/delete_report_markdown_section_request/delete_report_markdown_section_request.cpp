/*
 * Writes the header of the section to delete as a one-key JSON object, and as text under the same
 * label.
 */
#include "data/models/request/delete_report_markdown_section_request/delete_report_markdown_section_request.h"

#include "core/text_form.h"

using namespace Qt::StringLiterals;

namespace vesparo {

JsonMap DeleteReportMarkdownSectionRequest::toMap() const { return {{u"header"_s, header}}; }

QString DeleteReportMarkdownSectionRequest::toString() const
{
    return textForm(u"DeleteReportMarkdownSectionRequest", {{u"header", textOf(header)}});
}

} // namespace vesparo
