#include "accessibility_check.h"
#include "await_task.h"
#include "core/localization/app_localizations.h"
#include "core/theme/app_fonts.h"
#include "core/theme/current_theme.h"
#include "core/ui/toggle_switch.h"
#include "core/ui/transient_message_host.h"
#include "features/auth/application/auth_controller.h"
#include "features/profile/application/profile_controller.h"
#include "features/profile/presentation/screens/profile_screen.h"
#include "features/profile/presentation/widgets/profile_section.h"
#include "in_memory_secure_store.h"
#include "stub_http_server.h"
#include "test_images.h"
#include "test_scope.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

using Reply = StubHttpServer::Reply;

namespace {

const QJsonObject anna{{"id", 7}, {"email", "anna@example.hu"}, {"full_name", "Kiss Anna"}, {"created_at", "2021-03-04T10:00:00Z"}};

} // namespace

// The profile screen through its real widgets, signed in through a restored session.
class TestProfileScreen : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<StubHttpServer> server;
    std::shared_ptr<InMemorySecureStore> store;
    std::unique_ptr<AppScope> scope;
    std::unique_ptr<ProfileScreen> screen;

    // The first answer restores the session, the second is the profile's own load.
    void showSignedIn(const Reply &profileReply)
    {
        scope = createSignedInScope(*server, store, anna);
        server->on("GET", "/auth/autologin", profileReply);
        screen = std::make_unique<ProfileScreen>(*scope);
        screen->resize(800, 900);
        screen->show();
    }

    template<typename Widget = QWidget>
    Widget *find(const QString &name) const
    {
        return screen->findChild<Widget *>(name);
    }

    bool shows(const QString &name) const
    {
        const QWidget *widget = find(name);
        return widget && widget->isVisible();
    }

