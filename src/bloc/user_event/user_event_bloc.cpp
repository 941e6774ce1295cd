/*
 * Brings both kinds of usage event into one general form, passes it to the repository and emits a
 * tracking state, followed by a tracked or an error state. A failure while recording ends as the
 * text in `UserEventError` and does not leave `onEvent`.
 */
#include "bloc/user_event/user_event_bloc.h"

#include "bloc/user_event/user_event_names.h"
#include "core/overloaded.h"
#include "data/repositories/auth_repository.h"
#include "data/repositories/user_event_repository.h"
#include "data/services/log_service.h"

using namespace Qt::StringLiterals;

namespace vesparo {

UserEventBloc::UserEventBloc(std::shared_ptr<AuthRepository> authRepository,
                             std::shared_ptr<UserEventRepository> userEventRepository)
    : Bloc(u"UserEventBloc"_s, UserEventInitial{})
    , m_authRepository(std::move(authRepository))
    , m_repository(std::move(userEventRepository))
{}

QCoro::Task<> UserEventBloc::onEvent(UserEventEvent event)
{
    const auto asGeneral = Overloaded{
        [](TrackGeneralEvent e) { return e; },
        [](TrackRouteChangeEvent e) {
            return TrackGeneralEvent{std::move(e.url), user_event_names::kAppPageViewed.toString(),
                                     std::nullopt};
        },
    };
    TrackGeneralEvent tracked = std::visit(asGeneral, std::move(event));
    try {
        emit(UserEventTracking{});
        // The third argument is true when nobody is logged in, hence the negation. It is read anew
        // for each event, so a sign-in counts from the next event on.
        co_await m_repository->recordUserEvent(tracked.eventName, tracked.url,
                                               !m_authRepository->isLoggedIn(), tracked.data);
        emit(UserEventTracked{tracked.url, tracked.eventName, tracked.data});
    } catch (...) {
        emit(UserEventError{LogService::describe(std::current_exception())});
    }
}

} // namespace vesparo
