/*
 * Tests StartupInfo::collect with two lookup tasks that either return fixed values or throw. If
 * either lookup fails, the result falls back to an empty DeviceData and the address 0.0.0.0. The
 * failure is logged as a debug message, and any warning fails the test.
 */
#include "app/startup_info.h"
#include "await_task.h"

#include <QRegularExpression>
#include <QtTest>

namespace {

const DeviceData device{{QStringLiteral("platform"), QStringLiteral("linux")}};

// The throw is inside the coroutine body, so the exception travels in the task instead of leaving
// the call that builds it.
QCoro::Task<DeviceData> deviceLookup(bool fails)
{
    if (fails)
        throw std::runtime_error("device lookup broke");
    co_return device;
}

QCoro::Task<QString> addressLookup(bool fails)
{
    if (fails)
        throw std::runtime_error("address lookup broke");
    co_return QStringLiteral("203.0.113.7");
}

} // namespace

class TestStartupInfo : public QObject
{
    Q_OBJECT

private slots:
    void takesBothResultsOrFallsBack_data()
    {
        QTest::addColumn<bool>("deviceFails");
        QTest::addColumn<bool>("addressFails");
        QTest::addColumn<QString>("loggedError");
        QTest::newRow("both found") << false << false << QString();
        QTest::newRow("device lookup throws") << true << false << "device lookup broke";
        QTest::newRow("address lookup throws") << false << true << "address lookup broke";
        // When both throw, only the device lookup's error is logged.
        QTest::newRow("both throw: the first failure is logged") << true << true << "device lookup broke";
    }

    void takesBothResultsOrFallsBack()
    {
        QFETCH(bool, deviceFails);
        QFETCH(bool, addressFails);
        QFETCH(QString, loggedError);

        // The log line is expected only when something fails; the pattern is anchored and must end
        // with the error text and a newline.
        if (!loggedError.isEmpty()) {
            QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("^Startup info collection failed: ")
                                                                + loggedError + QStringLiteral("\n")));
        }
        // Any warning fails the test, so a failure must be logged below warning level.
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
        const StartupInfo info = awaitTask(StartupInfo::collect(deviceLookup(deviceFails), addressLookup(addressFails)));

        const bool failed = deviceFails || addressFails;
        // One failed lookup discards the other's good result as well.
        QCOMPARE(info.device, failed ? DeviceData() : device);
        QCOMPARE(info.ipAddress, failed ? QStringLiteral("0.0.0.0") : QStringLiteral("203.0.113.7"));
    }
};

QTEST_GUILESS_MAIN(TestStartupInfo)
#include "test_startup_info.moc"
