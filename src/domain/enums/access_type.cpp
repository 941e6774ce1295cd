/*
 * Converts an access level to its wire name and back; toString puts the type's prefix before that
 * name.
 */
#include "domain/enums/access_type.h"

using namespace Qt::StringLiterals;

namespace vesparo {

QString nameOf(AccessType type)
{
    switch (type) {
    case AccessType::read:
        return u"read"_s;
    case AccessType::write:
        return u"write"_s;
    case AccessType::none:
        break;
    }
    return u"none"_s;
}

QString toString(AccessType type) { return u"AccessType."_s + nameOf(type); }

AccessType accessTypeFromName(const std::optional<QString> &name)
{
    // An empty optional compares unequal to a text, so an absent name needs no check of its own.
    if (name == u"read")
        return AccessType::read;
    if (name == u"write")
        return AccessType::write;
    return AccessType::none;
}

} // namespace vesparo
