/*
 * Checks phone validation by two measures: the text a check fails with, and the number of
 * validation requests that reached the demo service. A repeat that leaves the request count
 * unchanged was answered from the cache or refused by the limit. The tests move the fake clock
 * themselves, so cache age and the hourly limit can be met to the second.
 */
#include "core/message_error.h"
#include "data/services/phone_validation_service.h"
#include "store/demo_seed.h"

#include "support/session_fixture.h"

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace vesparo {
namespace {

class PhoneValidationTest : public test::SessionFixture {
protected:
    void SetUp() override
    {
        SessionFixture::SetUp();
        useDemoServiceAndGateway();
        service.journal().clear();
    }

    // The text the check failed with, or "" when it passed.
    QString check(const QString &phone)
    {
        // MessageError becomes text, while a DioException passes through, which is why the tests
        // for HTTP errors call the checker directly.
        try {
            test::await(checker.ensurePhoneNumberValid(phone));
            return {};
        } catch (const MessageError &e) {
            return e.text();
        }
    }
    qsizetype asked() const { return service.journal().matching(u"users/validate/*"_s).size(); }

    PhoneValidationService checker{api, clock};
    const QString registered = local::demoAccount().phone;
    const QString unknown = u"+19995550123"_s;
    const QString notRegistered = u"Mobile number is not registered"_s;
    const QString tooMany = u"Too many validation attempts. Please try again later."_s;
};

TEST_F(PhoneValidationTest, AnswersAreCachedFor600SecondsNegativeOnesToo)
{
    EXPECT_EQ(check(registered), u""_s);
    EXPECT_EQ(check(registered), u""_s);
    EXPECT_EQ(asked(), 1);

    EXPECT_EQ(check(unknown), notRegistered);
    // At exactly 600 s the answer still counts; one second more, at 601 s, makes it too old.
    clock->advance(600s);
    EXPECT_EQ(check(unknown), notRegistered);
    EXPECT_EQ(asked(), 2) << "a cached refusal asks nobody";
    clock->advance(1s);
    EXPECT_EQ(check(unknown), notRegistered);
    EXPECT_EQ(asked(), 3) << "after 600 s the service is asked again";

    // The same digits under another dialling code text are another number.
    EXPECT_EQ(check(u"+1-5555550100"_s), notRegistered);
    EXPECT_EQ(asked(), 4);
}

TEST_F(PhoneValidationTest, SixthCheckWithinAnHourIsRefusedBeforeTheCache)
{
    for (int i = 0; i < 5; ++i) {
        if (i > 0)
            clock->advance(601s); // past the cache, so each check reaches the service
        EXPECT_EQ(check(registered), u""_s);
    }
    EXPECT_EQ(asked(), 5);
    EXPECT_EQ(check(registered), tooMany) << "refused although the fifth answer is cached";
    EXPECT_EQ(asked(), 5);
    // Once the oldest request is more than an hour old, one more may go out.
    clock->advance(3601s - 4 * 601s);
    // The five requests went out at 0, 601, 1202, 1803 and 2404 s. Advancing by 1197 s brings the
    // clock to 3601 s, where the first has left the hour and four remain. The refused check at
    // 2404 s took no place, or there would still be five. The fifth answer is now 1197 s old, so
    // the service is asked.
    EXPECT_EQ(check(registered), u""_s);
    EXPECT_EQ(asked(), 6);
}

TEST_F(PhoneValidationTest, AnAnswerWithoutValidMeansNotRegisteredAndAnHttpErrorCachesNothing)
{
    local::Fault empty;
    empty.path = u"users/validate/*"_s;
    empty.status = 200;
    empty.body = "{}";
    service.injectFault(empty);
    EXPECT_EQ(check(registered), notRegistered);
    // The fault answers one request, so a second request would find the demo account registered;
    // this refusal must come from the cache.
    EXPECT_EQ(check(registered), notRegistered) << "cached as not registered";
    EXPECT_EQ(asked(), 1);

    local::Fault down;
    down.path = u"users/validate/*"_s;
    down.status = 503;
    service.injectFault(down);
    EXPECT_THROW(test::await(checker.ensurePhoneNumberValid(u"+15555550101"_s)), DioException);
    EXPECT_EQ(check(u"+15555550101"_s), u""_s) << "a failed request left no cache entry";
}

TEST_F(PhoneValidationTest, AnErrorReplySayingNotRegisteredIsCachedAsThatAnswer)
{
    struct Case {
        QString phone;
        local::Fault fault;
    };
    // The wording arrives in two ways, in the detail of the body and in the HTTP reason phrase.
    // Each row has its own number, so the answer cached for the first cannot serve the second.
    const std::vector<Case> cases{
        {u"+15555550111"_s,
         {.path = u"users/validate/*"_s,
          .status = 404,
          .body = R"({"detail":"Mobile number is not registered"})"}},
        {u"+15555550112"_s,
         {.path = u"users/validate/*"_s, .status = 400, .reason = "Mobile number is not registered"}},
    };
    for (const auto &c : cases) {
        service.journal().clear();
        service.injectFault(c.fault);
        EXPECT_THROW(test::await(checker.ensurePhoneNumberValid(c.phone)), DioException);
        EXPECT_EQ(check(c.phone), notRegistered) << c.fault.status;
        EXPECT_EQ(asked(), 1) << "the retry of a mistyped number asks nobody";
    }
}

} // namespace
} // namespace vesparo
