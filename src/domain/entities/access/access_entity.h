#pragma once

#include "core/json.h"
#include "domain/enums/access_type.h"
#include "domain/enums/feature_type.h"

namespace vesparo {

struct AccessResponse;

// The access of one grant, per feature of the case. Every feature is hidden unless a level says otherwise.
struct AccessEntity {
    AccessType document = AccessType::none;
    AccessType report = AccessType::none;
    AccessType contact = AccessType::none;

    // Each level by its exact name; anything else (a number too) is `none`.
    static AccessEntity fromMap(const QJsonObject &map);
    static AccessEntity fromResponse(const AccessResponse &response);

    // The level of the feature that a page or control belongs to.
    AccessType of(FeatureType feature) const;
    void set(FeatureType feature, AccessType level);

    JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    bool operator==(const AccessEntity &) const = default;
};

size_t qHash(const AccessEntity &access, size_t seed = 0);

} // namespace vesparo
