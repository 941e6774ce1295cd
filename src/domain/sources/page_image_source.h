#pragma once

#include <QByteArray>
#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

namespace vesparo {

// Where the page images of source files come from. The viewers' cache asks it for the bytes at an
// absolute address; the composition root hands in the implementation (over HTTP in the application).
class PageImageSource {
public:
    virtual ~PageImageSource() = default;

    // The body at `url`, or nothing when the fetch fails for any reason. Never throws.
    virtual QCoro::Task<std::optional<QByteArray>> fetch(QString url) = 0;
};

} // namespace vesparo
