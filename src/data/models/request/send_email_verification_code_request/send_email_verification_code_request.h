#pragma once

#include "core/json.h"

namespace vesparo {

// Asks for a verification code mailed to a new address.
struct SendEmailVerificationCodeRequest {

    QString newEmail{};

    template <typename Fields> static void describe(Fields &f)
    {
        f.email(u"new_email", &SendEmailVerificationCodeRequest::newEmail);
    }

    static SendEmailVerificationCodeRequest fromMap(const QJsonObject &map);
    JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    bool operator==(const SendEmailVerificationCodeRequest &) const = default;
};

} // namespace vesparo
