#pragma once

#include <QByteArray>
#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>
#include <stdexcept>

namespace vesparo {

// The platform's secure store failed (locked, unreachable, refused).
class SecureStoreError : public std::runtime_error {
public:
    explicit SecureStoreError(const QString &message)
        : std::runtime_error(message.toStdString())
    {}
};

// The store is locked and its owner did not unlock it (a declined or unavailable unlock prompt): what it
// holds is out of reach for now, not gone.
class SecureStoreLockedError : public SecureStoreError {
public:
    using SecureStoreError::SecureStoreError;
};

// The raw secure store: one value per key. The platform keychain in the program, an in-memory one in
// tests. Every operation fails with `SecureStoreError`, and with `SecureStoreLockedError` when the store is
// locked and stays so.
class SecureStore {
public:
    virtual ~SecureStore() = default;
    virtual QCoro::Task<std::optional<QByteArray>> read(QString key) = 0;
    virtual QCoro::Task<> write(QString key, QByteArray value) = 0;
    // Removing a key that is not there succeeds. A platform store may report success and keep the value
    // (a locked Secret Service collection): `SecureStorageProvider::clearSecret` reads it back.
    virtual QCoro::Task<> remove(QString key) = 0;
    // Whether the entries are locked away, so that a read misses kept values (a declined unlock prompt reads
    // as "not found" through the Secret Service) and a delete changes nothing. False when that cannot be
    // known; asking never prompts.
    virtual QCoro::Task<bool> isLocked() { co_return false; }
};

} // namespace vesparo
