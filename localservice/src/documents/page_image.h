#pragma once

#include "fault_injector.h"

#include <QByteArray>
#include <QString>

#include <chrono>

namespace vesparo::local {

class RestRoutes;

// A page image of a source file: A4 proportions, grey on white, the file's name at the top and the page
// number drawn large. Encoded as PNG by hand, so the local service needs no image library.
QByteArray pageImagePng(qint64 page, const QString &name = {}, int width = 300);

// A fault that holds every page image back by `delay` (inject it into the service's faults), for tests
// that watch pages arrive.
inline Fault pageImageDelay(std::chrono::milliseconds delay, int count = 1000000)
{
    return Fault{.path = QStringLiteral("storage/pages/*"),
                 .method = "GET",
                 .count = count,
                 .delayMs = int(delay.count())};
}

// GET storage/pages/{fileId}/?page=n: the image of page n of a seeded or uploaded file (1 to its page
// count; anything else is 404). Open, like the real service's proxy addresses.
void installPageImageRoutes(RestRoutes &routes);

} // namespace vesparo::local
