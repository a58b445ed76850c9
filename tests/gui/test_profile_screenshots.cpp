/*
 * Saves widget grabs of the profile screen's states as PNG files in OBRALIN_SCREENSHOT_DIR, one
 * for each of the two catalogues and the light and dark themes, using a ProfileScreenFixture
 * answered by a stub HTTP server. Each test creates the directory, registers stub replies, shows
 * the signed-in screen and waits for the named child it needs. It then loops language over theme,
 * grabbing after each switch. init and cleanup rebuild the fixture around every test, and each
 * test ends on the light theme (and the "en" catalogue where it switched), which later tests start
 * from.
 */
#include "core/localization/app_localizations.h"
#include "core/theme/app_theme.h"
#include "core/theme/current_theme.h"
#include "features/profile/presentation/widgets/animated_avatar.h"
#include "features/profile/presentation/widgets/profile_header.h"
#include "profile_screen_fixture.h"
#include "required_child.h"
#include "sessions_section_fixture.h"
#include "stub_http_server.h"
#include "test_images.h"
#include "test_scope.h"

#include <QAbstractAnimation>
#include <QDir>
#include <QImage>
#include <QJsonArray>
#include <QPushButton>
#include <QtTest>

using Reply = StubHttpServer::Reply;

// Renders the profile screen, its header, its recovery-code row, the new-codes dialog and the
// devices' section in both themes (and the screen in both built-in languages) to PNG files for people to look at
// (in OBRALIN_SCREENSHOT_DIR).
class TestProfileScreenshots : public QObject
{
    Q_OBJECT

private:
    // Shared by every test; init and cleanup set it up and tear it down, so nothing carries over
    // from one test to the next.
    ProfileScreenFixture fixture;

    // Raw pointer owned by the fixture; it dangles once the fixture is torn down or set up again.
    ProfileScreen *screen() const { return fixture.screen.get(); }

private slots:
    // Runs once before any test; if prepareAsStartUp fails, the whole run stops.
    void initTestCase() { QVERIFY(prepareAsStartUp()); }

    void init() { fixture.setUp(); }
    void cleanup() { fixture.tearDown(); }

    void rendersTheRecoveryCodeCountInBothThemesAndLanguages_data()
    {
        // Each row's tag becomes part of the file name, e.g.
        // profile-recovery-codes-warning-hu-dark.png for the second row.
        QTest::addColumn<int>("left");
        QTest::newRow("count") << 7;
        QTest::newRow("warning") << 2;
    }

    // Leaves profile-recovery-codes-<count|warning>-<language>-<theme>.png of the security section.
    void rendersTheRecoveryCodeCountInBothThemesAndLanguages()
    {
        QFETCH(int, left);
        QVERIFY(QDir().mkpath(QStringLiteral(OBRALIN_SCREENSHOT_DIR)));
        // Empty sessions list, so the screen's sessions request gets an answer without adding
        // tiles to the page.
        fixture.server->on("GET", "/auth/sessions", Reply::json(200, QJsonArray{}));
        fixture.showSignedIn(Reply::json(200, annaWithCodesLeft(left)));
        QTRY_VERIFY(fixture.shows("recoveryCodesRow"));
        // Only the security section is grabbed, not the whole screen.
        REQUIRE_CHILD(QWidget, section, screen(), QStringLiteral("securitySection"));
        // Two languages times two themes: four files per data row.
        for (const QString language : {"hu", "en"}) {
            useCatalogue(language);
            for (const auto &[name, theme] : {std::pair{"light", AppTheme::light()}, std::pair{"dark", AppTheme::dark()}}) {
                CurrentTheme::apply(theme);
                // Lets the event loop run for 700 ms after the switch, before the grab.
                QTest::qWait(700);
                const QString file = QStringLiteral(OBRALIN_SCREENSHOT_DIR "/profile-recovery-codes-%1-%2-%3.png")
                                         .arg(QLatin1StringView(QTest::currentDataTag()), language, QLatin1StringView(name));
                QVERIFY(section->grab().save(file));
            }
        }
        // Restores the catalogue and theme that the other tests start from.
        useCatalogue("en");
        CurrentTheme::apply(AppTheme::light());
    }

