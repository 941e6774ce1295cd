/*
 * Registers the billing routes: subscriptions, prices, checkout, credits, usage and referrals as
 * JSON, a payment page as HTML, and a few test controls. Routes under an organization first
 * resolve it through organizationOf, and the two that change a plan or start a purchase also
 * require its owner. A checkout starts at the session route, which answers the address of the
 * payment page; the page's buttons end it, and its status can be read back by session id. The
 * handlers capture nothing and reach their data through the store in the call.
 */
#include "accounts/account_store.h"
#include "billing/billing_fixtures.h"
#include "billing/billing_store.h"
#include "rest/rest_routes.h"
#include "rest/wire_shapes.h"
#include "teams/team_store.h"

using namespace Qt::StringLiterals;

namespace vesparo::local {

namespace {

// The organization of the path, when the user is one of its members.
const OrganizationRecord &organizationOf(const RestCall &call)
{
    return call.store.billing().organization(call.userId, call.param(u"orgId"_s));
}

// For ids that come from the client, where an unknown price has to end the request with 404. Code
// that shows stored records calls findPrice itself and copes with null.
const PriceFixture &priceOf(const QString &priceId)
{
    const auto *price = findPrice(priceId);
    if (!price)
        throw ServiceError(404, u"Price not found"_s);
    return *price;
}

QDateTime dateQuery(const RestCall &call, const QString &key)
{
    // A missing parameter is as invalid as a malformed one, so both dates of the usage route are
    // required.
    auto date = QDateTime::fromString(call.query(key), Qt::ISODateWithMs);
    if (!date.isValid())
        throw ServiceError(400, u"\""_s + key + u"\" must be an ISO-8601 date"_s);
    return date;
}

QString checkoutUrl(const RestCall &call, const CheckoutSession &session)
{
    // The path must match the "checkout/{sessionId}" route registered below.
    return call.rootUrl + u"/checkout/"_s + session.id;
}

// The record holds just the price id, so the cycle, credits and price are looked up in the price
// list. An id that is not there gives an empty cycle and zeros instead of failing the whole list.
// Credits and price are per unit: the quantity is sent beside them, not multiplied in.
QJsonObject subscriptionJson(const SubscriptionRecord &s)
{
    const auto *price = findPrice(s.priceId);
    return {{u"id"_s, s.id},
            {u"billing_cycle"_s, price ? price->billingCycle : QString()},
            {u"current_period_start"_s, wire::iso(s.periodStart)},
            {u"current_period_end"_s, wire::iso(s.periodEnd)},
            {u"credits"_s, price ? price->credits : 0},
            {u"price"_s, price ? price->price : 0.0},
            {u"status"_s, s.status},
            {u"quantity"_s, s.quantity}};
}

QByteArray escapeHtml(const QString &text) { return text.toHtmlEscaped().toUtf8(); }

// The payment page a browser shows: what is bought, and "Pay" and "Cancel" as plain form posts so that it
// works without scripts.
HttpResponse checkoutPage(const CheckoutSession &session, const QByteArray &message)
{
    const auto *price = findPrice(session.priceId);
    QByteArray body = "<!doctype html><html><head><meta charset=\"utf-8\"><title>Vesparo checkout</title>"
                      "<style>body{font-family:sans-serif;max-width:480px;margin:64px auto;color:#101828}"
                      "button{font-size:16px;padding:10px 28px;margin-right:12px;border-radius:4px;"
                      "border:none;cursor:pointer}.pay{background:#183F73;color:white}"
                      ".cancel{background:#EAECF0}</style></head><body><h1>Checkout</h1>";
    if (price) {
        // The credits are multiplied by the quantity but the price is shown per unit: three of
        // price-team-month read as 750 credits / month, 3 × 29.99 USD.
        body += "<p>" + QByteArray::number(price->credits * session.quantity) + " credits / " +
                escapeHtml(price->billingCycle) + " &mdash; " + QByteArray::number(session.quantity) +
                " &times; " + QByteArray::number(price->price) + " " + escapeHtml(price->currency.toUpper()) +
                "</p>";
    }
    // A message takes the place of the buttons and the status line. It is inserted unescaped, so
    // it must already be valid HTML; the callers here pass fixed texts.
    if (!message.isEmpty()) {
        body += "<p><strong>" + message + "</strong> You can close this window.</p>";
    } else if (session.status == u"open") {
        // Encoded because the id becomes part of an address inside an attribute.
        const QByteArray path = "/checkout/" + QUrl::toPercentEncoding(session.id);
        body += "<form method=\"post\" action=\"" + path +
                "/pay\" style=\"display:inline\">"
                "<button class=\"pay\" type=\"submit\">Pay</button></form>"
                "<form method=\"post\" action=\"" +
                path +
                "/cancel\" style=\"display:inline\">"
                "<button class=\"cancel\" type=\"submit\">Cancel</button></form>";
    } else {
        // Opening the page again after the checkout has ended lands here, with the status and no
        // buttons.
        body += "<p>This checkout is " + escapeHtml(session.status) + ".</p>";
    }
    body += "</body></html>";
    HttpResponse page;
    page.headers.append(std::pair<QByteArray, QByteArray>("Content-Type", "text/html; charset=utf-8"));
    page.body = body;
    return page;
}

} // namespace

// Handlers given to add return a JSON object, while those given to addRaw build the whole response
// themselves, as the HTML page needs. Guard::User marks the routes that work on a user's behalf;
// the payment page and test controls are Guard::Open and do not use the call's user.
void installBillingRoutes(RestRoutes &routes)
{
    // organizationOf reads the organization by the name "orgId", so the placeholder has to keep
    // it.
    const QString org = u"users/{uid}/organizations/{orgId}"_s;

    routes.add("GET", org + u"/subscriptions"_s, Guard::User, [](const RestCall &call) {
        const auto &o = organizationOf(call);
        QJsonArray list;
        // The newest first, as the payment processor lists them.
        const auto &subscriptions = call.store.billing().account(o.id).subscriptions;
        // The account keeps its newest subscription last, hence the reverse walk.
        for (auto it = subscriptions.crbegin(); it != subscriptions.crend(); ++it)
            list.append(subscriptionJson(*it));
        return QJsonObject{{u"subscriptions"_s, list}};
    });
    routes.add("POST", org + u"/subscriptions/{subscriptionId}"_s, Guard::User, [](const RestCall &call) {
        const auto &o = organizationOf(call);
        // Any member may read the subscriptions, but changing one takes the owner, checked before
        // the body is looked at.
        call.store.billing().requireOwner(call.userId, o);
        const auto body = call.body();
        const auto &price = priceOf(body.value(u"price_id"_s).toString());
        // A missing quantity arrives here as 0, whereas the session route below falls back to 1.
        call.store.billing().changePlan(o.id, call.param(u"subscriptionId"_s), price,
                                        body.value(u"quantity"_s).toInteger());
        return success();
    });
    routes.add("GET", org + u"/prices"_s, Guard::User, [](const RestCall &call) {
        // Called for its membership check alone; the list is the same for every organization.
        organizationOf(call);
        QJsonArray prices;
        for (const auto &p : priceList()) {
            prices.append(QJsonObject{{u"price_id"_s, p.id},
                                      {u"price"_s, p.price},
                                      {u"currency"_s, p.currency},
                                      {u"credits"_s, p.credits},
                                      {u"allow_multiple_quantity"_s, p.allowMultipleQuantity},
                                      {u"billing_cycle"_s, p.billingCycle}});
        }
        return QJsonObject{{u"prices"_s, prices}};
    });
    routes.add("POST", org + u"/prices/{priceId}/session"_s, Guard::User, [](const RestCall &call) {
        const auto &o = organizationOf(call);
        call.store.billing().requireOwner(call.userId, o);
        const auto &price = priceOf(call.param(u"priceId"_s));
        const auto body = call.body();
        // A quantity that is missing or not a whole number, such as 2.5, becomes 1, and a missing
        // promo code an empty text.
        const auto &session = call.store.billing().startCheckout(
            o.id, price, body.value(u"quantity"_s).toInteger(1), body.value(u"promo_code"_s).toString());
        return QJsonObject{{u"checkout_url"_s, checkoutUrl(call, session)}, {u"session_id"_s, session.id}};
    });
    routes.add("GET", org + u"/sessions/{sessionId}"_s, Guard::User, [](const RestCall &call) {
        const auto &o = organizationOf(call);
        const auto &session = call.store.billing().checkoutSession(call.param(u"sessionId"_s));
        // The lookup goes by session id alone, so the owner of the session is compared here.
        // Another organization's session is answered as not found.
        if (session.organizationId != o.id)
            throw ServiceError(404, u"Checkout session not found"_s);
        return QJsonObject{{u"session_id"_s, session.id},
                           {u"status"_s, session.status},
                           {u"url"_s, checkoutUrl(call, session)}};
    });
    routes.add("GET", org + u"/credits"_s, Guard::User, [](const RestCall &call) {
        const auto &o = organizationOf(call);
        // The credits belong to the organization, so its members all see the same balance.
        const auto &account = call.store.billing().account(o.id);
        return QJsonObject{{u"available_credits"_s, account.availableCredits},
                           {u"monthly_credits"_s, account.monthlyCredits}};
    });
    routes.add("GET", org + u"/usage"_s, Guard::User, [](const RestCall &call) {
        const auto &o = organizationOf(call);
        // Both dates are parsed before anything is summed; a bad start date is reported first.
        const QDateTime start = dateQuery(call, u"start_date"_s);
        const QDateTime end = dateQuery(call, u"end_date"_s);
        qint64 total = 0, own = 0;
        QJsonArray history;
        for (const auto *e : call.store.billing().usage(o.id, start, end)) {
            total += e->credits;
            // Compared by id, since the name in an entry is only what was shown when the report
            // was built. Entries without a user id count in the total but for nobody. With two
            // entries of 10 credits from different users, each of them sees a total of 20 and an
            // own use of 10.
            if (!e->userId.isEmpty() && e->userId == call.userId)
                own += e->credits;
            history.append(QJsonObject{{u"date"_s, wire::iso(e->date)},
                                       {u"user"_s, e->user},
                                       {u"case"_s, e->caseName},
                                       {u"report_type"_s, e->reportType},
                                       {u"report_name"_s, e->reportName},
                                       {u"credits"_s, e->credits}});
        }
        return QJsonObject{{u"total_credits_used"_s, total},
                           {u"user_credits_used"_s, own},
                           {u"start_date"_s, wire::iso(start)},
                           {u"end_date"_s, wire::iso(end)},
                           {u"history"_s, history}};
    });
    routes.add("GET", u"users/{uid}/referral/codes"_s, Guard::User, [](const RestCall &call) {
        const auto &teams = call.store.teams();
        QJsonArray codes;
        // One code for each organization the user is active in; with none, the answer is an empty
        // list and not an error.
        for (const auto *m : teams.activeMemberships(call.userId, TeamKind::Organization)) {
            codes.append(
                QJsonObject{{u"organization_id"_s, m->teamId},
                            {u"organization_name"_s, teams.teamName(TeamKind::Organization, m->teamId)},
                            {u"code"_s, call.store.billing().referralCode(m->teamId)}});
        }
        return QJsonObject{{u"codes"_s, codes}};
    });
    routes.add("GET", u"users/{uid}/referral/history"_s, Guard::User, [](const RestCall &call) {
        const auto &teams = call.store.teams();
        QJsonArray history;
        for (const auto *m : teams.activeMemberships(call.userId, TeamKind::Organization)) {
            // Read once per organization and repeated in each of its rows, so that a row can be
            // shown by itself. The rows stay grouped by organization and are not sorted by date
            // across them.
            const QString name = teams.teamName(TeamKind::Organization, m->teamId);
            for (const auto *r : call.store.billing().referrals(m->teamId)) {
                history.append(QJsonObject{{u"organization_id"_s, r->organizationId},
                                           {u"organization_name"_s, name},
                                           {u"invitee_name"_s, r->inviteeName},
                                           {u"date_referred"_s, wire::iso(r->dateReferred)},
                                           {u"status"_s, r->status},
                                           {u"note"_s, r->note}});
            }
        }
        return QJsonObject{{u"history"_s, history}};
    });

    // The hosted payment page that the browser opens, and its two buttons.
    routes.addRaw("GET", u"checkout/{sessionId}"_s, Guard::Open, [](const RestCall &call) {
        // The session id in the address is enough to find the checkout; no organization is
        // involved. The empty message lets the page choose between buttons and status.
        return checkoutPage(call.store.billing().checkoutSession(call.param(u"sessionId"_s)), {});
    });
    routes.addRaw("POST", u"checkout/{sessionId}/pay"_s, Guard::Open, [](const RestCall &call) {
        // Held by reference, so that the status read for the message is the one completeCheckout
        // left behind. Anything other than "complete" gives the second text.
        auto &session = call.store.billing().checkoutSession(call.param(u"sessionId"_s));
        call.store.billing().completeCheckout(session);
        return checkoutPage(session, session.status == u"complete" ? "Payment complete."
                                                                   : "This checkout can no longer be paid.");
    });
    routes.addRaw("POST", u"checkout/{sessionId}/cancel"_s, Guard::Open, [](const RestCall &call) {
        auto &session = call.store.billing().checkoutSession(call.param(u"sessionId"_s));
        call.store.billing().expireCheckout(session);
        return checkoutPage(session, "Checkout canceled.");
    });

    // Test controls: end a checkout without a browser, and put a subscription into another status.
    routes.addRaw("POST", u"__test/checkout/{sessionId}/complete"_s, Guard::Open, [](const RestCall &call) {
        // The same call as the Pay button makes, so a test goes through the same change of state.
        call.store.billing().completeCheckout(
            call.store.billing().checkoutSession(call.param(u"sessionId"_s)));
        // The reply does not tell how the checkout ended; the session route gives its status.
        return jsonReply(200, success());
    });
    routes.addRaw("POST", u"__test/checkout/{sessionId}/expire"_s, Guard::Open, [](const RestCall &call) {
        // The counterpart of the Cancel button, through the same expireCheckout.
        call.store.billing().expireCheckout(call.store.billing().checkoutSession(call.param(u"sessionId"_s)));
        return jsonReply(200, success());
    });
    routes.addRaw("POST", u"__test/organizations/{orgId}/subscription"_s, Guard::Open,
                  [](const RestCall &call) {
                      // An open route has no user to check for membership, so the id from the path
                      // goes to the store directly instead of through organizationOf. A body
                      // without a status passes an empty text.
                      call.store.billing().setSubscriptionStatus(call.param(u"orgId"_s),
                                                                 call.body().value(u"status"_s).toString());
                      return jsonReply(200, success());
                  });
}

} // namespace vesparo::local
