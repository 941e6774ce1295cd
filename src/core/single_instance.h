#pragma once

#include <QObject>
#include <QString>

#include <chrono>
#include <functional>

class QLocalServer;
class QLocalSocket;

namespace vesparo {

// One running client per user and service. A later start hands what it was given (a link, or nothing) to
// the client that runs and ends, rather than opening a second window on the same stored session.
// The channel is a local socket only its user may open; a message is one line of UTF-8, read up to
// kMaxMessageBytes and answered "ok" once taken.
class SingleInstance final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SingleInstance)
public:
    static constexpr qsizetype kMaxMessageBytes = 16 * 1024;

    enum class Start {
        Listening,  // this is the running client: later starts reach it
        HandedOver, // another client runs and took the message: this start ends
        NoAnswer,   // another client runs but did not take the message in time
        Alone,      // no channel could be opened; this start runs without one
    };

    // The channel's name for this user and service. A digest, so neither shows in the socket's name.
    static QString nameFor(const QString &serviceUrl);

    explicit SingleInstance(QString name, QObject *parent = nullptr);
    ~SingleInstance() override;

    // Hands `message` to the client that already runs, or else starts listening for later starts.
    Start start(const QString &message, std::chrono::milliseconds timeout = std::chrono::seconds(5));

    // Receives each message a later start hands over; those that came before it are given to it at once.
    void setReceiver(std::function<void(const QString &)> receiver);

private:
    enum class Delivery { NoInstance, Delivered, NoAnswer };
    Delivery deliver(const QString &message, std::chrono::milliseconds timeout) const;
    void accept();
    void read(QLocalSocket *socket);
    void received(const QString &message);

    QString m_name;
    QLocalServer *m_server;
    std::function<void(const QString &)> m_receiver;
    QStringList m_waiting;
};

} // namespace vesparo
