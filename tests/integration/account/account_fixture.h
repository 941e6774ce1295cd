#pragma once

#include "core/bloc.h"
#include "data/services/phone_validation_service.h"
#include "store/demo_seed.h"

#include "support/session_fixture.h"

#include <vector>

namespace vesparo::test {

// Every distinct state a holder emits, in order, from the moment it is created.
template <typename B> class StateLog {
public:
    using State = typename B::State;

    explicit StateLog(std::shared_ptr<B> bloc)
        : m_bloc(std::move(bloc))
    {
        QObject::connect(m_bloc.get(), &BlocBase::stateChanged, &m_context,
                         [this] { states.push_back(m_bloc->state()); });
    }

    template <typename S> std::vector<S> all() const
    {
        std::vector<S> out;
        for (const auto &state : states) {
            if (const auto *s = std::get_if<S>(&state))
                out.push_back(*s);
        }
        return out;
    }
    // Waits until `count` states have been emitted in all.
    bool waitForCount(std::size_t count) const
    {
        return waitUntil([&] { return states.size() >= count; });
    }
    template <typename S> bool waitFor() const
    {
        return waitUntil([&] { return !states.empty() && std::holds_alternative<S>(states.back()); });
    }
    // Waits until the holder has handled every event added so far.
    bool waitForIdle() const
    {
        return waitUntil([&] { return m_bloc->isIdle(); });
    }

    std::vector<State> states;

private:
    std::shared_ptr<B> m_bloc;
    QObject m_context;
};

// The demo service and the gateway, the phone check on the fake clock and the preferences in the registry.
class AccountFixture : public SessionFixture {
protected:
    void SetUp() override
    {
        SessionFixture::SetUp();
        useDemoServiceAndGateway();
        Locator::registerSingleton(phoneValidation);
        Locator::registerSingleton(preferences);
        service.journal().clear();
    }

    void signInAs(const local::SeedAccount &account) { signIn(account.phone, account.smsCode); }
    qsizetype requests() const { return service.receivedRequests().size(); }
};

} // namespace vesparo::test
