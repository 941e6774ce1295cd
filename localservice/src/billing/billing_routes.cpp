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
OrganizationRecord &organizationOf(const RestCall &call)
{
    return call.store.billing().organization(call.userId, call.param(u"orgId"_s));
}

const PriceFixture &priceOf(const QString &priceId)
{
    const auto *price = findPrice(priceId);
    if (!price)
        throw ServiceError(404, u"Price not found"_s);
    return *price;
}

QDateTime dateQuery(const RestCall &call, const QString &key)
{
    const auto date = QDateTime::fromString(call.query(key), Qt::ISODateWithMs);
    if (!date.isValid())
        throw ServiceError(400, u"\""_s + key + u"\" must be an ISO-8601 date"_s);
    return date;
}

QString checkoutUrl(const RestCall &call, const CheckoutSession &session)
{
    return call.rootUrl + u"/checkout/"_s + session.id;
}

} // namespace

void installBillingRoutes(RestRoutes &routes)
{
    const QString org = u"users/{uid}/organizations/{orgId}"_s;

    routes.add("GET", org + u"/subscriptions"_s, Guard::User, [](const RestCall &call) {
        const auto &o = organizationOf(call);
        const auto *price = findPrice(o.priceId);
        if (!price)
            return QJsonObject{{u"subscriptions"_s, QJsonArray()}};
        const QDate today = QDate::currentDate();
        const QDateTime start(QDate(today.year(), price->billingCycle == u"year" ? 1 : today.month(), 1),
                              QTime(), Qt::UTC);
        const QDateTime end = price->billingCycle == u"year" ? start.addYears(1) : start.addMonths(1);
        return QJsonObject{
            {u"subscriptions"_s, QJsonArray{QJsonObject{{u"id"_s, QString(u"sub-"_s + o.id)},
                                                        {u"billing_cycle"_s, price->billingCycle},
                                                        {u"current_period_start"_s, wire::iso(start)},
                                                        {u"current_period_end"_s, wire::iso(end)},
                                                        {u"credits"_s, price->credits},
                                                        {u"price"_s, price->price},
                                                        {u"status"_s, u"active"_s},
                                                        {u"quantity"_s, o.quantity}}}}};
    });
    routes.add("POST", org + u"/subscriptions/{subscriptionId}"_s, Guard::User, [](const RestCall &call) {
        auto &o = organizationOf(call);
        call.store.billing().requireOwner(call.userId, o);
        if (call.param(u"subscriptionId"_s) != u"sub-"_s + o.id)
            throw ServiceError(404, u"Subscription not found"_s);
        const auto body = call.body();
        const auto &price = priceOf(body.value(u"price_id"_s).toString());
        call.store.billing().changePlan(o, price, body.value(u"quantity"_s).toInteger());
        return success();
    });
    routes.add("GET", org + u"/prices"_s, Guard::User, [](const RestCall &call) {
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
        const auto &session =
            call.store.billing().startCheckout(o, price, call.body().value(u"quantity"_s).toInteger(1));
        return QJsonObject{{u"checkout_url"_s, checkoutUrl(call, session)}, {u"session_id"_s, session.id}};
    });
    routes.add("GET", org + u"/sessions/{sessionId}"_s, Guard::User, [](const RestCall &call) {
        const auto &o = organizationOf(call);
        const auto &session = call.store.billing().checkoutSession(call.param(u"sessionId"_s));
        if (session.organizationId != o.id)
            throw ServiceError(404, u"Checkout session not found"_s);
        return QJsonObject{{u"session_id"_s, session.id},
                           {u"status"_s, session.status},
                           {u"url"_s, checkoutUrl(call, session)}};
    });
    routes.add("GET", org + u"/credits"_s, Guard::User, [](const RestCall &call) {
        const auto &o = organizationOf(call);
        return QJsonObject{{u"available_credits"_s, o.availableCredits},
                           {u"monthly_credits"_s, o.monthlyCredits}};
    });
    routes.add("GET", org + u"/usage"_s, Guard::User, [](const RestCall &call) {
        const auto &o = organizationOf(call);
        const QDateTime start = dateQuery(call, u"start_date"_s);
        const QDateTime end = dateQuery(call, u"end_date"_s);
        const auto *user = call.store.accounts().findUser(call.userId);
        qint64 total = 0, own = 0;
        QJsonArray history;
        for (const auto *e : call.store.billing().usage(o.id, start, end)) {
            total += e->credits;
            if (user && e->user == user->name)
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
        for (const auto *m : teams.activeMemberships(call.userId, TeamKind::Organization)) {
            codes.append(
                QJsonObject{{u"organization_id"_s, m->teamId},
                            {u"organization_name"_s, teams.teamName(TeamKind::Organization, m->teamId)},
                            {u"code"_s, QString(u"REF-"_s + m->teamId.right(6).toUpper())}});
        }
        return QJsonObject{{u"codes"_s, codes}};
    });
    routes.add("GET", u"users/{uid}/referral/history"_s, Guard::User, [](const RestCall &call) {
        const auto &teams = call.store.teams();
        QJsonArray history;
        for (const auto *m : teams.activeMemberships(call.userId, TeamKind::Organization)) {
            if (m->role != u"owner")
                continue;
            for (const auto &row :
                 referralHistory(m->teamId, teams.teamName(TeamKind::Organization, m->teamId)))
                history.append(row);
        }
        return QJsonObject{{u"history"_s, history}};
    });

    // The hosted checkout page the browser opens: visiting it completes the payment.
    routes.addRaw("GET", u"checkout/{sessionId}"_s, Guard::Open, [](const RestCall &call) {
        call.store.billing().completeCheckout(
            call.store.billing().checkoutSession(call.param(u"sessionId"_s)));
        HttpResponse page;
        page.headers.append(std::pair<QByteArray, QByteArray>("Content-Type", "text/html; charset=utf-8"));
        page.body =
            "<!doctype html><title>Payment complete</title><p>Payment complete. You can close this window.";
        return page;
    });
}

} // namespace vesparo::local
