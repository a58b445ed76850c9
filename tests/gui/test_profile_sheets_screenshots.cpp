#include "await_task.h"
#include "core/theme/app_theme.h"
#include "core/theme/current_theme.h"
#include "core/ui/modal_overlay.h"
#include "profile_sheets_fixture.h"
#include "required_child.h"
#include "test_scope.h"

#include <QDir>
#include <QtTest>

// Renders the profile's edit sheets in both themes and both built-in languages to PNG files
// for people to look at (in OBRALIN_SCREENSHOT_DIR).
class TestProfileSheetsScreenshots : public QObject
{
    Q_OBJECT

private:
    ProfileSheetsFixture fixture;

private slots:
    void initTestCase() { QVERIFY(prepareAsStartUp()); }

    void init()
    {
        fixture.setUp();
        fixture.showProfile();
    }

    void cleanup() { fixture.tearDown(); }

    void rendersInBothThemesAndLanguages_data()
    {
        QTest::addColumn<Sheet>("sheet");
        QTest::addColumn<bool>("withBanner");
        QTest::newRow("name") << Sheet::Name << false;
        QTest::newRow("email") << Sheet::Email << false;
        QTest::newRow("email-banner") << Sheet::Email << true;
        QTest::newRow("password") << Sheet::Password << false;
    }

    // Leaves sheet-<sheet>-<language>-<theme>.png; the banner is the one for the current address.
    void rendersInBothThemesAndLanguages()
    {
        QFETCH(Sheet, sheet);
        QFETCH(bool, withBanner);
        QVERIFY(QDir().mkpath(QStringLiteral(OBRALIN_SCREENSHOT_DIR)));
        QCoro::Task<std::optional<bool>> opened = fixture.open(sheet);
        REQUIRE_CHILD(ModalOverlay, overlay, fixture.window.get(), QString());
        QTRY_VERIFY(!overlay->isEntering());
        if (withBanner)
            fixture.type({{"newEmailField", "anna@example.hu"}, {"currentPasswordField", "old password"}});
        for (const QString language : {"hu", "en"}) {
            fixture.switchLanguage(language);
            // A message stays in the language it was shown in; this one is asked for anew.
            if (withBanner) {
                fixture.submit(sheet);
                QCoreApplication::sendPostedEvents();
            }
            for (const auto &[name, theme] : {std::pair{"light", AppTheme::light()}, std::pair{"dark", AppTheme::dark()}}) {
                CurrentTheme::apply(theme);
                const QString file = QStringLiteral(OBRALIN_SCREENSHOT_DIR "/sheet-%1-%2-%3.png")
                                         .arg(QLatin1StringView(QTest::currentDataTag()), language, QLatin1StringView(name));
                QVERIFY(fixture.window->grab().save(file));
            }
        }
        fixture.pressEscape();
        awaitTask(std::move(opened));
    }
};

QTEST_MAIN(TestProfileSheetsScreenshots)
#include "test_profile_sheets_screenshots.moc"
