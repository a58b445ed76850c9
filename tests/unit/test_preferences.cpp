/*
 * Tests LocaleController and ThemeModeController through an AppScope whose secure store is an
 * in-memory store, checking how stored "locale_code" and "theme_mode" entries become each
 * controller's choice and how new choices are written back. init() gives every test function a
 * fresh store and scope. Tests seed or rig the store before builtController() first reads a
 * provider, because the controller takes its state from the store when it is built. Two store
 * subclasses hold writes behind a Gate the test opens, or delay reads to the next event-loop turn,
 * so a controller can be watched while a store call is still pending.
 */
#include "core/localization/app_localizations.h"
#include "core/localization/locale_controller.h"
#include "core/storage/secure_store_provider.h"
#include "core/theme/theme_mode_controller.h"
#include "in_memory_secure_store.h"

#include "await_task.h"

#include <QCoroSignal>
#include <QtTest>

// QTest::addColumn and QFETCH can only carry std::optional<QString> columns once it is a declared
// metatype.
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

// Holds store operations back until the test opens it.
class Gate : public QObject
{
    Q_OBJECT

public:
    // One emission resumes every coroutine waiting on opened at that moment; a single open()
    // releases both controllers' pending writes in choiceTakesEffectBeforeTheStoreIsWritten.
    void open() { emit opened(); }

signals:
    void opened();
};

// A store whose writes wait at a gate, so a test can look at a controller while its write
// is still under way.
class GatedSecureStore : public InMemorySecureStore
{
public:
    QCoro::Task<> write(QString key, QString value) override
    {
        // The caller's task runs eagerly up to here and then suspends, so the controller's setter
        // has already run while the entry is still unwritten.
        co_await qCoro(&gate, &Gate::opened);
        co_await InMemorySecureStore::write(std::move(key), std::move(value));
    }

    Gate gate;
};

// A store whose reads answer only on the next turn of the event loop.
class SlowReadStore : public InMemorySecureStore
{
public:
    QCoro::Task<std::optional<QString>> read(QString key) override
    {
        // The zero-delay timer can fire only once the event loop runs again, so the connection to
        // opened is already made when it is emitted; the read therefore always ends on a later
        // loop turn, never inside the call.
        QTimer::singleShot(0, &gate, &Gate::open);
        co_await qCoro(&gate, &Gate::opened);
        co_return co_await InMemorySecureStore::read(std::move(key));
    }

    Gate gate;
};

} // namespace

// LocaleController and ThemeModeController over the store entries of a real registry.
class TestPreferences : public QObject
{
    Q_OBJECT

private:
    // Shares the scope's store, so tests can seed entries, set failure flags and inspect writes on
    // the very store the providers use.
    std::shared_ptr<InMemorySecureStore> store;
    std::unique_ptr<AppScope> scope;

    // Assigning scope destroys the previous AppScope and the controllers it built, so the next
    // reads build new controllers that read this store afresh; signingOutKeepsBothChoices uses
    // this as an app restart.
    void makeScope(std::shared_ptr<InMemorySecureStore> secureStore)
    {
        store = std::move(secureStore);
        scope = std::make_unique<AppScope>(std::vector{
            secureStoreProvider.overrideWithValue(store),
        });
    }

    // If the controller is still loading its stored entry, this waits for one stateChanged, up to
    // QSignalSpy's default timeout, so callers get the loaded state.
    template<typename Controller>
    Controller &builtController(const Provider<Controller> &provider)
    {
        Controller &controller = scope->read(provider);
        if (controller.state().isLoading())
            QSignalSpy(&controller, &Controller::stateChanged).wait();
        return controller;
    }

private slots:
    void initTestCase()
    {
        // Only the built-in list: Hungarian and English.
        awaitTask(AppLocalizations::loadSupportedLanguages(AssetLoader(QStringList{})));
    }

    void init() { makeScope(std::make_shared<InMemorySecureStore>()); }

    // Only a code the built-in list offers becomes a choice; "system", an unoffered code such as
    // "de", malformed text and an empty value all read as no choice.
    void storedLanguageIsReadAsTheChoice_data()
    {
        QTest::addColumn<std::optional<QString>>("stored");
        QTest::addColumn<std::optional<QString>>("choice");

        QTest::newRow("nothing stored") << std::optional<QString>() << std::optional<QString>();
        QTest::newRow("offered") << std::optional<QString>("en") << std::optional<QString>("en");
        QTest::newRow("system") << std::optional<QString>("system") << std::optional<QString>();
        QTest::newRow("not offered") << std::optional<QString>("de") << std::optional<QString>();
        QTest::newRow("garbage") << std::optional<QString>("{}") << std::optional<QString>();
        QTest::newRow("empty") << std::optional<QString>("") << std::optional<QString>();
    }

