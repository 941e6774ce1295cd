#pragma once

#include "core/json.h"

namespace vesparo {

// A new user's server-side sign-up profile: the body of the profile calls and the profile in their answers.
// Every key is written, an unset one as null.
struct SignupProfilePayload {
    std::optional<QString> id{};
    std::optional<QString> userId{};
    std::optional<QString> behalf{};
    std::optional<QString> websiteVisitorId{};
    std::optional<QString> websiteVisitorIp{};
    std::optional<QString> practicing{};
    std::optional<QString> practiceArea{};
    std::optional<QString> volume{};
    std::optional<QString> referrer{};
    std::optional<QString> firmName{};
    std::optional<QString> userName{};
    std::optional<QString> firmRole{};
    std::optional<QString> email{};
    std::optional<QString> mobile{};
    std::optional<QString> goal{};
    std::optional<QString> caseFirstName{};
    std::optional<QString> caseLastName{};

    template <typename Fields> static void describe(Fields &f)
    {
        f.field(u"id", &SignupProfilePayload::id);
        f.field(u"user_id", &SignupProfilePayload::userId);
        f.field(u"behalf", &SignupProfilePayload::behalf);
        f.field(u"website_visitor_id", &SignupProfilePayload::websiteVisitorId);
        f.field(u"website_visitor_ip", &SignupProfilePayload::websiteVisitorIp);
        f.field(u"practicing", &SignupProfilePayload::practicing);
        f.field(u"practice_area", &SignupProfilePayload::practiceArea);
        f.field(u"volume", &SignupProfilePayload::volume);
        f.field(u"referrer", &SignupProfilePayload::referrer);
        f.field(u"firm_name", &SignupProfilePayload::firmName);
        f.field(u"user_name", &SignupProfilePayload::userName);
        f.field(u"firm_role", &SignupProfilePayload::firmRole);
        f.field(u"email", &SignupProfilePayload::email);
        f.field(u"mobile", &SignupProfilePayload::mobile);
        f.field(u"goal", &SignupProfilePayload::goal);
        f.field(u"case_first_name", &SignupProfilePayload::caseFirstName);
        f.field(u"case_last_name", &SignupProfilePayload::caseLastName);
    }

    // New values for the fields the client fills; a field left out keeps its value, one given as an
    // empty optional is cleared. `id` and the fields only the service sets are always kept.
    struct Changes {
        std::optional<std::optional<QString>> userId{};
        std::optional<std::optional<QString>> websiteVisitorId{};
        std::optional<std::optional<QString>> practicing{};
        std::optional<std::optional<QString>> volume{};
        std::optional<std::optional<QString>> referrer{};
        std::optional<std::optional<QString>> firmName{};
        std::optional<std::optional<QString>> userName{};
        std::optional<std::optional<QString>> email{};
        std::optional<std::optional<QString>> mobile{};
        std::optional<std::optional<QString>> caseFirstName{};
        std::optional<std::optional<QString>> caseLastName{};
    };

    static SignupProfilePayload fromMap(const QJsonObject &map);
    SignupProfilePayload copyWith(const Changes &changes) const;
    JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    bool operator==(const SignupProfilePayload &) const = default;
};

} // namespace vesparo
