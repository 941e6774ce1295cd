#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace vesparo {

// Why a link handed to the program is not opened.
enum class AppLinkProblem {
    TooLong,     // longer than AppLink::kMaxLength
    NotALink,    // no scheme, or not an address at all
    OtherScheme, // neither the program's own scheme nor the web app's
    OtherHost,   // the web app's scheme on another host, port or with user details
    UnknownPath, // a page the program is not opened at from outside
};

// A link that opens the program at a page: the invitation link, as the web app's address
// ("https://app.vesparo.com/bind_email?token=…", also the web app's "#/bind_email?token=…" form) or under
// the program's own scheme ("vesparo:/bind_email?token=…", "vesparo://bind_email?token=…"). The link comes
// from outside (a browser, a mail, the command line): only these pages, and nothing that makes the
// program ask another host for anything.
struct AppLink {
    static constexpr qsizetype kMaxLength = 4096;
    static constexpr auto kScheme = u"vesparo";

    QString location;                      // the router location, path and query, when the link opens
    std::optional<AppLinkProblem> problem; // otherwise why not

    bool opens() const { return !problem; }

    // `webAppUrl` is the web app's address, under which its pages' paths begin (it ends with "/").
    static AppLink parse(const QString &text, const QString &webAppUrl);

    // The link among the program's arguments: the first one after the program that is neither an option
    // nor the value of `--service`. Empty when there is none.
    static QString fromArguments(const QStringList &arguments);

    // What a person is told about a link the program does not open.
    static QString problemText(AppLinkProblem problem);
};

} // namespace vesparo
