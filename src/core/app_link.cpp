/*
 * Turns a text from outside into a router location or a reason for refusal. AppLink::parse checks
 * length and form, then hands the address to fromOwnScheme or fromWebApp by its scheme. Both
 * reduce it to a path and a query, and only a path that isLinkPage accepts reaches opened(). The
 * web app's fragment form takes a further step through fromPageText.
 */
#include "core/app_link.h"

#include <QUrl>

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {

// The pages a link from outside may open.
bool isLinkPage(QStringView path) { return path == u"/bind_email"; }

AppLink opened(const QString &path, const QString &query)
{
    // An empty query leaves no trailing "?", so "/bind_email?" and "/bind_email" give the same
    // location.
    return AppLink{query.isEmpty() ? path : path + u'?' + query, std::nullopt};
}

AppLink refused(AppLinkProblem problem) { return AppLink{QString(), problem}; }

// A page given as "/path?query", as the web app's fragment carries it.
AppLink fromPageText(const QString &text)
{
    const qsizetype q = text.indexOf(u'?');
    const QString path = q < 0 ? text : text.left(q);
    if (!isLinkPage(path))
        return refused(AppLinkProblem::UnknownPath);
    return opened(path, q < 0 ? QString() : text.mid(q + 1));
}

AppLink fromOwnScheme(const QUrl &url)
{
    // Only host, path and query go into the location; user details or a port would be dropped
    // unnoticed, so a link with either is refused.
    if (!url.userInfo().isEmpty() || url.port() != -1)
        return refused(AppLinkProblem::NotALink);
    // "vesparo://bind_email" names the page where a web address has its host; "vesparo:bind_email" has
    // no slash before it.
    QString path = url.host().isEmpty() ? url.path() : u'/' + url.host() + url.path();
    if (!path.startsWith(u'/'))
        path.prepend(u'/');
    if (!isLinkPage(path))
        return refused(AppLinkProblem::UnknownPath);
    return opened(path, url.query(QUrl::FullyEncoded));
}

int defaultPort(const QString &scheme) { return scheme == u"https" ? 443 : 80; }

AppLink fromWebApp(const QUrl &url, const QUrl &webApp)
{
    if (url.host().compare(webApp.host(), Qt::CaseInsensitive) != 0 || !url.userInfo().isEmpty() ||
        url.port(defaultPort(url.scheme())) != webApp.port(defaultPort(webApp.scheme())))
        return refused(AppLinkProblem::OtherHost);
    QString base = webApp.path();
    if (!base.endsWith(u'/'))
        base += u'/';
    // The base ends with "/" from here on, so a web app at "/app" does not claim "/application".
    const QString path = url.path();
    // The web app's own page, with the page in its fragment ("https://app.vesparo.com/#/bind_email?…").
    if (path.isEmpty() || path == base || path + u'/' == base) {
        // Kept encoded, like the queries taken with url.query() elsewhere, so an escaped "&" or
        // "#" in a value does not turn into a separator.
        const QString fragment = url.fragment(QUrl::FullyEncoded);
        if (!fragment.startsWith(u'/'))
            return refused(AppLinkProblem::UnknownPath);
        return fromPageText(fragment);
    }
    if (!path.startsWith(base))
        return refused(AppLinkProblem::UnknownPath);
    // Keeps the base's last slash as the page's first: with base "/app/", "/app/bind_email" gives
    // "/bind_email".
    const QString page = path.mid(base.size() - 1);
    if (!isLinkPage(page))
        return refused(AppLinkProblem::UnknownPath);
    return opened(page, url.query(QUrl::FullyEncoded));
}

} // namespace

AppLink AppLink::parse(const QString &text, const QString &webAppUrl)
{
    const QString trimmed = text.trimmed();
    // Checked before QUrl parses the text, so an overlong one costs no parsing.
    if (trimmed.size() > kMaxLength)
        return refused(AppLinkProblem::TooLong);
    const QUrl url(trimmed, QUrl::StrictMode);
    if (trimmed.isEmpty() || !url.isValid() || url.scheme().isEmpty())
        return refused(AppLinkProblem::NotALink);
    const QString scheme = url.scheme().toLower();
    if (scheme == QStringView(kScheme))
        return fromOwnScheme(url);
    const QUrl webApp(webAppUrl, QUrl::StrictMode);
    if (scheme != webApp.scheme().toLower() || (scheme != u"https" && scheme != u"http"))
        return refused(AppLinkProblem::OtherScheme);
    return fromWebApp(url, webApp);
}

QString AppLink::fromArguments(const QStringList &arguments)
{
    // Starts at 1 because entry 0 is the program itself. The extra step after "--service" passes
    // over its URL, which would otherwise be taken for the link.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        if (argument == u"--service"_s)
            ++i;
        else if (!argument.startsWith(u'-'))
            return argument;
    }
    return QString();
}

QString AppLink::problemText(AppLinkProblem problem)
{
    switch (problem) {
    case AppLinkProblem::TooLong:
        return u"This link is too long to be a Vesparo link."_s;
    case AppLinkProblem::NotALink:
        return u"This is not a link that Vesparo can open."_s;
    case AppLinkProblem::OtherScheme:
    case AppLinkProblem::OtherHost:
        return u"This link does not lead to Vesparo."_s;
    case AppLinkProblem::UnknownPath:
        break;
    }
    return u"Vesparo opens only invitation links."_s;
}

} // namespace vesparo
