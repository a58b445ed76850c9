/*
 * Checks AppLocalizations: reading the supported-language list and per-language catalogues from
 * assets, lookup with t, placeholder filling with format, count forms with plural, and how the
 * delegate accepts and resolves locales. init gives each test a fresh QTemporaryDir; writeAsset
 * puts files into it and loader reads them back through an AssetLoader rooted there. loadLanguages
 * and catalogue block on the asynchronous loads with awaitTask. The language list is read through
 * static calls, so tests that rely on it load it first; shippedCountedTexts and the final widget
 * test also use a default delegate and the catalogue set as current.
 */
#include "core/localization/app_localizations.h"
#include "core/localization/app_localizations_delegate.h"

#include "await_task.h"

#include <QTemporaryDir>
#include <QtTest>

// Registering these types lets them be data columns.
Q_DECLARE_METATYPE(std::optional<QByteArray>)
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(AppLocalizations::FormatValues)

// The catalogue over asset folders each test writes itself.
class TestAppLocalizations : public QObject
{
    Q_OBJECT

private:
    // Replaced in init for every test, so files one test writes never reach the next; the old
    // folder goes away with its QTemporaryDir.
    std::unique_ptr<QTemporaryDir> assets;

    // Built anew on each call, always over the current test's folder.
    AssetLoader loader() const { return AssetLoader({assets->path()}); }

    // Parent folders are made first because asset paths can include subfolders. A failing QVERIFY
    // here returns from this helper only, though the failure is still recorded.
    void writeAsset(const QString &path, const QByteArray &content)
    {
        const QString file = assets->filePath(path);
        QVERIFY(QDir().mkpath(QFileInfo(file).absolutePath()));
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(content);
    }

    // With nullopt no file is written, so the load meets a missing file; the load still runs, so
    // the list left by an earlier test is not kept.
    void loadLanguages(const std::optional<QByteArray> &languagesFile)
    {
        if (languagesFile)
            writeAsset(AppLocalizations::languagesAssetPath(), *languagesFile);
        awaitTask(AppLocalizations::loadSupportedLanguages(loader()));
    }

    // Each call runs a new delegate load, so it reads the files as they stand at that moment.
    std::shared_ptr<const AppLocalizations> catalogue(const QString &code)
    {
        return awaitTask(AppLocalizationsDelegate(loader()).load(QLocale(code)));
    }

    // Keeps only the language code of each locale, in list order, so comparisons check order as
    // well as content.
    static QStringList codesOf(const QList<QLocale> &locales)
    {
        QStringList codes;
        for (const QLocale &locale : locales)
            codes.append(QLocale::languageToCode(locale.language()));
        return codes;
    }

private slots:
    void init()
    {
        assets = std::make_unique<QTemporaryDir>();
        QVERIFY(assets->isValid());
    }

    void unusableLanguageFileGivesTheBuiltInList_data()
    {
        QTest::addColumn<std::optional<QByteArray>>("languagesFile");
        QTest::newRow("missing") << std::optional<QByteArray>();
        QTest::newRow("malformed") << std::optional<QByteArray>(R"({"hu": "Magyar",)");
        QTest::newRow("array") << std::optional<QByteArray>(R"(["hu", "en"])");
        QTest::newRow("empty object") << std::optional<QByteArray>("{}");
        // A key that is no language code gives no entry, so the file counts as empty.
        QTest::newRow("no language code") << std::optional<QByteArray>(R"({"zz-top": "Nothing"})");
    }

    void unusableLanguageFileGivesTheBuiltInList()
    {
        QFETCH(std::optional<QByteArray>, languagesFile);
        loadLanguages(languagesFile);
        // The built-in list is Hungarian then English, each with its own name.
        QCOMPARE(codesOf(AppLocalizations::supportedLocales()), (QStringList{"hu", "en"}));
        QCOMPARE(AppLocalizations(QLocale("hu")).localeName("hu"), QStringLiteral("Magyar"));
        QCOMPARE(AppLocalizations(QLocale("en")).localeName("en"), QStringLiteral("English"));
    }

