#pragma once

#include "bloc/user_event/user_event_event.h"
#include "bloc/user_event/user_event_state.h"
#include "core/bloc.h"

#include <memory>

namespace vesparo {

class AuthRepository;
class UserEventRepository;

// The one way every screen records usage. Events of a user with a stored session are posted to the
// service; every event is logged locally. Lives for the run and is not cleared at sign-out.
class UserEventBloc final : public Bloc<UserEventEvent, UserEventState> {
public:
    UserEventBloc(std::shared_ptr<AuthRepository> authRepository,
                  std::shared_ptr<UserEventRepository> userEventRepository);

protected:
    QCoro::Task<> onEvent(UserEventEvent event) override;

private:
    std::shared_ptr<AuthRepository> m_authRepository;
    std::shared_ptr<UserEventRepository> m_repository;
};

} // namespace vesparo
