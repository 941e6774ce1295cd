#include "data/datasources/local/secure_storage_provider.h"

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {
// Starts with a control character, which no stored text (JSON, a date) begins with; a value that does
// is always split, so a head is never mistaken for a value.
const QByteArray kHeadPrefix = QByteArrayLiteral("\x1bvesparo-parts:");

QString partKey(const QString &key, int index) { return key + u'#' + QString::number(index); }

std::optional<int> partCount(const QByteArray &head)
{
    if (!head.startsWith(kHeadPrefix))
        return std::nullopt;
    bool ok = false;
    const int n = head.mid(kHeadPrefix.size()).toInt(&ok);
    return ok && n > 0 ? std::optional(n) : std::nullopt;
}
} // namespace

SecureStorageProvider::SecureStorageProvider(std::shared_ptr<SecureStore> store)
    : m_store(std::move(store))
{}

QCoro::Task<std::optional<QByteArray>> SecureStorageProvider::readKept(std::shared_ptr<SecureStore> store,
                                                                       QString key)
{
    auto value = co_await store->read(key);
    // A locked keyring hides what it keeps (a declined unlock prompt reads as "not found"): a miss there
    // says nothing about the key.
    if (!value) {
        const bool locked = co_await store->isLocked();
        if (locked)
            throw SecureStoreLockedError(u"Secure store value \""_s + key +
                                         u"\" is out of reach: the keyring is locked"_s);
    }
    co_return value;
}

QCoro::Task<int> SecureStorageProvider::partsOf(std::shared_ptr<SecureStore> store, QString key)
{
    const auto head = co_await store->read(key);
    co_return head ? partCount(*head).value_or(0) : 0;
}

QCoro::Task<> SecureStorageProvider::storeSecret(QString key, QString value)
{
    auto store = m_store;
    const QByteArray bytes = value.toUtf8();
    const int before = co_await partsOf(store, key);
    int parts = 0;
    if (bytes.size() <= kMaxEntryBytes && !bytes.startsWith(kHeadPrefix.left(1))) {
        co_await store->write(key, bytes);
    } else {
        // Parts first, the head last: a reader never finds a head whose parts are not written yet.
        for (qsizetype offset = 0; offset < bytes.size(); offset += kMaxEntryBytes)
            co_await store->write(partKey(key, ++parts), bytes.mid(offset, kMaxEntryBytes));
        co_await store->write(key, kHeadPrefix + QByteArray::number(parts));
    }
    for (int i = parts + 1; i <= before; ++i)
        co_await store->remove(partKey(key, i));
}

QCoro::Task<std::optional<QString>> SecureStorageProvider::getSecret(QString key)
{
    auto store = m_store;
    const auto head = co_await readKept(store, key);
    if (!head)
        co_return std::nullopt;
    const auto parts = partCount(*head);
    if (!parts)
        co_return QString::fromUtf8(*head);
    QByteArray joined;
    for (int i = 1; i <= *parts; ++i) {
        const auto part = co_await store->read(partKey(key, i));
        if (!part)
            throw SecureStoreError(u"Secure store value \""_s + key + u"\" is missing part "_s +
                                   QString::number(i));
        joined += *part;
    }
    co_return QString::fromUtf8(joined);
}

QCoro::Task<bool> SecureStorageProvider::isLocked()
{
    auto store = m_store;
    const bool locked = co_await store->isLocked();
    co_return locked;
}

QCoro::Task<> SecureStorageProvider::clearSecret(QString key)
{
    auto store = m_store;
    // A locked keyring takes the deletes as done and keeps every entry; reading the key first would only
    // ask the user to unlock it.
    const bool locked = co_await store->isLocked();
    if (locked)
        throw SecureStoreLockedError(u"Secure store value \""_s + key +
                                     u"\" cannot be deleted: the keyring is locked"_s);
    // A head that cannot be read is still removed: the key must go even when its value is damaged.
    int parts = 0;
    try {
        parts = co_await partsOf(store, key);
    } catch (const SecureStoreError &) {
    }
    // Parts first, the head last: an interrupted delete leaves a head that reads as damaged, not orphans.
    for (int i = 1; i <= parts; ++i)
        co_await store->remove(partKey(key, i));
    co_await store->remove(key);
    // A keyring whose collection is locked reports a delete as done and keeps the entry: only reading it
    // back tells, and a miss counts only while the keyring is open.
    const auto left = co_await readKept(store, key);
    if (left)
        throw SecureStoreError(u"Secure store value \""_s + key + u"\" is still there after its delete"_s);
}

} // namespace vesparo
