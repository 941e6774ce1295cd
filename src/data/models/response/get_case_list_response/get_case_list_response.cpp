/*
 * Wraps the case list: reads the cases array with CaseListResponse::fromMap as the entry parser
 * and writes it back under the same key.
 */
#include "data/models/response/get_case_list_response/get_case_list_response.h"

#include "core/text_form.h"

using namespace Qt::StringLiterals;

namespace vesparo {

GetCaseListResponse GetCaseListResponse::fromMap(const QJsonObject &map)
{
    return {json::optList<CaseListResponse>(map, u"cases"_s, &CaseListResponse::fromMap)};
}

JsonMap GetCaseListResponse::toMap() const { return {{u"cases"_s, cases}}; }

QString GetCaseListResponse::toString() const
{
    return textForm(u"GetCaseListResponse", {{u"cases", textOf(cases)}});
}

} // namespace vesparo
