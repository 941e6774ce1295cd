#pragma once

#include "data/datasources/local/secure_store.h"

#include <QHash>

namespace vesparo::test {

// The secure store of unit tests: a map, with switches that make it fail like a locked keychain.
class InMemorySecureStore final : public SecureStore {
public:
    QCoro::Task<std::optional<QByteArray>> read(QString key) override
    {
        if (failReads)
            throw SecureStoreError(QStringLiteral("the keyring is locked"));
        const auto it = entries.constFind(key);
        if ((locked || denyAccess) && it != entries.cend())
            ++unlockPrompts;
        if (denyAccess)
            throw SecureStoreLockedError(QStringLiteral("access to the keyring was denied"));
        if (locked)
            co_return std::nullopt;
        co_return it == entries.cend() ? std::nullopt : std::optional(*it);
    }

    QCoro::Task<> write(QString key, QByteArray value) override
    {
        if (locked || denyAccess) {
            ++unlockPrompts;
            throw SecureStoreLockedError(QStringLiteral("cannot create an item in a locked collection"));
        }
        if (failWrites || (failWritesAfter && *failWritesAfter <= 0))
            throw SecureStoreError(QStringLiteral("the keyring is locked"));
        if (failWritesAfter)
            --*failWritesAfter;
        largestEntry = std::max(largestEntry, value.size());
        entries.insert(key, value);
        co_return;
    }

    QCoro::Task<> remove(QString key) override
    {
        if (failRemoves)
            throw SecureStoreError(QStringLiteral("the keyring is locked"));
        if (denyAccess)
            throw SecureStoreLockedError(QStringLiteral("access to the keyring was denied"));
        removed << key;
        if (!keepOnRemove && !locked)
            entries.remove(key);
        co_return;
    }

    QCoro::Task<bool> isLocked() override { co_return locked; }

    QHash<QString, QByteArray> entries;
    QStringList removed;
    qsizetype largestEntry = 0;
    bool failReads = false;
    bool failWrites = false;
    // Writes that still succeed before every later one fails (the keyring locks mid-way).
    std::optional<int> failWritesAfter;
    // A delete fails outright.
    bool failRemoves = false;
    // A delete reports success and the value stays, as a locked collection of the Secret Service does.
    bool keepOnRemove = false;
    // The Secret Service's collection is locked and its unlock prompt declined (or not shown): a read misses
    // every kept entry, a delete reports success and keeps it, a write fails; asking tells it is locked.
    bool locked = false;
    // A keychain that reports a declined prompt as such (access denied): every call fails, and it cannot
    // tell whether it is locked.
    bool denyAccess = false;
    // Prompts the user met: one for each call that needed the locked keyring's kept entries, or a write.
    int unlockPrompts = 0;
};

} // namespace vesparo::test
