#include "core/single_instance.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {
// A start that connected and never finished its line is let go after this.
constexpr int kReadDeadlineMs = 5000;
// Messages kept while nobody receives them yet (the window is still being built).
constexpr qsizetype kMaxWaiting = 8;
constexpr char kBuffer[] = "vesparoBuffer";
} // namespace

QString SingleInstance::nameFor(const QString &serviceUrl)
{
    const QString user = qEnvironmentVariable("USER", qEnvironmentVariable("USERNAME"));
    const QString key = QDir::homePath() + u'\n' + user + u'\n' + serviceUrl;
    const QByteArray digest = QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha256).toHex();
    return u"vesparo-"_s + QString::fromLatin1(digest.left(32));
}

SingleInstance::SingleInstance(QString name, QObject *parent)
    : QObject(parent)
    , m_name(std::move(name))
    , m_server(new QLocalServer(this))
{
    // Only this user may connect: a message opens pages in this user's session.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::accept);
}

SingleInstance::~SingleInstance() = default;

SingleInstance::Start SingleInstance::start(const QString &message, std::chrono::milliseconds timeout)
{
    // Asking first holds on every platform: where a second server on the same name would be let in (named
    // pipes), listening first would hide the running client.
    if (const Delivery first = deliver(message, timeout); first != Delivery::NoInstance)
        return first == Delivery::Delivered ? Start::HandedOver : Start::NoAnswer;
    if (m_server->listen(m_name))
        return Start::Listening;
    if (m_server->serverError() == QAbstractSocket::AddressInUseError) {
        // Either a client that started at the same moment, or a socket left by one that crashed.
        if (const Delivery again = deliver(message, timeout); again != Delivery::NoInstance)
            return again == Delivery::Delivered ? Start::HandedOver : Start::NoAnswer;
        QLocalServer::removeServer(m_name);
        if (m_server->listen(m_name))
            return Start::Listening;
    }
    qWarning().noquote() << "Later starts cannot reach this one:" << m_server->errorString();
    return Start::Alone;
}

SingleInstance::Delivery SingleInstance::deliver(const QString &message,
                                                 std::chrono::milliseconds timeout) const
{
    QLocalSocket socket;
    socket.connectToServer(m_name);
    if (!socket.waitForConnected(int(timeout.count())))
        return Delivery::NoInstance;
    QByteArray line = message.toUtf8();
    line.replace('\n', ' ');
    line.truncate(kMaxMessageBytes - 1);
    line += '\n';
    socket.write(line);
    if (!socket.waitForBytesWritten(int(timeout.count())))
        return Delivery::NoAnswer;
    QByteArray answer;
    while (!answer.contains('\n') && answer.size() < 16) {
        if (!socket.bytesAvailable() && !socket.waitForReadyRead(int(timeout.count())))
            break;
        answer += socket.read(16 - answer.size());
    }
    return answer.startsWith("ok\n") ? Delivery::Delivered : Delivery::NoAnswer;
}

void SingleInstance::accept()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        socket->setParent(this);
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { read(socket); });
        QTimer::singleShot(kReadDeadlineMs, socket, [socket] { socket->abort(); });
        read(socket);
    }
}

void SingleInstance::read(QLocalSocket *socket)
{
    QByteArray buffer = socket->property(kBuffer).toByteArray();
    buffer += socket->read(kMaxMessageBytes + 1 - buffer.size());
    const qsizetype end = buffer.indexOf('\n');
    if (end < 0) {
        if (buffer.size() > kMaxMessageBytes) {
            qWarning().noquote() << "A later start sent more than a link: dropped";
            socket->abort();
            return;
        }
        socket->setProperty(kBuffer, buffer);
        return;
    }
    // One line per start: whatever follows it is not read.
    disconnect(socket, &QLocalSocket::readyRead, this, nullptr);
    // Answered before it is acted on: the other start ends at once and the window comes up meanwhile.
    socket->write("ok\n");
    socket->flush();
    socket->disconnectFromServer();
    received(QString::fromUtf8(buffer.left(end)));
}

void SingleInstance::received(const QString &message)
{
    if (m_receiver) {
        m_receiver(message);
        return;
    }
    if (m_waiting.size() == kMaxWaiting)
        m_waiting.removeFirst();
    m_waiting.append(message);
}

void SingleInstance::setReceiver(std::function<void(const QString &)> receiver)
{
    m_receiver = std::move(receiver);
    const QStringList waiting = std::exchange(m_waiting, {});
    for (const QString &message : waiting)
        received(message);
}

} // namespace vesparo
