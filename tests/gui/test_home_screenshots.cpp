#include "core/localization/app_localizations.h"
#include "core/theme/app_theme.h"
#include "core/theme/current_theme.h"
#include "features/home/presentation/home_screen.h"
#include "gui_fixture.h"
#include "required_child.h"
#include "test_scope.h"

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QtTest>

// Renders the home screen in both themes and both built-in languages to PNG files for people
// to look at (in OBRALIN_SCREENSHOT_DIR).
class TestHomeScreenshots : public QObject
{
    Q_OBJECT

private slots:
    // As at start-up: fonts, theme and catalogue are in force before any screen is built.
    void initTestCase() { QVERIFY(prepareAsStartUp()); }

    // Leaves home-<language>-<theme>.png, each on the theme's window background.
    void rendersInBothThemesAndLanguages()
    {
        QVERIFY(QDir().mkpath(QStringLiteral(OBRALIN_SCREENSHOT_DIR)));
        GuiFixture fixture;
        fixture.signIn({{"id", 1}, {"email", "anna@example.hu"}, {"full_name", u"Kiss Éva Anna"_qs}});
        const auto screen = std::make_unique<HomeScreen>(*fixture.scope);
        screen->show();
        screen->resize(900, 640);
        REQUIRE_CHILD(QLabel, greeting, screen.get(), QStringLiteral("homeGreeting"));
        for (const QString language : {"hu", "en"}) {
            useCatalogue(language);
            QTRY_COMPARE(greeting->text(), AppLocalizations::of().format(u"home.greeting", {{"name", u"Kiss Éva Anna"_qs}}));
            for (const auto &[name, theme] : {std::pair{"light", AppTheme::light()}, std::pair{"dark", AppTheme::dark()}}) {
                CurrentTheme::apply(theme);
                QCoreApplication::processEvents();
                const QImage image = screen->grab().toImage();
                QCOMPARE(image.pixelColor(image.width() / 2, image.height() - 5), theme.palette.background);
                QVERIFY(image.save(QStringLiteral(OBRALIN_SCREENSHOT_DIR "/home-%1-%2.png").arg(language, QLatin1StringView(name))));
            }
        }
        useCatalogue("en");
        CurrentTheme::apply(AppTheme::light());
    }
};

QTEST_MAIN(TestHomeScreenshots)
#include "test_home_screenshots.moc"
