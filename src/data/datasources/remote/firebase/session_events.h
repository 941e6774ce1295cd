#pragma once

#include <QObject>

namespace vesparo {

// What the identity client tells the rest of the program about the session without being asked.
class SessionEvents final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SessionEvents)
public:
    SessionEvents() = default;
    ~SessionEvents() override = default;

Q_SIGNALS:
    // The identity service refused the held session for good; it has been forgotten already.
    void sessionExpired();
};

} // namespace vesparo