    void storedLanguageIsReadAsTheChoice()
    {
        QFETCH(std::optional<QString>, stored);
        QFETCH(std::optional<QString>, choice);
        // Seeded before the controller is built, since the controller reads the store when built.
        if (stored)
            store->entries.insert("locale_code", *stored);

        const LocaleController &controller = builtController(localeControllerProvider);
        QVERIFY(controller.state().hasValue());
        QCOMPARE(*controller.state().currentValue(), choice);
        // Reading never rewrites what is stored.
        QCOMPARE(store->entries.contains("locale_code") ? std::optional(store->entries.value("locale_code")) : std::nullopt, stored);
    }

    // Matching is exact: "DARK" or "light " falls back to System, the same as no entry.
    void storedThemeModeIsReadAsTheChoice_data()
    {
        QTest::addColumn<std::optional<QString>>("stored");
        QTest::addColumn<ThemeMode>("mode");

        QTest::newRow("nothing stored") << std::optional<QString>() << ThemeMode::System;
        QTest::newRow("light") << std::optional<QString>("light") << ThemeMode::Light;
        QTest::newRow("dark") << std::optional<QString>("dark") << ThemeMode::Dark;
        QTest::newRow("system") << std::optional<QString>("system") << ThemeMode::System;
        QTest::newRow("dark in capitals") << std::optional<QString>("DARK") << ThemeMode::System;
        QTest::newRow("light with a space") << std::optional<QString>("light ") << ThemeMode::System;
        QTest::newRow("unknown") << std::optional<QString>("sepia") << ThemeMode::System;
    }

    void storedThemeModeIsReadAsTheChoice()
    {
        QFETCH(std::optional<QString>, stored);
        QFETCH(ThemeMode, mode);
        if (stored)
            store->entries.insert("theme_mode", *stored);

        const ThemeModeController &controller = builtController(themeModeControllerProvider);
        QCOMPARE(controller.state().currentValue(), std::optional(mode));
    }

    // Clearing the language deletes the entry, with exactly one delete logged, instead of writing
    // a marker; setting it again writes the code back.
    void languageChoiceIsWrittenThrough()
    {
        LocaleController &controller = builtController(localeControllerProvider);

        awaitTask(controller.setLocale("en"));
        QCOMPARE(store->entries.value("locale_code"), QStringLiteral("en"));
        awaitTask(controller.setLocale(std::nullopt));
        QVERIFY(!store->entries.contains("locale_code"));
        QCOMPARE(store->deleteLog, QStringList{"locale_code"});
        awaitTask(controller.setLocale("en"));
        QCOMPARE(store->entries.value("locale_code"), QStringLiteral("en"));
        QCOMPARE(*controller.state().currentValue(), std::optional<QString>("en"));
    }

    // Unlike the language, the device's choice is written as the text "system", so no delete is
    // issued.
    void themeModeChoiceIsWrittenThrough_data()
    {
        QTest::addColumn<ThemeMode>("mode");
        QTest::addColumn<QString>("written");
        QTest::newRow("device") << ThemeMode::System << "system";
        QTest::newRow("light") << ThemeMode::Light << "light";
        QTest::newRow("dark") << ThemeMode::Dark << "dark";
    }

    void themeModeChoiceIsWrittenThrough()
    {
        QFETCH(ThemeMode, mode);
        QFETCH(QString, written);
        ThemeModeController &controller = builtController(themeModeControllerProvider);

        awaitTask(controller.setMode(mode));
        QCOMPARE(store->entries.value("theme_mode"), written);
        QCOMPARE(controller.state().currentValue(), std::optional(mode));
        QVERIFY(store->deleteLog.isEmpty());
    }

