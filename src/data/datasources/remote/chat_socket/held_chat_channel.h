#pragma once

#include "data/datasources/remote/chat_socket/chat_socket_channel.h"

#include <QList>
#include <QMetaObject>

#include <functional>
#include <memory>

namespace vesparo {

// The one channel a chat engine listens to. Its frames and its end reach the engine; a channel that was
// replaced or released says nothing more, not even through signals already on their way.
class HeldChatChannel final {
    Q_DISABLE_COPY_MOVE(HeldChatChannel)
public:
    HeldChatChannel() = default;
    ~HeldChatChannel() { release(); }

    // Listens to `channel` within `context`, in place of the channel held before. `onEnd` gets the
    // error, or nothing on a clean end.
    void hold(std::shared_ptr<ChatSocketChannel> channel, QObject *context,
              std::function<void(const QString &)> onFrame, std::function<void(const QString &error)> onEnd)
    {
        release();
        m_channel = std::move(channel);
        ChatSocketChannel *held = m_channel.get();
        if (!held)
            return;
        auto ended = [this, held, onEnd = std::move(onEnd)](const QString &error) {
            if (held == m_channel.get())
                onEnd(error);
        };
        m_connections = {
            QObject::connect(held, &ChatSocketChannel::frameReceived, context, std::move(onFrame)),
            QObject::connect(held, &ChatSocketChannel::failed, context, ended),
            QObject::connect(held, &ChatSocketChannel::ended, context, [ended] { ended({}); }),
        };
    }

    // Stops listening and lets the channel go.
    void release()
    {
        for (const QMetaObject::Connection &connection : std::as_const(m_connections))
            QObject::disconnect(connection);
        m_connections.clear();
        m_channel.reset();
    }

    bool isOpen() const { return m_channel && m_channel->isOpen(); }

private:
    std::shared_ptr<ChatSocketChannel> m_channel;
    QList<QMetaObject::Connection> m_connections;
};

} // namespace vesparo
