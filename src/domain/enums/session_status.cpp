/*
 * Converts a checkout session's status to its wire text and back, with toWire as the one source of
 * the spellings.
 */
#include "domain/enums/session_status.h"

using namespace Qt::StringLiterals;

namespace vesparo {

QString toWire(SessionStatus status)
{
    switch (status) {
    case SessionStatus::open:
        return u"open"_s;
    case SessionStatus::complete:
        return u"complete"_s;
    case SessionStatus::expired:
        return u"expired"_s;
    case SessionStatus::unknown:
        break;
    }
    return u"unknown"_s;
}

SessionStatus sessionStatusFromWire(const std::optional<QString> &text)
{
    if (!text)
        return SessionStatus::unknown;
    // `unknown` is left out because its text reaches the same result through the last return. A
    // new status has to be added here as well as in toWire.
    for (auto s : {SessionStatus::open, SessionStatus::complete, SessionStatus::expired}) {
        if (*text == toWire(s))
            return s;
    }
    return SessionStatus::unknown;
}

} // namespace vesparo
