/*
 * Checks how the configuration is assembled from built-in defaults, environment variables and
 * command-line arguments, and how external addresses are classified. For the configuration,
 * fromEnvironment receives the arguments and the environment as values, so a test can supply its
 * own. For addresses, one table of texts is run through three separate predicates, and each row
 * states the answer expected from all three.
 */
#include "core/app_config.h"
#include "core/external_url.h"

#include "support/test_support.h"

#include <gtest/gtest.h>

#include <tuple>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace vesparo {
namespace {

TEST(AppConfig, DefaultsAreCompiledIn)
{
    const AppConfig config;
    EXPECT_TRUE(config.mainBaseUrl().startsWith(u"https://"_s));
    EXPECT_TRUE(config.mainBaseUrl().endsWith(u'/'));
    EXPECT_EQ(config.connectTimeout(), 10000s);
    EXPECT_EQ(config.receiveTimeout(), 30000s);
    EXPECT_EQ(config.uploadReceiveTimeout(), 10800s);
    EXPECT_FALSE(config.firebaseApiKey().isEmpty());
}

TEST(AppConfig, ServiceArgumentPointsEveryAddressAtOneService)
{
    // The arguments begin with the program name, and the service address follows as a separate
    // word. Paths are appended after its trailing slash, while the chat socket keeps host and port
    // but changes http to ws.
    const auto config = AppConfig::fromEnvironment(
        {u"vesparo"_s, u"--service"_s, u"http://127.0.0.1:9000/"_s}, QProcessEnvironment());
    EXPECT_EQ(config.mainBaseUrl(), u"http://127.0.0.1:9000/"_s);
    EXPECT_EQ(config.secondBaseUrl(), u"http://127.0.0.1:9000/"_s);
    EXPECT_EQ(config.identityToolkitUrl(), u"http://127.0.0.1:9000/identitytoolkit/"_s);
    EXPECT_EQ(config.secureTokenUrl(), u"http://127.0.0.1:9000/securetoken/"_s);
    EXPECT_EQ(config.chatSocketUrl(), u"ws://127.0.0.1:9000/production"_s);
    EXPECT_EQ(config.appMetaUrl(),
              u"http://127.0.0.1:9000/storage/v1/object/public/app-meta/app-version.json"_s);
}

TEST(AppConfig, EnvironmentServiceAndSingleSettingOverrides)
{
    QProcessEnvironment env;
    // Given without a trailing slash; the resulting base address must still end in one.
    env.insert(u"VESPARO_SERVICE_URL"_s, u"http://127.0.0.1:7000"_s);
    env.insert(u"VESPARO_APP_META_URL"_s, u"http://127.0.0.1:7001/meta.json"_s);
    env.insert(u"VESPARO_RECEIVE_TIMEOUT_SECONDS"_s, u"12"_s);
    // A setting of its own beats the service address, and the argument beats the environment: port
    // 7001 wins over 7000 here, and 8000 over 7000 below.
    const auto config = AppConfig::fromEnvironment({u"vesparo"_s}, env);
    EXPECT_EQ(config.mainBaseUrl(), u"http://127.0.0.1:7000/"_s);
    EXPECT_EQ(config.appMetaUrl(), u"http://127.0.0.1:7001/meta.json"_s) << "a single setting wins";
    EXPECT_EQ(config.receiveTimeout(), 12s);

    const auto argWins =
        AppConfig::fromEnvironment({u"vesparo"_s, u"--service=http://127.0.0.1:8000"_s}, env);
    EXPECT_EQ(argWins.mainBaseUrl(), u"http://127.0.0.1:8000/"_s);
}

// A web address needs a host, and the letter case of the scheme does not matter. A mail address
// may carry subject and body, but cc, attach or attachment rejects the whole address, even when
// spelled %61ttach, which decodes to attach. Without a recipient it may be handed on if it has a
// body, yet a link in the service's text may not open it.
TEST(ExternalUrl, OnlyWebAndMailAddressesAreSafe)
{
    // The address; whether it may be handed on at all; whether it is a web address; whether a link in the
    // service's text (a section, a chat answer) may open it.
    const std::vector<std::tuple<const char *, bool, bool, bool>> cases = {
        {"https://vesparo.com/pricing", true, true, true},
        {"http://example.org", true, true, true},
        {"HTTPS://EXAMPLE.ORG/x", true, true, true},
        {"mailto:support@vesparo.com", true, false, true},
        {"mailto:a@b.c?subject=Hi&body=Text", true, false, true},
        {"MAILTO:a@b.c?Subject=Hi", true, false, true},
        {"mailto:a@b.c?attach=/etc/passwd", false, false, false},
        {"mailto:a@b.c?subject=Hi&attachment=%2Fetc%2Fpasswd", false, false, false},
        {"mailto:a@b.c?%61ttach=/etc/passwd", false, false, false},
        {"mailto:a@b.c?cc=someone@example.org", false, false, false},
        {"file:///etc/passwd", false, false, false},
        {"javascript:alert(1)", false, false, false},
        {"ftp://example.org/file", false, false, false},
        {"vesparo://open", false, false, false},
        {"https://", false, false, false},
        {"http:/relative", false, false, false},
        {"mailto:", false, false, false},
        {"mailto:?body=Use%20my%20code%20ABC", true, false, false},
        {"mailto:?subject=Hi&body=Text", true, false, false},
        {"mailto:?", false, false, false},
        {"mailto:?attach=%2Fetc%2Fpasswd", false, false, false},
        {"mailto:?body=Text&cc=someone@example.org", false, false, false},
        {"", false, false, false},
        {"/relative/path", false, false, false},
    };
    for (const auto &[text, safe, web, serviceLink] : cases) {
        // Adds the address to a failure message, since all rows share the same three checks.
        SCOPED_TRACE(text);
        const QUrl url(QString::fromUtf8(text));
        EXPECT_EQ(isSafeExternalUrl(url), safe);
        EXPECT_EQ(isWebUrl(url), web);
        EXPECT_EQ(isServiceTextLink(url), serviceLink);
    }
}

} // namespace
} // namespace vesparo
