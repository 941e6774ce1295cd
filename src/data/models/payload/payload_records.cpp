// Each record's reading, writing and text form, from the field list in its header. A record with rules
// of its own keeps them in its own .cpp.

#include "core/record_fields.h"

#include "data/models/payload/report_tallix_conversation_payload/report_tallix_conversation_payload.h"
#include "data/models/payload/signup_profile_payload/signup_profile_payload.h"
#include "data/models/payload/tallix_conversation_payload/tallix_conversation_payload.h"
#include "data/models/payload/tallix_response_payload/tallix_response_payload.h"
#include "data/models/payload/websocket_message/websocket_message.h"

namespace vesparo {

VESPARO_DEFINE_RECORD_WRITE(ReportTallixConversationPayload);
VESPARO_DEFINE_RECORD(SignupProfilePayload);
VESPARO_DEFINE_RECORD_WRITE(TallixConversationPayload);
VESPARO_DEFINE_RECORD(MessageReferenceResponse);
VESPARO_DEFINE_RECORD(TallixResponsePayload);
VESPARO_DEFINE_RECORD_WRITE(WebsocketMessage);

} // namespace vesparo
