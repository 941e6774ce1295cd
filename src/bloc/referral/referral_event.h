#pragma once

#include <variant>

// The referral window's events and states carry names that other holders use too.
namespace vesparo::referral {

// Forgets both lists and loads the codes.
struct LoadReferralCodesEvent {
    bool operator==(const LoadReferralCodesEvent &) const = default;
};
// Loads the history unless a non-empty one is held.
struct LoadReferralHistoryEvent {
    bool operator==(const LoadReferralHistoryEvent &) const = default;
};

using ReferralEvent = std::variant<LoadReferralCodesEvent, LoadReferralHistoryEvent>;

} // namespace vesparo::referral
