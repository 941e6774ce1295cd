#pragma once

#include <QByteArray>
#include <QString>

namespace vesparo {

// The parts of the request log lines, with every credential replaced by the mask: the values under
// secret body keys (matched whatever their case or separators: verification and SMS codes,
// "sessionInfo", passwords, "authorization", "jwt", any key ending in "token", and a contact's social
// security number, veteran file number and date of birth), JWTs wherever they appear, the token
// segment of share-link paths and the session segment of checkout paths, everything after the host of a
// hosted checkout page, and the query part of every http(s) and ws(s) address. A body that is not JSON,
// a reply that is only a text, and every key also lose every long opaque token in them.
//
// Bodies come from outside: the walk over them stops at `kMaxDepth` levels of nesting (falling back to
// the masked raw text) and a logged body stops at `kMaxLoggedBody` characters, followed by its size.
class RequestLogFormat {
public:
    // Qt's own JSON parser refuses deeper documents.
    static constexpr int kMaxDepth = 1024;
    static constexpr qsizetype kMaxLoggedBody = 64 * 1024;

    // The address as passed, masked.
    static QString address(const QString &address);
    // A JSON body in its plain text form: {key: value, other: [1, 2]}, masked and capped.
    static QString body(const QByteArray &json);
    // A reply body: compact JSON text when it is an object, else its plain text form, masked and capped.
    static QString reply(const QByteArray &body);
    // The plain text form of a JSON value, unmasked (for user texts); the text itself when not JSON or
    // nested too deeply.
    static QString plainText(const QByteArray &json);

    // Masks the query part of every http(s) and ws(s) address inside `text`.
    static QString maskAddressQueries(const QString &text);
    // Masks the path, query and fragment of every hosted checkout page ("https://checkout.…/…") inside
    // `text`: they name the payment session.
    static QString maskCheckoutPages(const QString &text);
    // Masks the segment after every "token", "sessions" and "checkout" segment of a path
    // ("invitation/token/…", "…/checkout/<session>").
    static QString maskPathTokens(const QString &path);
    // Masks the values under secret keys in text that reads like JSON but is not (cut short, or with
    // something before or after it).
    static QString maskSecretValues(const QString &text);
    // Masks every JWT inside `text`.
    static QString maskJwts(const QString &text);
    // Masks what looks like a credential in free text: checkout pages, address queries, path tokens, values
    // under secret keys, JWTs and long opaque tokens (runs of 32 or more letters, digits, "-" and "_" holding
    // both letters and digits).
    static QString maskFreeText(const QString &text);
    static bool isSecretKey(QStringView key);
};

} // namespace vesparo
