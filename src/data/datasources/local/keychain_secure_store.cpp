#include "data/datasources/local/keychain_secure_store.h"

#include "data/datasources/local/secret_service_lock.h"

#include <qcoro/qcorosignal.h>
#include <qt6keychain/keychain.h>

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {
// Jobs start from the event loop and delete themselves after `finished`, so the result is read as soon as
// the coroutine resumes, inside that signal.
QCoro::Task<> run(QKeychain::Job *job)
{
    job->start();
    co_await qCoro(job, &QKeychain::Job::finished);
}

[[noreturn]] void fail(const QKeychain::Job *job, const QString &what)
{
    const QString message =
        u"Secure store "_s + what + u" of \""_s + job->key() + u"\" failed: "_s + job->errorString();
    // A prompt the user declined (or that could not be shown) leaves the keychain locked.
    if (job->error() == QKeychain::AccessDeniedByUser || job->error() == QKeychain::AccessDenied)
        throw SecureStoreLockedError(message);
    throw SecureStoreError(message);
}
} // namespace

KeychainSecureStore::KeychainSecureStore(QString service)
    : m_service(std::move(service))
{}

QCoro::Task<std::optional<QByteArray>> KeychainSecureStore::read(QString key)
{
    auto *job = new QKeychain::ReadPasswordJob(m_service);
    job->setKey(key);
    co_await run(job);
    if (job->error() == QKeychain::EntryNotFound)
        co_return std::nullopt;
    if (job->error() != QKeychain::NoError)
        fail(job, u"read"_s);
    co_return job->binaryData();
}

QCoro::Task<> KeychainSecureStore::write(QString key, QByteArray value)
{
    auto *job = new QKeychain::WritePasswordJob(m_service);
    job->setKey(key);
    job->setBinaryData(value);
    co_await run(job);
    if (job->error() != QKeychain::NoError)
        fail(job, u"write"_s);
}

QCoro::Task<> KeychainSecureStore::remove(QString key)
{
    auto *job = new QKeychain::DeletePasswordJob(m_service);
    job->setKey(key);
    co_await run(job);
    if (job->error() != QKeychain::NoError && job->error() != QKeychain::EntryNotFound)
        fail(job, u"delete"_s);
}

QCoro::Task<bool> KeychainSecureStore::isLocked() { return isSecretServiceLocked(); }

} // namespace vesparo
