#pragma once

#include "data/datasources/local/secure_store.h"

#include <memory>

namespace vesparo {

// The session's store: text values under text keys in the platform's secure store.
//
// Some stores cap one entry (the Windows credential store at 2,560 bytes), and a session with its two
// tokens can be longer. A value over `kMaxEntryBytes` is therefore kept as numbered parts ("key#1",
// "key#2", ...) with a small head under the key itself that says how many; reading joins them, deleting
// removes them all.
class SecureStorageProvider {
public:
    static constexpr qsizetype kMaxEntryBytes = 2000;

    explicit SecureStorageProvider(std::shared_ptr<SecureStore> store);

    QCoro::Task<> storeSecret(QString key, QString value);
    // Absent when nothing is stored; fails when the store fails or a part is missing, and with
    // `SecureStoreLockedError` when a locked store may be hiding the value.
    QCoro::Task<std::optional<QString>> getSecret(QString key);
    // Completes once the key is confirmed gone (read back in an unlocked store); fails when it is still
    // there or the store fails, and with `SecureStoreLockedError`, deleting nothing, when the store is
    // locked.
    QCoro::Task<> clearSecret(QString key);
    // Whether the store is locked; asking never prompts.
    QCoro::Task<bool> isLocked();

private:
    static QCoro::Task<std::optional<QByteArray>> readKept(std::shared_ptr<SecureStore> store, QString key);
    static QCoro::Task<int> partsOf(std::shared_ptr<SecureStore> store, QString key);

    std::shared_ptr<SecureStore> m_store;
};

} // namespace vesparo
