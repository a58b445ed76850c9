/*
 * Drives the profile screen through a ProfileScreenFixture against a stub HTTP server. Each test
 * signs in with a canned profile reply, then checks the rows, the ways to refresh, errors and
 * their retry, modals that block reloads, appearance choices written to the store, recovery code
 * counts and renewal, the two-factor switch, and what accessibility sees. Routes are registered
 * with server->on, and tests rely on a later registration for the same method and path replacing
 * an earlier one, for example a hang after a 503. Controller state is read through fixture.scope
 * and widgets are found by object name, while QTRY macros poll for results that arrive
 * asynchronously.
 */
#include "accessibility_check.h"
#include "await_task.h"
#include "core/localization/app_localizations.h"
#include "core/theme/app_fonts.h"
#include "core/theme/current_theme.h"
#include "core/ui/error_banner.h"
#include "core/ui/icon_view.h"
#include "core/ui/pull_to_refresh_area.h"
#include "core/ui/toggle_switch.h"
#include "core/ui/transient_message_host.h"
#include "features/auth/application/auth_controller.h"
#include "desktop_key_bindings.h"
#include "features/profile/application/profile_controller.h"
#include "features/profile/application/sessions_controller.h"
#include "features/profile/presentation/widgets/profile_section.h"
#include "profile_screen_fixture.h"
#include "required_child.h"
#include "stub_http_server.h"
#include "test_scope.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QWheelEvent>
#include <QtTest>

using Reply = StubHttpServer::Reply;

namespace {

// Button clicks the title bar button, Pull sends a wheel event at the top of the content, and Key
// sends a key press with its modifiers.
enum class Refresh { Button, Pull, Key };
// NameSheetSending is the name sheet with its save request left unanswered, so it stays in its
// sending state.
enum class Modal { NameSheet, NameSheetSending, RecoveryCodes };

// Whether any fully opaque pixel of the picture is the colour.
bool paintsIn(const QImage &picture, const QColor &color)
{
    // pixel() returns ARGB, so a match needs the same alpha as the colour's rgba(); with an opaque
    // colour, semi-transparent edge pixels never match. The search stops at the first hit and
    // returns false on an empty picture.
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (picture.pixel(x, y) == color.rgba())
                return true;
        }
    }
    return false;
}

} // namespace

// The profile screen through its real widgets, signed in through a restored session.
class TestProfileScreen : public QObject
{
    Q_OBJECT

private:
    ProfileScreenFixture fixture;

    void showSignedIn(const Reply &profileReply) { fixture.showSignedIn(profileReply); }
    ProfileScreen *screen() const { return fixture.screen.get(); }
    bool shows(const QString &name) const { return fixture.shows(name); }

    // Reads the profile controller from the fixture's current scope; the scope is replaced when
    // the fixture signs in again.
    ProfileController &profile() const { return fixture.scope->read(profileControllerProvider); }

    // Signed in, with the profile and the devices loaded and the window taking keys.
    void showLoaded()
    {
        // The device list is answered with an empty array before signing in, so the devices load
        // finishes instead of hanging.
        fixture.server->on("GET", "/auth/sessions", Reply::json(200, QJsonArray{}));
        showSignedIn(Reply::json(200, anna));
        QTRY_VERIFY(shows("profileContent"));
        QTRY_VERIFY(!profile().state().isLoading());
        QTRY_VERIFY(!fixture.scope->read(sessionsControllerProvider).state().isLoading());
        // Keys are sent to the screen, so its window must be active before the tests that use
        // them.
        QVERIFY(QTest::qWaitForWindowActive(screen()));
    }

