#include "core/localization/app_localizations.h"
#include "core/theme/app_theme.h"
#include "core/theme/current_theme.h"
#include "profile_screen_fixture.h"
#include "required_child.h"
#include "stub_http_server.h"
#include "test_images.h"
#include "test_scope.h"

#include <QDir>
#include <QJsonArray>
#include <QPushButton>
#include <QtTest>

using Reply = StubHttpServer::Reply;

// Renders the profile screen, its recovery-code row and the new-codes dialog in both themes
// and both built-in languages to PNG files for people to look at (in OBRALIN_SCREENSHOT_DIR).
class TestProfileScreenshots : public QObject
{
    Q_OBJECT

private:
    ProfileScreenFixture fixture;

    ProfileScreen *screen() const { return fixture.screen.get(); }

private slots:
    void initTestCase() { QVERIFY(prepareAsStartUp()); }

    void init() { fixture.setUp(); }
    void cleanup() { fixture.tearDown(); }

    void rendersTheRecoveryCodeCountInBothThemesAndLanguages_data()
    {
        QTest::addColumn<int>("left");
        QTest::newRow("count") << 7;
        QTest::newRow("warning") << 2;
    }

    // Leaves profile-recovery-codes-<count|warning>-<language>-<theme>.png of the security section.
    void rendersTheRecoveryCodeCountInBothThemesAndLanguages()
    {
        QFETCH(int, left);
        QVERIFY(QDir().mkpath(QStringLiteral(OBRALIN_SCREENSHOT_DIR)));
        fixture.server->on("GET", "/auth/sessions", Reply::json(200, QJsonArray{}));
        fixture.showSignedIn(Reply::json(200, annaWithCodesLeft(left)));
        QTRY_VERIFY(fixture.shows("recoveryCodesRow"));
        REQUIRE_CHILD(QWidget, section, screen(), QStringLiteral("securitySection"));
        for (const QString language : {"hu", "en"}) {
            useCatalogue(language);
            for (const auto &[name, theme] : {std::pair{"light", AppTheme::light()}, std::pair{"dark", AppTheme::dark()}}) {
                CurrentTheme::apply(theme);
                QTest::qWait(700);
                const QString file = QStringLiteral(OBRALIN_SCREENSHOT_DIR "/profile-recovery-codes-%1-%2-%3.png")
                                         .arg(QLatin1StringView(QTest::currentDataTag()), language, QLatin1StringView(name));
                QVERIFY(section->grab().save(file));
            }
        }
        useCatalogue("en");
        CurrentTheme::apply(AppTheme::light());
    }

    // Leaves profile-new-codes-<form|shown>-<language>-<theme>.png: the new-codes dialog over the
    // screen with a code typed, then with the new codes.
    void rendersTheNewCodesFlowInBothThemesAndLanguages()
    {
        QVERIFY(QDir().mkpath(QStringLiteral(OBRALIN_SCREENSHOT_DIR)));
        fixture.server->on("GET", "/auth/sessions", Reply::json(200, QJsonArray{}));
        fixture.server->on("POST", "/auth/2fa/recovery-codes", Reply::json(200, QJsonObject{{"recovery_codes", QJsonArray::fromStringList(newCodes)}}));
        fixture.showSignedIn(Reply::json(200, annaWithCodesLeft(2)));
        for (const QString language : {"hu", "en"}) {
            useCatalogue(language);
            for (const auto &[name, theme] : {std::pair{"light", AppTheme::light()}, std::pair{"dark", AppTheme::dark()}}) {
                CurrentTheme::apply(theme);
                const auto save = [&, name](const char *state) {
                    QVERIFY(screen()->grab().save(QStringLiteral(OBRALIN_SCREENSHOT_DIR "/profile-new-codes-%1-%2-%3.png")
                                                    .arg(QLatin1StringView(state), language, QLatin1StringView(name))));
                };
                fixture.openNewCodesDialogAndType(QStringLiteral("123456"));
                save("form");
                REQUIRE_CHILD(QPushButton, renew, screen(), QStringLiteral("newRecoveryCodesButton"), Among::Shown);
                QTest::mouseClick(renew, Qt::LeftButton);
                QTRY_VERIFY(fixture.shows("recoveryCodesView"));
                QTest::qWait(50);
                save("shown");
                REQUIRE_CHILD(QPushButton, done, screen(), QStringLiteral("recoveryCodesDoneButton"), Among::Shown);
                QTest::mouseClick(done, Qt::LeftButton);
                QTRY_VERIFY(!fixture.shows("newRecoveryCodesDialog"));
            }
        }
        useCatalogue("en");
        CurrentTheme::apply(AppTheme::light());
    }

    void rendersInBothThemesAndLanguages_data()
    {
        QTest::addColumn<bool>("withPicture");
        QTest::newRow("initials") << false;
        QTest::newRow("picture") << true;
    }

    void rendersInBothThemesAndLanguages()
    {
        QFETCH(bool, withPicture);
        QVERIFY(QDir().mkpath(QStringLiteral(OBRALIN_SCREENSHOT_DIR)));
        if (withPicture)
            fixture.store->entries.insert("avatar_image", QString::fromLatin1(pngOf(QColor(0xE0, 0x7A, 0x5F)).toBase64()));
        fixture.server->on("GET", "/auth/sessions", Reply::json(200, annasDevices()));
        fixture.showSignedIn(Reply::json(200, anna));
        // Tall enough for the whole page, the devices included.
        screen()->resize(800, 1500);
        QTRY_VERIFY(fixture.shows("profileContent"));
        QTRY_COMPARE(screen()->findChildren<QWidget *>("sessionTile").size(), 4);
        for (const QString language : {"hu", "en"}) {
            useCatalogue(language);
            for (const auto &[name, theme] : {std::pair{"light", AppTheme::light()}, std::pair{"dark", AppTheme::dark()}}) {
                CurrentTheme::apply(theme);
                QTest::qWait(700);
                const QString file = QStringLiteral(OBRALIN_SCREENSHOT_DIR "/profile-%1-%2-%3.png")
                                         .arg(language, QLatin1StringView(name), QLatin1StringView(QTest::currentDataTag()));
                QVERIFY(screen()->grab().save(file));
            }
        }
        fixture.server->on("GET", "/auth/autologin", Reply::close());
        QTest::keyClick(screen(), Qt::Key_F5);
        QTRY_VERIFY(fixture.shows("profileErrorState"));
        QVERIFY(screen()->grab().save(QStringLiteral(OBRALIN_SCREENSHOT_DIR "/profile-error-en-dark-%1.png")
                                        .arg(QLatin1StringView(QTest::currentDataTag()))));
        useCatalogue("en");
        CurrentTheme::apply(AppTheme::light());
    }
};

QTEST_MAIN(TestProfileScreenshots)
#include "test_profile_screenshots.moc"