    void threeLanguageFileKeepsFileOrderAndNames()
    {
        // "rank" is dropped because it is no language code, not because its value is a number; the
        // row further down shows a numeric name is kept.
        loadLanguages(R"({"en": "English", "de": "Deutsch", "hu": "Magyar", "rank": 3})");
        QCOMPARE(codesOf(AppLocalizations::supportedLocales()), (QStringList{"en", "de", "hu"}));
        QCOMPARE(AppLocalizations::supportedLanguages().at(1), (AppLocalizations::Language{"de", "Deutsch"}));
    }

    void legacyAliasesReadAsTheirCanonicalCode()
    {
        // "iw" is read as "he"; the later "he" key then duplicates it and is dropped, keeping the
        // first name, and "EN" in capitals is read as "en".
        loadLanguages(R"({"iw": "עברית", "he": "duplicate", "EN": "English"})");
        QCOMPARE(codesOf(AppLocalizations::supportedLocales()), (QStringList{"he", "en"}));
        QCOMPARE(AppLocalizations::supportedLanguages().first().second, QStringLiteral("עברית"));

        // The catalogue of an alias is the canonical code's file.
        writeAsset(AppLocalizations::catalogueAssetPath("he"), R"({"app.title": "אוברלין"})");
        const auto hebrew = catalogue("iw");
        QCOMPARE(hebrew->languageCode(), QStringLiteral("he"));
        QCOMPARE(hebrew->t(u"app.title"), QStringLiteral("אוברלין"));
        // Even a delegate built without this test's loader accepts the alias.
        QVERIFY(AppLocalizationsDelegate().isSupported(QLocale("iw")));
    }

    void valuesOfOtherTypesShowTheirTextForm()
    {
        loadLanguages(R"({"hu": 1})");
        QCOMPARE(AppLocalizations::supportedLanguages().first(), (AppLocalizations::Language{"hu", "1"}));

        // Values that are not strings are kept as their compact JSON text.
        writeAsset(AppLocalizations::catalogueAssetPath("hu"),
                   R"({"a.number": 3, "a.flag": true, "a.list": [1, "x"], "a.nothing": null})");
        const auto hungarian = catalogue("hu");
        QCOMPARE(hungarian->t(u"a.number"), QStringLiteral("3"));
        QCOMPARE(hungarian->t(u"a.flag"), QStringLiteral("true"));
        QCOMPARE(hungarian->t(u"a.list"), QStringLiteral(R"([1,"x"])"));
        QCOMPARE(hungarian->t(u"a.nothing"), QStringLiteral("null"));
    }

    void unusableCatalogueShowsEveryKey_data()
    {
        QTest::addColumn<std::optional<QByteArray>>("catalogueFile");
        QTest::newRow("missing") << std::optional<QByteArray>();
        QTest::newRow("malformed") << std::optional<QByteArray>(R"({"auth.loginTitle": )");
        QTest::newRow("array") << std::optional<QByteArray>(R"([{"auth.loginTitle": "Belépés"}])");
    }

    void unusableCatalogueShowsEveryKey()
    {
        QFETCH(std::optional<QByteArray>, catalogueFile);
        // The built-in list is loaded so that Hungarian is supported while its catalogue is
        // unusable.
        loadLanguages(std::nullopt);
        if (catalogueFile)
            writeAsset(AppLocalizations::catalogueAssetPath("hu"), *catalogueFile);

        AppLocalizations hungarian(QLocale("hu"), loader());
        // load reports false for a missing, malformed or non-object catalogue; lookups then fall
        // back to the key itself.
        QVERIFY(!awaitTask(hungarian.load()));
        QCOMPARE(hungarian.t(u"auth.loginTitle"), QStringLiteral("auth.loginTitle"));
        // format on a missing key gives the key, unfilled.
        QCOMPARE(hungarian.format(u"home.greeting", {{"name", "Anna"}}), QStringLiteral("home.greeting"));

        // The delegate still delivers a catalogue, an empty one.
        QCOMPARE(catalogue("hu")->t(u"auth.login"), QStringLiteral("auth.login"));
    }