    // Both the delete of locale_code and the write of theme_mode fail here; the setters still
    // complete without failing the awaited task, and the controllers keep the new choices.
    void failingStoreKeepsTheChoiceForThisRun()
    {
        store->entries = {{"locale_code", "hu"}, {"theme_mode", "dark"}};
        store->failWrites = true;
        store->failingDeletes = {"*"};
        LocaleController &languages = builtController(localeControllerProvider);
        ThemeModeController &modes = builtController(themeModeControllerProvider);

        awaitTask(languages.setLocale(std::nullopt));
        awaitTask(modes.setMode(ThemeMode::Light));
        QCOMPARE(*languages.state().currentValue(), std::nullopt);
        QCOMPARE(modes.state().currentValue(), std::optional(ThemeMode::Light));
        // The next start finds the previous choices.
        QCOMPARE(store->entries, (QMap<QString, QString>{{"locale_code", "hu"}, {"theme_mode", "dark"}}));
    }

    // A failed read gives the defaults, no language choice and System, although both entries are
    // present.
    void failingReadGivesTheDevicesChoices()
    {
        store->entries = {{"locale_code", "en"}, {"theme_mode", "dark"}};
        store->failReads = true;
        QCOMPARE(*builtController(localeControllerProvider).state().currentValue(), std::nullopt);
        QCOMPARE(builtController(themeModeControllerProvider).state().currentValue(), std::optional(ThemeMode::System));
    }

    // setLocale and setMode run synchronously up to the gate, so each controller has emitted
    // exactly one stateChanged and shows its new value while the store is still empty.
    void choiceTakesEffectBeforeTheStoreIsWritten()
    {
        auto gated = std::make_shared<GatedSecureStore>();
        makeScope(gated);
        LocaleController &languages = builtController(localeControllerProvider);
        ThemeModeController &modes = builtController(themeModeControllerProvider);
        QSignalSpy languageChanges(&languages, &LocaleController::stateChanged);
        QSignalSpy modeChanges(&modes, &ThemeModeController::stateChanged);

        QCoro::Task<> languageWrite = languages.setLocale("en");
        QCoro::Task<> modeWrite = modes.setMode(ThemeMode::Dark);
        QCOMPARE(languageChanges.size(), 1);
        QCOMPARE(modeChanges.size(), 1);
        QCOMPARE(*languages.state().currentValue(), std::optional<QString>("en"));
        QCOMPARE(modes.state().currentValue(), std::optional(ThemeMode::Dark));
        QVERIFY(gated->entries.isEmpty());

        gated->gate.open();
        QTRY_COMPARE(gated->entries, (QMap<QString, QString>{{"locale_code", "en"}, {"theme_mode", "dark"}}));
        QVERIFY(languageWrite.isReady());
        QVERIFY(modeWrite.isReady());
    }

    // scope->read is used instead of builtController so the slow read is still pending; the stored
    // "light", whenever it arrives, must neither replace Dark nor emit another stateChanged within
    // 100 ms.
    void choiceMadeDuringTheFirstReadIsKept()
    {
        auto slow = std::make_shared<SlowReadStore>();
        slow->entries.insert("theme_mode", "light");
        makeScope(slow);
        ThemeModeController &modes = scope->read(themeModeControllerProvider);
        QVERIFY(modes.state().isLoading());

        awaitTask(modes.setMode(ThemeMode::Dark));
        QSignalSpy changes(&modes, &ThemeModeController::stateChanged);
        QVERIFY(!changes.wait(100));
        QCOMPARE(modes.state().currentValue(), std::optional(ThemeMode::Dark));
    }

    // Two distinct TokenStorage objects share one store, so a language set through the locale
    // controller reads back through the theme storage.
    void eachControllerHasItsOwnStorageOverTheSameStore()
    {
        TokenStorage &languageStorage = scope->read(localeStorageProvider);
        TokenStorage &themeStorage = scope->read(themeStorageProvider);
        QVERIFY(&languageStorage != &themeStorage);

        awaitTask(builtController(localeControllerProvider).setLocale("hu"));
        QCOMPARE(awaitTask(themeStorage.readLocaleCode()), std::optional<QString>("hu"));
    }

    // clear() on a new TokenStorage over the same store, followed by a new scope, stands for
    // signing out and restarting; both entries must survive.
    void signingOutKeepsBothChoices()
    {
        awaitTask(builtController(localeControllerProvider).setLocale("en"));
        awaitTask(builtController(themeModeControllerProvider).setMode(ThemeMode::Dark));
        awaitTask(TokenStorage(store).clear());

        makeScope(store);
        QCOMPARE(*builtController(localeControllerProvider).state().currentValue(), std::optional<QString>("en"));
        QCOMPARE(builtController(themeModeControllerProvider).state().currentValue(), std::optional(ThemeMode::Dark));
    }
};

QTEST_GUILESS_MAIN(TestPreferences)
#include "test_preferences.moc"
