/*
 * Builds the JSON and text of a report's section order, one small object per section inside a
 * `markdown` list.
 */
#include "data/models/request/update_report_markdwon_section_order_request/update_report_markdwon_section_order_request.h"

#include "core/text_form.h"

using namespace Qt::StringLiterals;

namespace vesparo {

JsonMap MarkdownSectionOrderRequest::toMap() const { return {{u"header"_s, header}}; }

QString MarkdownSectionOrderRequest::toString() const
{
    return textForm(u"MarkdownSectionOrderRequest", {{u"header", textOf(header)}});
}

JsonMap UpdateReportMarkdwonSectionOrderRequest::toMap() const
{
    // An entry holds only its header and no index, so its place in the list is all that states the
    // order.
    return {{u"markdown"_s, JsonValue(markdown)}};
}

QString UpdateReportMarkdwonSectionOrderRequest::toString() const
{
    return textForm(u"UpdateReportMarkdwonSectionOrderRequest", {{u"markdown", textOf(markdown)}});
}

} // namespace vesparo
