/*
 * Writes the number and etag of one uploaded part as JSON and as text, with no reading side.
 */
#include "data/models/request/part_request/part_request.h"

#include "core/text_form.h"

using namespace Qt::StringLiterals;

namespace vesparo {

JsonMap PartRequest::toMap() const { return {{u"part_number"_s, partNumber}, {u"etag"_s, etag}}; }

QString PartRequest::toString() const
{
    return textForm(u"PartRequest", {{u"partNumber", textOf(partNumber)}, {u"etag", textOf(etag)}});
}

} // namespace vesparo
