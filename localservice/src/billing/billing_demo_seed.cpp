/*
 * Supplies the usage and referral rows of the demo data as JSON arrays. Each row carries its
 * organization's id, so one array can serve several organizations, and its times are ISO-8601
 * texts in UTC with milliseconds.
 */
#include "store/demo_seed.h"
#include "store/demo_seed_parts.h"

using namespace Qt::StringLiterals;

namespace vesparo::local {

// Both rows belong to org-demo but to different accounts, with 10 credits each, so the
// organization's total of 20 can be told apart from either user's own 10.
QJsonArray demoUsage()
{
    // The name is there for display and the id says who spent the credits, so a row needs both
    // from the same account.
    return {
        QJsonObject{{u"organization_id"_s, u"org-demo"_s},
                    {u"date"_s, u"2024-05-02T10:15:00.000Z"_s},
                    {u"user"_s, demoAccount().name},
                    {u"user_id"_s, demoAccount().userId},
                    {u"case"_s, u"John Carter"_s},
                    {u"report_type"_s, u"medical"_s},
                    {u"report_name"_s, u"Medical Chronology"_s},
                    {u"credits"_s, 10}},
        QJsonObject{{u"organization_id"_s, u"org-demo"_s},
                    {u"date"_s, u"2024-05-09T17:40:00.000Z"_s},
                    {u"user"_s, secondAccount().name},
                    {u"user_id"_s, secondAccount().userId},
                    {u"case"_s, u"Emma Stone"_s},
                    {u"report_type"_s, u"pi"_s},
                    {u"report_name"_s, u"Personal Injury Summary"_s},
                    {u"credits"_s, 10}},
    };
}

// Six rows over four organizations: org-demo and org-northwest have one completed and one pending
// referral each, org-harbor and org-riverside a single completed one.
QJsonArray demoReferrals()
{
    // Keeps the key names in one place; all five parameters are texts, so a swapped pair would
    // still compile.
    const auto row = [](const QString &organizationId, const QString &invitee, const QString &date,
                        const QString &status, const QString &note) {
        return QJsonObject{{u"organization_id"_s, organizationId},
                           {u"invitee_name"_s, invitee},
                           {u"date_referred"_s, date},
                           {u"status"_s, status},
                           {u"note"_s, note}};
    };
    return {row(u"org-demo"_s, u"Jordan Blake"_s, u"2024-03-02T15:20:00.000Z"_s, u"completed"_s,
                u"$100 off earned"_s),
            row(u"org-demo"_s, u"Priya Shah"_s, u"2024-04-18T10:05:00.000Z"_s, u"pending"_s,
                u"Waiting for the first subscription"_s),
            row(u"org-harbor"_s, u"Sam Okafor"_s, u"2024-02-11T09:00:00.000Z"_s, u"completed"_s,
                u"$100 off earned"_s),
            row(u"org-northwest"_s, u"Morgan Reyes"_s, u"2024-01-08T14:30:00.000Z"_s, u"completed"_s,
                u"$100 off earned"_s),
            row(u"org-northwest"_s, u"Avery Chen"_s, u"2024-05-21T08:45:00.000Z"_s, u"pending"_s,
                u"Waiting for the first subscription"_s),
            row(u"org-riverside"_s, u"Jamie Fox"_s, u"2024-04-02T12:00:00.000Z"_s, u"completed"_s,
                u"$100 off earned"_s)};
}

} // namespace vesparo::local
