#pragma once

#include <QUrl>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <memory>

namespace vesparo {

class ChatSocketChannel;

// A chat's one socket connection to the service: started on demand, held until it is dropped or
// replaced, closed with its owner (nothing would read its frames any more). Each chat keeps its own.
class ChatConnection {
public:
    // A handshake that does not complete within `handshakeTimeout` fails whoever waits on it.
    explicit ChatConnection(QUrl socketUrl,
                            std::chrono::milliseconds handshakeTimeout = std::chrono::seconds(30));
    virtual ~ChatConnection();
    ChatConnection(const ChatConnection &) = delete;
    ChatConnection &operator=(const ChatConnection &) = delete;

    // Starts a connection, holds it at once and completes when it is ready; a failure throws and leaves
    // the failed channel held.
    virtual QCoro::Task<> connectWS();
    // Closes the held channel's sending side and forgets it, if any.
    virtual void disconnectWS();
    // The held channel; throws "WebSocket is not connected." without one.
    virtual std::shared_ptr<ChatSocketChannel> getWSMessages() const;

private:
    QUrl m_socketUrl;
    std::chrono::milliseconds m_handshakeTimeout;
    std::shared_ptr<ChatSocketChannel> m_channel;
};

} // namespace vesparo
