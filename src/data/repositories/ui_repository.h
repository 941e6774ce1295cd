#pragma once

#include "core/clock.h"

#include <qcoro/qcorotask.h>

#include <memory>

namespace vesparo {

class SharedPreferencesProvider;

// When the referral pop-up is due.
class UiRepository {
public:
    UiRepository(std::shared_ptr<SharedPreferencesProvider> preferences, std::shared_ptr<Clock> clock);

    // Due when no time is stored (or it is unreadable), else once now is after the stored time.
    bool shouldPopupReferralWindow() const;
    // Puts the pop-up off for 30 days.
    QCoro::Task<> setNextReferralPopupTime();

private:
    std::shared_ptr<SharedPreferencesProvider> m_preferences;
    std::shared_ptr<Clock> m_clock;
};

} // namespace vesparo
