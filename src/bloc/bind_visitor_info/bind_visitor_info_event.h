#pragma once

#include "data/datasources/local/utm_parameters.h"

#include <QString>

#include <variant>

namespace vesparo {

// An invitation link was opened.
struct GetBoundEmailByTokenEvent {
    QString token;
    // The observer logs events: the link's token never appears in clear.
    QString toString() const;
    bool operator==(const GetBoundEmailByTokenEvent &) const = default;
};

struct CacheVisitorIdEvent {
    QString visitorId; // may be empty
    bool operator==(const CacheVisitorIdEvent &) const = default;
};

// The five "utm_" values of a location, absent ones included.
struct CacheUtmParametersEvent {
    UtmParameters parameters;
    bool operator==(const CacheUtmParametersEvent &) const = default;
};

// Attach the held invitation to the signed-in account.
struct AcquireEmailEvent {
    bool operator==(const AcquireEmailEvent &) const = default;
};

// Forget the invitation and the visitor id; the stored campaign values stay.
struct ClearVisitorInfoButKeepUtmEvent {
    bool operator==(const ClearVisitorInfoButKeepUtmEvent &) const = default;
};

using BindVisitorInfoEvent =
    std::variant<GetBoundEmailByTokenEvent, CacheVisitorIdEvent, CacheUtmParametersEvent, AcquireEmailEvent,
                 ClearVisitorInfoButKeepUtmEvent>;

} // namespace vesparo
