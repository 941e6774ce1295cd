/*
 * Checks that a second start of the program passes its message to the one already running instead
 * of becoming another client. The running side lives on the test's thread and needs its event
 * loop; the later start blocks on a thread of its own, so the test spins the loop while it waits
 * for the outcome. Messages reach a receiver, and those that come before one is set are kept. The
 * socket is a file in the temporary directory, which the tests also look at or plant themselves.
 */
#include "core/single_instance.h"

#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QUuid>
#include <gtest/gtest.h>

#include <optional>
#include <thread>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace vesparo {
namespace {

// Each test on a channel of its own, so that tests running side by side never meet.
QString uniqueName() { return SingleInstance::nameFor(u"http://test/"_s + QUuid::createUuid().toString()); }

// A later start in a thread of its own: it waits for the answer that this thread's event loop gives.
class LaterStart {
public:
    LaterStart(const QString &name, const QString &message, std::chrono::milliseconds timeout = 5s)
        : m_thread([this, name, message, timeout] {
            // Made inside the thread that uses it, since Qt's socket objects belong to the thread
            // that creates them.
            SingleInstance other(name);
            m_result = other.start(message, timeout);
            // Set after the result is stored: whoever sees the atomic flag as true can also read
            // the finished result.
            m_done = true;
        })
    {}
    ~LaterStart()
    {
        // Destroying a std::thread that is still joinable ends the process, so a test that fails
        // early must still join here.
        if (m_thread.joinable())
            m_thread.join();
    }
    // The thread's lambda holds this, so the object must stay where it was built.
    Q_DISABLE_COPY_MOVE(LaterStart)

    // Spins this thread's loop until the later start has its answer.
    std::optional<SingleInstance::Start> result()
    {
        // The 20 s limit lies well above the later start's own 5 s default, so a start that gives
        // up still reports its outcome. On nullopt the thread is left for the destructor to join.
        if (!test::waitUntil([this] { return m_done.load(); }, 20s))
            return std::nullopt;
        // Call result once for each object: joining a second time would throw, as the thread is
        // gone after this.
        m_thread.join();
        m_thread = std::thread();
        return m_result;
    }

private:
    std::atomic<bool> m_done = false;
    SingleInstance::Start m_result = SingleInstance::Start::Alone;
    // Declared last on purpose: members are built in this order, and the thread writes to the two
    // above as soon as it starts.
    std::thread m_thread;
};

TEST(SingleInstance, ALaterStartHandsItsMessageToTheRunningOneAndEnds)
{
    const QString name = uniqueName();
    SingleInstance running(name);
    ASSERT_EQ(running.start(QString()), SingleInstance::Start::Listening);
    // Only its user may open the channel.
    const QFileInfo socketFile(QDir::tempPath() + u'/' + name);
    ASSERT_TRUE(socketFile.exists());
    // Masks out the owner's bits; what remains for group and others must be empty.
    EXPECT_EQ(socketFile.permissions() &
                  (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
              QFile::Permissions());

    // What arrives before anyone receives it is kept for the receiver.
    LaterStart first(name, u"vesparo:/bind_email?token=first"_s);
    EXPECT_EQ(first.result(), SingleInstance::Start::HandedOver);
    QStringList received;
    // Handing over a receiver delivers the kept messages within this call, as the check right
    // after it does not spin the loop.
    running.setReceiver([&](const QString &message) { received << message; });
    EXPECT_EQ(received, QStringList{u"vesparo:/bind_email?token=first"_s});

    // A start without a link hands over nothing but itself; a line break cannot split a message.
    LaterStart bare(name, QString());
    EXPECT_EQ(bare.result(), SingleInstance::Start::HandedOver);
    LaterStart twoLines(name, u"vesparo:/bind_email?token=a\nsecond"_s);
    EXPECT_EQ(twoLines.result(), SingleInstance::Start::HandedOver);
    // The bare start arrives as an empty string, and the line break in the last message has become
    // a space.
    EXPECT_EQ(received, (QStringList{u"vesparo:/bind_email?token=first"_s, QString(),
                                     u"vesparo:/bind_email?token=a second"_s}));
}

TEST(SingleInstance, OtherServicesAndUsersHaveTheirOwnChannel)
{
    EXPECT_EQ(SingleInstance::nameFor(u"http://127.0.0.1:1/"_s),
              SingleInstance::nameFor(u"http://127.0.0.1:1/"_s));
    EXPECT_NE(SingleInstance::nameFor(u"http://127.0.0.1:1/"_s),
              SingleInstance::nameFor(u"http://127.0.0.1:2/"_s));
    // The name must not reveal the service address it was made from.
    EXPECT_FALSE(SingleInstance::nameFor(u"http://127.0.0.1:1/"_s).contains(u"127.0.0.1"_s));

    const QString name = uniqueName();
    SingleInstance running(name);
    ASSERT_EQ(running.start(QString()), SingleInstance::Start::Listening);
    SingleInstance elsewhere(uniqueName());
    EXPECT_EQ(elsewhere.start(QString()), SingleInstance::Start::Listening);
}

TEST(SingleInstance, ASocketLeftByACrashedStartIsTakenOver)
{
    const QString name = uniqueName();
    // A plain file at the socket's path stands in for the leftover: the name is taken, but nobody
    // listens behind it.
    QFile left(QDir::tempPath() + u'/' + name);
    ASSERT_TRUE(left.open(QIODevice::WriteOnly));
    left.close();
    SingleInstance running(name);
    EXPECT_EQ(running.start(QString()), SingleInstance::Start::Listening);
    // Listening alone could be an empty claim, so a real hand-over proves that the channel works
    // after the takeover.
    LaterStart later(name, u"x"_s);
    EXPECT_EQ(later.result(), SingleInstance::Start::HandedOver);
}

TEST(SingleInstance, ARunningOneThatNeverAnswersEndsTheLaterStartWithoutASecondClient)
{
    const QString name = uniqueName();
    // Accepts connections at the system level but never reads or replies. The later start must
    // give up after its 300 ms and must not take the channel over.
    QLocalServer silent;
    ASSERT_TRUE(silent.listen(name));
    LaterStart later(name, u"vesparo:/bind_email?token=T"_s, 300ms);
    EXPECT_EQ(later.result(), SingleInstance::Start::NoAnswer);
}

TEST(SingleInstance, MoreThanOneMessageIsCutOffAndTheChannelStaysOpen)
{
    const QString name = uniqueName();
    SingleInstance running(name);
    ASSERT_EQ(running.start(QString()), SingleInstance::Start::Listening);
    QStringList received;
    running.setReceiver([&](const QString &message) { received << message; });

    QLocalSocket flood;
    flood.connectToServer(name);
    ASSERT_TRUE(flood.waitForConnected(2000));
    // Ten bytes over the limit and without a line break, so the running side has to cut off by
    // size and cannot wait for the message to end.
    flood.write(QByteArray(SingleInstance::kMaxMessageBytes + 10, 'a'));
    ASSERT_TRUE(test::waitUntil([&] { return flood.state() == QLocalSocket::UnconnectedState; }));
    EXPECT_TRUE(received.isEmpty());

    LaterStart later(name, u"after"_s);
    EXPECT_EQ(later.result(), SingleInstance::Start::HandedOver);
    EXPECT_EQ(received, QStringList{u"after"_s});
}

} // namespace
} // namespace vesparo