    // Two notches of the wheel up at the top of the content: pulled past the threshold.
    void pullDown() const
    {
        // The pull area has no object name, so it is found by its type alone.
        REQUIRE_CHILD(PullToRefreshArea, area, screen(), QString());
        QWidget *viewport = area->viewport();
        // The wheel event lands 20 pixels below the viewport's top edge, in the horizontal centre.
        const QPointF at(viewport->width() / 2.0, 20);
        // The vertical angle delta is 2 × 120 = 240, two notches upward, with no pixel delta, no
        // scroll phase and no inverted direction.
        QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, 2 * QWheelEvent::DefaultDeltasPerStep),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        // sendEvent delivers the event synchronously, so the pull has been handled by the time
        // this returns.
        QCoreApplication::sendEvent(viewport, &wheel);
    }

    // The name sheet, opened with the keyboard, with more typed after the name.
    QLineEdit *openNameSheetAndType()
    {
        // requireChild gives null when the row is not found, and the helper then returns null for
        // the caller's QVERIFY to catch.
        QWidget *row = requireChild(screen(), QStringLiteral("nameRow"));
        if (!row)
            return nullptr;
        row->setFocus();
        // Space on the focused row opens the sheet, as a click would.
        QTest::keyClick(row, Qt::Key_Space);
        // Among::Shown only considers visible widgets, so a hidden field from an earlier sheet is
        // never returned.
        auto *field = requireChild<QLineEdit>(screen(), QStringLiteral("nameFieldInput"), Among::Shown);
        if (field)
            QTest::keyClicks(field, QStringLiteral(" Kata"));
        return field;
    }

    void openNewCodesDialogAndType(const QString &code) { fixture.openNewCodesDialogAndType(code); }

    // Two-factor turned on through its dialog, which then shows the recovery codes.
    void openRecoveryCodes()
    {
        // Setup answers with a secret and its otpauth address; enabling answers with a single
        // recovery code.
        fixture.server->on("POST", "/auth/2fa/setup",
                           Reply::json(200, QJsonObject{{"secret", "JBFHX9CSUMMI2IFV"},
                                                        {"otpauth_uri", "otpauth://totp/Obralin:anna%40example.hu?secret=JBFHX9CSUMMI2IFV"}}));
        fixture.server->on("POST", "/auth/2fa/enable", Reply::json(200, QJsonObject{{"recovery_codes", QJsonArray{"k3v9-x2qa-m7pd-4hzt"}}}));
        REQUIRE_CHILD(QWidget, twoFactorSwitch, screen(), QStringLiteral("twoFactorSwitch"));
        QTest::mouseClick(twoFactorSwitch, Qt::LeftButton);
        QTRY_VERIFY(shows("twoFactorSetupForm"));
        REQUIRE_CHILD(QLineEdit, code, screen(), QStringLiteral("twoFactorCodeField"), Among::Shown);
        // Six digits are typed; the stub answers enable with success whatever the code is.
        QTest::keyClicks(code, QStringLiteral("123456"));
        REQUIRE_CHILD(QPushButton, enable, screen(), QStringLiteral("twoFactorEnableButton"), Among::Shown);
        QTest::mouseClick(enable, Qt::LeftButton);
        QTRY_VERIFY(shows("recoveryCodesView"));
    }

