/*
 * Gives a case feature its qualified text; `contact` leaves the switch by its break and takes the
 * return after it.
 */
#include "domain/enums/feature_type.h"

using namespace Qt::StringLiterals;

namespace vesparo {

QString toString(FeatureType type)
{
    switch (type) {
    case FeatureType::document:
        return u"FeatureType.document"_s;
    case FeatureType::report:
        return u"FeatureType.report"_s;
    case FeatureType::contact:
        break;
    }
    return u"FeatureType.contact"_s;
}

} // namespace vesparo
