/*
 * Turns a file update into its JSON map and its text form. The map gets all seven keys on every
 * call, so the caller has to fill in the unchanged values as well.
 */
#include "data/models/request/update_file_request/update_file_request.h"

#include "core/text_form.h"

using namespace Qt::StringLiterals;

namespace vesparo {

JsonMap UpdateFileRequest::toMap() const
{
    return {{u"id"_s, id},
            {u"labels"_s, labels},
            {u"name"_s, name},
            {u"owner_id"_s, ownerId},
            {u"parent_id"_s, parentId},
            {u"source_file"_s, sourceFile},
            {u"status"_s, status}};
}

QString UpdateFileRequest::toString() const
{
    // sourceFile passes through maskedQuery() here while toMap() keeps it whole, so the two forms
    // can differ for the same request.
    return textForm(u"UpdateFileRequest", {{u"id", textOf(id)},
                                           {u"labels", textOf(labels)},
                                           {u"name", textOf(name)},
                                           {u"ownerId", textOf(ownerId)},
                                           {u"parentId", textOf(parentId)},
                                           {u"sourceFile", maskedQuery(sourceFile)},
                                           {u"status", textOf(status)}});
}

} // namespace vesparo
