#include "await_task.h"
#include "core/storage/token_storage.h"
#include "platform/linux/keychain_secure_store.h"

#include <QProcess>
#include <QUuid>
#include <QtTest>

namespace {

// A service name of its own per run, so runs never see each other's values.
const QString service = QStringLiteral("Obralin test ") + QUuid::createUuid().toString(QUuid::WithoutBraces);

int runProbe(const QStringList &arguments, QString *output = nullptr)
{
    QProcess probe;
    probe.start(QStringLiteral(KEYRING_PROBE), arguments);
    if (!probe.waitForFinished(30000))
        return -1;
    if (output)
        *output = QString::fromUtf8(probe.readAllStandardOutput());
    return probe.exitCode();
}

} // namespace

// Runs against the real Secret Service of the session (scripts/test provides a throw-away one).
class TestKeychainSecureStore : public QObject
{
    Q_OBJECT

private slots:
    void roundTripsAndDeletes()
    {
        KeychainSecureStore store(service);
        const QString value = QStringLiteral("eyJhbGciOi.árvíztűrő.tükörfúrógép");
        awaitTask(store.write(QStringLiteral("access_token"), value));
        QCOMPARE(awaitTask(store.read(QStringLiteral("access_token"))), std::optional(value));

        awaitTask(store.write(QStringLiteral("access_token"), QStringLiteral("replaced")));
        QCOMPARE(awaitTask(store.read(QStringLiteral("access_token"))), std::optional<QString>("replaced"));

        awaitTask(store.remove(QStringLiteral("access_token")));
        QCOMPARE(awaitTask(store.read(QStringLiteral("access_token"))), std::nullopt);
        // Deleting what is not there is no failure.
        awaitTask(store.remove(QStringLiteral("access_token")));
    }

    void valueWrittenByOneProcessIsReadByTheNext()
    {
        QCOMPARE(runProbe({"write", service, "device_id", "0123456789abcdef0123456789abcdef"}), 0);
        QString read;
        QCOMPARE(runProbe({"read", service, "device_id"}, &read), 0);
        QCOMPARE(read, QStringLiteral("0123456789abcdef0123456789abcdef"));

        KeychainSecureStore store(service);
        QCOMPARE(awaitTask(store.read(QStringLiteral("device_id"))), std::optional(read));
        awaitTask(store.remove(QStringLiteral("device_id")));
        QCOMPARE(runProbe({"read", service, "device_id"}), 2);
    }

    // Keys read ahead in one pass give what the store holds when they are asked for, and a key
    // found absent is still deleted once something has been written to it.
    void prefetchedKeysFollowLaterChanges()
    {
        QCOMPARE(runProbe({"write", service, "locale_code", "en"}), 0);
        KeychainSecureStore store(service);
        store.prefetch({QStringLiteral("locale_code"), QStringLiteral("theme_mode"), QStringLiteral("avatar_image")});
        // Written while its prefetch may still run.
        awaitTask(store.write(QStringLiteral("theme_mode"), QStringLiteral("dark")));
        QCOMPARE(awaitTask(store.read(QStringLiteral("locale_code"))), std::optional<QString>("en"));
        QCOMPARE(awaitTask(store.read(QStringLiteral("theme_mode"))), std::optional<QString>("dark"));
        QCOMPARE(awaitTask(store.read(QStringLiteral("avatar_image"))), std::nullopt);

        // Another process changes a value whose prefetched answer has been taken.
        QCOMPARE(runProbe({"write", service, "locale_code", "hu"}), 0);
        QCOMPARE(awaitTask(store.read(QStringLiteral("locale_code"))), std::optional<QString>("hu"));

        awaitTask(store.write(QStringLiteral("avatar_image"), QStringLiteral("iVBORw0KGgo")));
        for (const char *key : {"avatar_image", "locale_code", "theme_mode"}) {
            awaitTask(store.remove(QString::fromLatin1(key)));
            QCOMPARE(runProbe({"read", service, key}), 2);
        }
    }
};

QTEST_GUILESS_MAIN(TestKeychainSecureStore)
#include "test_keychain_secure_store.moc"
