// The sign-up repository and the invitation half of the notification repository through the real
// gateway against the demo service.
#include "core/message_error.h"
#include "data/repositories/auth_repository.h"
#include "data/repositories/notification_repository.h"
#include "data/repositories/signup_repository.h"

#include "teams/team_store.h"

#include "integration/account/account_fixture.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>

using namespace Qt::StringLiterals;

namespace vesparo {
namespace {

class SignupRepositoryTest : public test::AccountFixture {
protected:
    // Each test gets a new repository, built after the base SetUp(). This form of the constructor
    // leaves out the first-report APIs, which these tests do not use.
    void SetUp() override
    {
        AccountFixture::SetUp();
        repo = std::make_unique<SignupRepository>(api, api, preferences);
    }

    std::unique_ptr<SignupRepository> repo;
    SignupRepository &repository() { return *repo; }

    // Runs the task to its end and turns the outcome into text: empty on success, the message of a
    // MessageError, and "another failure" for the rest. An unexpected kind of exception thus shows
    // up as a text mismatch in the caller's EXPECT_EQ.
    template <typename T> static QString failureText(QCoro::Task<T> task)
    {
        try {
            test::await(std::move(task));
        } catch (const MessageError &e) {
            return e.text();
        } catch (...) {
            return u"another failure"_s;
        }
        return {};
    }
};

TEST_F(SignupRepositoryTest, CreatesThenUpdatesTheProfileAndKeepsItsIdHere)
{
    EXPECT_FALSE(repository().getLocalProfileId());
    const auto created =
        test::await(repository().upsertSignupProfile(SignupProfilePayload{.userName = u"Jo Lee"_s}));
    ASSERT_TRUE(created && created->id);
    EXPECT_EQ(received(u"signup/profile"_s).size(), 1);
    // copyWith() keeps the id from the first reply, and the id turns the upsert into an update:
    // this request goes to signup/profile/ followed by the id, while the create went to the plain
    // path.
    const auto updated =
        test::await(repository().upsertSignupProfile(created->copyWith({.volume = u"0_10"_s})));
    ASSERT_TRUE(updated);
    EXPECT_EQ(received(u"signup/profile/"_s + *created->id).size(), 1);
    EXPECT_EQ(test::await(repository().getSignupProfile(*created->id))->volume, u"0_10"_s);

    test::await(repository().storeLocalProfileId(*created->id));
    EXPECT_EQ(repository().getLocalProfileId(), created->id);
    test::await(repository().removeLocalProfileId());
    EXPECT_FALSE(repository().getLocalProfileId());
    // Looks at the preferences directly, to show that the removal reached the storage behind the
    // repository.
    EXPECT_FALSE(preferences->getLocalProfileId());
}

TEST_F(SignupRepositoryTest, MailsACodeAndRefusesAWrongOneWithItsText)
{
    const auto profile = test::await(repository().upsertSignupProfile(SignupProfilePayload{}));
    const QString id = *profile->id;
    EXPECT_EQ(failureText(repository().sendSignupEmailVerificationCode(u"not an address"_s, id)),
              u"The verification email cannot be sent"_s);
    test::await(repository().sendSignupEmailVerificationCode(u"Jo@Bay.test"_s, id));
    EXPECT_EQ(bodyOf(received(u"signup/profile/{id}/email/verification"_s).last()).value(u"new_email"_s),
              u"jo@bay.test"_s);
    EXPECT_EQ(failureText(repository().verifySignupEmail(u"000000"_s, u"jo@bay.test"_s, id)),
              u"Verification failed"_s);

    // The test controls give the code that was "mailed", as the terminal shows it.
    test::await(repository().sendSignupEmailVerificationCode(u"jo@bay.test"_s, id));
    QNetworkAccessManager nam;
    QNetworkRequest request(QUrl(service.rootUrl() + u"/__test/email/jo@bay.test"_s));
    // Qt 6 allows HTTP/2 by default; switching it off keeps this direct request on HTTP/1.1.
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    auto *reply = nam.get(request);
    // The request is asynchronous, so the body is read after the reply has finished; before that
    // readAll() could return nothing or just a part.
    ASSERT_TRUE(test::waitUntil([reply] { return reply->isFinished(); }));
    const QString code = QJsonDocument::fromJson(reply->readAll()).object().value(u"code"_s).toString();
    reply->deleteLater();
    EXPECT_EQ(code, service.store().emailCode(u"jo@bay.test"_s));
    test::await(repository().verifySignupEmail(code, u"jo@bay.test"_s, id));
    EXPECT_EQ(test::await(repository().getSignupProfile(id))->email, u"jo@bay.test"_s);
}

TEST_F(SignupRepositoryTest, ANumberIsRegisteredOnceItsProfileIsImported)
{
    EXPECT_TRUE(test::await(repository().isPhoneNumberRegistered(local::demoAccount().phone)));
    const auto session = signIn(); // a number the identity service knows, without an account
    // A session is not an account: kPhone can sign in, yet counts as not registered until
    // importUserProfile() below makes the user record from the profile.
    EXPECT_FALSE(test::await(repository().isPhoneNumberRegistered(kPhone)));
    const auto profile = test::await(repository().upsertSignupProfile(
        SignupProfilePayload{.practicing = u"legal"_s, .firmName = u"Lee LLP"_s, .userName = u"Jo Lee"_s}));
    const auto imported = test::await(repository().importUserProfile(*profile->id, session.localId));
    EXPECT_EQ(imported.userId, session.localId);
    EXPECT_EQ(imported.organizationName, u"Lee LLP"_s);
    EXPECT_TRUE(test::await(repository().isPhoneNumberRegistered(kPhone)));
    EXPECT_EQ(service.store().user(session.localId).name, u"Jo Lee"_s);
    // Asked fresh every time: no cache.
    EXPECT_EQ(received(u"users/validate/*"_s).size(), 3);
}

TEST_F(SignupRepositoryTest, InvitationsOfTheSignedInUserAndTheirAnswers)
{
    auto auth = makeAuthRepository();
    // Built before sign-in and used on both sides of it, so the repository has to look for the
    // user at each call.
    NotificationRepository notifications(api, api, preferences, auth);
    EXPECT_EQ(test::await(notifications.getInvitations()), PendingInvitations{});
    EXPECT_FALSE(test::await(notifications.respondToInvitation(true, u"org-harbor-user-demo"_s)));
    EXPECT_TRUE(received(u"users/*"_s).isEmpty()) << "nobody is signed in: nothing is sent";

    signInAs(local::demoAccount());
    const auto pending = test::await(notifications.getInvitations());
    ASSERT_EQ(pending.organizations.size(), 1);
    EXPECT_EQ(pending.organizations[0].name, u"Harbor Medical Review"_s);
    EXPECT_EQ(pending.groups.value(0).name, u"Expert Witnesses"_s);
    EXPECT_EQ(pending.cases.value(0).name, u"Linh Nguyen"_s);
    // The expected order of expiry is group, then case, then organization; the two comparisons
    // chain to it without fixing a date.
    EXPECT_LT(pending.groups[0].dateExpired, pending.cases[0].dateExpired);
    EXPECT_LT(pending.cases[0].dateExpired, pending.organizations[0].dateExpired);

    EXPECT_TRUE(test::await(notifications.respondToInvitation(true, pending.organizations[0].invitationId)));
    EXPECT_EQ(bodyOf(received(u"users/{uid}/invitations/{id}/respond"_s).last()).value(u"accept"_s), true);
    // An accepted invitation has two effects to check: it leaves the pending list, and the store
    // now has a membership in org-harbor for the user.
    EXPECT_TRUE(test::await(notifications.getInvitations()).organizations.isEmpty());
    EXPECT_TRUE(service.store().teams().membership(local::demoAccount().userId, local::TeamKind::Organization,
                                                   u"org-harbor"_s));
}

} // namespace
} // namespace vesparo
