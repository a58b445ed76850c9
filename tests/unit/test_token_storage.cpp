/*
 * Tests TokenStorage over an in-memory secure store. It checks the key each item is kept under,
 * and reads of missing or malformed entries. clear() must delete only the session keys and report
 * whether the token went. Store failures must never reach callers. SlowWritesStore delays each
 * write, so the tests can show that a read or clear issued after an unawaited write still sees
 * that write done. init() gives each test a fresh store and TokenStorage.
 */
#include "core/storage/token_storage.h"
#include "in_memory_secure_store.h"

#include "await_task.h"

#include <QCoroTimer>
#include <QtTest>

namespace {

using namespace std::chrono_literals;

// A store whose writes take a while, as the system keyring's do, and whose reads and deletes
// do not.
class SlowWritesStore : public InMemorySecureStore
{
public:
    // The delay comes before the base write, so the entry appears only about 20 ms after the call.
    QCoro::Task<> write(QString key, QString value) override
    {
        co_await QCoro::sleepFor(20ms);
        QCoro::Task<> writing = InMemorySecureStore::write(std::move(key), std::move(value));
        co_await writing;
    }
};

} // namespace

class TestTokenStorage : public QObject
{
    Q_OBJECT

private:
    std::shared_ptr<InMemorySecureStore> store;
    std::unique_ptr<TokenStorage> storage;

private slots:
    void init()
    {
        store = std::make_shared<InMemorySecureStore>();
        storage = std::make_unique<TokenStorage>(store);
    }

    void keepsEachItemUnderItsKey()
    {
        awaitTask(storage->saveAccessToken(QStringLiteral("token")));
        // The user is stored as compact JSON text under auth_user.
        awaitTask(storage->saveUser(QJsonObject{{"id", "7"}}));
        awaitTask(storage->saveAvatar(QStringLiteral("aGk=")));
        awaitTask(storage->saveLocaleCode(QStringLiteral("en")));
        awaitTask(storage->saveThemeMode(QStringLiteral("dark")));

        QCOMPARE(store->entries, (QMap<QString, QString>{
                                     {"access_token", "token"},
                                     {"auth_user", R"({"id":"7"})"},
                                     {"avatar_image", "aGk="},
                                     {"locale_code", "en"},
                                     {"theme_mode", "dark"},
                                 }));
        QCOMPARE(awaitTask(storage->readAccessToken()), std::optional<QString>("token"));
        QCOMPARE(awaitTask(storage->readUser()), std::optional(QJsonObject{{"id", "7"}}));
        QCOMPARE(awaitTask(storage->readAvatar()), std::optional<QString>("aGk="));
        QCOMPARE(awaitTask(storage->readLocaleCode()), std::optional<QString>("en"));
        QCOMPARE(awaitTask(storage->readThemeMode()), std::optional<QString>("dark"));

        // Clearing the locale deletes its key instead of writing an empty value.
        awaitTask(storage->clearLocaleCode());
        QVERIFY(!store->entries.contains("locale_code"));
    }

    void emptyStoreReadsAbsentNotEmpty()
    {
        // A missing key reads as nullopt, not as an empty string.
        QCOMPARE(awaitTask(storage->readAccessToken()), std::nullopt);
        QCOMPARE(awaitTask(storage->readUser()), std::nullopt);
    }

