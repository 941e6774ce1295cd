/*
 * Holds one shared channel that connectWS sets, getWSMessages hands out and disconnectWS or the
 * destructor closes. Readers share ownership, so the channel object can outlive this holder.
 */
#include "data/datasources/remote/chat_socket/chat_connection.h"

#include "core/message_error.h"
#include "data/datasources/remote/chat_socket/chat_protocol.h"
#include "data/datasources/remote/chat_socket/chat_socket_channel.h"

namespace vesparo {

ChatConnection::ChatConnection(QUrl socketUrl, std::chrono::milliseconds handshakeTimeout)
    : m_socketUrl(std::move(socketUrl))
    , m_handshakeTimeout(handshakeTimeout)
{}

ChatConnection::~ChatConnection()
{
    if (m_channel)
        m_channel->close();
}

QCoro::Task<> ChatConnection::connectWS()
{
    auto channel = std::make_shared<ChatSocketChannel>(m_socketUrl);
    // Stored before the handshake so that disconnectWS can close it while it is pending; the local
    // pointer keeps the channel alive across the await even if the member is reset.
    m_channel = channel;
    co_await channel->open(m_handshakeTimeout);
}

void ChatConnection::disconnectWS()
{
    // Makes repeated calls harmless: the first one resets the pointer.
    if (!m_channel)
        return;
    m_channel->close();
    m_channel.reset();
}

std::shared_ptr<ChatSocketChannel> ChatConnection::getWSMessages() const
{
    if (!m_channel)
        throw MessageError(QString::fromLatin1(chat::kNotConnected));
    return m_channel;
}

} // namespace vesparo
