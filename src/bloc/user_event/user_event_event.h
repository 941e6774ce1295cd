#pragma once

#include "core/json.h"

#include <QString>

#include <optional>
#include <variant>

namespace vesparo {

// A usage event: the page path it happened on (without the query), a "vs_user_..." name and its data.
struct TrackGeneralEvent {
    QString url;
    QString eventName;
    std::optional<JsonMap> data;
    bool operator==(const TrackGeneralEvent &) const = default;
};

// A page change, recorded as "vs_user_app-page_viewed".
struct TrackRouteChangeEvent {
    QString url;
    bool operator==(const TrackRouteChangeEvent &) const = default;
};

using UserEventEvent = std::variant<TrackGeneralEvent, TrackRouteChangeEvent>;

} // namespace vesparo
