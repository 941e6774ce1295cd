/*
 * Builds the application's settings as a table of text values looked up by key, and keeps one
 * shared copy for the process. A new configuration starts from the built-in defaults;
 * fromEnvironment then applies a service root, if one is given, and after it the overrides for
 * single keys, so the most specific setting wins. The result becomes visible to readers of
 * instance() once it is passed to setInstance(). Named accessors read the table at each call, and
 * the time-outs are turned from text into seconds only then.
 */
#include "core/app_config.h"

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {
// Plain pointers to UTF-16 literals let the table be constexpr, which QString members would not.
// Both must be null-terminated, because the constructor passes no length to fromUtf16.
struct Default {
    const char16_t *key;
    const char16_t *value;
};

// The production values. None of them is a secret: the identity key is a public client key that
// identifies the app to the identity service, and it can be replaced per build or per run.
constexpr Default kDefaults[] = {
    {u"main_base_url", u"https://api.vesparo.com/"},
    {u"second_base_url", u"https://go.vesparo.com/"},
    {u"identity_toolkit_url", u"https://identitytoolkit.googleapis.com/"},
    {u"secure_token_url", u"https://securetoken.googleapis.com/"},
    {u"chat_socket_url", u"wss://chat.vesparo.com/production"},
    {u"app_meta_url", u"https://storage.vesparo.com/storage/v1/object/public/app-meta/app-version.json"},
    {u"document_viewer_url", u"https://viewer.vesparo.com/"},
    {u"content_url", u"https://content.vesparo.com/"},
    {u"documentation_url", u"https://docs.vesparo.com/"},
    {u"web_app_url", u"https://app.vesparo.com/"},
    {u"privacy_policy_url", u"https://vesparo.com/privacy-policy"},
    {u"support_email", u"support@vesparo.com"},
    {u"community_invitation_url", u"https://community.vesparo.com/invite"},
    {u"billing_portal_url", u"https://billing.vesparo.com/p/login/vesparo"},
    {u"website_url", u"https://vesparo.com"},
    // The introduction video of the build-report wizard, from second 58.
    {u"build_report_video_url", u"https://www.youtube.com/watch?v=Vs4RepIntro&t=58s"},
    // Already percent-encoded; the referral code follows it.
    {u"referral_message", u"I%27ve%20been%20using%20Vesparo%20to%20review%20medical%20records%20and%20I%"
                          u"20think%20you%27ll%20love%20it"
                          u".%20Sign%20up%20with%20my%20referral%20code%20"},
    {u"firebase_api_key", u"AIzaSyVesparoDesktopClientKey000000000"},
    {u"firebase_app_id", u"1:000000000000:web:vesparodesktop"},
    {u"firebase_messaging_sender_id", u"000000000000"},
    {u"firebase_project_id", u"vesparo"},
    {u"firebase_auth_domain", u"vesparo.firebaseapp.com"},
    {u"firebase_storage_bucket", u"vesparo.appspot.com"},
    {u"connect_timeout_seconds", u"10000"},
    {u"receive_timeout_seconds", u"30000"},
    {u"upload_receive_timeout_seconds", u"10800"},
    // The page images of source files come from their own client, with time-outs of their own.
    {u"page_image_connect_timeout_seconds", u"20"},
    {u"page_image_receive_timeout_seconds", u"60"},
    {u"build_number", u"1"},
};

// The function-local static is built with the defaults on first use, so instance() has usable
// values even before setInstance() is called.
AppConfig &current()
{
    static AppConfig config;
    return config;
}
} // namespace

AppConfig::AppConfig()
{
    for (const auto &d : kDefaults)
        m_values.insert(QString::fromUtf16(d.key), QString::fromUtf16(d.value));
}

// Moves the service endpoints to paths under one root. Keys not set here, such as
// documentation_url and support_email, keep the value they had.
void AppConfig::pointAtService(const QString &root)
{
    QString base = root;
    while (base.endsWith(u'/'))
        base.chop(1);
    QString socket = base;
    if (socket.startsWith(u"https://"_s))
        socket.replace(0, 5, u"wss"_s);
    else if (socket.startsWith(u"http://"_s))
        socket.replace(0, 4, u"ws"_s);

    set(u"main_base_url"_s, base + u'/');
    set(u"second_base_url"_s, base + u'/');
    set(u"identity_toolkit_url"_s, base + u"/identitytoolkit/"_s);
    set(u"secure_token_url"_s, base + u"/securetoken/"_s);
    set(u"chat_socket_url"_s, socket + u"/production"_s);
    set(u"app_meta_url"_s, base + u"/storage/v1/object/public/app-meta/app-version.json"_s);
    set(u"document_viewer_url"_s, base + u"/viewer/"_s);
    set(u"content_url"_s, base + u"/content/"_s);
    set(u"web_app_url"_s, base + u"/web/"_s);
}

