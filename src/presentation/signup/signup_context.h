#pragma once

#include <memory>

namespace vesparo {

class AppRouter;
class AppScope;
class Clock;
class ErrorHandlingService;
class SignupBloc;

// What every page of the sign-up wizard works with: the application-wide holders, the router, the
// wizard's own holder, the clock of its timers and the error dialog.
struct SignupContext {
    AppScope &scope;
    AppRouter &router;
    std::shared_ptr<SignupBloc> bloc;
    std::shared_ptr<Clock> clock;
    std::shared_ptr<ErrorHandlingService> errors;
};

} // namespace vesparo
