/*
 * Declares the conversion of a conversation record to its JSON form.
 */
#pragma once

#include "store/service_data.h"

#include <QJsonObject>

namespace vesparo::local::wire {

QJsonObject conversation(const ConversationRecord &conversation);

} // namespace vesparo::local::wire
