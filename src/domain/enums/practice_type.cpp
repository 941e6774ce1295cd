/*
 * Converts a practice type to its stored name and back. Unknown text gives no value instead of
 * `others`, so a profile whose "practicing" is empty stays distinct from one where "others" was
 * chosen.
 */
#include "domain/enums/practice_type.h"

using namespace Qt::StringLiterals;

namespace vesparo {

std::optional<PracticeType> practiceTypeFromName(const QString &name)
{
    if (name == u"legal")
        return PracticeType::legal;
    if (name == u"medical")
        return PracticeType::medical;
    if (name == u"others")
        return PracticeType::others;
    return std::nullopt;
}

QString practiceTypeName(PracticeType type)
{
    switch (type) {
    case PracticeType::legal:
        return u"legal"_s;
    case PracticeType::medical:
        return u"medical"_s;
    case PracticeType::others:
        break;
    }
    return u"others"_s;
}

} // namespace vesparo
