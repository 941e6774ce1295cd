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

    static ContactRequest fromMap(const QJsonObject &map);
    JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    bool operator==(const ContactRequest &) const = default;
};

} // namespace vesparo
