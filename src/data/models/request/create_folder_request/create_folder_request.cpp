/*
 * Writes a new folder as JSON and as text; there is no reading side.
 */
#include "data/models/request/create_folder_request/create_folder_request.h"

#include "core/text_form.h"

using namespace Qt::StringLiterals;

namespace vesparo {

JsonMap CreateFolderRequest::toMap() const
{
    // The five entries are listed whatever they hold, so an inactive folder still sends "active"
    // as false and an empty parentId still has its key.
    return {{u"active"_s, active},
            {u"id"_s, id},
            {u"name"_s, name},
            {u"owner_id"_s, ownerId},
            {u"parent_id"_s, parentId}};
}

QString CreateFolderRequest::toString() const
{
    return textForm(u"CreateFolderRequest", {{u"active", textOf(active)},
                                             {u"id", textOf(id)},
                                             {u"name", textOf(name)},
                                             {u"ownerId", textOf(ownerId)},
                                             {u"parentId", textOf(parentId)}});
}

} // namespace vesparo
