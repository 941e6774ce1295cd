#include "bloc/auth/auth_event.h"
#include "bloc/bind_visitor_info/bind_visitor_info_event.h"
#include "bloc/user_settings/user_settings_event.h"
#include "core/bloc.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace vesparo {
namespace {

// The state observer logs every event by its text form: codes, handles and link tokens stay masked.
TEST(AccountEventText, SecretsAreMasked)
{
    EXPECT_EQ(describeEvent(AuthEvent{VerifyPhoneEvent{u"246810"_s, u"session-abc"_s}}),
              u"VerifyPhoneEvent(smsCode: ***, sessionInfo: ***)"_s);
    EXPECT_EQ(describeEvent(AuthEvent{VerifyPhoneEvent{u"246810"_s, std::nullopt}}),
              u"VerifyPhoneEvent(smsCode: ***, sessionInfo: null)"_s);
    EXPECT_EQ(describeEvent(UserSettingsEvent{VerifyEmailEvent{u"jane@doe.law"_s, u"aB12cD"_s}}),
              u"VerifyEmailEvent(newEmail: jane@doe.law, code: ***)"_s);
    EXPECT_EQ(describeEvent(BindVisitorInfoEvent{GetBoundEmailByTokenEvent{u"tok-1"_s}}),
              u"GetBoundEmailByTokenEvent(token: ***)"_s);
}

} // namespace
} // namespace vesparo