    void catalogueIsFlatAndMissingKeysShowAsThemselves()
    {
        // Keys are matched whole: the nested object is not flattened, so "auth.login" is not
        // found.
        writeAsset(AppLocalizations::catalogueAssetPath("en"),
                   R"({"auth.loginTitle": "Welcome back", "auth": {"login": "Sign in"}})");
        // A locale with a territory uses its language's catalogue.
        const auto english = catalogue("en-GB");
        QCOMPARE(english->t(u"auth.loginTitle"), QStringLiteral("Welcome back"));
        QCOMPARE(english->t(u"auth.login"), QStringLiteral("auth.login"));
        QCOMPARE(english->t(u"no.such.key"), QStringLiteral("no.such.key"));
    }

    void formatFillsPlaceholders_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<AppLocalizations::FormatValues>("values");
        QTest::addColumn<QString>("expected");

        QTest::newRow("label") << "{label} is required." << AppLocalizations::FormatValues{{"label", "Name"}}
                               << "Name is required.";
        QTest::newRow("twice") << "{label}, {label}!" << AppLocalizations::FormatValues{{"label", "Hey"}} << "Hey, Hey!";
        QTest::newRow("integer") << "{count} min ago" << AppLocalizations::FormatValues{{"count", 42}} << "42 min ago";
        QTest::newRow("year") << "Member since {year}" << AppLocalizations::FormatValues{{"year", 2024}}
                              << "Member since 2024";
        QTest::newRow("unknown placeholder stays") << "{name} and {other}" << AppLocalizations::FormatValues{{"name", "Anna"}}
                                                   << "Anna and {other}";
        QTest::newRow("unused value changes nothing") << "Hello" << AppLocalizations::FormatValues{{"name", "Anna"}}
                                                      << "Hello";
        // Values are filled one after another in the given order, so a placeholder brought in by
        // an earlier value is filled by a later one: "{a}" becomes "<{b}>", then "<B>".
        QTest::newRow("later values fill earlier ones")
            << "{a}" << AppLocalizations::FormatValues{{"a", "<{b}>"}, {"b", "B"}} << "<B>";
        // Here b is filled first, giving "<{a}>", then a gives "<A>"; filling in sorted order
        // would leave "<{a}>".
        QTest::newRow("in the given order, not sorted")
            << "{b}" << AppLocalizations::FormatValues{{"b", "<{a}>"}, {"a", "A"}} << "<A>";
    }

    void formatFillsPlaceholders()
    {
        QFETCH(QString, text);
        QFETCH(AppLocalizations::FormatValues, values);
        QFETCH(QString, expected);
        // Writing through QJsonDocument quotes the text correctly whatever it contains.
        writeAsset(AppLocalizations::catalogueAssetPath("en"),
                   QJsonDocument(QJsonObject{{"the.key", text}}).toJson());
        QCOMPARE(catalogue("en")->format(u"the.key", values), expected);
    }

    void pluralTakesTheFormOfTheCount_data()
    {
        QTest::addColumn<qint64>("count");
        QTest::addColumn<QString>("expected");
        QTest::newRow("0") << qint64(0) << "Anna has 0 devices";
        QTest::newRow("1") << qint64(1) << "Anna has 1 device";
        QTest::newRow("2") << qint64(2) << "Anna has 2 devices";
        QTest::newRow("21") << qint64(21) << "Anna has 21 devices";
        // In English only a count of exactly 1 takes the "one" form; 0, 21 and -1 take "other".
        QTest::newRow("-1") << qint64(-1) << "Anna has -1 devices";
    }

    void pluralTakesTheFormOfTheCount()
    {
        QFETCH(qint64, count);
        QFETCH(QString, expected);
        writeAsset(AppLocalizations::catalogueAssetPath("en"),
                   R"({"the.key": {"one": "{name} has {count} device", "other": "{name} has {count} devices"}})");
        // The count also fills {count}, next to the values given.
        QCOMPARE(catalogue("en")->plural(u"the.key", count, {{"name", "Anna"}}), expected);
    }

    void countedTextsOfOtherShapes()
    {
        writeAsset(AppLocalizations::catalogueAssetPath("en"),
                   R"({"a.counted": {"one": "{count} day", "other": "{count} days"},
                       "a.plain": "{count} x",
                       "a.onlyOther": {"other": "{count} days"},
                       "a.numbers": {"one": 1, "other": 2}})");
        const auto english = catalogue("en");
        // Where a text is wanted without a count, the general form serves.
        QCOMPARE(english->t(u"a.counted"), QStringLiteral("{count} days"));
        // A plain text still gets {count} filled when asked for with a count.
        QCOMPARE(english->plural(u"a.plain", 1), QStringLiteral("1 x"));
        QCOMPARE(english->plural(u"no.such.key", 1), QStringLiteral("no.such.key"));
        // An object without both texts is no set of forms: its text form shows, as for any
        // other value that is no text.
        QCOMPARE(english->plural(u"a.onlyOther", 1), QStringLiteral(R"({"other":"1 days"})"));
        QCOMPARE(english->plural(u"a.numbers", 2), QStringLiteral(R"({"one":1,"other":2})"));
    }

    // The shipped texts that carry a count, in each language.
    void shippedCountedTexts_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("key");
        QTest::addColumn<qint64>("count");
        QTest::addColumn<QString>("expected");
        const QString others = QStringLiteral("sessions.revokeOthersBodyCount");
        const QString minutes = QStringLiteral("sessions.minutesAgo");
        const QString hours = QStringLiteral("sessions.hoursAgo");
        const QString days = QStringLiteral("sessions.daysAgo");
        const QString stay = QStringLiteral(" You'll stay signed in on this device.");
        const QString maradsz = QStringLiteral(" Ezen az eszközön bejelentkezve maradsz.");
        // English uses the singular for 1 only; the Hungarian rows below give the same wording for
        // 0, 1, 2 and 21.
        QTest::newRow("en others 0") << "en" << others << qint64(0) << "0 other devices will be signed out." + stay;
        QTest::newRow("en others 1") << "en" << others << qint64(1) << "1 other device will be signed out." + stay;
        QTest::newRow("en others 2") << "en" << others << qint64(2) << "2 other devices will be signed out." + stay;
        QTest::newRow("en others 21") << "en" << others << qint64(21) << "21 other devices will be signed out." + stay;
        QTest::newRow("en minutes 1") << "en" << minutes << qint64(1) << "1 minute ago";
        QTest::newRow("en minutes 21") << "en" << minutes << qint64(21) << "21 minutes ago";
        QTest::newRow("en hours 1") << "en" << hours << qint64(1) << "1 hour ago";
        QTest::newRow("en hours 2") << "en" << hours << qint64(2) << "2 hours ago";
        QTest::newRow("en days 1") << "en" << days << qint64(1) << "1 day ago";
        QTest::newRow("en days 21") << "en" << days << qint64(21) << "21 days ago";
        QTest::newRow("hu others 0") << "hu" << others << qint64(0) << "0 másik eszközről jelentkeztetünk ki." + maradsz;
        QTest::newRow("hu others 1") << "hu" << others << qint64(1) << "1 másik eszközről jelentkeztetünk ki." + maradsz;
        QTest::newRow("hu others 2") << "hu" << others << qint64(2) << "2 másik eszközről jelentkeztetünk ki." + maradsz;
        QTest::newRow("hu others 21") << "hu" << others << qint64(21) << "21 másik eszközről jelentkeztetünk ki." + maradsz;
        QTest::newRow("hu minutes 1") << "hu" << minutes << qint64(1) << "1 perce";
        QTest::newRow("hu hours 2") << "hu" << hours << qint64(2) << "2 órája";
        QTest::newRow("hu days 21") << "hu" << days << qint64(21) << "21 napja";
    }

    void shippedCountedTexts()
    {
        QFETCH(QString, language);
        QFETCH(QString, key);
        QFETCH(qint64, count);
        QFETCH(QString, expected);
        // A default delegate reads the shipped assets, not this test's folder.
        const auto shipped = awaitTask(AppLocalizationsDelegate().load(QLocale(language)));
        QCOMPARE(shipped->plural(key, count), expected);
    }

    void namesAndLabelsComeFromTheCatalogue()
    {
        loadLanguages(R"({"hu": "Magyar", "en": "English"})");
        writeAsset(AppLocalizations::catalogueAssetPath("en"),
                   R"({"language.device": "Device language", "theme.systemMode": "Follows the device",
                       "theme.lightMode": "Light mode", "theme.darkMode": "Dark mode"})");
        const auto english = catalogue("en");
        // Language names come from the language list, not from the catalogue.
        QCOMPARE(english->localeName("hu"), QStringLiteral("Magyar"));
        // No code, or a code not in the list, gets the catalogue's device-language label.
        QCOMPARE(english->localeName(std::nullopt), QStringLiteral("Device language"));
        QCOMPARE(english->localeName("de"), QStringLiteral("Device language"));
        QCOMPARE(english->themeModeLabel(ThemeMode::System), QStringLiteral("Follows the device"));
        QCOMPARE(english->themeModeLabel(ThemeMode::Light), QStringLiteral("Light mode"));
        QCOMPARE(english->themeModeLabel(ThemeMode::Dark), QStringLiteral("Dark mode"));
    }

    void supportIgnoresTerritoryAndScript()
    {
        loadLanguages(std::nullopt);
        const AppLocalizationsDelegate delegate(loader());
        // Territory and script are ignored; only the language has to be in the list.
        QVERIFY(delegate.isSupported(QLocale(QLocale::English, QLocale::UnitedKingdom)));
        QVERIFY(delegate.isSupported(QLocale(QLocale::Hungarian, QLocale::LatinScript, QLocale::Romania)));
        QVERIFY(!delegate.isSupported(QLocale(QLocale::German, QLocale::Germany)));
    }

    void resolvesTheLanguageInForce_data()
    {
        QTest::addColumn<std::optional<QString>>("chosen");
        QTest::addColumn<QStringList>("preferred");
        QTest::addColumn<QString>("expected");

        // A chosen language wins over preferences while it is still offered.
        QTest::newRow("chosen wins") << std::optional<QString>("en") << QStringList{"hu-HU"} << "en";
        // A chosen language that is no longer offered falls through to the preference list.
        QTest::newRow("chosen but no longer offered") << std::optional<QString>("de") << QStringList{"en-US"} << "en";
        // The first preference whose language is offered wins, whatever its territory.
        QTest::newRow("first offered preference") << std::optional<QString>() << QStringList{"de-DE", "en-GB", "hu-HU"}
                                                  << "en";
        // A preference given by alias resolves to the canonical code.
        QTest::newRow("preference by alias") << std::optional<QString>() << QStringList{"iw-IL", "en"} << "he";
        // With no offered preference the result is Hungarian.
        QTest::newRow("nothing offered is preferred") << std::optional<QString>() << QStringList{"de-DE", "fr"} << "hu";
        QTest::newRow("no preferences") << std::optional<QString>() << QStringList{} << "hu";
    }

    void resolvesTheLanguageInForce()
    {
        QFETCH(std::optional<QString>, chosen);
        QFETCH(QStringList, preferred);
        QFETCH(QString, expected);
        loadLanguages(R"({"hu": "Magyar", "en": "English", "he": "עברית"})");
        const QLocale resolved = AppLocalizationsDelegate::resolve(chosen, preferred);
        QCOMPARE(QLocale::languageToCode(resolved.language()), expected);
    }

    void catalogueInForceReachesEveryWidget()
    {
        writeAsset(AppLocalizations::catalogueAssetPath("en"), R"({"app.title": "Obralin"})");
        QWidget window;
        QWidget *child = new QWidget(&window);
        // Counts LanguageChange events reaching the child; returning false lets every event go on
        // as usual.
        struct LanguageSpy : QObject
        {
            int changes = 0;
            bool eventFilter(QObject *, QEvent *event) override
            {
                changes += event->type() == QEvent::LanguageChange;
                return false;
            }
        } spy;
        child->installEventFilter(&spy);

        // setCurrent puts the catalogue in force for of() and should send one LanguageChange to
        // each widget.
        AppLocalizations::setCurrent(catalogue("en"));
        QCOMPARE(AppLocalizations::of().t(u"app.title"), QStringLiteral("Obralin"));
        // QTRY_COMPARE keeps the event loop running until the event arrives, in case it is posted,
        // and then expects exactly one.
        QTRY_COMPARE(spy.changes, 1);
    }
};

// The widget test needs a QApplication, which QTEST_MAIN provides.
QTEST_MAIN(TestAppLocalizations)
#include "test_app_localizations.moc"
