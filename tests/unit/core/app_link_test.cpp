/*
 * Covers the parsing of links that open a page of the program and the search for such a link among
 * the command-line arguments. A table pairs each text and web app address with either the location
 * to open or the reason for refusal; one parameterized test parses every row and compares both
 * results. The separate argument test calls fromArguments, which takes the argument list alone and
 * returns the chosen text, or an empty string if there is none.
 */
#include "core/app_link.h"

#include <gtest/gtest.h>

#include <optional>

using namespace Qt::StringLiterals;

namespace vesparo {
namespace {

// Each row fills either location or problem: a link that opens has nullopt as its problem, a
// refused one an empty location. The name becomes part of the test name, so it must be unique and
// a valid identifier part.
struct LinkCase {
    const char *name;
    QString text;
    QString webApp;
    QString location;                      // when it opens
    std::optional<AppLinkProblem> problem; // when it does not
};

const QString kWebApp = u"https://app.vesparo.com/"_s;
// This web app lives under /web/, so that prefix has to be removed: /web/bind_email gives
// /bind_email, and a path outside /web/ is refused.
const QString kLocalWebApp = u"http://127.0.0.1:8787/web/"_s;

// The rows that open come first, then the refused ones by reason. Host comparison ignores letter
// case but wants the whole name, so a longer host that merely starts with it counts as OtherHost,
// as do user details or a different port. Plain http towards an https web app is OtherScheme. With
// the own scheme the page may stand where a host would, but a port there makes it NotALink. The
// TooLong row is a 26-character prefix plus kMaxLength letters, so it exceeds the limit by 26.
const LinkCase kCases[] = {
    // The web app's address and the program's own scheme lead to the same page, query kept as sent.
    {"WebAddress", u"https://app.vesparo.com/bind_email?token=T1&visitor_id=v&utm_source=mail"_s, kWebApp,
     u"/bind_email?token=T1&visitor_id=v&utm_source=mail"_s, std::nullopt},
    {"WebAddressHostInCapitals", u"https://APP.Vesparo.com/bind_email?token=T1"_s, kWebApp,
     u"/bind_email?token=T1"_s, std::nullopt},
    {"WebAppFragment", u"https://app.vesparo.com/#/bind_email?token=T1&utm_campaign=spring"_s, kWebApp,
     u"/bind_email?token=T1&utm_campaign=spring"_s, std::nullopt},
    {"LocalWebApp", u"http://127.0.0.1:8787/web/bind_email?token=T1"_s, kLocalWebApp,
     u"/bind_email?token=T1"_s, std::nullopt},
    {"OwnScheme", u"vesparo:/bind_email?token=T1&utm_medium=email"_s, kWebApp,
     u"/bind_email?token=T1&utm_medium=email"_s, std::nullopt},
    {"OwnSchemeWithSlashes", u"vesparo:///bind_email?token=T1"_s, kWebApp, u"/bind_email?token=T1"_s,
     std::nullopt},
    {"OwnSchemePageAsHost", u"vesparo://bind_email?token=T1"_s, kWebApp, u"/bind_email?token=T1"_s,
     std::nullopt},
    {"OwnSchemeInCapitals", u"VESPARO:/bind_email?token=T1"_s, kWebApp, u"/bind_email?token=T1"_s,
     std::nullopt},
    {"EncodedValuesStayEncoded", u"vesparo:/bind_email?token=a%2Fb%26c&visitor_id=x%20y"_s, kWebApp,
     u"/bind_email?token=a%2Fb%26c&visitor_id=x%20y"_s, std::nullopt},
    {"SpacesAround", u"  vesparo:/bind_email?token=T1\n"_s, kWebApp, u"/bind_email?token=T1"_s, std::nullopt},
    // Without a token the link still opens the page: the router's rule sends it to the start page.
    {"NoToken", u"vesparo:/bind_email"_s, kWebApp, u"/bind_email"_s, std::nullopt},
    {"EmptyToken", u"https://app.vesparo.com/bind_email?token="_s, kWebApp, u"/bind_email?token="_s,
     std::nullopt},

    {"Empty", QString(), kWebApp, QString(), AppLinkProblem::NotALink},
    {"BarePath", u"/bind_email?token=T1"_s, kWebApp, QString(), AppLinkProblem::NotALink},
    {"NotAnAddress", u"http://[::1/bind_email"_s, kWebApp, QString(), AppLinkProblem::NotALink},
    {"OwnSchemeWithPort", u"vesparo://bind_email:80?token=T1"_s, kWebApp, QString(),
     AppLinkProblem::NotALink},
    {"TooLong", u"vesparo:/bind_email?token="_s + QString(AppLink::kMaxLength, u'a'), kWebApp, QString(),
     AppLinkProblem::TooLong},
    {"OtherHost", u"https://evil.example/bind_email?token=T1"_s, kWebApp, QString(),
     AppLinkProblem::OtherHost},
    {"LookAlikeHost", u"https://app.vesparo.com.evil.example/bind_email?token=T1"_s, kWebApp, QString(),
     AppLinkProblem::OtherHost},
    {"UserDetails", u"https://someone@app.vesparo.com/bind_email?token=T1"_s, kWebApp, QString(),
     AppLinkProblem::OtherHost},
    {"OtherPort", u"https://app.vesparo.com:8443/bind_email?token=T1"_s, kWebApp, QString(),
     AppLinkProblem::OtherHost},
    {"PlainHttpToASecureWebApp", u"http://app.vesparo.com/bind_email?token=T1"_s, kWebApp, QString(),
     AppLinkProblem::OtherScheme},
    {"File", u"file:///bind_email?token=T1"_s, kWebApp, QString(), AppLinkProblem::OtherScheme},
    {"Script", u"javascript:alert(1)"_s, kWebApp, QString(), AppLinkProblem::OtherScheme},
    {"Mail", u"mailto:someone@example.com"_s, kWebApp, QString(), AppLinkProblem::OtherScheme},
    {"OtherPage", u"vesparo:/home/cases"_s, kWebApp, QString(), AppLinkProblem::UnknownPath},
    {"CheckPageFromOutside", u"vesparo:/bind_email_check"_s, kWebApp, QString(), AppLinkProblem::UnknownPath},
    {"OwnSchemeWithHost", u"vesparo://evil.example/bind_email?token=T1"_s, kWebApp, QString(),
     AppLinkProblem::UnknownPath},
    {"PathOutsideTheWebApp", u"http://127.0.0.1:8787/bind_email?token=T1"_s, kLocalWebApp, QString(),
     AppLinkProblem::UnknownPath},
    {"StepsOutOfTheWebApp", u"https://app.vesparo.com/x/../bind_email?token=T1"_s, kWebApp, QString(),
     AppLinkProblem::UnknownPath},
    {"WebAppItself", u"https://app.vesparo.com/"_s, kWebApp, QString(), AppLinkProblem::UnknownPath},
    {"FragmentOtherPage", u"https://app.vesparo.com/#/home"_s, kWebApp, QString(),
     AppLinkProblem::UnknownPath},
    {"PageWithTrailingSlash", u"vesparo:/bind_email/?token=T1"_s, kWebApp, QString(),
     AppLinkProblem::UnknownPath},
};

class AppLinkTest : public ::testing::TestWithParam<LinkCase> {};

// Each row checks both halves of the result, so a refused link must also leave the location empty.
TEST_P(AppLinkTest, OpensOnlyInvitationLinksToThisService)
{
    const LinkCase &c = GetParam();
    const AppLink link = AppLink::parse(c.text, c.webApp);
    EXPECT_EQ(link.problem, c.problem);
    EXPECT_EQ(link.location, c.location);
    EXPECT_EQ(link.opens(), !c.problem);
    if (link.problem) {
        // A problem added to the table needs a text as well, or its row fails here.
        EXPECT_FALSE(AppLink::problemText(*link.problem).isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(Links, AppLinkTest, ::testing::ValuesIn(kCases),
                         [](const auto &instance) { return std::string(instance.param.name); });

// The first entry is the program itself and is skipped. The --service option takes the next word
// as its value, so that address is not mistaken for a link; written with an equals sign it uses up
// just its own word. Of the words left, the first wins and a later one is ignored.
TEST(AppLink, TheLinkArgumentIsTheFirstThatIsNotAnOption)
{
    EXPECT_EQ(AppLink::fromArguments({u"vesparo"_s}), QString());
    EXPECT_EQ(AppLink::fromArguments({u"vesparo"_s, u"--service"_s, u"http://127.0.0.1:1"_s}), QString());
    EXPECT_EQ(AppLink::fromArguments(
                  {u"vesparo"_s, u"--service"_s, u"http://127.0.0.1:1"_s, u"vesparo:/bind_email?token=T"_s}),
              u"vesparo:/bind_email?token=T"_s);
    EXPECT_EQ(AppLink::fromArguments({u"vesparo"_s, u"vesparo:/bind_email?token=T"_s,
                                      u"--service=http://127.0.0.1:1"_s, u"second"_s}),
              u"vesparo:/bind_email?token=T"_s);
    // The program's own name is never taken for a link.
    EXPECT_EQ(AppLink::fromArguments({u"vesparo:/bind_email"_s}), QString());
}

} // namespace
} // namespace vesparo
