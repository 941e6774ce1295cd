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
        co_return it == entries.cend() ? std::nullopt : std::optional(*it);
    }

    QCoro::Task<> write(QString key, QByteArray value) override
    {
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
        removed << key;
        if (!keepOnRemove)
            entries.remove(key);
        co_return;
    }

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
};

} // namespace vesparo::test
