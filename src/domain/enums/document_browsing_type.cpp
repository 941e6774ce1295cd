/*
 * Gives the qualified text of a browsing type; a value other than `grid` reads as list.
 */
#include "domain/enums/document_browsing_type.h"

using namespace Qt::StringLiterals;

namespace vesparo {

QString toString(DocumentBrowsingType type)
{
    return type == DocumentBrowsingType::grid ? u"DocumentBrowsingType.grid"_s
                                              : u"DocumentBrowsingType.list"_s;
}

} // namespace vesparo
