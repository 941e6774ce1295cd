// Incoming chat socket frames: a frame decodes or is dropped, never throws, and a decoded frame routes.

#include "data/datasources/remote/chat_socket/chat_protocol.h"
#include "fuzz_support.h"

#include <QLoggingCategory>

using namespace vesparo;

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // Dropped frames are logged; the log is no part of the check.
    QLoggingCategory::setFilterRules(QStringLiteral("*=false"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    std::optional<TallixAiResponse> frame;
    try {
        frame = chat::decodeFrame(text);
    } catch (...) {
        fuzz::fail("decoding a frame never throws", text);
    }
    if (frame) {
        (void)chat::routeOf(*frame);
        (void)frame->toString();
    }
    return 0;
}
