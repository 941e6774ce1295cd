#include "data/models/response/get_labels_response/get_labels_response.h"

#include "data/models/wire_record.h"

using namespace Qt::StringLiterals;

namespace vesparo {

GetLabelsResponse GetLabelsResponse::fromMap(const QJsonObject &map)
{
    const auto key = u"files_labels"_s;
    auto labels = json::optStringList(map, key);
    if (!labels)
        throw JsonTypeError(key, "a list", map.value(key));
    return {*std::move(labels)};
}

JsonMap GetLabelsResponse::toMap() const { return {{u"files_labels"_s, filesLabels}}; }

QString GetLabelsResponse::toString() const
{
    return textForm(u"GetLabelsResponse", {{u"filesLabels", wire::textOfList(filesLabels)}});
}

} // namespace vesparo
