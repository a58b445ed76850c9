/*
 * Tests AppScope, a registry that builds each Provider's entry on its first read and keeps it for
 * later reads in that scope. Override lists passed to the constructor replace a provider's factory
 * or give it a fixed value. The startup providers throw NotImplementedError when read without one.
 * Global counters and a destruction log, shared by the providers below, show when factories run
 * and in what order entries are torn down. That includes discardAccountEntries, which drops only
 * entries whose provider has the Account lifetime.
 */
#include "core/device/device_info_service.h"
#include "core/device/network_info_service.h"
#include "core/scope/app_scope.h"

#include <QtTest>

namespace {

struct Counter
{
    int value = 0;
};

// Counts runs of the default counter factory. It is global like the providers, so init resets it
// before every test.
int counterCreations = 0;

// The factory gets the scope it builds into; this one needs nothing from it.
const Provider<Counter> counterProvider("counterProvider", [](AppScope &) {
    ++counterCreations;
    return std::make_unique<Counter>();
});

// Records the order in which entries are torn down.
QStringList *destructionLog = nullptr;

struct Logged
{
    explicit Logged(QString name) : name(std::move(name)) {}
    // destructionLog must point to a live list whenever a Logged is destroyed; the tests that
    // create Logged entries set it before their scope exists and clear it after.
    ~Logged() { destructionLog->append(name); }
    QString name;
};

const Provider<Logged> baseProvider("baseProvider", [](AppScope &) {
    return std::make_unique<Logged>(QStringLiteral("base"));
});

// Reading baseProvider inside the factory makes base exist before dependent is finished, which is
// the dependency the teardown order is checked against.
const Provider<Logged> dependentProvider("dependentProvider", [](AppScope &scope) {
    scope.read(baseProvider);
    return std::make_unique<Logged>(QStringLiteral("dependent"));
});

// Gives this entry the Account lifetime, which is what discardAccountEntries removes.
const Provider<Logged> accountProvider(
    "accountProvider", [](AppScope &) { return std::make_unique<Logged>(QStringLiteral("account")); },
    EntryLifetime::Account);

const Provider<Logged> accountDependentProvider(
    "accountDependentProvider",
    [](AppScope &scope) {
        // An Account entry built from another Account entry, so the discard order between the two
        // can be checked.
        scope.read(accountProvider);
        return std::make_unique<Logged>(QStringLiteral("account dependent"));
    },
    EntryLifetime::Account);

} // namespace

class TestAppScope : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test function.
    void init() { counterCreations = 0; }

    void createsAnEntryOnFirstReadAndKeepsIt()
    {
        AppScope scope;
        QCOMPARE(counterCreations, 0);
        // read returns a reference to the stored entry, so the assignment is seen by the next read
        // and the factory runs only once.
        scope.read(counterProvider).value = 7;
        QCOMPARE(scope.read(counterProvider).value, 7);
        QCOMPARE(counterCreations, 1);
    }

    void keepsEntriesApartBetweenScopes()
    {
        AppScope first;
        AppScope second;
        first.read(counterProvider).value = 1;
        // Each scope builds its own entry, so the second one starts from the default value 0.
        QCOMPARE(second.read(counterProvider).value, 0);
    }

    void overridesReplaceTheDefault()
    {
        // The override's factory is used instead of the default one, which is why counterCreations
        // stays 0.
        AppScope scope({counterProvider.overrideWith([](AppScope &) {
            auto counter = std::make_unique<Counter>();
            counter->value = 42;
            return counter;
        })});
        QCOMPARE(scope.read(counterProvider).value, 42);
        QCOMPARE(counterCreations, 0);
    }

    void startupEntriesFailWithoutAnOverride_data()
    {
        QTest::addColumn<QString>("expectedMessage");
        QTest::addColumn<bool>("readDevice");
        // The messages are compared verbatim with what() of the thrown error; readDevice picks
        // which of the two startup providers to read.
        QTest::newRow("device") << "A deviceInfoProvider-t a main()-ben override-olni kell." << true;
        QTest::newRow("address") << "Az ipAddressProvider-t a main()-ben override-olni kell." << false;
    }

    void startupEntriesFailWithoutAnOverride()
    {
        QFETCH(QString, expectedMessage);
        QFETCH(bool, readDevice);
        AppScope scope;
        try {
            // The void casts let the conditional pick between reads of two different types.
            // Reaching QFAIL means the read did not throw.
            readDevice ? (void)scope.read(deviceInfoProvider) : (void)scope.read(ipAddressProvider);
            QFAIL("reading an entry without a value must fail");
        } catch (const NotImplementedError &error) {
            // what() returns bytes, decoded here as UTF-8 before the comparison.
            QCOMPARE(QString::fromUtf8(error.what()), expectedMessage);
        }
    }

    void startupEntriesHoldTheirOverrides()
    {
        const DeviceData device{{QStringLiteral("platform"), QStringLiteral("linux")}};
        // overrideWithValue hands the scope a ready value instead of a factory.
        AppScope scope({deviceInfoProvider.overrideWithValue(device),
                        ipAddressProvider.overrideWithValue(QStringLiteral("203.0.113.7"))});
        QCOMPARE(scope.read(deviceInfoProvider), device);
        QCOMPARE(scope.read(ipAddressProvider), QStringLiteral("203.0.113.7"));
    }

    void destroysDependentsBeforeWhatTheyWereBuiltFrom()
    {
        QStringList log;
        // Set before the scope exists, since the scope's destruction destroys the Logged entries.
        destructionLog = &log;
        {
            AppScope scope;
            // Only the dependent entry is read; base is created by its factory.
            scope.read(dependentProvider);
        }
        // Teardown runs in reverse order of creation: the dependent first, then what it was built
        // from.
        QCOMPARE(log, (QStringList{QStringLiteral("dependent"), QStringLiteral("base")}));
        destructionLog = nullptr;
    }

    // Account entries go, newest first, and come back afresh; the others stay untouched.
    void discardsOnlyAccountEntries()
    {
        QStringList log;
        destructionLog = &log;
        {
            AppScope scope;
            // Keeps the address so the test can show that the non-account entry is the same object
            // after the discard.
            const Logged *base = &scope.read(baseProvider);
            scope.read(accountDependentProvider);
            scope.discardAccountEntries();
            // The discard already destroyed both account entries, newer first, before the scope
            // ends.
            QCOMPARE(log, (QStringList{QStringLiteral("account dependent"), QStringLiteral("account")}));
            QCOMPARE(&scope.read(baseProvider), base);
            // A read after the discard builds the entry again.
            QCOMPARE(scope.read(accountDependentProvider).name, QStringLiteral("account dependent"));
            // Cleared so the check after the block sees only the scope's own teardown.
            log.clear();
        }
        // The entries made again after the discard are torn down with the scope, once each.
        QCOMPARE(log, (QStringList{QStringLiteral("account dependent"), QStringLiteral("account"), QStringLiteral("base")}));
        // Reset once the scope and every Logged it held are gone.
        destructionLog = nullptr;
    }
};

QTEST_GUILESS_MAIN(TestAppScope)
#include "test_app_scope.moc"
