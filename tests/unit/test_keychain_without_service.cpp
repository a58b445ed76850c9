#include "await_task.h"
#include "core/storage/token_storage.h"
#include "platform/linux/keychain_secure_store.h"

#include <QtTest>

// Runs with no reachable session bus: the store fails, nothing is kept in the clear, and the
// app's storage layer carries on with absent values.
class TestKeychainWithoutService : public QObject
{
    Q_OBJECT

private slots:
    void storeFailsAndStorageCarriesOn()
    {
        auto store = std::make_shared<KeychainSecureStore>(QStringLiteral("Obralin test"));
        QVERIFY_THROWS_EXCEPTION(SecureStoreError, awaitTask(store->write(QStringLiteral("theme_mode"), QStringLiteral("dark"))));
        QVERIFY_THROWS_EXCEPTION(SecureStoreError, awaitTask(store->read(QStringLiteral("theme_mode"))));

        TokenStorage storage(store);
        awaitTask(storage.saveThemeMode(QStringLiteral("dark")));
        QCOMPARE(awaitTask(storage.readThemeMode()), std::nullopt);
        awaitTask(storage.clear());
    }
};

QTEST_GUILESS_MAIN(TestKeychainWithoutService)
#include "test_keychain_without_service.moc"
