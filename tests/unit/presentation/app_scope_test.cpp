#include "presentation/app/app_scope.h"

#include "data/services/log_service.h"
#include "di/locator.h"

#include <gtest/gtest.h>

namespace vesparo {
namespace {

// The views report errors through the scope: without the error service the program does not start,
// rather than showing nothing at the first error.
TEST(AppScope, AMissingErrorServiceFailsAtStartUp)
{
    Locator::reset();
    Locator::registerSingleton(std::make_shared<LogService>());
    EXPECT_THROW(AppScope(), LocatorError);
    Locator::reset();
}

} // namespace
} // namespace vesparo
