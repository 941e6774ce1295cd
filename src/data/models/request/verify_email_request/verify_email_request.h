#pragma once

#include "core/json.h"

namespace vesparo {

// Confirms a new address with the mailed code, sent as typed.
struct VerifyEmailRequest {

    QString newEmail{};
    QString verificationCode{};

    template <typename Fields> static void describe(Fields &f)
    {
        f.email(u"new_email", &VerifyEmailRequest::newEmail);
        f.secret(u"verification_code", &VerifyEmailRequest::verificationCode);
    }

    static VerifyEmailRequest fromMap(const QJsonObject &map);
    JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    bool operator==(const VerifyEmailRequest &) const = default;
};

} // namespace vesparo
