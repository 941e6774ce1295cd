// Links `vesparo_core` alone, without the UI library: if a state holder, repository or service ever
// reaches for code that lives with the widgets, this program stops linking and the build fails.
#include "bloc/signup/signup_bloc.h"
#include "core/email_validator.h"
#include "data/repositories/signup_repository.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    auto repository = std::make_shared<vesparo::SignupRepository>(nullptr, nullptr, nullptr);
    auto bloc = vesparo::SignupBloc::create<vesparo::SignupBloc>(repository);
    const bool holds = std::holds_alternative<vesparo::signup::SignupInitialState>(bloc->state());
    const bool validates = vesparo::EmailValidator::isValidEmail(u"someone@example.com") &&
                           !vesparo::EmailValidator::isValidEmail(u"not an address");
    bloc->close();
    if (!holds || !validates) {
        std::fputs("core_link_check: the state holder did not start as expected\n", stderr);
        return 1;
    }
    std::puts("core_link_check: vesparo_core links and runs without the UI library");
    return 0;
}
