#include "domain/enums/access_type.h"

using namespace Qt::StringLiterals;

namespace vesparo {

QString name(AccessType type)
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

AccessType accessTypeFromName(const std::optional<QString> &name)
{
    if (name == u"read"_s)
        return AccessType::read;
    if (name == u"write"_s)
        return AccessType::write;
    return AccessType::none;
}

QString toString(AccessType type) { return u"AccessType."_s + name(type); }

} // namespace vesparo
