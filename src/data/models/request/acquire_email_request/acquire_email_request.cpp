/*
 * Reads and writes the one-field request that carries an invitation token.
 */
#include "data/models/request/acquire_email_request/acquire_email_request.h"

#include "core/text_form.h"

using namespace Qt::StringLiterals;

namespace vesparo {

AcquireEmailRequest AcquireEmailRequest::fromMap(const QJsonObject &map)
{
    return {json::optString(map, u"token"_s).value_or(QString())};
}

JsonMap AcquireEmailRequest::toMap() const { return {{u"token"_s, token}}; }

QString AcquireEmailRequest::toString() const
{
    // Masked here, while `toMap` writes the token in full for the request.
    return textForm(u"AcquireEmailRequest", {{u"token", masked(token)}});
}

} // namespace vesparo