private slots:
    void initTestCase() { QVERIFY(prepareAsStartUp()); }

    void init()
    {
        server = std::make_unique<StubHttpServer>();
        store = std::make_shared<InMemorySecureStore>();
    }

    void cleanup()
    {
        screen.reset();
        scope.reset();
    }

    // Until the first load answers the signed-in user stands in, so the content shows at once.
    void showsTheUsersRows()
    {
        showSignedIn(Reply::json(200, QJsonObject{{"id", 7}, {"email", "anna@example.hu"}, {"full_name", ""}, {"two_factor_enabled", true}}));
        QTRY_VERIFY(shows("profileContent"));
        QTRY_COMPARE(find<ProfileActionTile>("nameRow")->subtitle(), AppLocalizations::of().t(u"profile.nameEmpty"));
        QCOMPARE(find<ProfileActionTile>("emailRow")->subtitle(), QStringLiteral("anna@example.hu"));
        QVERIFY(find<ToggleSwitch>("twoFactorSwitch")->isChecked());
        QCOMPARE(find<ProfileActionTile>("twoFactorRow")->subtitle(), AppLocalizations::of().t(u"profile.enabled"));
    }

    // A failed refresh shows the error with its retry; the retry keeps the error on screen
    // until the service answers, and the content comes back.
    void errorStaysWhileTheRetryRuns()
    {
        showSignedIn(Reply::json(200, anna));
        QTRY_VERIFY(shows("profileContent"));
        server->on("GET", "/auth/autologin", Reply::json(503, QJsonObject{{"detail", "Karbantartás"}}));
        QTest::keyClick(screen.get(), Qt::Key_F5);
        QTRY_VERIFY(shows("profileErrorState"));
        QCOMPARE(find<QLabel>("profileErrorMessage")->text(), QStringLiteral("Karbantartás"));

        server->on("GET", "/auth/autologin", Reply::hang());
        QTest::mouseClick(find<QPushButton>("profileRetryButton"), Qt::LeftButton);
        QTRY_VERIFY(scope->read(profileControllerProvider).state().isRefreshing());
        QVERIFY(shows("profileErrorState"));
        QVERIFY(!shows("profileLoading"));
    }

    void appearanceChoicesWriteTheStore_data()
    {
        QTest::addColumn<QString>("choice");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("stored");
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
        auto *comboBox = find<QComboBox>(choice);
        QVERIFY(comboBox);
        // As a choice from the open list arrives.
        comboBox->setCurrentIndex(index);
        emit comboBox->activated(index);
        QTRY_COMPARE(store->entries.value(key), stored);
        useCatalogue("en");
    }

    void nothingStoredShowsTheDevicesChoices()
    {
        showSignedIn(Reply::json(200, anna));
        QTRY_VERIFY(shows("profileContent"));
        QCOMPARE(find<QComboBox>("themeChoice")->currentText(), AppLocalizations::of().t(u"theme.device"));
        QCOMPARE(find<QComboBox>("languageChoice")->currentText(), AppLocalizations::of().t(u"language.device"));
        QCOMPARE(find<ProfileActionTile>("languageRow")->subtitle(), AppLocalizations::of().t(u"language.device"));
    }

    // The appearance rows end in their choice and its arrow, with no line under them: the
    // drop-down's bottom edge is the row's own background.
    void appearanceDropDownsHaveNoUnderline()
    {
        showSignedIn(Reply::json(200, anna));
        QTRY_VERIFY(shows("profileContent"));
        for (const char *name : {"themeChoice", "languageChoice"}) {
            auto *choice = find<QComboBox>(name);
            // Without the focus ring, which a focused one shows all round.
            choice->clearFocus();
            QWidget *row = choice->parentWidget();
            const QImage picture = row->grab().toImage();
            const int bottom = choice->geometry().bottom();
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
        auto *signOut = find<ProfileActionTile>("signOutRow");
        QCOMPARE(signOut->focusPolicy(), Qt::StrongFocus);
        QTest::keyClick(signOut, Qt::Key(key));
        QTRY_COMPARE(scope->read(authControllerProvider).state().status(), AuthStatus::Unauthenticated);
    }

    // Pressing the switch only asks: what it shows follows the profile alone.
    void twoFactorSwitchDoesNotTurnByItself()
    {
        showSignedIn(Reply::json(200, anna));
        QTRY_VERIFY(shows("profileContent"));
        auto *toggle = find<ToggleSwitch>("twoFactorSwitch");
        QSignalSpy asked(toggle, &ToggleSwitch::changeRequested);
        QTest::mouseClick(toggle, Qt::LeftButton);
        QTest::keyClick(toggle, Qt::Key_Space);
        QCOMPARE(asked.count(), 2);
        QCOMPARE(asked.first().first().toBool(), true);
        QVERIFY(!toggle->isChecked());
    }

    // A screen reader's Toggle (AT-SPI, UI Automation) presses the switch like a click: the
    // setup dialog opens and the switch still shows two-factor off.
    void twoFactorSwitchsAccessibleActionOnlyAsks()
    {
        showSignedIn(Reply::json(200, anna));
        server->on("POST", "/auth/2fa/setup", Reply::hang());
        QTRY_VERIFY(shows("profileContent"));
        auto *toggle = find<ToggleSwitch>("twoFactorSwitch");
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(toggle);
        QVERIFY(accessible->actionInterface());
        QCOMPARE(accessible->actionInterface()->actionNames().first(), QAccessibleActionInterface::toggleAction());

        accessible->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        QTRY_VERIFY(shows("twoFactorSetupDialog"));
        QVERIFY(!toggle->isChecked());
        QVERIFY(!accessible->state().checked);
        QVERIFY(accessible->state().checkable);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY(!shows("twoFactorSetupDialog"));
        QVERIFY(!toggle->isChecked());
    }

    void rowsOpenTheirSheetOrDialog_data()
    {
        QTest::addColumn<QString>("opener");
        QTest::addColumn<QString>("modal");
        QTest::newRow("name") << "nameRow" << "editNameSheet";
        QTest::newRow("address") << "emailRow" << "changeEmailSheet";
        QTest::newRow("password") << "passwordRow" << "changePasswordSheet";
        QTest::newRow("two-factor switch") << "twoFactorSwitch" << "twoFactorSetupDialog";
    }

    // Each opens with the keyboard; leaving it with Esc confirms nothing and keeps the screen.
    void rowsOpenTheirSheetOrDialog()
    {
        QFETCH(QString, opener);
        QFETCH(QString, modal);
        showSignedIn(Reply::json(200, anna));
        server->on("POST", "/auth/2fa/setup", Reply::hang());
        QTRY_VERIFY(shows("profileContent"));
        QWidget *row = find(opener);
        row->setFocus();
        QTest::keyClick(row, Qt::Key_Space);
        QTRY_VERIFY(shows(modal));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY(!shows(modal));
        QVERIFY(shows("profileContent"));
        QVERIFY(TransientMessageHost::of(screen.get())->currentMessage().isEmpty());
        QVERIFY(!find<ToggleSwitch>("twoFactorSwitch")->isChecked());
    }

    // What a screen reader hears: every row, switch and drop-down by its name and state.
    void everyControlIsNamed()
    {
        showSignedIn(Reply::json(200, anna));
        QTRY_VERIFY(shows("profileContent"));
        const AppLocalizations &texts = AppLocalizations::of();
        QAccessibleInterface *toggle = QAccessible::queryAccessibleInterface(find("twoFactorSwitch"));
        QCOMPARE(toggle->text(QAccessible::Name), texts.t(u"profile.twoFactor"));
        QVERIFY(toggle->state().checkable);
        QVERIFY(!toggle->state().checked);
        QAccessibleInterface *signOut = QAccessible::queryAccessibleInterface(find("signOutRow"));
        QCOMPARE(signOut->role(), QAccessible::Button);
        QCOMPARE(signOut->text(QAccessible::Name), texts.t(u"home.logout"));
        QVERIFY(signOut->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
        // A drop-down is named by its row's title, the label it is the buddy of.
        for (const auto &[choice, title] : {std::pair{"themeChoice", u"profile.theme"}, std::pair{"languageChoice", u"profile.language"}}) {
            const auto labels = QAccessible::queryAccessibleInterface(find(choice))->relations(QAccessible::Label);
            QCOMPARE(labels.size(), 1);
            QCOMPARE(labels.first().first->text(QAccessible::Name), texts.t(title));
        }
        for (const char *row : {"nameRow", "emailRow", "passwordRow", "twoFactorRow", "themeRow", "languageRow"})
            QVERIFY2(!QAccessible::queryAccessibleInterface(find(row))->text(QAccessible::Name).isEmpty(), row);
    }

    // The screen in each of its states, as a screen reader meets it; the waiting and the
    // failure are heard, not only seen.
    void eachStateIsAccessible()
    {
        AccessibilityCheck check;
        // Signed in without a stored profile, the screen waits for the first load.
        scope = createTestScope(server->url(), store);
        server->on("GET", "/auth/autologin", Reply::hang());
        screen = std::make_unique<ProfileScreen>(*scope);
        screen->resize(800, 900);
        screen->show();
        QTRY_VERIFY(shows("profileLoading"));
        QAccessibleInterface *loading = QAccessible::queryAccessibleInterface(find("profileLoading"));
        QCOMPARE(loading->role(), QAccessible::ProgressBar);
        QVERIFY(loading->state().busy);
        VERIFY_ACCESSIBLE(check, screen.get());

        screen.reset();
        scope.reset();
        showSignedIn(Reply::json(200, anna));
        QTRY_VERIFY(shows("profileContent"));
        VERIFY_ACCESSIBLE(check, screen.get());

        server->on("GET", "/auth/autologin", Reply::json(503, QJsonObject{{"detail", "Karbantartás"}}));
        QTest::keyClick(screen.get(), Qt::Key_F5);
        QTRY_VERIFY(shows("profileErrorState"));
        VERIFY_ACCESSIBLE(check, screen.get());
        QVERIFY(check.announcements().contains(QStringLiteral("Karbantartás")));
        // The message was set before its page came on show: the announcer hears it as Qt does.
        QCOMPARE(check.announcerHeard(), check.announcements());

        // Back to the content, then a reload that keeps it on show under a turning indicator.
        server->on("GET", "/auth/autologin", Reply::json(200, anna));
        QTest::mouseClick(find<QPushButton>("profileRetryButton"), Qt::LeftButton);
        QTRY_VERIFY(shows("profileContent"));
        server->on("GET", "/auth/autologin", Reply::hang());
        QTest::keyClick(screen.get(), Qt::Key_F5);
        QTRY_VERIFY(shows("pullToRefreshIndicator"));
        QVERIFY(QAccessible::queryAccessibleInterface(find("pullToRefreshIndicator"))->state().busy);
        VERIFY_ACCESSIBLE(check, screen.get());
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
            store->entries.insert("avatar_image", QString::fromLatin1(pngOf(QColor(0xE0, 0x7A, 0x5F)).toBase64()));
        showSignedIn(Reply::json(200, anna));
        QTRY_VERIFY(shows("profileContent"));
        for (const QString language : {"hu", "en"}) {
            useCatalogue(language);
            for (const auto &[name, theme] : {std::pair{"light", AppTheme::light()}, std::pair{"dark", AppTheme::dark()}}) {
                CurrentTheme::apply(theme);
                QTest::qWait(700);
                const QString file = QStringLiteral(OBRALIN_SCREENSHOT_DIR "/profile-%1-%2-%3.png")
                                         .arg(language, QLatin1StringView(name), QLatin1StringView(QTest::currentDataTag()));
                QVERIFY(screen->grab().save(file));
            }
        }
        server->on("GET", "/auth/autologin", Reply::close());
        QTest::keyClick(screen.get(), Qt::Key_F5);
        QTRY_VERIFY(shows("profileErrorState"));
        QVERIFY(screen->grab().save(QStringLiteral(OBRALIN_SCREENSHOT_DIR "/profile-error-en-dark-%1.png")
                                        .arg(QLatin1StringView(QTest::currentDataTag()))));
        useCatalogue("en");
        CurrentTheme::apply(AppTheme::light());
    }
};

QTEST_MAIN(TestProfileScreen)
#include "test_profile_screen.moc"
