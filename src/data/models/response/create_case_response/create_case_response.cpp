/*
 * Reads the answer from a JSON object and writes it back as a map or text.
 */
#include "data/models/response/create_case_response/create_case_response.h"

#include "core/text_form.h"

using namespace Qt::StringLiterals;

namespace vesparo {

CreateCaseResponse CreateCaseResponse::fromMap(const QJsonObject &map)
{
    // Fills the struct by position: case_ first, then status, as declared.
    return {json::optRecord<CaseResponse>(map, u"case"_s, &CaseResponse::fromMap),
            json::optString(map, u"status"_s)};
}

JsonMap CreateCaseResponse::toMap() const { return {{u"case"_s, case_}, {u"status"_s, status}}; }

QString CreateCaseResponse::toString() const
{
    return textForm(u"CreateCaseResponse", {{u"case", textOf(case_)}, {u"status", textOf(status)}});
}

} // namespace vesparo