// The command line beats VESPARO_SERVICE_URL, and the last --service wins. A bare "--service" at
// the end of the list has no value and is ignored.
AppConfig AppConfig::fromEnvironment(const QStringList &arguments, const QProcessEnvironment &environment)
{
    AppConfig config;
    QString service = environment.value(u"VESPARO_SERVICE_URL"_s);
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == u"--service"_s && i + 1 < arguments.size())
            service = arguments[i + 1];
        else if (arguments[i].startsWith(u"--service="_s))
            service = arguments[i].mid(10);
    }
    // An empty "--service=" also discards the root from the environment, leaving the default
    // endpoints in place.
    if (!service.isEmpty())
        config.pointAtService(service);
    // Must run after pointAtService, which would otherwise overwrite these values. For example,
    // VESPARO_CONTENT_URL replaces content_url even when a service root was given.
    for (const auto &key : config.keys()) {
        const QString variable = u"VESPARO_"_s + key.toUpper();
        // Tests for presence, not content: a variable that is set but empty blanks the default.
        if (environment.contains(variable))
            config.set(key, environment.value(variable));
    }
    return config;
}

const AppConfig &AppConfig::instance() { return current(); }
// Assigns into the same object that instance() refers to, so references already held see the new
// values, while strings copied out earlier do not change.
void AppConfig::setInstance(AppConfig config) { current() = std::move(config); }

// The key text here and below must match the table's spelling exactly; the compiler cannot check
// it.
QString AppConfig::mainBaseUrl() const { return value(u"main_base_url"_s); }
QString AppConfig::secondBaseUrl() const { return value(u"second_base_url"_s); }
QString AppConfig::identityToolkitUrl() const { return value(u"identity_toolkit_url"_s); }
QString AppConfig::secureTokenUrl() const { return value(u"secure_token_url"_s); }
QString AppConfig::chatSocketUrl() const { return value(u"chat_socket_url"_s); }
QString AppConfig::appMetaUrl() const { return value(u"app_meta_url"_s); }
QString AppConfig::documentViewerUrl() const { return value(u"document_viewer_url"_s); }
QString AppConfig::contentUrl() const { return value(u"content_url"_s); }
QString AppConfig::buildReportVideoUrl() const { return value(u"build_report_video_url"_s); }
QString AppConfig::documentationUrl() const { return value(u"documentation_url"_s); }
QString AppConfig::webAppUrl() const { return value(u"web_app_url"_s); }
QString AppConfig::privacyPolicyUrl() const { return value(u"privacy_policy_url"_s); }
QString AppConfig::supportEmail() const { return value(u"support_email"_s); }
QString AppConfig::communityInvitationUrl() const { return value(u"community_invitation_url"_s); }
QString AppConfig::firebaseApiKey() const { return value(u"firebase_api_key"_s); }
QString AppConfig::buildNumber() const { return value(u"build_number"_s); }

// Text that is not a whole number, does not fit 64 bits, or is zero or negative gives zero
// seconds: "20" gives 20, while "1.5" and "-5" give 0.
std::chrono::seconds AppConfig::seconds(const QString &key) const
{
    bool ok = false;
    const qint64 n = value(key).toLongLong(&ok);
    return std::chrono::seconds(ok && n > 0 ? n : 0);
}

std::chrono::seconds AppConfig::connectTimeout() const { return seconds(u"connect_timeout_seconds"_s); }
std::chrono::seconds AppConfig::receiveTimeout() const { return seconds(u"receive_timeout_seconds"_s); }
std::chrono::seconds AppConfig::uploadReceiveTimeout() const
{
    return seconds(u"upload_receive_timeout_seconds"_s);
}
std::chrono::seconds AppConfig::pageImageConnectTimeout() const
{
    return seconds(u"page_image_connect_timeout_seconds"_s);
}
// The default "60" gives 60 seconds; VESPARO_PAGE_IMAGE_RECEIVE_TIMEOUT_SECONDS=90 makes it 90,
// and "90s" would give 0 because units are not parsed.
std::chrono::seconds AppConfig::pageImageReceiveTimeout() const
{
    return seconds(u"page_image_receive_timeout_seconds"_s);
}

} // namespace vesparo
