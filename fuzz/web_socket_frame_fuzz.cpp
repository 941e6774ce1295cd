// The local service's WebSocket frame reader: the messages and the close code depend on the bytes only,
// not on how they were split on the way; no message is larger than the limit, text is UTF-8, control
// payloads are small, a close code is one a peer may send, and a frame a client sent unmasked is refused
// with 1002.

#include "fuzz_support.h"
#include "web_socket_connection.h"

#include <QStringDecoder>

using namespace vesparo;
using local::WebSocketFrameReader;

namespace {

struct Reading {
    QList<WebSocketFrameReader::Message> messages;
    std::optional<quint16> failure;
};

void drain(WebSocketFrameReader &reader, Reading &reading)
{
    while (const auto message = reader.next())
        reading.messages.append(*message);
}

// Fed in pieces cut at `cuts` (ascending offsets), taking messages after every piece as the connection does.
Reading read(QByteArrayView bytes, qint64 limit, const QList<qsizetype> &cuts)
{
    WebSocketFrameReader reader(limit);
    Reading reading;
    qsizetype from = 0;
    for (const qsizetype cut : cuts) {
        reader.feed(bytes.sliced(from, cut - from));
        drain(reader, reading);
        from = cut;
    }
    reader.feed(bytes.sliced(from));
    drain(reader, reading);
    reading.failure = reader.failure();
    return reading;
}

bool same(const Reading &a, const Reading &b)
{
    if (a.failure != b.failure || a.messages.size() != b.messages.size())
        return false;
    for (qsizetype i = 0; i < a.messages.size(); ++i) {
        if (a.messages[i].kind != b.messages[i].kind || a.messages[i].data != b.messages[i].data)
            return false;
    }
    return true;
}

QString describe(const Reading &reading)
{
    return QStringLiteral("%1 messages, failure %2")
        .arg(reading.messages.size())
        .arg(reading.failure ? int(*reading.failure) : 0);
}

bool isUtf8(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    [[maybe_unused]] const QString text = decoder.decode(bytes);
    return !decoder.hasError();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    // The first byte picks the message limit: small ones so that the limit is met often.
    const qint64 limit = data[0] < 0xF0 ? qint64(data[0]) : qint64(1) << (data[0] - 0xE0);
    const QByteArrayView bytes(reinterpret_cast<const char *>(data) + 1, qsizetype(size) - 1);

    const Reading whole = read(bytes, limit, {});
    for (const auto &message : whole.messages) {
        using Kind = WebSocketFrameReader::Message::Kind;
        if (message.kind == Kind::Text || message.kind == Kind::Binary) {
            fuzz::check(message.data.size() <= limit, "a message is never over the limit", describe(whole));
        } else {
            fuzz::check(message.data.size() <= 125, "a control payload is at most 125 bytes",
                        describe(whole));
        }
        if (message.kind == Kind::Text)
            fuzz::check(isUtf8(message.data), "a text message is UTF-8", describe(whole));
        if (message.kind == Kind::Close) {
            fuzz::check(message.data.size() != 1, "a close payload is never one byte", describe(whole));
            // Echoed as it came, so only a code a peer may send.
            const int code =
                message.data.size() >= 2 ? (quint8(message.data[0]) << 8) | quint8(message.data[1]) : 1000;
            fuzz::check((code >= 1000 && code <= 1003) || (code >= 1007 && code <= 1014) ||
                            (code >= 3000 && code <= 4999),
                        "a close code is one a peer may send", describe(whole));
        }
    }
    if (whole.failure) {
        fuzz::check(*whole.failure == 1002 || *whole.failure == 1007 || *whole.failure == 1009,
                    "a failure is a protocol error, bad data or too big", describe(whole));
    }
    // The first frame's header is read as it is: an unmasked one (with no reserved bit, which is refused
    // first with the same code) is never taken.
    if (bytes.size() >= 2 && !(quint8(bytes[1]) & 0x80)) {
        fuzz::check(whole.messages.isEmpty() && whole.failure == 1002,
                    "an unmasked client frame closes with 1002", describe(whole));
    }

    // The same bytes split anywhere read the same: at every point for one cut, and byte by byte.
    const qsizetype step = bytes.size() <= 256 ? 1 : bytes.size() / 128 + 1;
    for (qsizetype cut = 1; cut < bytes.size(); cut += step) {
        const Reading split = read(bytes, limit, {cut});
        fuzz::check(
            same(split, whole), "a split at any point reads the same",
            QStringLiteral("cut at %1: %2 against %3").arg(cut).arg(describe(split), describe(whole)));
    }
    if (bytes.size() <= 1024) {
        QList<qsizetype> every;
        for (qsizetype i = 1; i < bytes.size(); ++i)
            every.append(i);
        const Reading trickled = read(bytes, limit, every);
        fuzz::check(same(trickled, whole), "bytes fed one at a time read the same",
                    QStringLiteral("%1 against %2").arg(describe(trickled), describe(whole)));
    }

    // After a failure nothing more is read, whatever comes.
    if (whole.failure) {
        WebSocketFrameReader reader(limit);
        reader.feed(bytes);
        Reading after;
        drain(reader, after);
        reader.feed(QByteArrayView("\x81\x80\0\0\0\0", 6));
        fuzz::check(!reader.next() && reader.failure() == whole.failure, "a failed reader stays failed",
                    describe(whole));
    }
    return 0;
}
