/*
 * Holds one contact sheet as optional texts and names the JSON key of each. describe hands those
 * key and member pairs to a visitor, so one list can serve several uses without an instance.
 * fromMap builds a record from a JSON object, toMap goes the other way, and toJson is toMap turned
 * into bytes. An unset member stays distinct from an empty text throughout.
 */
#pragma once

#include "core/json.h"

namespace vesparo {

// One contact sheet as sent: all 24 keys always, dates as ISO-8601 texts. The text form hides the
// identifiers (social security and veteran file numbers) and the date of birth.
struct ContactRequest {
    std::optional<QString> id{};
    std::optional<QString> ownerId{};
    std::optional<QString> firstName{};
    std::optional<QString> middleName{};
    std::optional<QString> lastName{};
    // Dates are kept as plain texts; nothing in this struct parses or checks them.
    std::optional<QString> dateOfBirth{};
    std::optional<QString> dateOfDeath{};
    std::optional<QString> gender{};
    std::optional<QString> address1{};
    std::optional<QString> address2{};
    std::optional<QString> addressCity{};
    std::optional<QString> addressProvince{};
    std::optional<QString> addressState{};
    std::optional<QString> addressZipCode{};
    std::optional<QString> addressCountry{};
    std::optional<QString> phoneNumber{};
    std::optional<QString> mobileNumber{};
    std::optional<QString> email{};
    std::optional<QString> socialSecurityNumber{};
    std::optional<QString> veteranFileNumber{};
    std::optional<QString> marriedStatus{};
    std::optional<QString> marriedDate{};
    std::optional<QString> divorcedDate{};
    std::optional<QString> divorcedState{};

    // Fields can be any type offering field, secret and email. A member added without a line here
    // stays unknown to the visitor, although operator== still compares it.
    template <typename Fields> static void describe(Fields &f)
    {
        f.field(u"id", &ContactRequest::id);
        f.field(u"owner_id", &ContactRequest::ownerId);
        f.field(u"first_name", &ContactRequest::firstName);
        f.field(u"middle_name", &ContactRequest::middleName);
        f.field(u"last_name", &ContactRequest::lastName);
        // Goes through secret, unlike date_of_death just below, which stays readable.
        f.secret(u"date_of_birth", &ContactRequest::dateOfBirth);
        f.field(u"date_of_death", &ContactRequest::dateOfDeath);
        f.field(u"gender", &ContactRequest::gender);
        f.field(u"address1", &ContactRequest::address1);
        f.field(u"address2", &ContactRequest::address2);
        f.field(u"address_city", &ContactRequest::addressCity);
        f.field(u"address_province", &ContactRequest::addressProvince);
        f.field(u"address_state", &ContactRequest::addressState);
        f.field(u"address_zip_code", &ContactRequest::addressZipCode);
        f.field(u"address_country", &ContactRequest::addressCountry);
        f.field(u"phone_number", &ContactRequest::phoneNumber);
        f.field(u"mobile_number", &ContactRequest::mobileNumber);
        // Uses email rather than field, as do the invitation and verification-code records, whose
        // toMap writes addresses lower-cased.
        f.email(u"email", &ContactRequest::email);
        f.secret(u"social_security_number", &ContactRequest::socialSecurityNumber);
        f.secret(u"veteran_file_number", &ContactRequest::veteranFileNumber);
        f.field(u"married_status", &ContactRequest::marriedStatus);
        f.field(u"married_date", &ContactRequest::marriedDate);
        f.field(u"divorced_date", &ContactRequest::divorcedDate);
        f.field(u"divorced_state", &ContactRequest::divorcedState);
    }

    static ContactRequest fromMap(const QJsonObject &map);
    JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    // Compares members as stored: an unset optional differs from one holding an empty text, and
    // letter case counts.
    bool operator==(const ContactRequest &) const = default;
};

} // namespace vesparo
