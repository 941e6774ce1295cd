#pragma once

#include "domain/entities/referral/referral_code.h"
#include "domain/entities/referral/referral_history.h"

#include <QList>

#include <variant>

namespace vesparo::referral {

struct ReferralInitial {
    bool operator==(const ReferralInitial &) const = default;
};

struct ReferralLoadedState {
    QList<ReferralCode> codes;
    QList<ReferralHistory> history;
    bool loadingCodes = false;
    bool loadingHistory = false;
    bool operator==(const ReferralLoadedState &) const = default;
};

// A load failed; it carries nothing and nobody shows it. The loaded state follows at once.
struct ReportDetailErrorState {
    bool operator==(const ReportDetailErrorState &) const = default;
};

using ReferralState = std::variant<ReferralInitial, ReferralLoadedState, ReportDetailErrorState>;

} // namespace vesparo::referral
