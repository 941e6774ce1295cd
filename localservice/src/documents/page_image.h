#pragma once

#include <QByteArray>

namespace vesparo::local {

class RestRoutes;

// A page image of a source file: A4 proportions, grey on white, the page number drawn large. Encoded as
// PNG by hand, so the local service needs no image library.
QByteArray pageImagePng(qint64 page, int width = 300);

// GET storage/pages/{fileId}/?page=n: the image of page n of a seeded or uploaded file (1 to its page
// count; anything else is 404). Open, like the real service's proxy addresses.
void installPageImageRoutes(RestRoutes &routes);

} // namespace vesparo::local
