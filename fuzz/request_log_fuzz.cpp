// The request log's masking. Bytes 1 to 8, 14 and 15 of the input stand for credentials of each kind (a
// JWT, a password and a code under their keys, a pre-signed address, a share-link token, a refresh token,
// a hosted checkout page and the service's own, a chat socket's address with its token, an opaque token
// as a key); the rest is any text around them. A key comes after a blank, which no backslash before it can
// turn into an escaped quote that would make the key part of another text. Each input is formatted twice,
// with two different values of the same shape for every credential: a line that shows a credential differs
// between the two, so both must be the same.

#include "data/services/request_log_format.h"
#include "fuzz_support.h"

using namespace vesparo;
using namespace Qt::StringLiterals;

namespace {

QByteArray withCredentials(const QByteArray &input, const QByteArray &word, const QByteArray &digits,
                           bool addressOnly)
{
    QByteArray out;
    out.reserve(input.size() * 2);
    for (const char c : input) {
        switch (c) {
        case 1:
            if (!addressOnly)
                out += "eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiJ1MSJ9." + word;
            break;
        case 2:
            if (!addressOnly)
                out += " \"password\":\"" + word + '"';
            break;
        case 3:
            if (!addressOnly)
                out += " \"verification_code\":" + digits;
            break;
        case 4:
            out += "https://bucket.s3.example/k/f.pdf?X-Amz-Signature=" + word;
            break;
        case 5:
            out += "invitation/token/" + word;
            break;
        case 6:
            if (!addressOnly)
                out += " \"refresh_token\":\"" + word + '"';
            break;
        case 7:
            out += "https://checkout.pay.example/c/pay/cs_" + word + "#fid" + word;
            break;
        case 8:
            out += "http://127.0.0.1:9/checkout/cs_" + word;
            break;
        case 14:
            out += "wss://chat.example/production?token=" + word;
            break;
        case 15:
            if (!addressOnly)
                out += " \"" + word.repeated(4) + "\":1";
            break;
        default:
            out += c;
        }
    }
    return out;
}

void expectMasked(const QByteArray &input, QString (*format)(const QByteArray &), const char *name)
{
    const QString a = format(withCredentials(input, "Qj4Kx9Lm", "739128", false));
    const QString b = format(withCredentials(input, "Wv8Rt2Hn", "482615", false));
    if (a != b)
        fuzz::fail(name, u"a credential shows:\n"_s + a + u"\n"_s + b);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    // Values of the two rounds typed in by the input itself would differ for a reason of their own.
    for (const char *value : {"Qj4Kx9Lm", "Wv8Rt2Hn", "739128", "482615"})
        if (input.contains(value))
            return 0;
    expectMasked(input, &RequestLogFormat::body, "request bodies mask every credential");
    expectMasked(input, &RequestLogFormat::reply, "replies mask every credential");
    const QString a =
        RequestLogFormat::address(QString::fromUtf8(withCredentials(input, "Qj4Kx9Lm", "739128", true)));
    const QString b =
        RequestLogFormat::address(QString::fromUtf8(withCredentials(input, "Wv8Rt2Hn", "482615", true)));
    fuzz::check(a == b,
                "addresses mask pre-signed queries, share-link tokens, checkout pages and socket tokens",
                a + u"\n"_s + b);
    // Not masked, but never stuck and never broken by what it reads.
    (void)RequestLogFormat::plainText(input);
    return 0;
}
