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
    // Absent when nothing is stored; fails when the store fails or a part is missing.
    QCoro::Task<std::optional<QString>> getSecret(QString key);
    // Completes once the key is confirmed gone (read back); fails when it is still there or the store
    // fails.
    QCoro::Task<> clearSecret(QString key);

private:
    static QCoro::Task<int> partsOf(std::shared_ptr<SecureStore> store, QString key);

    std::shared_ptr<SecureStore> m_store;
};

} // namespace vesparo
