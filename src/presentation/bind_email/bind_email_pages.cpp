/*
 * Registers two pages, each behind a gate that answers either nothing, which lets the page open,
 * or a path to go to instead. Both gates answer with the bare path /auth, which carries none of
 * the link's query, so they hand the location to the UTM cache first.
 */
#include "presentation/bind_email/bind_email_pages.h"

#include "presentation/app/page_registry.h"
#include "presentation/bind_email/bind_email_check_screen.h"
#include "presentation/bind_email/bind_email_entry_screen.h"
#include "route/route_gates.h"

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {

// An invitation link without its token leads nowhere.
std::optional<QString> needsToken(const RouteMatch &match, RouteGuardContext &context)
{
    // A link without the parameter and one with an empty value (`?token=`) are treated alike,
    // since value_or turns the first case into the second.
    if (!match.location.queryValue(u"token"_s).value_or(QString()).isEmpty())
        return std::nullopt;
    RouteGuards::cacheUtmParametersIfPresent(context, match.location);
    return u"/auth"_s;
}

// The check runs once the invitation is known and the signed-in user's settings are in.
std::optional<QString> needsInvitationAndSettings(const RouteMatch &match, RouteGuardContext &context)
{
    // All three must hold: a signed-in user whose settings are not in yet is still sent to /auth.
    if (context.isBindVisitorInfoUpdated() && context.isSignedIn() && context.isUserSettingsUpdated())
        return std::nullopt;
    RouteGuards::cacheUtmParametersIfPresent(context, match.location);
    return u"/auth"_s;
}

} // namespace

void addBindEmailPages(PageRegistry &pages)
{
    pages.add({
        .route = {.pattern = u"/bind_email"_s, .name = u"bind_email"_s, .gate = &needsToken},
        .onEntry = &PageEntries::logged,
        .build = [](const PageContext &c, const RouteMatch &match) -> QWidget * {
            return new BindEmailEntryScreen(c.scope, c.router,
                                            match.location.queryValue(u"token"_s).value_or(QString()),
                                            BindEmailEntryScreen::carriedQuery(match.location.query));
        },
        // A second link builds the page for its own token.
        .arguments = [](const RouteMatch &match) -> QStringList {
            // The token alone is listed: two links that differ in other query parameters give the
            // same arguments.
            return {match.location.queryValue(u"token"_s).value_or(QString())};
        },
    });
    pages.add({
        .route = {.pattern = u"/bind_email_check"_s,
                  .name = u"bind_email_check"_s,
                  .gate = &needsInvitationAndSettings},
        .onEntry = &PageEntries::logged,
        .build = [](const PageContext &c, const RouteMatch &) -> QWidget * {
            return new BindEmailCheckScreen(c.scope, c.router);
        },
    });
}

} // namespace vesparo
