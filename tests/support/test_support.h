#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QObject>
#include <QString>
#include <QUrl>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <iosfwd>
#include <optional>

namespace vesparo::test {

// Spins the event loop until `predicate` holds or `timeout` passes; returns whether it held, which a test
// checks (a wait that may end either way is `processEventsFor`).
[[nodiscard]] bool waitUntil(const std::function<bool()> &predicate,
                             std::chrono::milliseconds timeout = std::chrono::seconds(5));

// Spins the event loop for `duration` whatever happens: to let something run its course, or to show that
// nothing arrives in that time.
void processEventsFor(std::chrono::milliseconds duration);

// Waits until no animation under `root` is running (endless ones, such as spinners, aside) and the layouts
// they asked for are done: what a screen looks like once it has come to rest.
[[nodiscard]] bool waitForAnimations(const QObject *root,
                                     std::chrono::milliseconds timeout = std::chrono::seconds(5));

// Runs a coroutine to completion on the event loop and returns its value; rethrows its exception.
template <typename T>
T await(QCoro::Task<T> task, std::chrono::milliseconds timeout = std::chrono::seconds(10));
void await(QCoro::Task<> task, std::chrono::milliseconds timeout = std::chrono::seconds(10));

} // namespace vesparo::test

#include "support/test_support_impl.h"

// Readable values in test failure messages.
QT_BEGIN_NAMESPACE
void PrintTo(const QString &value, std::ostream *os);
void PrintTo(const QByteArray &value, std::ostream *os);
void PrintTo(const QDateTime &value, std::ostream *os);
void PrintTo(const QUrl &value, std::ostream *os);
void PrintTo(const QJsonObject &value, std::ostream *os);
void PrintTo(const QJsonValue &value, std::ostream *os);
QT_END_NAMESPACE
