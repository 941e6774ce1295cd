/*
 * Defines the sheet of one person inside a case, used for both the contact and the spouse. Each
 * member is listed in describe() under its wire name, and that list also marks which values are
 * secret. Adding a field means extending the member list and describe() together, along with the
 * conversions declared at the end.
 */
#pragma once

#include "core/json.h"

namespace vesparo {

// One contact sheet as received, every field an optional text (the dates too). The text form hides the
// identifiers and the date of birth.
struct ContactResponse {
    // An unset member means no value was received; a default-built sheet has all of them unset.
    std::optional<QString> id{};
    std::optional<QString> ownerId{};
    std::optional<QString> firstName{};
    std::optional<QString> middleName{};
    std::optional<QString> lastName{};
    std::optional<QString> dateOfBirth{};
    // Listed as a plain field in describe(), unlike the date of birth, so it is not marked as
    // secret.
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

    template <typename Fields> static void describe(Fields &f)
    {
        f.field(u"id", &ContactResponse::id);
        f.field(u"owner_id", &ContactResponse::ownerId);
        f.field(u"first_name", &ContactResponse::firstName);
        f.field(u"middle_name", &ContactResponse::middleName);
        f.field(u"last_name", &ContactResponse::lastName);
        // secret() marks the value for visitors that treat private data apart; with field() it
        // would look like any other text to them.
        f.secret(u"date_of_birth", &ContactResponse::dateOfBirth);
        f.field(u"date_of_death", &ContactResponse::dateOfDeath);
        f.field(u"gender", &ContactResponse::gender);
        f.field(u"address1", &ContactResponse::address1);
        f.field(u"address2", &ContactResponse::address2);
        f.field(u"address_city", &ContactResponse::addressCity);
        f.field(u"address_province", &ContactResponse::addressProvince);
        f.field(u"address_state", &ContactResponse::addressState);
        f.field(u"address_zip_code", &ContactResponse::addressZipCode);
        f.field(u"address_country", &ContactResponse::addressCountry);
        f.field(u"phone_number", &ContactResponse::phoneNumber);
        f.field(u"mobile_number", &ContactResponse::mobileNumber);
        // Listed with field(), not with the email() that the request types use for their
        // addresses.
        f.field(u"email", &ContactResponse::email);
        // These two identifiers and the date of birth are the secret entries; a new private member
        // needs the same call here.
        f.secret(u"social_security_number", &ContactResponse::socialSecurityNumber);
        f.secret(u"veteran_file_number", &ContactResponse::veteranFileNumber);
        f.field(u"married_status", &ContactResponse::marriedStatus);
        f.field(u"married_date", &ContactResponse::marriedDate);
        f.field(u"divorced_date", &ContactResponse::divorcedDate);
        f.field(u"divorced_state", &ContactResponse::divorcedState);
    }

    static ContactResponse fromMap(const QJsonObject &map);
    JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    // Compares all 24 members, the secret ones included, so two sheets may be unequal while their
    // text forms look alike.
    bool operator==(const ContactResponse &) const = default;
};

} // namespace vesparo
