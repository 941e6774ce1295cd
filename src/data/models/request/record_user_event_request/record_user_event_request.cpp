#include "data/models/request/record_user_event_request/record_user_event_request.h"

namespace vesparo {

// The same data in another key order is the same event.
bool RecordUserEventRequest::operator==(const RecordUserEventRequest &other) const
{
    return event == other.event && origin == other.origin && path == other.path &&
           (data ? other.data && data->toQJson() == other.data->toQJson() : !other.data);
}

} // namespace vesparo
