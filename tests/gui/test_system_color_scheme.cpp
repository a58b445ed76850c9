/*
 * Serves a fake desktop-portal Settings object on the session bus under the portal's service name,
 * so the Linux reader made by createSystemColorScheme talks to this process. The tests set the
 * value the fake answers, then check that the reader's prefersDark() takes the first value it
 * reads and follows later SettingChanged signals, with each real change reported through changed
 * once. Without a session bus the whole test is skipped.
 */
#include "platform/system_color_scheme.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QSignalSpy>
#include <QtTest>

namespace {

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");

// The desktop portal's Settings interface as portals serve it: Read wraps the value in one
// variant more than SettingChanged does.
class FakeSettingsPortal : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")

public:
    // Returned by Read and broadcast by change(); the tests set it before creating the reader.
    uint colorScheme = 0;

    void change(uint scheme)
    {
        colorScheme = scheme;
        QDBusMessage signal = QDBusMessage::createSignal(portalPath, QStringLiteral("org.freedesktop.portal.Settings"),
                                                         QStringLiteral("SettingChanged"));
        signal << QStringLiteral("org.freedesktop.appearance") << QStringLiteral("color-scheme")
               << QVariant::fromValue(QDBusVariant(colorScheme));
        QDBusConnection::sessionBus().send(signal);
    }

public slots:
    // Exported through ExportAllSlots. Any other namespace or key gets an empty string, wrapped
    // twice like a real answer.
    QDBusVariant Read(const QString &settingNamespace, const QString &key)
    {
        if (settingNamespace != QLatin1String("org.freedesktop.appearance") || key != QLatin1String("color-scheme"))
            return QDBusVariant(QVariant::fromValue(QDBusVariant(QString())));
        return QDBusVariant(QVariant::fromValue(QDBusVariant(colorScheme)));
    }
};

} // namespace

// The Linux reader against a portal served on the session bus by the test itself.
class TestSystemColorScheme : public QObject
{
    Q_OBJECT

private:
    FakeSettingsPortal portal;

private slots:
    void initTestCase()
    {
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.isConnected())
            QSKIP("needs a D-Bus session bus");
        // The object and the portal's name must both be registered; otherwise the reader's calls
        // would not reach this fake.
        QVERIFY(bus.registerObject(portalPath, &portal, QDBusConnection::ExportAllSlots));
        QVERIFY(bus.registerService(portalService));
    }

    void readsThePortalsPreference_data()
    {
        QTest::addColumn<uint>("scheme");
        QTest::addColumn<bool>("dark");
        // 1 reads as dark and 2 as light; 0 falls back to the platform's palette.
        QTest::newRow("prefer dark") << 1u << true;
        QTest::newRow("prefer light") << 2u << false;
        // The offscreen platform's palette is light.
        QTest::newRow("no preference") << 0u << false;
    }

    void readsThePortalsPreference()
    {
        QFETCH(uint, scheme);
        QFETCH(bool, dark);
        portal.colorScheme = scheme;
        const std::unique_ptr<SystemColorScheme> device = createSystemColorScheme();
        QTRY_COMPARE(device->prefersDark(), dark);
        // Nothing more arrives later.
        QTest::qWait(50);
        QCOMPARE(device->prefersDark(), dark);
    }

    void followsThePortalsChanges()
    {
        portal.colorScheme = 2;
        const std::unique_ptr<SystemColorScheme> device = createSystemColorScheme();
        QSignalSpy changes(device.get(), &SystemColorScheme::changed);
        // Lets the first Read settle before any change is sent, so it is not counted as one.
        QTest::qWait(50);

        portal.change(1);
        QTRY_COMPARE(changes.size(), 1);
        QVERIFY(device->prefersDark());
        // Sending 1 again changes nothing and must not signal; only the move to 0 (light here)
        // brings the second signal.
        portal.change(1);
        portal.change(0);
        QTRY_COMPARE(changes.size(), 2);
        QVERIFY(!device->prefersDark());
    }
};

QTEST_MAIN(TestSystemColorScheme)
#include "test_system_color_scheme.moc"
