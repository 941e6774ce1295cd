/*
 * Writes a list of file changes as the single value of a `files` key, and as text.
 */
#include "data/models/request/batch_update_files_request/batch_update_files_request.h"

#include "core/text_form.h"

using namespace Qt::StringLiterals;

namespace vesparo {

JsonMap BatchUpdateFilesRequest::toMap() const { return {{u"files"_s, JsonValue(files)}}; }

QString BatchUpdateFilesRequest::toString() const
{
    return textForm(u"BatchUpdateFilesRequest", {{u"files", textOf(files)}});
}

} // namespace vesparo
