/*
 * Makes a changed copy of a sign-up profile and leaves the original as it was.
 */
#include "data/models/payload/signup_profile_payload/signup_profile_payload.h"

namespace vesparo {

SignupProfilePayload SignupProfilePayload::copyWith(const Changes &changes) const
{
    auto copy = *this;
    // The outer optional tells whether to change, the inner one is the new value. With "Ann" held,
    // an empty outer keeps "Ann", a set outer holding an empty inner clears it.
    const auto apply = [](std::optional<QString> &field,
                          const std::optional<std::optional<QString>> &change) {
        if (change)
            field = *change;
    };
    apply(copy.userId, changes.userId);
    apply(copy.websiteVisitorId, changes.websiteVisitorId);
    apply(copy.practicing, changes.practicing);
    apply(copy.volume, changes.volume);
    apply(copy.referrer, changes.referrer);
    apply(copy.firmName, changes.firmName);
    apply(copy.userName, changes.userName);
    apply(copy.email, changes.email);
    apply(copy.mobile, changes.mobile);
    apply(copy.caseFirstName, changes.caseFirstName);
    apply(copy.caseLastName, changes.caseLastName);
    return copy;
}

} // namespace vesparo
