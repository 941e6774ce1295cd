#include "data/datasources/local/secure_storage_provider.h"

#include "support/in_memory_secure_store.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace vesparo {
namespace {

class SecureStorageProviderTest : public ::testing::Test {
protected:
    std::shared_ptr<test::InMemorySecureStore> store = std::make_shared<test::InMemorySecureStore>();
    SecureStorageProvider provider{store};

    void put(const QString &key, const QString &value) { test::await(provider.storeSecret(key, value)); }
    std::optional<QString> get(const QString &key) { return test::await(provider.getSecret(key)); }
};

TEST_F(SecureStorageProviderTest, RoundTripsShortAndLongValuesWithinTheEntryCap)
{
    // Multi-byte characters straddle the part boundaries; the join must restore them exactly.
    const QString longValue = QString(u"é"_s).repeated(1200) + QString(u"x"_s).repeated(2600); // 5,000 bytes
    ASSERT_EQ(longValue.toUtf8().size(), 5000);
    for (const QString &value : {u"{\"idToken\":\"abc\"}"_s, u""_s, longValue, QString(u"y"_s).repeated(2000),
                                 QString(u"z"_s).repeated(2001), u"\x1b starts like a head"_s}) {
        put(u"AuthInfo"_s, value);
        EXPECT_EQ(get(u"AuthInfo"_s), value) << value.size();
    }
    EXPECT_LE(store->largestEntry, SecureStorageProvider::kMaxEntryBytes);
    EXPECT_EQ(get(u"NextRefreshTime"_s), std::nullopt);
}

TEST_F(SecureStorageProviderTest, ALongValueIsWrittenAndDeletedAsOne)
{
    put(u"AuthInfo"_s, QString(u"a"_s).repeated(5000));
    EXPECT_EQ(store->entries.size(), 4) << "a head and three parts";

    // Shrinking leaves no stale parts behind.
    put(u"AuthInfo"_s, QString(u"b"_s).repeated(2500));
    EXPECT_EQ(store->entries.size(), 3);
    put(u"AuthInfo"_s, u"short"_s);
    EXPECT_EQ(store->entries.keys(), QStringList{u"AuthInfo"_s});

    put(u"AuthInfo"_s, QString(u"c"_s).repeated(5000));
    test::await(provider.clearSecret(u"AuthInfo"_s));
    EXPECT_TRUE(store->entries.isEmpty());
    EXPECT_EQ(get(u"AuthInfo"_s), std::nullopt);
}

TEST_F(SecureStorageProviderTest, AMissingPartFailsTheReadAndStoreErrorsPassThrough)
{
    put(u"AuthInfo"_s, QString(u"a"_s).repeated(5000));
    store->entries.remove(u"AuthInfo#2"_s);
    EXPECT_THROW(get(u"AuthInfo"_s), SecureStoreError);
    // Deleting still removes what is there.
    test::await(provider.clearSecret(u"AuthInfo"_s));
    EXPECT_TRUE(store->entries.isEmpty());

    store->failReads = true;
    EXPECT_THROW(get(u"AuthInfo"_s), SecureStoreError);
}

// A keyring that reports the delete as done while keeping the value must not pass for a deleted key.
TEST_F(SecureStorageProviderTest, ADeleteCompletesOnlyOnceTheKeyIsGone)
{
    struct Case {
        const char *label;
        bool failRemoves;
        bool keepOnRemove;
        bool failReads;
    };
    for (const Case c : {Case{"delete fails", true, false, false}, Case{"value kept", false, true, false},
                         Case{"gone, but cannot be read back", false, false, true}}) {
        store->failReads = false;
        put(u"AuthInfo"_s, u"session"_s);
        store->failRemoves = c.failRemoves;
        store->keepOnRemove = c.keepOnRemove;
        store->failReads = c.failReads;
        EXPECT_THROW(test::await(provider.clearSecret(u"AuthInfo"_s)), SecureStoreError) << c.label;
        store->failRemoves = store->keepOnRemove = false;
    }
}

// A locked keyring hides what it keeps, so that neither a miss on reading nor a read back after a delete
// tells anything; a delete is not even tried, as it would be taken as done and change nothing.
TEST_F(SecureStorageProviderTest, ALockedKeyringNeitherReadsAsEmptyNorPassesADeleteAsDone)
{
    put(u"AuthInfo"_s, QString(u"a"_s).repeated(5000));
    store->locked = true;
    EXPECT_THROW(get(u"AuthInfo"_s), SecureStoreLockedError);
    EXPECT_THROW(get(u"NeverStored"_s), SecureStoreLockedError);
    EXPECT_EQ(store->unlockPrompts, 1);
    EXPECT_THROW(test::await(provider.clearSecret(u"AuthInfo"_s)), SecureStoreLockedError);
    EXPECT_EQ(store->unlockPrompts, 1) << "deleting asks nothing of the user";
    EXPECT_EQ(store->entries.size(), 4);

    store->locked = false;
    EXPECT_EQ(get(u"AuthInfo"_s), QString(u"a"_s).repeated(5000));
    EXPECT_EQ(get(u"NeverStored"_s), std::nullopt);
    test::await(provider.clearSecret(u"AuthInfo"_s));
    EXPECT_TRUE(store->entries.isEmpty());
}

} // namespace
} // namespace vesparo
