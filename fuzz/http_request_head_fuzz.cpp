// The local service's request head reader: what it accepts is clean and framed by its own bytes, what it
// refuses stays refused, and a head read as it trickles in is read as it would be in one piece.

#include "fuzz_support.h"
#include "http_server.h"

#include <algorithm>

using namespace vesparo;
using local::RequestHead;

namespace {

// Compares what the reader reports, for refused heads as well as complete ones. The raw path and
// query are left out; checkComplete ties those to the target.
bool sameHead(const RequestHead &a, const RequestHead &b)
{
    return a.outcome == b.outcome && a.status == b.status && a.headBytes == b.headBytes &&
           a.bodyBytes == b.bodyBytes && a.request.method == b.request.method &&
           a.request.target == b.request.target && a.request.headers == b.request.headers;
}

// Only the outcome and the numbers; the texts of the request are printed by the checks that
// concern them.
QString describe(const RequestHead &head)
{
    return QStringLiteral("outcome %1 status %2 head %3 body %4")
        .arg(int(head.outcome))
        .arg(head.status)
        .arg(head.headBytes)
        .arg(head.bodyBytes);
}

// The search goes by the array's length, so a NUL in the middle is found and does not end it.
bool hasLineBreakOrNul(const QByteArray &text)
{
    return text.contains('\r') || text.contains('\n') || text.contains('\0');
}

// Call it only for a head read as Complete, with the very buffer it was read from, since the
// position of the blank line is looked up there again.
void checkComplete(const QByteArray &input, const RequestHead &head)
{
    const local::HttpRequest &request = head.request;
    // Framed by the first blank line, and by nothing else.
    fuzz::check(head.headBytes >= 4 && head.headBytes <= input.size() &&
                    input.indexOf("\r\n\r\n") == head.headBytes - 4,
                "a complete head ends at the first blank line", describe(head));
    // This is the declared length; the body itself need not be in the buffer yet.
    fuzz::check(head.bodyBytes >= 0 && head.bodyBytes <= local::HttpServer::kMaxBodyBytes,
                "a body length is within the limit", describe(head));
    fuzz::check(!request.method.isEmpty() && !hasLineBreakOrNul(request.method) &&
                    !request.method.contains(' '),
                "a method is one word", QString::fromLatin1(request.method));
    fuzz::check(!request.target.isEmpty() &&
                    std::none_of(request.target.cbegin(), request.target.cend(),
                                 [](char c) { return uchar(c) <= 0x20 || uchar(c) >= 0x7F; }),
                "a target is visible ASCII", QString::fromLatin1(request.target));
    const QByteArray rebuilt =
        !request.target.contains('?') ? request.rawPath : request.rawPath + '?' + request.rawQuery;
    // "/a?b?c" must give the path "/a" and the query "b?c". Joining them again is not enough, as
    // "/a?b" and "c" join to the same target, so the path must also hold no '?'.
    fuzz::check(rebuilt == request.target && !request.rawPath.contains('?'),
                "path and query split the target at its first '?'", QString::fromLatin1(request.target));

    // The length header seen last. A repeat passes only when its bytes are the same: 5 and 5
    // agree, while 5 and 05 do not, though they are equal as numbers.
    std::optional<QByteArray> length;
    for (const auto &[name, value] : request.headers) {
        fuzz::check(!name.isEmpty() && !hasLineBreakOrNul(name) && !name.contains(':') && !name.contains(' '),
                    "a header name is one word", QString::fromLatin1(name));
        fuzz::check(!hasLineBreakOrNul(value), "a header value holds no line break",
                    QString::fromLatin1(value));
        fuzz::check(!value.startsWith(' ') && !value.startsWith('\t') && !value.endsWith(' ') &&
                        !value.endsWith('\t'),
                    "a header value is trimmed", QString::fromLatin1(value));
        // The body is framed by its length alone, and a transfer coding would be a second,
        // conflicting way to find its end.
        fuzz::check(name.compare("Transfer-Encoding", Qt::CaseInsensitive) != 0,
                    "a transfer coding is never accepted", QString::fromLatin1(value));
        if (name.compare("Content-Length", Qt::CaseInsensitive) == 0) {
            fuzz::check(!length || *length == value, "two different lengths are refused",
                        QString::fromLatin1(value));
            length = value;
        }
    }
    if (length) {
        // The digits are checked apart from the conversion because toLongLong also takes forms
        // such as "+5".
        const bool digits = !length->isEmpty() && std::all_of(length->cbegin(), length->cend(),
                                                              [](char c) { return c >= '0' && c <= '9'; });
        fuzz::check(digits && length->toLongLong() == head.bodyBytes,
                    "a length is accepted only as plain digits, and is the body's",
                    QString::fromLatin1(*length));
    } else {
        fuzz::check(head.bodyBytes == 0, "no length is no body", describe(head));
    }

    // Written out again the way a client would, the head reads as the same request.
    QByteArray again = request.method + ' ' + request.target + " HTTP/1.1\r\n";
    for (const auto &[name, value] : request.headers)
        again += name + ": " + value + "\r\n";
    again += "\r\n";
    // headBytes is not compared, because the spacing may change: "A:b" is written out as "A: b",
    // one byte longer, and is still the same header.
    const RequestHead reread = local::parseRequestHead(again);
    fuzz::check(reread.outcome == RequestHead::Outcome::Complete && reread.request.method == request.method &&
                    reread.request.target == request.target && reread.request.headers == request.headers &&
                    reread.bodyBytes == head.bodyBytes,
                "a head written out again reads the same", QString::fromLatin1(again));
}

} // namespace

