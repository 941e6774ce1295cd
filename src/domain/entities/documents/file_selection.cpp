/*
 * Reduces a file to its id, its name and how it was chosen, and writes that out. The texts are
 * held by value, so a selection does not depend on the file entity outliving it.
 */
#include "domain/entities/documents/file_selection.h"

#include "core/text_form.h"
#include "domain/entities/documents/file_entity.h"

using namespace Qt::StringLiterals;

namespace vesparo {

FileSelection FileSelection::fromFileEntity(const FileEntity &file, bool selectedByMention)
{
    return {file.id, file.name, selectedByMention};
}

JsonMap FileSelection::toMap() const
{
    return {{u"id"_s, id}, {u"name"_s, name}, {u"selected_by_mention"_s, selectedByMention}};
}

QString FileSelection::toString() const
{
    return textForm(u"FileSelection",
                    {{u"id", id}, {u"name", name}, {u"selectedByMention", textOf(selectedByMention)}});
}

} // namespace vesparo
