/*
 * Compares one stored time with the injected clock to decide whether the referral window may show,
 * and leaves the postponing to the preferences provider.
 */
#include "data/repositories/ui_repository.h"

#include "data/datasources/local/shared_preferences_provider.h"

namespace vesparo {

UiRepository::UiRepository(std::shared_ptr<SharedPreferencesProvider> preferences,
                           std::shared_ptr<Clock> clock)
    : m_preferences(std::move(preferences))
    , m_clock(std::move(clock))
{}

bool UiRepository::shouldPopupReferralWindow() const
{
    const auto next = m_preferences->getNextReferralPopupTime();
    return !next || m_clock->now() > *next;
}

QCoro::Task<> UiRepository::setNextReferralPopupTime()
{
    // The local copy keeps the provider alive until the write ends, even if this repository goes
    // first.
    auto preferences = m_preferences;
    co_await preferences->setNextReferralPopupTime();
}

} // namespace vesparo
