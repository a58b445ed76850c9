#include "core/device/device_info_service.h"
#include "platform/operating_system_info.h"
#include "in_memory_secure_store.h"

#include "await_task.h"
#include <QRegularExpression>
#include <QtTest>

namespace {

DeviceInfoService::OperatingSystemReader reporting(OperatingSystemInfo info)
{
    return [info] { return info; };
}

const QRegularExpression deviceIdForm(QStringLiteral("^[0-9a-f]{32}$"));

} // namespace

class TestDeviceInfoService : public QObject
{
    Q_OBJECT

private:
    std::shared_ptr<InMemorySecureStore> store;

private slots:
    void init() { store = std::make_shared<InMemorySecureStore>(); }

    void reportsFiveKeysInOrder()
    {
        DeviceInfoService service(store, reporting({"windows", "Windows 11 Pro", "Windows 23H2"}));
        const DeviceData data = awaitTask(service.collect());

        QStringList keys;
        for (const auto &entry : data.entries())
            keys.append(entry.first);
        QCOMPARE(keys, (QStringList{"platform", "model", "os_version", "app_version", "device_id"}));
        QCOMPARE(data.value(u"platform"), std::optional<QString>("windows"));
        QCOMPARE(data.value(u"model"), std::optional<QString>("Windows 11 Pro"));
        QCOMPARE(data.value(u"os_version"), std::optional<QString>("Windows 23H2"));
        QVERIFY(QRegularExpression(QStringLiteral(R"(^\d+\.\d+\.\d+\+\d+$)")).match(*data.value(u"app_version")).hasMatch());
        QVERIFY(deviceIdForm.match(*data.value(u"device_id")).hasMatch());
    }

    void keepsOnlyPrintableAscii_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("reported");
        QTest::newRow("plain") << "Windows 10 Pro" << "Windows 10 Pro";
        QTest::newRow("accented letters dropped") << u"Wíndows 10 Pró"_qs << "Wndows 10 Pr";
        QTest::newRow("only non-ascii") << u"Őrző"_qs.remove(u'r').remove(u'z') << "unknown";
        QTest::newRow("control characters") << "Win\tdows\n" << "Windows";
        QTest::newRow("surrogate pair dropped whole") << u"Box \U0001F4E6"_qs << "Box";
        QTest::newRow("trimmed after filtering") << u"  é Box é "_qs << "Box";
        QTest::newRow("empty") << "" << "unknown";
    }

    void keepsOnlyPrintableAscii()
    {
        QFETCH(QString, model);
        QFETCH(QString, reported);
        DeviceInfoService service(store, reporting({"windows", model, "Windows 23H2"}));
        QCOMPARE(awaitTask(service.collect()).value(u"model"), std::optional(reported));
    }

    void missingDisplayVersionLeavesTheBareSystemName()
    {
        DeviceInfoService service(store, reporting({"windows", "Windows 11 Pro", "Windows "}));
        QCOMPARE(awaitTask(service.collect()).value(u"os_version"), std::optional<QString>("Windows"));
    }

    void unreadableSystemFactsAreUnknown()
    {
        DeviceInfoService service(store, []() -> OperatingSystemInfo { throw std::runtime_error("no registry"); });
        const DeviceData data = awaitTask(service.collect());
        QCOMPARE(data.value(u"platform"), std::optional<QString>("unknown"));
        QCOMPARE(data.value(u"model"), std::optional<QString>("unknown"));
        QCOMPARE(data.value(u"os_version"), std::optional<QString>("unknown"));
        QVERIFY(deviceIdForm.match(*data.value(u"device_id")).hasMatch());
    }

    void identifierIsCreatedOnceAndKept()
    {
        const DeviceData first = awaitTask(DeviceInfoService(store, readOperatingSystemInfo).collect());
        const DeviceData second = awaitTask(DeviceInfoService(store, readOperatingSystemInfo).collect());
        QCOMPARE(second.value(u"device_id"), first.value(u"device_id"));
        QCOMPARE(store->entries.value("device_id"), *first.value(u"device_id"));
    }

    void identifiersDiffer()
    {
        const auto otherStore = std::make_shared<InMemorySecureStore>();
        const DeviceData first = awaitTask(DeviceInfoService(store, readOperatingSystemInfo).collect());
        const DeviceData second = awaitTask(DeviceInfoService(otherStore, readOperatingSystemInfo).collect());
        QVERIFY(first.value(u"device_id") != second.value(u"device_id"));
    }

    void storedEmptyIdentifierIsKeptAndReportedUnknown()
    {
        store->entries.insert("device_id", "");
        QCOMPARE(awaitTask(DeviceInfoService(store, readOperatingSystemInfo).collect()).value(u"device_id"), std::optional<QString>("unknown"));
        QCOMPARE(store->entries.value("device_id"), QString(""));
    }

    void failingStoreGivesAnUnknownIdentifier_data()
    {
        QTest::addColumn<bool>("failReads");
        QTest::addColumn<bool>("failWrites");
        QTest::newRow("read fails") << true << false;
        QTest::newRow("write fails") << false << true;
    }

    void failingStoreGivesAnUnknownIdentifier()
    {
        QFETCH(bool, failReads);
        QFETCH(bool, failWrites);
        store->failReads = failReads;
        store->failWrites = failWrites;
        QCOMPARE(awaitTask(DeviceInfoService(store, readOperatingSystemInfo).collect()).value(u"device_id"), std::optional<QString>("unknown"));
        QVERIFY(store->entries.isEmpty());
    }

    void thisSystemReportsItself()
    {
        const OperatingSystemInfo system = readOperatingSystemInfo();
#ifdef Q_OS_LINUX
        QCOMPARE(system.platform, QStringLiteral("linux"));
        QVERIFY(system.osVersion.startsWith(QStringLiteral("Linux ")));
#endif
        QVERIFY(!system.model.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestDeviceInfoService)
#include "test_device_info_service.moc"
