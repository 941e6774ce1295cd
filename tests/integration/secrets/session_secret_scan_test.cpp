// A whole session against the local service, with every log and debug line kept: none may carry a
// credential the session used.
#include "bloc/conversation/conversation_bloc.h"
#include "bloc/report_download/report_download_bloc.h"
#include "bloc/simple_bloc_observer.h"
#include "core/app_config.h"
#include "data/models/request/create_checkout_session_request/create_checkout_session_request.h"
#include "data/models/response/create_checkout_session_response/create_checkout_session_response.h"
#include "data/models/response/get_checkout_session_response/get_checkout_session_response.h"
#include "data/models/response/get_report_response/get_report_response.h"
#include "data/repositories/conversation_repository.h"

#include "integration/documents/upload_fixture.h"

#include <QLoggingCategory>
#include <QUrlQuery>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace vesparo {
namespace {

using test::waitUntil;

// Adds a bloc observer that writes to the fixture's log, and a list of the credentials met on the
// way, to the upload fixture. The test fills the list with keep and compares it with the gathered
// lines at the end.
class SessionSecretScanTest : public test::UploadFixture {
protected:
    void SetUp() override
    {
        UploadFixture::SetUp();
        // Every debug line too: the chat engines write theirs to the debug console.
        QLoggingCategory::setFilterRules(u"*.debug=true"_s);
        observer = std::make_unique<SimpleBlocObserver>(log, errorHandling);
        // The global observer is shared by the whole process, so the earlier one is remembered and
        // put back in TearDown.
        previousObserver = BlocObserver::global();
        BlocObserver::setGlobal(observer.get());
    }
    void TearDown() override
    {
        // Must come before the fixture is destroyed: observer dies with it, and the global pointer
        // would be left pointing to a deleted object.
        BlocObserver::setGlobal(previousObserver);
        QLoggingCategory::setFilterRules(QString());
        UploadFixture::TearDown();
    }

    // A secret to look for, under the name a failure shows.
    void keep(const char *name, const QString &value)
    {
        // Short values would match by chance; every secret here is longer.
        ASSERT_GE(value.size(), 6) << name;
        // The name is stored as a bare pointer, so pass a string literal. A value that is too
        // short leaves keep before this line with a failure, while the test itself carries on.
        secrets.emplace_back(name, value);
    }

