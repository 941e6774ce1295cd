/*
 * Reads and writes the three access levels of a grant as plain strings, under keys equal to the
 * member names.
 */
#include "data/models/request/access_request/access_request.h"

#include "core/text_form.h"

using namespace Qt::StringLiterals;

namespace vesparo {

AccessRequest AccessRequest::fromMap(const QJsonObject &map)
{
    // A level that is not there becomes a null string, so it cannot be told from an empty one
    // later.
    return {json::optString(map, u"document"_s).value_or(QString()),
            json::optString(map, u"report"_s).value_or(QString()),
            json::optString(map, u"contact"_s).value_or(QString())};
}

JsonMap AccessRequest::toMap() const
{
    return {{u"document"_s, document}, {u"report"_s, report}, {u"contact"_s, contact}};
}

QString AccessRequest::toString() const
{
    return textForm(
        u"AccessRequest",
        {{u"document", textOf(document)}, {u"report", textOf(report)}, {u"contact", textOf(contact)}});
}

} // namespace vesparo