    void storedUserMustBeAJsonObject_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("readable");
        QTest::newRow("object") << R"({"email":"a@b.hu"})" << true;
        QTest::newRow("not json") << "{email" << false;
        QTest::newRow("array") << R"([{"email":"a@b.hu"}])" << false;
        QTest::newRow("string") << R"("a@b.hu")" << false;
        // Empty text parses to no object, so no user is read.
        QTest::newRow("empty") << "" << false;
    }

    void storedUserMustBeAJsonObject()
    {
        QFETCH(QString, stored);
        QFETCH(bool, readable);
        store->entries.insert("auth_user", stored);
        QCOMPARE(awaitTask(storage->readUser()).has_value(), readable);
    }

    void clearRemovesTheSessionAndKeepsPreferences()
    {
        // device_id, locale_code and theme_mode are preferences and must survive the clear.
        store->entries = {{"access_token", "t"}, {"auth_user", "{}"}, {"avatar_image", "a"},
                          {"locale_code", "hu"}, {"theme_mode", "light"}, {"device_id", "d"}};
        QVERIFY(awaitTask(storage->clear()));
        // Exactly three deletes, in this order: token, user, avatar.
        QCOMPARE(store->deleteLog, (QStringList{"access_token", "auth_user", "avatar_image"}));
        QCOMPARE(store->entries, (QMap<QString, QString>{{"locale_code", "hu"}, {"theme_mode", "light"}, {"device_id", "d"}}));
    }

    // A failed delete stops none of the others, and only the token's own decides whether the
    // stored session is gone.
    void clearTriesEveryKeyAndTellsWhetherTheTokenWent_data()
    {
        QTest::addColumn<QStringList>("failingDeletes");
        QTest::addColumn<bool>("tokenGone");
        QTest::addColumn<QStringList>("left");

        // Only a failed token delete makes clear() return false; "*" in failingDeletes makes every
        // delete fail.
        QTest::newRow("token") << QStringList{"access_token"} << false << QStringList{"access_token"};
        QTest::newRow("cached user") << QStringList{"auth_user"} << true << QStringList{"auth_user"};
        QTest::newRow("avatar") << QStringList{"avatar_image"} << true << QStringList{"avatar_image"};
        QTest::newRow("every key") << QStringList{"*"} << false << QStringList{"access_token", "auth_user", "avatar_image"};
    }

    void clearTriesEveryKeyAndTellsWhetherTheTokenWent()
    {
        QFETCH(QStringList, failingDeletes);
        QFETCH(bool, tokenGone);
        QFETCH(QStringList, left);
        store->entries = {{"access_token", "t"}, {"auth_user", "{}"}, {"avatar_image", "a"}, {"theme_mode", "dark"}};
        store->failingDeletes = failingDeletes;

        // True only when the token's delete succeeded; a failed user or avatar delete still
        // returns true.
        QCOMPARE(awaitTask(storage->clear()), tokenGone);

        // All three deletes are tried even after one fails.
        QCOMPARE(store->deleteLog, (QStringList{"access_token", "auth_user", "avatar_image"}));
        left.append("theme_mode");
        // QMap keys come sorted, and every expected list is alphabetical once theme_mode is
        // appended, so order matches.
        QCOMPARE(store->entries.keys(), left);
    }

    // The sign-in's writes are not awaited; what is asked of the store after them still finds
    // them done.
    void laterCallsFindEarlierWritesDone()
    {
        const auto slowStore = std::make_shared<SlowWritesStore>();
        TokenStorage slowStorage(slowStore);

        // The write is held, not awaited; the read must still find "t".
        const QCoro::Task<> tokenWrite = slowStorage.saveAccessToken(QStringLiteral("t"));
        QCOMPARE(awaitTask(slowStorage.readAccessToken()), std::optional<QString>("t"));

        const QCoro::Task<> userWrite = slowStorage.saveUser(QJsonObject{{"id", "7"}});
        // Clear is called while the user write is pending; an empty map at the end means the clear
        // ran after both writes.
        QVERIFY(awaitTask(slowStorage.clear()));
        QCOMPARE(slowStore->entries, (QMap<QString, QString>{}));
    }

    void failingStoreIsNeverSeenByCallers()
    {
        store->entries = {{"access_token", "t"}, {"theme_mode", "dark"}};
        // Reads, writes and every delete fail from here on.
        store->failReads = true;
        store->failWrites = true;
        store->failingDeletes = {"*"};

        // A failing read gives nullopt instead of an exception.
        QCOMPARE(awaitTask(storage->readAccessToken()), std::nullopt);
        QCOMPARE(awaitTask(storage->readThemeMode()), std::nullopt);
        awaitTask(storage->saveAccessToken(QStringLiteral("new")));
        awaitTask(storage->saveUser(QJsonObject{}));
        awaitTask(storage->clearLocaleCode());
        awaitTask(storage->clear());
        // The failed write and deletes left the old token in place.
        QCOMPARE(store->entries.value("access_token"), QStringLiteral("t"));
    }
};

QTEST_GUILESS_MAIN(TestTokenStorage)
#include "test_token_storage.moc"
