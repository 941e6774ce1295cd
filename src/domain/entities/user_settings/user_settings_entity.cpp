/*
 * Converts the account record from its response to plain values and on to a map or a text. Missing
 * texts become empty strings, and dates go through dateOf, which falls back to the epoch, so code
 * that reads the entity has no optionals to check. The date texts are parsed on the way in and
 * formatted again on the way out, so the output need not repeat the service's spelling.
 */
#include "domain/entities/user_settings/user_settings_entity.h"

#include "core/iso8601.h"
#include "core/text_form.h"

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {
QDateTime dateOf(const std::optional<QString> &text)
{
    // The text is dereferenced only when present. A missing text and one the parser rejects both
    // end as an empty optional, and so as the epoch.
    const auto parsed = text ? iso8601::parse(*text) : std::nullopt;
    return parsed.value_or(UserSettingsEntity::epoch());
}
} // namespace

// The instant is fixed, but Qt expresses it in local time: in a zone that was at UTC+1 it reads
// 01:00 on 1 January 1970.
QDateTime UserSettingsEntity::epoch() { return QDateTime::fromMSecsSinceEpoch(0); }

UserSettingsEntity UserSettingsEntity::fromResponse(const UserSettingsResponse &r)
{
    const auto text = [](const std::optional<QString> &v) { return v.value_or(QString()); };
    // Matched by position: ten texts, then the creation date before the update date. The compiler
    // can't notice a swap within either group.
    return {text(r.id),
            text(r.name),
            text(r.mobileNumber),
            text(r.email),
            text(r.ownerId),
            text(r.plan),
            text(r.referrer),
            text(r.websiteVisitorId),
            text(r.websiteVisitorIp),
            text(r.status),
            dateOf(r.dateCreated),
            dateOf(r.dateUpdated)};
}

JsonMap UserSettingsEntity::toMap() const
{
    // An account without dates writes the epoch here, so the map alone doesn't show whether the
    // service sent one.
    return {{u"id"_s, id},
            {u"name"_s, name},
            {u"mobile_number"_s, mobileNumber},
            {u"email"_s, email},
            {u"owner_id"_s, ownerId},
            {u"plan"_s, plan},
            {u"referrer"_s, referrer},
            {u"website_visitor_id"_s, websiteVisitorId},
            {u"website_visitor_ip"_s, websiteVisitorIp},
            {u"status"_s, status},
            {u"date_created"_s, iso8601::toLocalString(dateCreated)},
            {u"date_updated"_s, iso8601::toLocalString(dateUpdated)}};
}

QString UserSettingsEntity::toString() const
{
    return textForm(u"UserSettingsEntity", {{u"id", id},
                                            {u"name", name},
                                            {u"mobileNumber", mobileNumber},
                                            {u"email", email},
                                            {u"ownerId", ownerId},
                                            {u"plan", plan},
                                            {u"referrer", referrer},
                                            {u"websiteVisitorId", websiteVisitorId},
                                            {u"websiteVisitorIp", websiteVisitorIp},
                                            {u"status", status},
                                            {u"dateCreated", iso8601::toLocalString(dateCreated)},
                                            {u"dateUpdated", iso8601::toLocalString(dateUpdated)}});
}

} // namespace vesparo
