#pragma once

#include "core/json.h"

#include <QDateTime>

namespace vesparo {

struct ContactResponse;

// One contact sheet of a case (the client's or the spouse's). The text form hides the identifiers
// (social security and veteran file numbers) and the date of birth.
struct ContactEntity {
    QString id;
    QString ownerId;
    QString firstName;
    std::optional<QString> middleName;
    QString lastName;
    std::optional<QDateTime> dateOfBirth;
    std::optional<QDateTime> dateOfDeath;
    std::optional<QString> gender;
    std::optional<QString> address1;
    std::optional<QString> address2;
    std::optional<QString> addressCity;
    std::optional<QString> addressProvince;
    std::optional<QString> addressState;
    std::optional<QString> addressZipCode;
    std::optional<QString> addressCountry;
    std::optional<QString> phoneNumber;
    std::optional<QString> mobileNumber;
    std::optional<QString> email;
    std::optional<QString> socialSecurityNumber;
    std::optional<QString> veteranFileNumber;
    std::optional<QString> marriedStatus;
    std::optional<QDateTime> marriedDate;
    std::optional<QDateTime> divorcedDate;
    std::optional<QString> divorcedState;

    // A date that does not parse is absent, not a failure; a value of the wrong JSON type fails.
    static ContactEntity fromResponse(const ContactResponse &response);
    static ContactEntity fromMap(const QJsonObject &map);

    JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    bool operator==(const ContactEntity &) const = default;
};

size_t qHash(const ContactEntity &contact, size_t seed = 0);

} // namespace vesparo
