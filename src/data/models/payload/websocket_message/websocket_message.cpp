/*
 * Writes an outgoing chat frame, and its text form, around whichever payload it holds.
 * `std::visit` picks that payload's own `toMap` or `toString`, so each alternative of the variant
 * needs both.
 */
#include "data/models/payload/websocket_message/websocket_message.h"

#include "core/text_form.h"

using namespace Qt::StringLiterals;

namespace vesparo {

JsonMap WebsocketMessage::toMap() const
{
    return {{u"token"_s, token},
            {u"action"_s, action},
            {u"payload"_s, std::visit([](const auto &p) { return JsonValue(p.toMap()); }, payload)}};
}

QString WebsocketMessage::toString() const
{
    // Only the text form masks the token; `toMap` carries it in full.
    return textForm(u"WebsocketMessage",
                    {{u"token", masked(token)},
                     {u"action", action},
                     {u"payload", std::visit([](const auto &p) { return p.toString(); }, payload)}});
}

} // namespace vesparo