    std::unique_ptr<SimpleBlocObserver> observer;
    BlocObserver *previousObserver = nullptr;
    std::vector<std::pair<const char *, QString>> secrets;
};

// The steps follow one pattern: do something real, assert that it took place, and keep the
// credentials it brought. The assertions matter, because a step that silently did nothing would
// leave nothing to find.
TEST_F(SessionSecretScanTest, NoLogLineCarriesATokenCodeSignatureOrCheckoutHandle)
{
    // Created before the sign-in, so that its debug lines are captured too.
    test::LogCapture debugLines;

    // Sign-in by SMS code.
    const QString code = local::demoAccount().smsCode;
    const QString sessionInfo = test::await(provider->sendPhoneVerificationCode(local::demoAccount().phone));
    const auto signedIn = test::await(provider->signInWithPhoneNumberRest(code, sessionInfo));
    ASSERT_TRUE(signedIn);
    // Keeping a value after its use is early enough, since the lines are searched once the session
    // is over.
    keep("SMS code", code);
    keep("session info", sessionInfo);
    keep("ID token", signedIn->idToken);
    keep("refresh token", signedIn->refreshToken);
    // Not kept as a secret: the uid is part of ordinary request paths such as users/{uid}/case.
    const QString uid = provider->authInfo()->localId;

    // An upload over signed part addresses.
    const auto u = upload(memoryFile(u"intake.pdf"_s, test::patternBytes(3000)));
    ASSERT_EQ(u->last().status, FileUploadStatus::done);
    // With no part sent, the loop below would keep no signature and the scan would pass without
    // having looked for one.
    ASSERT_FALSE(puts().isEmpty());
    for (const auto &put : puts()) {
        const QUrlQuery query(QString::fromUtf8(put.query));
        // Fully encoded, so the value is kept with its percent escapes, as it would stand in a
        // logged address. A decoded slash would not match %2F.
        for (const auto &[key, value] : query.queryItems(QUrl::FullyEncoded)) {
            if (key.contains(u"Signature"_s, Qt::CaseInsensitive) ||
                key.contains(u"Credential"_s, Qt::CaseInsensitive))
                keep("part address signature", value);
        }
    }

    // The session is refreshed.
    clock->advance(2h);
    ASSERT_TRUE(test::await(provider->getAccessToken(true)));
    ASSERT_TRUE(provider->authInfo());
    // Read from the provider again after the refresh. The tokens from the sign-in stay in the
    // list, so the old and the new pair are both searched for.
    keep("refreshed ID token", provider->authInfo()->idToken);
    keep("refreshed refresh token", provider->authInfo()->refreshToken);

    // A report's export, checked by the download holder.
    const auto report = test::await(api->getReport(u"case-carter"_s, u"report-carter-chronology"_s, uid));
    auto downloads = ReportDownloadBloc::create<ReportDownloadBloc>(api, provider, clock);
    downloads->add(report_download::DownloadReportEvent{
        u"case-carter"_s, u"report-carter-chronology"_s, u"Chronology"_s, u"pdf"_s,
        report.report ? report.report->downloadLink.value_or(QString()) : QString()});
    // It is enough that the status request arrived; how the export ends does not matter to the
    // scan.
    ASSERT_TRUE(waitUntil(
        [&] { return !received(u"users/{uid}/case/{case}/report/{report}/download/status"_s).isEmpty(); }));

    // A research question over the chat socket, whose frames carry the ID token.
    service.chat().setStepInterval(5ms);
    auto chatRepository = std::make_shared<ConversationRepository>(
        api, api, provider, QUrl(AppConfig::instance().chatSocketUrl()), 5s);
    auto chat = ConversationBloc::create<ConversationBloc>(chatRepository);
    chat->add(AskQuestionEvent{{}, std::nullopt, UserMessage{u"What does the intake say?"_s, {}}});
    // Waits for the finished answer, not just the question, so that the exchange has had its
    // chance to be logged.
    ASSERT_TRUE(waitUntil([&] {
        const auto *s = std::get_if<ConversationUpdatedState>(&chat->state());
        return s && !s->isAnswering && !s->messages.isEmpty() &&
               s->messages.last()->kind() == ChatMessage::Kind::Answer;
    }));
    ASSERT_FALSE(service.chat().receivedFrames().isEmpty());

    // A checkout, created and checked.
    CreateCheckoutSessionRequest checkoutRequest;
    checkoutRequest.quantity = 1;
    const auto checkout =
        test::await(api->createCheckoutSession(u"org-demo"_s, u"price-team-month"_s, checkoutRequest, uid));
    ASSERT_TRUE(checkout.sessionId && checkout.checkoutUrl);
    keep("checkout session id", *checkout.sessionId);
    keep("checkout address", *checkout.checkoutUrl);
    // The session id is passed on in this second call, which gives it another way into a logged
    // line.
    test::await(api->getCheckoutSession(u"org-demo"_s, *checkout.sessionId, uid));

    // Both holders are closed before the lines are gathered.
    chat->close();
    downloads->close();
    const QStringList all = lines + errors + debugLines.lines;
    // An empty log would pass the scan, so there must be lines, and some of them must mention a
    // session.
    ASSERT_FALSE(all.isEmpty());
    ASSERT_FALSE(all.filter(u"session"_s).isEmpty()) << "the checkout calls were logged";
    for (const auto &line : all) {
        // A hit names the kind of secret and shows at most 300 characters of the line.
        for (const auto &[name, value] : secrets)
            EXPECT_FALSE(line.contains(value)) << name << " in: " << line.left(300).toStdString();
    }
}

} // namespace
} // namespace vesparo
