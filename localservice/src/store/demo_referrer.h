#pragma once

#include "store/demo_seed.h"

namespace vesparo::local {

// A third demo user, every module on, with no cases: a member of two organizations of its own, "Riverside
// Legal" and one named `kLongOrganizationName`, each with a referral code and referrals.
const SeedAccount &referrerAccount();
extern const QString kLongOrganizationName;

} // namespace vesparo::local
