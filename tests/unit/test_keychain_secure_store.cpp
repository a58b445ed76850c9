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
};

QTEST_GUILESS_MAIN(TestKeychainSecureStore)
#include "test_keychain_secure_store.moc"
