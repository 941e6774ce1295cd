/*
 * Converts the confirmation of a new address to and from JSON and to text. Writing lowercases the
 * address but leaves the code alone; printing masks the code.
 */
#include "data/models/request/verify_email_request/verify_email_request.h"

#include "core/text_form.h"

using namespace Qt::StringLiterals;

namespace vesparo {

VerifyEmailRequest VerifyEmailRequest::fromMap(const QJsonObject &map)
{
    // A missing key reads as an empty string, so both members hold a value after parsing.
    return {json::optString(map, u"new_email"_s).value_or(QString()),
            json::optString(map, u"verification_code"_s).value_or(QString())};
}

JsonMap VerifyEmailRequest::toMap() const
{
    return {{u"new_email"_s, newEmail.toLower()}, {u"verification_code"_s, verificationCode}};
}

QString VerifyEmailRequest::toString() const
{
    return textForm(u"VerifyEmailRequest",
                    {{u"newEmail", textOf(newEmail)}, {u"verificationCode", masked(verificationCode)}});
}

} // namespace vesparo