    // Leaves profile-new-codes-<form|shown>-<language>-<theme>.png: the new-codes dialog over the
    // screen with a code typed, then with the new codes.
    void rendersTheNewCodesFlowInBothThemesAndLanguages()
    {
        QVERIFY(QDir().mkpath(QStringLiteral(OBRALIN_SCREENSHOT_DIR)));
        fixture.server->on("GET", "/auth/sessions", Reply::json(200, QJsonArray{}));
        // The POST that the renew button sends is answered with newCodes under "recovery_codes";
        // this is what the "shown" grab displays.
        fixture.server->on("POST", "/auth/2fa/recovery-codes", Reply::json(200, QJsonObject{{"recovery_codes", QJsonArray::fromStringList(newCodes)}}));
        fixture.showSignedIn(Reply::json(200, annaWithCodesLeft(2)));
        for (const QString language : {"hu", "en"}) {
            useCatalogue(language);
            for (const auto &[name, theme] : {std::pair{"light", AppTheme::light()}, std::pair{"dark", AppTheme::dark()}}) {
                CurrentTheme::apply(theme);
                // language and the screen are reached by reference, while the theme name is copied
                // in; state picks "form" or "shown" in the file name.
                const auto save = [&, name](const char *state) {
                    QVERIFY(screen()->grab().save(QStringLiteral(OBRALIN_SCREENSHOT_DIR "/profile-new-codes-%1-%2-%3.png")
                                                    .arg(QLatin1StringView(state), language, QLatin1StringView(name))));
                };
                fixture.openNewCodesDialogAndType(QStringLiteral("123456"));
                save("form");
                // Looked up after the form grab and clicked to send the stubbed POST.
                REQUIRE_CHILD(QPushButton, renew, screen(), QStringLiteral("newRecoveryCodesButton"), Among::Shown);
                QTest::mouseClick(renew, Qt::LeftButton);
                QTRY_VERIFY(fixture.shows("recoveryCodesView"));
                // The codes view is already shown; the extra 50 ms runs the event loop once more
                // before the grab.
                QTest::qWait(50);
                save("shown");
                REQUIRE_CHILD(QPushButton, done, screen(), QStringLiteral("recoveryCodesDoneButton"), Among::Shown);
                QTest::mouseClick(done, Qt::LeftButton);
                // Waits until the dialog is gone, so the next language and theme opens it afresh;
                // the whole flow runs four times.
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
        // Must happen before showSignedIn so the screen starts with a stored avatar; the
        // "initials" row leaves the store without it.
        if (withPicture)
            fixture.store->entries.insert("avatar_image", QString::fromLatin1(pngOf(QColor(0xE0, 0x7A, 0x5F)).toBase64()));
        fixture.server->on("GET", "/auth/sessions", Reply::json(200, annasDevices()));
        fixture.showSignedIn(Reply::json(200, anna));
        // Tall enough for the whole page, the devices included.
        screen()->resize(800, 1500);
        QTRY_VERIFY(fixture.shows("profileContent"));
        // Four tiles must exist before grabbing, so the devices list is complete in every picture.
        QTRY_COMPARE(screen()->findChildren<QWidget *>("sessionTile").size(), 4);
        for (const QString language : {"hu", "en"}) {
            useCatalogue(language);
            for (const auto &[name, theme] : {std::pair{"light", AppTheme::light()}, std::pair{"dark", AppTheme::dark()}}) {
                CurrentTheme::apply(theme);
                QTest::qWait(700);
                // Order is language, theme, row tag, e.g. profile-en-dark-picture.png.
                const QString file = QStringLiteral(OBRALIN_SCREENSHOT_DIR "/profile-%1-%2-%3.png")
                                         .arg(language, QLatin1StringView(name), QLatin1StringView(QTest::currentDataTag()));
                QVERIFY(screen()->grab().save(file));
            }
        }
        // The autologin request is answered by closing the connection; after F5 the test waits for
        // profileErrorState.
        fixture.server->on("GET", "/auth/autologin", Reply::close());
        QTest::keyClick(screen(), Qt::Key_F5);
        QTRY_VERIFY(fixture.shows("profileErrorState"));
        // Taken once, after the loops, which end on "en" and the dark theme; hence the fixed
        // en-dark in the name.
        QVERIFY(screen()->grab().save(QStringLiteral(OBRALIN_SCREENSHOT_DIR "/profile-error-en-dark-%1.png")
                                        .arg(QLatin1StringView(QTest::currentDataTag()))));
        useCatalogue("en");
        CurrentTheme::apply(AppTheme::light());
    }

    // Leaves sessions-<language>-<theme>.png: the devices' section alone.
    void rendersTheSessionsInBothThemesAndLanguages()
    {
        QVERIFY(QDir().mkpath(QStringLiteral(OBRALIN_SCREENSHOT_DIR)));
        // Two sessions, the first flagged true and the second false, so both kinds of tile show.
        showSessionsSection(fixture, Reply::json(200, QJsonArray{session("s1", "Contoso Laptop 7", true), session("s2", "Pixel 8", false)}));
        // Counts only tiles shown in the window, not hidden ones.
        QTRY_COMPARE(shownChildren(fixture.window.get(), QStringLiteral("sessionTile")).size(), 2);
        for (const QString language : {"hu", "en"}) {
            useCatalogue(language);
            for (const auto &[name, theme] : {std::pair{"light", AppTheme::light()}, std::pair{"dark", AppTheme::dark()}}) {
                CurrentTheme::apply(theme);
                // One pass of the event loop instead of a timed wait, so the new theme is applied
                // before the grab.
                QCoreApplication::processEvents();
                QVERIFY(fixture.window->grab().save(QStringLiteral(OBRALIN_SCREENSHOT_DIR "/sessions-%1-%2.png").arg(language, QLatin1StringView(name))));
            }
        }
        useCatalogue("en");
        CurrentTheme::apply(AppTheme::light());
    }

    // Leaves profile-header-<theme>-<picture|initials>.png in OBRALIN_SCREENSHOT_DIR.
    void rendersInBothThemes()
    {
        QVERIFY(QDir().mkpath(QStringLiteral(OBRALIN_SCREENSHOT_DIR)));
        // First pass without a picture; the store entry is added only on the second pass, after
        // setUp rebuilt the fixture.
        for (const bool withPicture : {false, true}) {
            if (withPicture)
                fixture.store->entries.insert("avatar_image", QString::fromLatin1(pngOf(QColor(0x3A, 0x9D, 0x8F)).toBase64()));
            ProfileHeader *header = showProfileHeader(fixture, User({.id = "1",
                                                                     .fullName = u"Kiss Éva Anna"_qs,
                                                                     .email = "anna@example.hu",
                                                                     .avatarUrl = {},
                                                                     .twoFactorEnabled = false,
                                                                     .createdAt = QDateTime::fromString("2021-03-04T10:00:00Z", Qt::ISODate)}));
            REQUIRE_CHILD(QAbstractAnimation, entrance, header, QStringLiteral("entrance"));
            REQUIRE_CHILD(QAbstractAnimation, lightBand, header, QStringLiteral("lightBand"));
            REQUIRE_CHILD(QAbstractAnimation, pulse, header, QStringLiteral("pulse"));
            REQUIRE_CHILD(AnimatedAvatar, avatar, header, QStringLiteral("profileAvatarButton"));
            // Waits until the entrance animation has reached its end, so the header is at its
            // final layout.
            QTRY_COMPARE(entrance->currentTime(), entrance->duration());
            // The avatar has a picture exactly when one was stored: null on the first pass, not
            // null on the second.
            QTRY_COMPARE(avatar->picture().isNull(), !withPicture);
            // The pulse at its fullest and the band on the card; the avatar at rest, not focused.
            pulse->setCurrentTime(2400);
            lightBand->setCurrentTime(600);
            // Keeps focus styling out of the grab.
            avatar->clearFocus();
            for (const auto &[name, theme] : {std::pair{"light", AppTheme::light()}, std::pair{"dark", AppTheme::dark()}}) {
                CurrentTheme::apply(theme);
                QCoreApplication::processEvents();
                const QImage image = fixture.window->grab().toImage();
                // Corner colours fixed in every theme: inside the card's rounded corners.
                const QPoint topLeft = header->mapTo(fixture.window.get(), QPoint(16, 6));
                // Window pixel (2, 2) must equal the theme's background; the header point must
                // have blue below 0x50 in both themes.
                QCOMPARE(image.pixelColor(2, 2), theme.palette.background);
                QVERIFY(image.pixelColor(topLeft).blue() < 0x50);
                QVERIFY(image.save(QStringLiteral(OBRALIN_SCREENSHOT_DIR "/profile-header-%1-%2.png")
                                       .arg(QLatin1StringView(name), withPicture ? "picture" : "initials")));
            }
            // Rebuilds the fixture so the second pass shows a fresh header that reads the newly
            // stored picture.
            fixture.setUp();
        }
        // Only the theme is restored; this test never switches catalogue.
        CurrentTheme::apply(AppTheme::light());
    }
};

// Creates the application and runs the private slots in order; the moc include is needed because
// the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestProfileScreenshots)
#include "test_profile_screenshots.moc"
