/*
 * Lets tests wait on asynchronous work while events keep being handled. waitUntil is the base: the
 * fixed wait, the wait for animations and await all poll through it, on the calling thread. The
 * printers at the end make Qt values readable in failed assertions.
 */
#include "support/test_support.h"

#include <QAbstractAnimation>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QThread>

#include <algorithm>
#include <ostream>

namespace vesparo::test {

bool waitUntil(const std::function<bool()> &predicate, std::chrono::milliseconds timeout)
{
    QDeadlineTimer deadline(timeout);
    while (!predicate()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // processEvents leaves deferred deletes alone when no event loop is running, so objects
        // given to deleteLater are removed here.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (!predicate())
            QThread::msleep(1);
    }
    return true;
}

void processEventsFor(std::chrono::milliseconds duration)
{
    static_cast<void>(waitUntil([] { return false; }, duration));
}

bool waitForAnimations(const QObject *root, std::chrono::milliseconds timeout)
{
    const bool still = waitUntil(
        [root] {
            // Searched anew each time, so animations started meanwhile count. A negative loop
            // count, such as -1, means endless: that one would never come to rest and is not
            // waited for.
            const auto animations = root->findChildren<QAbstractAnimation *>();
            return std::none_of(animations.cbegin(), animations.cend(), [](const QAbstractAnimation *a) {
                return a->state() == QAbstractAnimation::Running && a->loopCount() >= 0;
            });
        },
        timeout);
    // Layouts the animations asked for.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    return still;
}

namespace {
// Keeps the exception for await to rethrow to its caller; done is set last, so that error is final
// once done is seen.
QCoro::Task<> captureVoid(QCoro::Task<> task, std::exception_ptr &error, bool &done)
{
    try {
        co_await std::move(task);
    } catch (...) {
        error = std::current_exception();
    }
    done = true;
}
} // namespace

void await(QCoro::Task<> task, std::chrono::milliseconds timeout)
{
    std::exception_ptr error;
    bool done = false;
    auto runner = captureVoid(std::move(task), error, done);
    if (!waitUntil([&] { return done; }, timeout))
        throw std::runtime_error("task did not finish in time");
    if (error)
        std::rethrow_exception(error);
}

} // namespace vesparo::test

// In Qt's namespace, so that GoogleTest finds these by the argument's type.
QT_BEGIN_NAMESPACE
void PrintTo(const QString &value, std::ostream *os) { *os << '"' << value.toStdString() << '"'; }
void PrintTo(const QByteArray &value, std::ostream *os) { *os << '"' << value.toStdString() << '"'; }
void PrintTo(const QDateTime &value, std::ostream *os)
{
    *os << value.toString(Qt::ISODateWithMs).toStdString() << " (" << value.timeSpec() << ")";
}
void PrintTo(const QUrl &value, std::ostream *os) { *os << value.toString().toStdString(); }
void PrintTo(const QJsonObject &value, std::ostream *os)
{
    *os << QJsonDocument(value).toJson(QJsonDocument::Compact).toStdString();
}
// A document holds only an array or an object, so the value is wrapped: 5 prints as [5].
void PrintTo(const QJsonValue &value, std::ostream *os)
{
    *os << QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact).toStdString();
}
QT_END_NAMESPACE