private slots:
    void initTestCase() { QVERIFY(prepareAsStartUp()); }

    void init() { fixture.setUp(); }
    void cleanup() { fixture.tearDown(); }

    // Until the first load answers the signed-in user stands in, so the content shows at once.
    void showsTheUsersRows()
    {
        // An empty full_name must show the localised empty-name subtitle, and two_factor_enabled
        // true must leave the switch checked.
        showSignedIn(Reply::json(200, QJsonObject{{"id", 7}, {"email", "anna@example.hu"}, {"full_name", ""}, {"two_factor_enabled", true}}));
        QTRY_VERIFY(shows("profileContent"));
        REQUIRE_CHILD(ProfileActionTile, nameRow, screen(), QStringLiteral("nameRow"));
        REQUIRE_CHILD(ProfileActionTile, emailRow, screen(), QStringLiteral("emailRow"));
        REQUIRE_CHILD(ToggleSwitch, twoFactorSwitch, screen(), QStringLiteral("twoFactorSwitch"));
        REQUIRE_CHILD(ProfileActionTile, twoFactorRow, screen(), QStringLiteral("twoFactorRow"));
        // QTRY because the row may still change when the profile load answers.
        QTRY_COMPARE(nameRow->subtitle(), AppLocalizations::of().t(u"profile.nameEmpty"));
        QCOMPARE(emailRow->subtitle(), QStringLiteral("anna@example.hu"));
        QVERIFY(twoFactorSwitch->isChecked());
        QCOMPARE(twoFactorRow->subtitle(), AppLocalizations::of().t(u"profile.enabled"));
    }

    // A failed refresh shows the error with its retry; the retry keeps the error on screen
    // until the service answers, and the content comes back.
    void errorStaysWhileTheRetryRuns()
    {
        showSignedIn(Reply::json(200, anna));
        QTRY_VERIFY(shows("profileContent"));
        // From here on the profile request fails with 503, and its "detail" text is what the error
        // view must show.
        fixture.server->on("GET", "/auth/autologin", Reply::json(503, QJsonObject{{"detail", "Karbantartás"}}));
        QTest::keyClick(screen(), Qt::Key_F5);
        QTRY_VERIFY(shows("profileErrorState"));
        REQUIRE_CHILD(QLabel, message, screen(), QStringLiteral("profileErrorMessage"));
        REQUIRE_CHILD(QPushButton, retry, screen(), QStringLiteral("profileRetryButton"));
        QCOMPARE(message->text(), QStringLiteral("Karbantartás"));

        // The retry's request never answers, so the controller stays refreshing and the test can
        // observe what is shown meanwhile.
        fixture.server->on("GET", "/auth/autologin", Reply::hang());
        QTest::mouseClick(retry, Qt::LeftButton);
        QTRY_VERIFY(fixture.scope->read(profileControllerProvider).state().isRefreshing());
        // During the retry the error view stays and the full-screen loading view does not replace
        // it.
        QVERIFY(shows("profileErrorState"));
        QVERIFY(!shows("profileLoading"));
    }

    void everyWayToRefreshReloadsTheProfileAndTheDevices_data()
    {
        using Desktop = DesktopKeyBindings::Desktop;
        QTest::addColumn<Refresh>("way");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<Desktop>("desktop");
        QTest::newRow("title bar button") << Refresh::Button << 0 << 0 << Desktop::Windows;
        QTest::newRow("pull") << Refresh::Pull << 0 << 0 << Desktop::Windows;
        QTest::newRow("F5") << Refresh::Key << int(Qt::Key_F5) << int(Qt::NoModifier) << Desktop::Windows;
        QTest::newRow("Ctrl+R") << Refresh::Key << int(Qt::Key_R) << int(Qt::ControlModifier) << Desktop::Windows;
        // Where the standard Refresh key is Ctrl+R itself.
        QTest::newRow("F5 on GNOME") << Refresh::Key << int(Qt::Key_F5) << int(Qt::NoModifier) << Desktop::Gnome;
        QTest::newRow("Ctrl+R on GNOME") << Refresh::Key << int(Qt::Key_R) << int(Qt::ControlModifier) << Desktop::Gnome;
    }

    // Each way starts the reload at once, seen by its indicator, and asks for both.
    void everyWayToRefreshReloadsTheProfileAndTheDevices()
    {
        QFETCH(Refresh, way);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(DesktopKeyBindings::Desktop, desktop);
        // Held for the rest of the test, so the chosen desktop's key bindings apply while the key
        // is sent.
        const DesktopKeyBindings bindings(desktop);
        showLoaded();
        // The request counts are taken after the initial load, so each check below asks for
        // exactly one more request.
        const qsizetype profileLoads = fixture.server->requestCount("GET", "/auth/autologin");
        const qsizetype deviceLoads = fixture.server->requestCount("GET", "/auth/sessions");
        // The reload's profile request hangs, so the refreshing state and its indicator stay
        // visible long enough to check.
        fixture.server->on("GET", "/auth/autologin", Reply::hang());

        REQUIRE_CHILD(QToolButton, refreshButton, screen(), QStringLiteral("profileRefreshButton"));
        switch (way) {
        case Refresh::Button:
            QTest::mouseClick(refreshButton, Qt::LeftButton);
            break;
        case Refresh::Pull:
            pullDown();
            break;
        case Refresh::Key:
            QTest::keyClick(screen(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
            break;
        }
        // Checked without polling: the reload must begin synchronously on the click, pull or key.
        QVERIFY(profile().state().isRefreshing());
        QTRY_VERIFY(shows("pullToRefreshIndicator"));
        QTRY_COMPARE(fixture.server->requestCount("GET", "/auth/autologin"), profileLoads + 1);
        // The device list must be requested again alongside the profile.
        QTRY_COMPARE(fixture.server->requestCount("GET", "/auth/sessions"), deviceLoads + 1);
    }

    // What nothing on screen told before: the title bar offers the reload, named, with its key.
    void theRefreshButtonTellsItsKey()
    {
        showLoaded();
        REQUIRE_CHILD(QToolButton, button, screen(), QStringLiteral("profileRefreshButton"));
        QVERIFY(button->isVisible());
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(button);
        QCOMPARE(accessible->role(), QAccessible::Button);
        // Each language is loaded in turn, so the name, tooltip and description are checked in
        // both catalogues.
        for (const QString language : {"hu", "en"}) {
            useCatalogue(language);
            const AppLocalizations &texts = AppLocalizations::of();
            // The window hears of the new language through the event loop.
            QTRY_COMPARE(accessible->text(QAccessible::Name), texts.t(u"profile.refresh"));
            // The tooltip names F5 as the shortcut, formatted from the catalogue's
            // refreshWithShortcut text.
            const QString tip = texts.format(u"profile.refreshWithShortcut", {{QStringLiteral("shortcut"), QStringLiteral("F5")}});
            QCOMPARE(button->toolTip(), tip);
            // The accessible description repeats the tooltip, so screen reader users also hear the
            // key.
            QCOMPARE(accessible->text(QAccessible::Description), tip);
        }
    }

    void keysDoNothingBehindAnOpenModal_data()
    {
        QTest::addColumn<Modal>("modal");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("name sheet, F5") << Modal::NameSheet << int(Qt::Key_F5) << int(Qt::NoModifier);
        QTest::newRow("name sheet, Ctrl+R") << Modal::NameSheet << int(Qt::Key_R) << int(Qt::ControlModifier);
        QTest::newRow("name sheet sending, F5") << Modal::NameSheetSending << int(Qt::Key_F5) << int(Qt::NoModifier);
        QTest::newRow("recovery codes, F5") << Modal::RecoveryCodes << int(Qt::Key_F5) << int(Qt::NoModifier);
    }

    // A reload started from behind would fail here, and the error view would take the sheet
    // with its typing, or the codes not yet saved, along with the content.
    void keysDoNothingBehindAnOpenModal()
    {
        QFETCH(Modal, modal);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        showLoaded();
        QPointer<QLineEdit> field;
        QString typed;
        // QVERIFY inside openRecoveryCodes only returns from that helper, so the failure must be
        // checked here before going on.
        if (modal == Modal::RecoveryCodes) {
            openRecoveryCodes();
            if (QTest::currentTestFailed())
                return;
        } else {
            field = openNameSheetAndType();
            QVERIFY(field);
            typed = field->text();
        }
        if (modal == Modal::NameSheetSending) {
            // The save request hangs, keeping the sheet in its sending state.
            fixture.server->on("PATCH", "/users/me", Reply::hang());
            REQUIRE_CHILD(QPushButton, save, screen(), QStringLiteral("saveNameButton"), Among::Shown);
            QTest::mouseClick(save, Qt::LeftButton);
            QTRY_COMPARE(fixture.server->requestCount("PATCH", "/users/me"), 1);
        }
        // If any reload did start it would fail with 503 and bring up the error view, which the
        // checks below would notice.
        fixture.server->on("GET", "/auth/autologin", Reply::json(503, QJsonObject{{"detail", "Karbantartás"}}));

        QTest::keyClick(screen(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        // Not loading proves the key started no reload behind the modal.
        QVERIFY(!profile().state().isLoading());
        QVERIFY(shows(modal == Modal::RecoveryCodes ? "recoveryCodesView" : "editNameSheet"));
        // QPointer becomes null if the field was destroyed; the recovery codes row has no field
        // and skips this check.
        if (field)
            QCOMPARE(field->text(), typed);
    }

    // A reload that fails while a sheet is open keeps the content the sheet stands on, and with
    // it what was typed; the error shows once the sheet has closed.
    void aFailedReloadWaitsUntilTheSheetHasClosed()
    {
        showLoaded();
        fixture.server->on("GET", "/auth/autologin", Reply::json(503, QJsonObject{{"detail", "Karbantartás"}}));
        // The reload fails with 503, and the sheet is opened before its answer arrives.
        QTest::keyClick(screen(), Qt::Key_F5);
        const QPointer<QLineEdit> field = openNameSheetAndType();
        QVERIFY(field);
        const QString typed = field->text();

        // Waits until the failure has settled in the controller while the sheet is still open.
        QTRY_VERIFY(profile().state().hasError() && !profile().state().isLoading());
        QVERIFY(shows("editNameSheet"));
        QCOMPARE(field->text(), typed);
        QVERIFY(shows("profileContent"));
        // The content stays underneath and the pull indicator is gone once the reload has ended.
        QVERIFY(!shows("pullToRefreshIndicator"));

        // Esc closes the sheet, and only then does the withheld error view appear.
        QTest::keyClick(field, Qt::Key_Escape);
        QTRY_VERIFY(shows("profileErrorState"));
        REQUIRE_CHILD(QLabel, errorMessage, screen(), QStringLiteral("profileErrorMessage"), Among::Shown);
        QCOMPARE(errorMessage->text(), QStringLiteral("Karbantartás"));
    }

    void appearanceChoicesWriteTheStore_data()
    {
        QTest::addColumn<QString>("choice");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("stored");
        // In the theme list index 2 is dark and 0 follows the device; in the language list index 1
        // is Hungarian.
        QTest::newRow("dark theme") << "themeChoice" << 2 << "theme_mode" << "dark";
        QTest::newRow("device theme") << "themeChoice" << 0 << "theme_mode" << "system";
        QTest::newRow("hungarian") << "languageChoice" << 1 << "locale_code" << "hu";
    }

    void appearanceChoicesWriteTheStore()
    {
        QFETCH(QString, choice);
        QFETCH(int, index);
        QFETCH(QString, key);
        QFETCH(QString, stored);
        showSignedIn(Reply::json(200, anna));
        QTRY_VERIFY(shows("profileContent"));
        REQUIRE_CHILD(QComboBox, comboBox, screen(), choice);
        // As a choice from the open list arrives.
        comboBox->setCurrentIndex(index);
        // setCurrentIndex does not emit activated, so the signal is sent by hand, as a pick by the
        // user would send it.
        emit comboBox->activated(index);
        // Each choice must reach the store under its key: "theme_mode" with "dark" or "system", or
        // "locale_code" with "hu".
        QTRY_COMPARE(fixture.store->entries.value(key), stored);
        // Switches back to English, so the Hungarian row does not change the language seen by
        // later tests.
        useCatalogue("en");
    }

    void nothingStoredShowsTheDevicesChoices()
    {
        showSignedIn(Reply::json(200, anna));
        QTRY_VERIFY(shows("profileContent"));
        REQUIRE_CHILD(QComboBox, themeChoice, screen(), QStringLiteral("themeChoice"));
        REQUIRE_CHILD(QComboBox, languageChoice, screen(), QStringLiteral("languageChoice"));
        REQUIRE_CHILD(ProfileActionTile, languageRow, screen(), QStringLiteral("languageRow"));
        // With nothing stored, both drop-downs and the language row show the device entries.
        QCOMPARE(themeChoice->currentText(), AppLocalizations::of().t(u"theme.device"));
        QCOMPARE(languageChoice->currentText(), AppLocalizations::of().t(u"language.device"));
        QCOMPARE(languageRow->subtitle(), AppLocalizations::of().t(u"language.device"));
    }

    // The appearance rows end in their choice and its arrow, with no line under them: the
    // drop-down's bottom edge is the row's own background.
    void appearanceDropDownsHaveNoUnderline()
    {
        showSignedIn(Reply::json(200, anna));
        QTRY_VERIFY(shows("profileContent"));
        for (const QString name : {"themeChoice", "languageChoice"}) {
            REQUIRE_CHILD(QComboBox, choice, screen(), name);
            // Without the focus ring, which a focused one shows all round.
            choice->clearFocus();
            QWidget *row = choice->parentWidget();
            const QImage picture = row->grab().toImage();
            const int bottom = choice->geometry().bottom();
            // The pixel under the combo box's centre on its bottom edge must match the row's
            // background 4 pixels to the left of the box.
            QCOMPARE(picture.pixelColor(choice->geometry().center().x(), bottom), picture.pixelColor(choice->x() - 4, bottom));
        }
    }

    void signOutRowSignsOutAtOnceWithTheKeyboard_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("enter") << int(Qt::Key_Return);
        QTest::newRow("space") << int(Qt::Key_Space);
    }

    void signOutRowSignsOutAtOnceWithTheKeyboard()
    {
        QFETCH(int, key);
        showSignedIn(Reply::json(200, anna));
        QTRY_VERIFY(shows("profileContent"));
        REQUIRE_CHILD(ProfileActionTile, signOut, screen(), QStringLiteral("signOutRow"));
        // StrongFocus lets the row take the focus from both Tab and a click.
        QCOMPARE(signOut->focusPolicy(), Qt::StrongFocus);
        QTest::keyClick(signOut, Qt::Key(key));
        // A single key press signs out, with no confirmation step, ending in Unauthenticated.
        QTRY_COMPARE(fixture.scope->read(authControllerProvider).state().status(), AuthStatus::Unauthenticated);
    }

    void theRecoveryCodesRowTellsHowManyAreLeft_data()
    {
        QTest::addColumn<QJsonObject>("user");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<bool>("warning");
        // The expected text is pluralised on the total and filled in with the number left, for
        // example 3 of 10.
        const auto left = [](int count, int total) {
            return AppLocalizations::of().plural(u"profile.recoveryCodesLeft", total, {{QStringLiteral("left"), count}});
        };
        // A count of 7 while two-factor is off must still hide the row.
        QJsonObject countedButOff = annaWithCodesLeft(7);
        countedButOff.insert("two_factor_enabled", false);
        QJsonObject oneOfOne = annaWithCodesLeft(1);
        oneOfOne.insert("recovery_codes_total", 1);
        QTest::newRow("two-factor off") << anna << false << "" << false;
        QTest::newRow("two-factor off, a count regardless") << countedButOff << false << "" << false;
        // A profile with no count shows the row with an empty subtitle and no warning.
        QTest::newRow("a service that does not count") << annaWithCodesLeft(std::nullopt) << true << "" << false;
        QTest::newRow("all left") << annaWithCodesLeft(10) << true << left(10, 10) << false;
        QTest::newRow("three left") << annaWithCodesLeft(3) << true << left(3, 10) << false;
        // Two left is the highest count that warns; three does not.
        QTest::newRow("two left") << annaWithCodesLeft(2) << true << left(2, 10) << true;
        QTest::newRow("none left") << annaWithCodesLeft(0) << true << left(0, 10) << true;
        // With a total of 1, the singular English form is expected exactly.
        QTest::newRow("one of one") << oneOfOne << true << "1 of 1 recovery code left" << true;
    }

    // Shown only while two-factor is on; at two or fewer left it warns, not by colour alone:
    // a warning sign takes the key's place and screen readers hear the warning.
    void theRecoveryCodesRowTellsHowManyAreLeft()
    {
        QFETCH(QJsonObject, user);
        QFETCH(bool, shown);
        QFETCH(QString, subtitle);
        QFETCH(bool, warning);
        showSignedIn(Reply::json(200, user));
        QTRY_VERIFY(shows("profileContent"));
        QTRY_VERIFY(!profile().state().isLoading());
        // The controller's parsed recovery codes must equal User::fromJson's parse of the same
        // object.
        QCOMPARE(profile().state().currentValue()->recoveryCodes(), User::fromJson(user).recoveryCodes());
        REQUIRE_CHILD(ProfileActionTile, row, screen(), QStringLiteral("recoveryCodesRow"));
        REQUIRE_CHILD(QLabel, subtitleLabel, row, QStringLiteral("tileSubtitle"));
        // The icon has no object name and is found by type inside the row.
        REQUIRE_CHILD(IconView, icon, row, QString());

        QCOMPARE(isShown(row), shown);
        if (!shown)
            return;
        QCOMPARE(row->subtitle(), subtitle);
        QCOMPARE(row->isWarning(), warning);
        // The themeRole property decides the subtitle's style: "danger" when warning, "muted"
        // otherwise.
        QCOMPARE(subtitleLabel->property("themeRole").toString(), QString::fromLatin1(warning ? "danger" : "muted"));
        // The warning sign is drawn in the theme's exact danger colour, and only when warning.
        QCOMPARE(paintsIn(icon->grab().toImage(), appColors().danger), warning);
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(row);
        QCOMPARE(accessible->role(), QAccessible::Button);
        QCOMPARE(accessible->text(QAccessible::Name), AppLocalizations::of().t(u"profile.newRecoveryCodes"));
        const QString description = accessible->text(QAccessible::Description);
        // The description starts with the subtitle and is empty when there is none.
        QVERIFY(subtitle.isEmpty() ? description.isEmpty() : description.startsWith(subtitle));
        // The low-codes warning text appears in the description only when the row warns.
        QCOMPARE(description.contains(AppLocalizations::of().t(u"profile.recoveryCodesLow")), warning);
    }

    // Renewed from the row, the codes count as all left; the old count and its warning go.
    void newCodesFromTheRowAreCountedAsAllLeft()
    {
        fixture.server->on("GET", "/auth/sessions", Reply::json(200, QJsonArray{}));
        // Renewing answers with the newCodes list.
        fixture.server->on("POST", "/auth/2fa/recovery-codes", Reply::json(200, QJsonObject{{"recovery_codes", QJsonArray::fromStringList(newCodes)}}));
        showSignedIn(Reply::json(200, annaWithCodesLeft(1)));
        QTRY_VERIFY(shows("profileContent"));
        REQUIRE_CHILD(ProfileActionTile, row, screen(), QStringLiteral("recoveryCodesRow"));
        // One code left makes the row warn before renewing.
        QTRY_VERIFY(row->isWarning());
        openNewCodesDialogAndType(QStringLiteral("123456"));
        REQUIRE_CHILD(QPushButton, renew, screen(), QStringLiteral("newRecoveryCodesButton"), Among::Shown);
        QTest::mouseClick(renew, Qt::LeftButton);
        QTRY_VERIFY(shows("recoveryCodesView"));
        // Exactly one renewal request was sent.
        QCOMPARE(fixture.server->requestCount("POST", "/auth/2fa/recovery-codes"), 1);

        REQUIRE_CHILD(QPushButton, done, screen(), QStringLiteral("recoveryCodesDoneButton"), Among::Shown);
        QTest::mouseClick(done, Qt::LeftButton);
        QTRY_VERIFY(!shows("newRecoveryCodesDialog"));
        QTRY_COMPARE(TransientMessageHost::of(screen())->currentMessage(), AppLocalizations::of().t(u"profile.recoveryCodesRenewed"));
        REQUIRE_CHILD(ProfileActionTile, renewedRow, screen(), QStringLiteral("recoveryCodesRow"));
        // After renewing, the row must read 10 left of 10 without a warning, whatever count the
        // profile had before.
        QCOMPARE(renewedRow->subtitle(),
                 AppLocalizations::of().plural(u"profile.recoveryCodesLeft", 10, {{QStringLiteral("left"), 10}}));
        QVERIFY(!renewedRow->isWarning());
    }

    // A service from before the call answers 404: the dialog shows that failure and stays.
    void newCodesFromAnOlderServiceFailInTheDialog()
    {
        // The service answers the renewal with 404, and the banner must show its detail text.
        fixture.server->on("POST", "/auth/2fa/recovery-codes", Reply::json(404, QJsonObject{{"detail", "Not Found"}}));
        showSignedIn(Reply::json(200, annaWithCodesLeft(std::nullopt)));
        QTRY_VERIFY(shows("profileContent"));
        openNewCodesDialogAndType(QStringLiteral("123456"));
        REQUIRE_CHILD(QPushButton, renew, screen(), QStringLiteral("newRecoveryCodesButton"), Among::Shown);
        QTest::mouseClick(renew, Qt::LeftButton);

        // Polled because the banner shows only after the answer arrives; the REQUIRE_CHILD after
        // it does not wait.
        QTRY_VERIFY(isShown(childNamed(screen(), QStringLiteral("twoFactorError"), Among::Shown)));
        REQUIRE_CHILD(ErrorBanner, banner, screen(), QStringLiteral("twoFactorError"), Among::Shown);
        QCOMPARE(banner->message(), QStringLiteral("Not Found"));
        QVERIFY(shows("newRecoveryCodesForm"));
        // A failure must not produce a success message.
        QVERIFY(TransientMessageHost::of(screen())->currentMessage().isEmpty());
    }

    // Pressing the switch only asks: what it shows follows the profile alone.
    void twoFactorSwitchDoesNotTurnByItself()
    {
        showSignedIn(Reply::json(200, anna));
        QTRY_VERIFY(shows("profileContent"));
        REQUIRE_CHILD(ToggleSwitch, toggle, screen(), QStringLiteral("twoFactorSwitch"));
        // changeRequested records what the switch asked for without changing it.
        QSignalSpy asked(toggle, &ToggleSwitch::changeRequested);
        QTest::mouseClick(toggle, Qt::LeftButton);
        QTest::keyClick(toggle, Qt::Key_Space);
        // Both a click and Space must ask.
        QCOMPARE(asked.count(), 2);
        // The first request asks to turn two-factor on, since the profile has it off.
        QCOMPARE(asked.first().first().toBool(), true);
        // The switch stays off, because the profile it follows has not changed.
        QVERIFY(!toggle->isChecked());
    }

    // A screen reader's Toggle (AT-SPI, UI Automation) presses the switch like a click: the
    // setup dialog opens and the switch still shows two-factor off.
    void twoFactorSwitchsAccessibleActionOnlyAsks()
    {
        showSignedIn(Reply::json(200, anna));
        // Setup hangs, so the dialog stays open and waits.
        fixture.server->on("POST", "/auth/2fa/setup", Reply::hang());
        QTRY_VERIFY(shows("profileContent"));
        REQUIRE_CHILD(ToggleSwitch, toggle, screen(), QStringLiteral("twoFactorSwitch"));
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(toggle);
        QVERIFY(accessible->actionInterface());
        // Toggle must be the first action listed, which is the one screen readers offer.
        QCOMPARE(accessible->actionInterface()->actionNames().first(), QAccessibleActionInterface::toggleAction());

        accessible->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        QTRY_VERIFY(shows("twoFactorSetupDialog"));
        QVERIFY(!toggle->isChecked());
        // Both the accessible state and the widget stay unchecked while the dialog is open.
        QVERIFY(!accessible->state().checked);
        QVERIFY(accessible->state().checkable);
        // Esc goes to whichever widget inside the dialog holds the focus.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY(!shows("twoFactorSetupDialog"));
        QVERIFY(!toggle->isChecked());
    }

    void rowsOpenTheirSheetOrDialog_data()
    {
        QTest::addColumn<QString>("opener");
        QTest::addColumn<QString>("modal");
        QTest::addColumn<bool>("twoFactor");
        QTest::newRow("name") << "nameRow" << "editNameSheet" << false;
        QTest::newRow("address") << "emailRow" << "changeEmailSheet" << false;
        QTest::newRow("password") << "passwordRow" << "changePasswordSheet" << false;
        QTest::newRow("two-factor switch") << "twoFactorSwitch" << "twoFactorSetupDialog" << false;
        // The recovery codes row only exists with two-factor on, so this row signs in with codes
        // counted.
        QTest::newRow("new recovery codes") << "recoveryCodesRow" << "newRecoveryCodesDialog" << true;
    }

    // Each opens with the keyboard; leaving it with Esc confirms nothing and keeps the screen.
    void rowsOpenTheirSheetOrDialog()
    {
        QFETCH(QString, opener);
        QFETCH(QString, modal);
        QFETCH(bool, twoFactor);
        showSignedIn(Reply::json(200, twoFactor ? annaWithCodesLeft(7) : anna));
        // Setup hangs, so the setup dialog stays open until Esc.
        fixture.server->on("POST", "/auth/2fa/setup", Reply::hang());
        QTRY_VERIFY(shows("profileContent"));
        REQUIRE_CHILD(QWidget, row, screen(), opener);
        REQUIRE_CHILD(ToggleSwitch, twoFactorSwitch, screen(), QStringLiteral("twoFactorSwitch"));
        // Waits for the switch to follow the loaded profile before opening anything.
        QTRY_COMPARE(twoFactorSwitch->isChecked(), twoFactor);
        row->setFocus();
        QTest::keyClick(row, Qt::Key_Space);
        QTRY_VERIFY(shows(modal));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY(!shows(modal));
        QVERIFY(shows("profileContent"));
        // Leaving with Esc shows no message and leaves the switch as it was.
        QVERIFY(TransientMessageHost::of(screen())->currentMessage().isEmpty());
        QCOMPARE(twoFactorSwitch->isChecked(), twoFactor);
    }

    // What a screen reader hears: every row, switch and drop-down by its name and state.
    void everyControlIsNamed()
    {
        showSignedIn(Reply::json(200, anna));
        QTRY_VERIFY(shows("profileContent"));
        const AppLocalizations &texts = AppLocalizations::of();
        REQUIRE_CHILD(QWidget, twoFactorSwitch, screen(), QStringLiteral("twoFactorSwitch"));
        REQUIRE_CHILD(QWidget, signOutRow, screen(), QStringLiteral("signOutRow"));
        QAccessibleInterface *toggle = QAccessible::queryAccessibleInterface(twoFactorSwitch);
        QCOMPARE(toggle->text(QAccessible::Name), texts.t(u"profile.twoFactor"));
        QVERIFY(toggle->state().checkable);
        QVERIFY(!toggle->state().checked);
        QAccessibleInterface *signOut = QAccessible::queryAccessibleInterface(signOutRow);
        QCOMPARE(signOut->role(), QAccessible::Button);
        QCOMPARE(signOut->text(QAccessible::Name), texts.t(u"home.logout"));
        QVERIFY(signOut->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
        // A drop-down is named by its row's title, the label it is the buddy of.
        for (const auto &[choice, title] : {std::pair{"themeChoice", u"profile.theme"}, std::pair{"languageChoice", u"profile.language"}}) {
            REQUIRE_CHILD(QWidget, comboBox, screen(), QString::fromLatin1(choice));
            const auto labels = QAccessible::queryAccessibleInterface(comboBox)->relations(QAccessible::Label);
            QCOMPARE(labels.size(), 1);
            QCOMPARE(labels.first().first->text(QAccessible::Name), texts.t(title));
        }
        for (const char *name : {"nameRow", "emailRow", "passwordRow", "twoFactorRow", "themeRow", "languageRow"}) {
            REQUIRE_CHILD(QWidget, row, screen(), QString::fromLatin1(name));
            // Each row has a non-empty accessible name; the row's name is printed when the check
            // fails.
            QVERIFY2(!QAccessible::queryAccessibleInterface(row)->text(QAccessible::Name).isEmpty(), name);
        }
    }

    // The screen in each of its states, as a screen reader meets it; the waiting and the
    // failure are heard, not only seen.
    void eachStateIsAccessible()
    {
        // Collects the announcements made while the screen moves through its states.
        AccessibilityCheck check;
        // Signed in without a stored profile, the screen waits for the first load.
        fixture.scope = createTestScope(fixture.server->url(), fixture.store);
        fixture.server->on("GET", "/auth/autologin", Reply::hang());
        fixture.screen = std::make_unique<ProfileScreen>(*fixture.scope);
        // The screen is given a fixed 800 by 900 size before it is shown.
        screen()->resize(800, 900);
        screen()->show();
        QTRY_VERIFY(shows("profileLoading"));
        REQUIRE_CHILD(QWidget, loadingIndicator, screen(), QStringLiteral("profileLoading"));
        QAccessibleInterface *loading = QAccessible::queryAccessibleInterface(loadingIndicator);
        QCOMPARE(loading->role(), QAccessible::ProgressBar);
        QVERIFY(loading->state().busy);
        VERIFY_ACCESSIBLE(check, screen());

        // The screen was built on this scope, so it is destroyed before the scope.
        fixture.screen.reset();
        fixture.scope.reset();
        showSignedIn(Reply::json(200, anna));
        QTRY_VERIFY(shows("profileContent"));
        VERIFY_ACCESSIBLE(check, screen());

        fixture.server->on("GET", "/auth/autologin", Reply::json(503, QJsonObject{{"detail", "Karbantartás"}}));
        QTest::keyClick(screen(), Qt::Key_F5);
        QTRY_VERIFY(shows("profileErrorState"));
        VERIFY_ACCESSIBLE(check, screen());
        // The error's detail text must be among the announcements.
        QVERIFY(check.announcements().contains(QStringLiteral("Karbantartás")));
        // The message was set before its page came on show: the announcer hears it as Qt does.
        QCOMPARE(check.announcerHeard(), check.announcements());

        // Back to the content, then a reload that keeps it on show under a turning indicator.
        fixture.server->on("GET", "/auth/autologin", Reply::json(200, anna));
        // The retry now gets a good answer and brings the content back.
        REQUIRE_CHILD(QPushButton, retry, screen(), QStringLiteral("profileRetryButton"));
        QTest::mouseClick(retry, Qt::LeftButton);
        QTRY_VERIFY(shows("profileContent"));
        // The next reload hangs, so the content stays on show under the busy indicator.
        fixture.server->on("GET", "/auth/autologin", Reply::hang());
        QTest::keyClick(screen(), Qt::Key_F5);
        QTRY_VERIFY(shows("pullToRefreshIndicator"));
        REQUIRE_CHILD(QWidget, refreshing, screen(), QStringLiteral("pullToRefreshIndicator"));
        // The indicator must report itself as busy to accessibility tools.
        QVERIFY(QAccessible::queryAccessibleInterface(refreshing)->state().busy);
        VERIFY_ACCESSIBLE(check, screen());
    }
};

// QTEST_MAIN creates the application and runs the slots; the moc include is needed because the
// Q_OBJECT class is defined in this file.
QTEST_MAIN(TestProfileScreen)
#include "test_profile_screen.moc"
