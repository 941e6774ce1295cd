/*
 * Reads the labels answer and refuses one without a list.
 */
#include "data/models/response/get_labels_response/get_labels_response.h"

using namespace Qt::StringLiterals;

namespace vesparo {

GetLabelsResponse GetLabelsResponse::fromMap(const QJsonObject &map)
{
    const auto key = u"files_labels"_s;
    auto labels = json::optStringList(map, key);
    // Throws with the key and the value found there.
    if (!labels)
        throw JsonTypeError(key, "a list", map.value(key));
    return {*std::move(labels)};
}

} // namespace vesparo
