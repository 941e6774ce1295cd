#pragma once

#include <QByteArray>
#include <QString>

namespace vesparo {

// The parts of the request log lines, with every credential replaced by the mask: the values under
// secret body keys (verification and SMS codes, "sessionInfo", any key ending in "token", a contact's
// social security number, veteran file number and date of birth), the token segment of share-link
// paths, and the query part of every http(s) address.
class RequestLogFormat {
public:
    // The address as passed, masked.
    static QString address(const QString &address);
    // A JSON body in its plain text form: {key: value, other: [1, 2]}, masked.
    static QString body(const QByteArray &json);
    // A reply body: compact JSON text when it is an object, else its plain text form, masked.
    static QString reply(const QByteArray &body);
    // The plain text form of a JSON value, unmasked (for user texts); the text itself when not JSON.
    static QString plainText(const QByteArray &json);

    // Masks the query part of every http(s) address inside `text`.
    static QString maskAddressQueries(const QString &text);
    static bool isSecretKey(QStringView key);
};

} // namespace vesparo
