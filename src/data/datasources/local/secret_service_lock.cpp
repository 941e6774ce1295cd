/*
 * Asks the session bus for the Locked property of the default Secret Service collection,
 * suspending the caller until a reply or the timeout. Built without VESPARO_SECRET_SERVICE, it
 * answers false at once.
 */
#include "data/datasources/local/secret_service_lock.h"

#ifdef VESPARO_SECRET_SERVICE
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <qcoro/qcorosignal.h>
#endif

using namespace Qt::StringLiterals;

namespace vesparo {

QCoro::Task<bool> isSecretServiceLocked()
{
#ifdef VESPARO_SECRET_SERVICE
    // As long as a keychain call may take under load; a service that never answers counts as unknown.
    constexpr int kTimeoutMs = 20'000;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        co_return false;
    QDBusMessage call = QDBusMessage::createMethodCall(u"org.freedesktop.secrets"_s,
                                                       u"/org/freedesktop/secrets/aliases/default"_s,
                                                       u"org.freedesktop.DBus.Properties"_s, u"Get"_s);
    call << u"org.freedesktop.Secret.Collection"_s << u"Locked"_s;
    // The watcher lives in the coroutine frame, so it outlasts the suspension and its reply can
    // still be read afterwards.
    QDBusPendingCallWatcher watcher(bus.asyncCall(call, kTimeoutMs));
    co_await qCoro(&watcher, &QDBusPendingCallWatcher::finished);
    const QDBusPendingReply<QDBusVariant> reply = watcher;
    // A timeout arrives here as an error too, so false means unlocked or unknown.
    if (reply.isError())
        co_return false;
    const bool locked = reply.value().variant().toBool();
    co_return locked;
#else
    co_return false;
#endif
}

} // namespace vesparo
