/*
 * Converts one section between a JSON object and its struct, and renders it as text.
 */
#include "data/models/response/markdown_section_response/markdown_section_response.h"

#include "core/text_form.h"

using namespace Qt::StringLiterals;

namespace vesparo {

MarkdownSectionResponse MarkdownSectionResponse::fromMap(const QJsonObject &map)
{
    // The order follows the declarations. `sort` is the one integer, so moving it fails to compile
    // or narrows visibly, but the three strings around it can be swapped unnoticed.
    return {json::optString(map, u"header"_s), json::optString(map, u"markdown"_s),
            json::optInt(map, u"sort"_s), json::optString(map, u"status"_s)};
}

JsonMap MarkdownSectionResponse::toMap() const
{
    return {{u"header"_s, header}, {u"markdown"_s, markdown}, {u"sort"_s, sort}, {u"status"_s, status}};
}

QString MarkdownSectionResponse::toString() const
{
    return textForm(u"MarkdownSectionResponse", {{u"header", textOf(header)},
                                                 {u"markdown", textOf(markdown)},
                                                 {u"sort", textOf(sort)},
                                                 {u"status", textOf(status)}});
}

} // namespace vesparo
