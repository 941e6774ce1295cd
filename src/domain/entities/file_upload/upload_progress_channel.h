#pragma once

#include "domain/entities/file_upload/file_upload_entity.h"

#include <functional>

namespace vesparo {

// The way rows travel from running uploads to the upload queue. It has one listener; once closed
// (sign-out) nothing more gets through and the sender learns it, so the upload stops at its next step.
class UploadProgressChannel final {
public:
    using Listener = std::function<void(const FileUploadEntity &)>;

    explicit UploadProgressChannel(Listener listener)
        : m_listener(std::move(listener))
    {}
    UploadProgressChannel(const UploadProgressChannel &) = delete;
    UploadProgressChannel &operator=(const UploadProgressChannel &) = delete;

    // Hands the row to the listener; false, and nothing delivered, once the channel is closed.
    bool add(const FileUploadEntity &row)
    {
        if (m_closed)
            return false;
        // A copy: the listener may close the channel while it runs.
        if (const Listener listener = m_listener)
            listener(row);
        return true;
    }
    // Lets go of the listener as well: a closed channel keeps nobody alive.
    void close()
    {
        m_closed = true;
        m_listener = nullptr;
    }
    bool isClosed() const { return m_closed; }

private:
    Listener m_listener;
    bool m_closed = false;
};

} // namespace vesparo
