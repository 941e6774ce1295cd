/*
 * Reads, writes and prints the request for a code sent to a new address.
 */
#include "data/models/request/send_email_verification_code_request/send_email_verification_code_request.h"

#include "core/text_form.h"

using namespace Qt::StringLiterals;

namespace vesparo {

SendEmailVerificationCodeRequest SendEmailVerificationCodeRequest::fromMap(const QJsonObject &map)
{
    return {json::optString(map, u"new_email"_s).value_or(QString())};
}

// Lowers only the written copy: "ABC" and "abc" give the same JSON, yet the two requests compare
// unequal.
JsonMap SendEmailVerificationCodeRequest::toMap() const { return {{u"new_email"_s, newEmail.toLower()}}; }

QString SendEmailVerificationCodeRequest::toString() const
{
    return textForm(u"SendEmailVerificationCodeRequest", {{u"newEmail", textOf(newEmail)}});
}

} // namespace vesparo