// Checks the outcome of the whole input first, then reads it again with bytes added and with bytes
// cut off, and compares each reading with the first.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    const RequestHead head = local::parseRequestHead(input);
    if (head.outcome == RequestHead::Outcome::Refused) {
        fuzz::check(head.status == 400 || head.status == 411 || head.status == 413 || head.status == 431 ||
                        head.status == 501,
                    "a refusal has a known status", describe(head));
    } else if (head.outcome == RequestHead::Outcome::Complete) {
        checkComplete(input, head);
    } else {
        fuzz::check(!input.contains("\r\n\r\n"), "a buffer with a blank line is never incomplete",
                    describe(head));
    }

    // What follows the head (a body, the next request, garbage) never changes how the head is read.
    if (head.outcome != RequestHead::Outcome::Incomplete) {
        // One tail brings a second blank line, the other stray control bytes. The second gives its
        // size, 5, because it holds a NUL that would otherwise end it early.
        for (const QByteArrayView more : {QByteArrayView("\r\n\r\n"), QByteArrayView("\n\0 x\r", 5)}) {
            fuzz::check(sameHead(local::parseRequestHead(QByteArray(input + more)), head),
                        "bytes after a complete or refused head change nothing", describe(head));
        }
    }

    // The server reads the head again as bytes arrive: every prefix must be incomplete, or refused when
    // the whole is. A head accepted in one piece but refused while it trickles in would lose requests.
    const qsizetype stop = head.outcome == RequestHead::Outcome::Complete ? head.headBytes : input.size();
    // Each cut is read from the start, so trying every one would take quadratic time. Up to 512
    // bytes each cut is tried; beyond that there are at most 256. A stop of 513 gives step 3 and
    // 171 cuts, and 5120 gives step 21 and 244.
    const qsizetype step = stop <= 512 ? 1 : stop / 256 + 1;
    for (qsizetype cut = 0; cut < stop; cut += step) {
        const RequestHead part = local::parseRequestHead(QByteArrayView(input).first(cut));
        if (part.outcome == RequestHead::Outcome::Refused) {
            // Only the outcome must agree here; the status of the early refusal may differ from
            // that of the whole.
            fuzz::check(head.outcome == RequestHead::Outcome::Refused,
                        "a head refused while it arrives is refused in one piece",
                        QStringLiteral("cut at %1: %2").arg(cut).arg(describe(head)));
        } else {
            // This holds for a refused whole too: a prefix that read as complete would let a
            // request through before the refusal.
            fuzz::check(part.outcome == RequestHead::Outcome::Incomplete,
                        "a head before its blank line is incomplete", QStringLiteral("cut at %1").arg(cut));
        }
    }
    return 0;
}
