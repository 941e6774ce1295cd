#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <qcoro/qcorotask.h>

#include <chrono>

class QWebSocket;

namespace vesparo {

// One connection to the chat socket. The request carries no headers, sub-protocols or query: the token
// travels inside every frame, and frames going out are never logged for that reason. Text frames arrive
// through `frameReceived`; binary frames are dropped. `ended` and `failed` report the end of this
// connection only; whoever replaces a channel disconnects from the old one first.
class ChatSocketChannel final : public QObject {
    Q_OBJECT
public:
    explicit ChatSocketChannel(QUrl url, QObject *parent = nullptr);
    ~ChatSocketChannel() override;

    // What a question that could not open the connection reports.
    static constexpr auto kNotConnectedText = "Could not connect to the chat service. Please ask again.";

    // Connects and completes when the connection is ready; a refusal, an unreachable address or a
    // handshake that takes longer than `timeout` throws `MessageError` with `kNotConnectedText`.
    QCoro::Task<> open(std::chrono::milliseconds timeout);
    // Queues one text frame; false when nothing went out (not connected, or the socket refused it).
    bool send(const QByteArray &frameText);
    // Closes the sending side; later frames and the end of the connection are no longer reported.
    void close();
    bool isOpen() const;

Q_SIGNALS:
    void frameReceived(const QString &text);
    void ended();
    void failed(const QString &error);

private:
    QUrl m_url;
    QWebSocket *m_socket;
};

} // namespace vesparo
