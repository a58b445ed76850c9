#include "app/tamrel_app.h"
#include "accessibility_check.h"
#include "await_task.h"
#include "core/localization/app_localizations.h"
#include "core/router/app_router.h"
#include "core/theme/app_fonts.h"
#include "core/theme/current_theme.h"
#include "core/ui/auth_text_field.h"
#include "core/ui/error_banner.h"
#include "core/ui/loading_button.h"
#include "core/ui/modal_overlay.h"
#include "core/ui/transient_message_host.h"
#include "core/utils/validators.h"
#include "features/auth/application/auth_controller.h"
#include "features/profile/presentation/widgets/profile_sheets.h"
#include "in_memory_secure_store.h"
#include "required_child.h"
#include "stub_http_server.h"
#include "test_scope.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

#include <algorithm>

using Reply = StubHttpServer::Reply;

namespace {

enum class Sheet { Name, Email, Password };

// What the user types, field by field, in order.
using Typing = QList<std::pair<QString, QString>>;

const QJsonObject anna{{"id", 7}, {"email", "anna@example.hu"}, {"full_name", "Kiss Anna"}, {"created_at", "2021-03-04T10:00:00Z"}};
const QString refusal = QStringLiteral("A jelenlegi jelszó hibás.");
const QStringList changePaths{"/users/me", "/auth/change-email", "/auth/change-password"};

} // namespace

// The profile's edit sheets through their real widgets, opened from the profile screen of a
// signed-in window against a scripted service.
class TestProfileSheets : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<StubHttpServer> server;
    std::shared_ptr<InMemorySecureStore> store;
    std::unique_ptr<AppScope> scope;
    std::unique_ptr<TamrelApp> window;
    // The name row; the profile screen may rebuild its rows when the user changes.
    QPointer<QWidget> opener;

    AppRouter &router() { return scope->read(routerProvider); }

    QCoro::Task<std::optional<bool>> open(Sheet sheet, const QString &currentEmail = anna["email"].toString())
    {
        switch (sheet) {
        case Sheet::Name:
            return showEditNameSheet(opener, *scope, anna["full_name"].toString());
        case Sheet::Email:
            return showChangeEmailSheet(opener, *scope, currentEmail);
        case Sheet::Password:
            break;
        }
        return showChangePasswordSheet(opener, *scope);
    }

    static QString submitButton(Sheet sheet)
    {
        switch (sheet) {
        case Sheet::Name:
            return QStringLiteral("saveNameButton");
        case Sheet::Email:
            return QStringLiteral("sendConfirmationButton");
        case Sheet::Password:
            break;
        }
        return QStringLiteral("changePasswordButton");
    }

    bool sheetOpen() const { return childNamed<ModalOverlay>(window.get(), QString()) != nullptr; }

    // Replaces what each field holds, as the user would.
    void type(const Typing &typing)
    {
        for (const auto &[field, text] : typing) {
            REQUIRE_CHILD(QLineEdit, input, window.get(), field + QStringLiteral("Input"));
            input->clear();
            QTest::keyClicks(input, text);
        }
    }

    void submit(Sheet sheet)
    {
        REQUIRE_CHILD(LoadingButton, button, window.get(), submitButton(sheet));
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // Requests of the sheets only: the profile screen beneath loads on its own.
    qsizetype changesSent() const
    {
        return std::ranges::count_if(server->requests(), [](const StubHttpServer::Request &request) {
            return changePaths.contains(request.target.path());
        });
    }
    void pressEscape() { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); }

    // The catalogue's change and the layouts it asks for are posted; they are done before a
    // check or a picture looks at the result.
    static void switchLanguage(const QString &code)
    {
        useCatalogue(code);
        QCoreApplication::sendPostedEvents();
    }

    static void addSheetColumn() { QTest::addColumn<Sheet>("sheet"); }

    static void eachSheet()
    {
        addSheetColumn();
        QTest::newRow("name") << Sheet::Name;
        QTest::newRow("email") << Sheet::Email;
        QTest::newRow("password") << Sheet::Password;
    }

    // Typing that passes every check of the sheet.
    static Typing validTyping(Sheet sheet)
    {
        switch (sheet) {
        case Sheet::Name:
            return {{"nameField", "Nagy Bela"}};
        case Sheet::Email:
            return {{"newEmailField", "bela@example.hu"}, {"currentPasswordField", "old password"}};
        case Sheet::Password:
            break;
        }
        return {{"currentPasswordField", "old password"}, {"newPasswordField", "new password"}, {"confirmPasswordField", "new password"}};
    }

private slots:
    void initTestCase()
    {
        QVERIFY(AppFonts::load());
        awaitTask(AppLocalizations::loadSupportedLanguages());
        // The rows' expected texts are read before each test starts.
        useCatalogue("en");
    }

    // The window shows the profile on top of home, as when the user opened it.
    void init()
    {
        useCatalogue("en");
        CurrentTheme::apply(AppTheme::light());
        server = std::make_unique<StubHttpServer>();
        store = std::make_shared<InMemorySecureStore>();
        store->entries.insert("access_token", "header.payload.signature");
        server->on("GET", "/auth/autologin", Reply::json(200, anna));
        scope = createTestScope(server->url(), store);
        window = std::make_unique<TamrelApp>(*scope);
        window->resize(600, 820);
        window->show();
        QTRY_COMPARE(router().location(), QStringLiteral("/"));
        router().push(QStringLiteral("/profile"));
        QTRY_VERIFY(isShown(childNamed(window.get(), QStringLiteral("nameRow"))));
        REQUIRE_CHILD(QWidget, nameRow, window.get(), QStringLiteral("nameRow"));
        opener = nameRow;
        opener->setFocus();
    }

    void cleanup()
    {
        window.reset();
        scope.reset();
        server.reset();
    }

    void aFailedCheckShowsUnderTheFieldAndSendsNothing_data()
    {
        addSheetColumn();
        QTest::addColumn<Typing>("typing");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("message");
        const QString name = AppLocalizations::of().t(u"auth.nameFieldLabel");
        QTest::newRow("name of spaces") << Sheet::Name << Typing{{"nameField", "   "}} << "nameField"
                                        << *Validators::requiredField(QString(), name);
        QTest::newRow("malformed address") << Sheet::Email << Typing{{"newEmailField", "bela@"}, {"currentPasswordField", "old password"}}
                                           << "newEmailField" << *Validators::email(QStringLiteral("bela@"));
        QTest::newRow("short current password, email sheet")
            << Sheet::Email << Typing{{"newEmailField", "bela@example.hu"}, {"currentPasswordField", "short"}} << "currentPasswordField"
            << *Validators::password(QStringLiteral("short"));
        QTest::newRow("short current password, password sheet")
            << Sheet::Password
            << Typing{{"currentPasswordField", "short"}, {"newPasswordField", "new password"}, {"confirmPasswordField", "new password"}}
            << "currentPasswordField" << *Validators::password(QStringLiteral("short"));
        QTest::newRow("confirmation differs")
            << Sheet::Password
            << Typing{{"currentPasswordField", "old password"}, {"newPasswordField", "new password"}, {"confirmPasswordField", "new passwort"}}
            << "confirmPasswordField" << *Validators::confirmPassword(QStringLiteral("new passwort"), QStringLiteral("new password"));
    }

    void aFailedCheckShowsUnderTheFieldAndSendsNothing()
    {
        QFETCH(Sheet, sheet);
        QFETCH(Typing, typing);
        QFETCH(QString, field);
        QFETCH(QString, message);
        QCoro::Task<std::optional<bool>> opened = open(sheet);
        REQUIRE_CHILD(ModalOverlay, overlay, window.get(), QString());
        REQUIRE_CHILD(ErrorBanner, banner, overlay, QString());
        REQUIRE_CHILD(LoadingButton, button, window.get(), submitButton(sheet));
        REQUIRE_CHILD(QLabel, error, window.get(), field + QStringLiteral("Error"));
        const qsizetype before = changesSent();
        type(typing);

        submit(sheet);
        QVERIFY(error->isVisible());
        QCOMPARE(error->text(), message);
        QVERIFY(!button->isBusy());
        QVERIFY(!banner->isVisible());
        QCOMPARE(changesSent(), before);
        pressEscape();
        QCOMPARE(awaitTask(std::move(opened)), std::nullopt);
    }

    // The comparison ignores case and the spaces typed around the new address, but not
    // spaces the current address itself carries.
    void theCurrentAddressIsRefusedBeforeAnythingIsSent_data()
    {
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("refused");
        QTest::newRow("other case, spaces around") << "anna@example.hu" << "  ANNA@Example.hu " << true;
        QTest::newRow("current address has spaces") << " anna@example.hu" << "anna@example.hu" << false;
    }

    void theCurrentAddressIsRefusedBeforeAnythingIsSent()
    {
        QFETCH(QString, current);
        QFETCH(QString, typed);
        QFETCH(bool, refused);
        server->on("POST", "/auth/change-email", Reply::hang());
        QCoro::Task<std::optional<bool>> opened = open(Sheet::Email, current);
        REQUIRE_CHILD(ModalOverlay, overlay, window.get(), QString());
        REQUIRE_CHILD(ErrorBanner, banner, overlay, QString());
        REQUIRE_CHILD(LoadingButton, button, window.get(), submitButton(Sheet::Email));
        const qsizetype before = changesSent();
        type({{"newEmailField", typed}, {"currentPasswordField", "old password"}});

        submit(Sheet::Email);
        QCOMPARE(banner->isVisible(), refused);
        QCOMPARE(button->isBusy(), !refused);
        if (refused) {
            QCOMPARE(banner->message(), AppLocalizations::of().t(u"sheets.emailAlreadyCurrent"));
            QCOMPARE(changesSent(), before);
        } else {
            QTRY_COMPARE(changesSent(), before + 1);
        }
        pressEscape();
        QCOMPARE(awaitTask(std::move(opened)), std::nullopt);
    }

    // The banner of the last failure goes as soon as an attempt passes the checks, before the
    // service answers; a failed check leaves it.
    void theBannerGivesWayToTheNextValidAttempt()
    {
        server->on("POST", "/auth/change-email", Reply::hang());
        QCoro::Task<std::optional<bool>> opened = open(Sheet::Email);
        REQUIRE_CHILD(ModalOverlay, overlay, window.get(), QString());
        REQUIRE_CHILD(ErrorBanner, banner, overlay, QString());
        REQUIRE_CHILD(LoadingButton, button, window.get(), submitButton(Sheet::Email));
        type({{"newEmailField", "anna@example.hu"}, {"currentPasswordField", "old password"}});
        submit(Sheet::Email);
        QVERIFY(banner->isVisible());

        type({{"currentPasswordField", "short"}});
        submit(Sheet::Email);
        QVERIFY(banner->isVisible());

        type({{"newEmailField", "bela@example.hu"}, {"currentPasswordField", "old password"}});
        submit(Sheet::Email);
        QVERIFY(button->isBusy());
        QVERIFY(!banner->isVisible());
        pressEscape();
        QCOMPARE(awaitTask(std::move(opened)), std::nullopt);
    }

    void aFailureShowsInTheBannerAndTheSheetStays_data()
    {
        addSheetColumn();
        QTest::addColumn<QString>("path");
        QTest::addColumn<Reply>("reply");
        QTest::addColumn<QString>("shown");
        const Reply refused = Reply::json(400, QJsonObject{{"detail", refusal}});
        QTest::newRow("name refused") << Sheet::Name << "/users/me" << refused << refusal;
        QTest::newRow("name, reply of the wrong shape")
            << Sheet::Name << "/users/me" << Reply::json(200, QJsonArray{}) << AppLocalizations::of().t(u"sheets.nameSaveError");
        QTest::newRow("email refused") << Sheet::Email << "/auth/change-email" << refused << refusal;
        QTest::newRow("password refused") << Sheet::Password << "/auth/change-password" << refused << refusal;
    }

    void aFailureShowsInTheBannerAndTheSheetStays()
    {
        QFETCH(Sheet, sheet);
        QFETCH(QString, path);
        QFETCH(Reply, reply);
        QFETCH(QString, shown);
        server->on(sheet == Sheet::Name ? "PATCH" : "POST", path, reply);
        QCoro::Task<std::optional<bool>> opened = open(sheet);
        REQUIRE_CHILD(ModalOverlay, overlay, window.get(), QString());
        REQUIRE_CHILD(ErrorBanner, banner, overlay, QString());
        REQUIRE_CHILD(LoadingButton, button, window.get(), submitButton(sheet));
        const Typing typing = validTyping(sheet);
        type(typing);

        AccessibilityCheck check;
        submit(sheet);
        QTRY_VERIFY(!button->isBusy());
        QCOMPARE(banner->message(), shown);
        QVERIFY(banner->isVisible());
        QCOMPARE(check.announcements(), QStringList{shown});
        VERIFY_ACCESSIBLE(check, opener->window());
        QVERIFY(overlay->isVisible());
        QVERIFY(button->isEnabled());
        for (const auto &[field, text] : typing) {
            REQUIRE_CHILD(QLineEdit, input, window.get(), field + QStringLiteral("Input"));
            QCOMPARE(input->text(), text);
        }
        QVERIFY(TransientMessageHost::of(opener)->currentMessage().isEmpty());
        pressEscape();
        QCOMPARE(awaitTask(std::move(opened)), std::nullopt);
    }

    // Pressed from its button, a refused sheet puts the focus back on the field to correct.
    void aRefusalPutsTheFocusOnTheFieldToCorrect_data()
    {
        addSheetColumn();
        QTest::addColumn<Typing>("typing");
        QTest::addColumn<QString>("field");
        QTest::newRow("name refused") << Sheet::Name << validTyping(Sheet::Name) << "nameField";
        QTest::newRow("email refused") << Sheet::Email << validTyping(Sheet::Email) << "currentPasswordField";
        QTest::newRow("email already current")
            << Sheet::Email << Typing{{"newEmailField", "Anna@Example.hu"}, {"currentPasswordField", "old password"}} << "newEmailField";
        QTest::newRow("password refused") << Sheet::Password << validTyping(Sheet::Password) << "currentPasswordField";
    }

    void aRefusalPutsTheFocusOnTheFieldToCorrect()
    {
        QFETCH(Sheet, sheet);
        QFETCH(Typing, typing);
        QFETCH(QString, field);
        for (const QString &path : changePaths)
            server->on(path == QLatin1StringView("/users/me") ? "PATCH" : "POST", path, Reply::json(400, QJsonObject{{"detail", refusal}}));
        QCoro::Task<std::optional<bool>> opened = open(sheet);
        REQUIRE_CHILD(ModalOverlay, overlay, window.get(), QString());
        REQUIRE_CHILD(ErrorBanner, banner, overlay, QString());
        REQUIRE_CHILD(LoadingButton, button, window.get(), submitButton(sheet));
        REQUIRE_CHILD(QLineEdit, input, window.get(), field + QStringLiteral("Input"));
        type(typing);

        submit(sheet);
        QTRY_VERIFY(banner->isVisible() && !button->isBusy());
        QCOMPARE(QApplication::focusWidget(), input);
        pressEscape();
        QCOMPARE(awaitTask(std::move(opened)), std::nullopt);
    }

    // A refusal that names a member of the sheet's fields shows under that field, which takes
    // the focus; the banner keeps only what the refusal says beyond it.
    void aRefusalOfAFieldShowsUnderIt_data()
    {
        addSheetColumn();
        QTest::addColumn<int>("status");
        QTest::addColumn<QJsonObject>("reply");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("bannerMessage");
        const auto problems = [](std::initializer_list<std::pair<QJsonArray, QString>> list) {
            QJsonArray detail;
            for (const auto &[location, message] : list)
                detail.append(QJsonObject{{"loc", location}, {"msg", message}, {"type", "value_error"}});
            return QJsonObject{{"detail", detail}};
        };
        const QString weak = QStringLiteral("Ez a jelszó túl könnyen kitalálható. Egészítsd ki még egy-két szóval.");
        QTest::newRow("weak new password") << Sheet::Password << 422 << problems({{{"body", "new_password"}, weak}})
                                           << "newPasswordField" << weak << "";
        QTest::newRow("weak new password, and more")
            << Sheet::Password << 422 << problems({{{"body"}, "Hiányos kérés."}, {{"body", "new_password"}, weak}})
            << "newPasswordField" << weak << "Hiányos kérés.";
        QTest::newRow("control character in the name")
            << Sheet::Name << 422 << problems({{{"body", "full_name"}, "A név nem tartalmazhat vezérlőkaraktert."}})
            << "nameField" << "A név nem tartalmazhat vezérlőkaraktert." << "";
        QTest::newRow("address taken, named by the service")
            << Sheet::Email << 409 << QJsonObject{{"detail", "Ez a cím foglalt."}, {"errors", QJsonObject{{"new_email", "Ez a cím foglalt."}}}}
            << "newEmailField" << "Ez a cím foglalt." << "";
    }

    void aRefusalOfAFieldShowsUnderIt()
    {
        QFETCH(Sheet, sheet);
        QFETCH(int, status);
        QFETCH(QJsonObject, reply);
        QFETCH(QString, field);
        QFETCH(QString, message);
        QFETCH(QString, bannerMessage);
        for (const QString &path : changePaths)
            server->on(path == QLatin1StringView("/users/me") ? "PATCH" : "POST", path, Reply::json(status, reply));
        QCoro::Task<std::optional<bool>> opened = open(sheet);
        REQUIRE_CHILD(ModalOverlay, overlay, window.get(), QString());
        REQUIRE_CHILD(ErrorBanner, banner, overlay, QString());
        REQUIRE_CHILD(LoadingButton, button, window.get(), submitButton(sheet));
        REQUIRE_CHILD(QLineEdit, input, window.get(), field + QStringLiteral("Input"));
        REQUIRE_CHILD(QLabel, error, window.get(), field + QStringLiteral("Error"));
        type(validTyping(sheet));

        submit(sheet);
        QTRY_VERIFY(!button->isBusy());
        QVERIFY(error->isVisible());
        QCOMPARE(error->text(), message);
        QCOMPARE(input->accessibleDescription(), message);
        QCOMPARE(QApplication::focusWidget(), input);
        QCOMPARE(banner->isVisible(), !bannerMessage.isEmpty());
        QCOMPARE(banner->message(), bannerMessage);
        QVERIFY(overlay->isVisible());
        pressEscape();
        QCOMPARE(awaitTask(std::move(opened)), std::nullopt);
    }

    // Names and addresses are sent trimmed, with their inner spaces and capitals; passwords
    // exactly as typed; the confirmation never.
    void successClosesTheSheetWithTrueAndSendsExactlyWhatWasTyped_data()
    {
        addSheetColumn();
        QTest::addColumn<Typing>("typing");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QJsonObject>("body");
        QTest::newRow("name") << Sheet::Name << Typing{{"nameField", "  Nagy  Bela "}} << "PATCH" << "/users/me"
                              << QJsonObject{{"full_name", "Nagy  Bela"}};
        QTest::newRow("unchanged name") << Sheet::Name << Typing{{"nameField", "Kiss Anna"}} << "PATCH" << "/users/me"
                                        << QJsonObject{{"full_name", "Kiss Anna"}};
        QTest::newRow("email") << Sheet::Email << Typing{{"newEmailField", " Bela.Nagy@Example.hu "}, {"currentPasswordField", " old password "}}
                               << "POST" << "/auth/change-email"
                               << QJsonObject{{"new_email", "Bela.Nagy@Example.hu"}, {"current_password", " old password "}};
        QTest::newRow("password")
            << Sheet::Password
            << Typing{{"currentPasswordField", " old password"}, {"newPasswordField", "new password "}, {"confirmPasswordField", "new password "}}
            << "POST" << "/auth/change-password" << QJsonObject{{"current_password", " old password"}, {"new_password", "new password "}};
    }

    void successClosesTheSheetWithTrueAndSendsExactlyWhatWasTyped()
    {
        QFETCH(Sheet, sheet);
        QFETCH(Typing, typing);
        QFETCH(QString, method);
        QFETCH(QString, path);
        QFETCH(QJsonObject, body);
        QJsonObject renamed = anna;
        renamed["full_name"] = body.value("full_name");
        server->on(method.toLatin1(), path, Reply::json(200, sheet == Sheet::Name ? renamed : QJsonObject{{"message", "ok"}}));
        QCoro::Task<std::optional<bool>> opened = open(sheet);
        type(typing);

        submit(sheet);
        QCOMPARE(awaitTask(std::move(opened)), true);
        const StubHttpServer::Request &sent = server->requests().last();
        QCOMPARE(sent.method, method.toLatin1());
        QCOMPARE(sent.target.path(), path);
        QCOMPARE(QJsonDocument::fromJson(sent.body).object(), body);
        QTRY_VERIFY(!sheetOpen());
        QCOMPARE(QApplication::focusWidget(), opener);
    }

    // The request runs to its end after the user gave up, and then changes nothing shown.
    void dismissingWhileBusyGivesNoResultAndTheLateReplyChangesNothing()
    {
        QJsonObject renamed = anna;
        renamed["full_name"] = "Nagy Bela";
        server->on("PATCH", "/users/me", Reply::json(200, renamed));
        QCoro::Task<std::optional<bool>> opened = open(Sheet::Name);
        REQUIRE_CHILD(LoadingButton, button, window.get(), submitButton(Sheet::Name));
        type(validTyping(Sheet::Name));
        submit(Sheet::Name);
        QVERIFY(button->isBusy());

        pressEscape();
        QCOMPARE(awaitTask(std::move(opened)), std::nullopt);
        QTRY_COMPARE(scope->read(authControllerProvider).state().user()->fullName(), QStringLiteral("Nagy Bela"));
        QVERIFY(!sheetOpen());
        QVERIFY(!childNamed(window.get(), QStringLiteral("editNameSheet")));
        QVERIFY(TransientMessageHost::of(window.get())->currentMessage().isEmpty());
    }

    void escapeClosesTheSheetAndNotTheScreenBeneath_data() { eachSheet(); }

    void escapeClosesTheSheetAndNotTheScreenBeneath()
    {
        QFETCH(Sheet, sheet);
        QCoro::Task<std::optional<bool>> opened = open(sheet);
        REQUIRE_CHILD(ModalOverlay, overlay, window.get(), QString());
        QVERIFY(overlay->isAncestorOf(QApplication::focusWidget()));

        pressEscape();
        QCOMPARE(awaitTask(std::move(opened)), std::nullopt);
        QCOMPARE(router().location(), QStringLiteral("/profile"));
        QCOMPARE(QApplication::focusWidget(), opener);
        // With the sheet gone, Esc goes back from the profile again.
        pressEscape();
        QTRY_COMPARE(router().location(), QStringLiteral("/"));
    }

    // Every field, reveal toggle and button is named for screen readers, in both languages.
    void everyControlIsNamed_data() { eachSheet(); }

    void everyControlIsNamed()
    {
        QFETCH(Sheet, sheet);
        QCoro::Task<std::optional<bool>> opened = open(sheet);
        REQUIRE_CHILD(ModalOverlay, overlay, window.get(), QString());
        for (const QString language : {"hu", "en"}) {
            switchLanguage(language);
            for (QWidget *control : overlay->findChildren<QWidget *>()) {
                if (control->focusPolicy() != Qt::NoFocus && control->isVisibleTo(overlay))
                    QVERIFY2(!control->accessibleName().isEmpty(), qPrintable(control->objectName()));
            }
            VERIFY_ACCESSIBLE(AccessibilityCheck(), opener->window());
        }
        pressEscape();
        awaitTask(std::move(opened));
    }

    void rendersInBothThemesAndLanguages_data()
    {
        addSheetColumn();
        QTest::addColumn<bool>("withBanner");
        QTest::newRow("name") << Sheet::Name << false;
        QTest::newRow("email") << Sheet::Email << false;
        QTest::newRow("email-banner") << Sheet::Email << true;
        QTest::newRow("password") << Sheet::Password << false;
    }

    void rendersInBothThemesAndLanguages()
    {
        QFETCH(Sheet, sheet);
        QFETCH(bool, withBanner);
        QVERIFY(QDir().mkpath(QStringLiteral(OBRALIN_SCREENSHOT_DIR)));
        QCoro::Task<std::optional<bool>> opened = open(sheet);
        REQUIRE_CHILD(ModalOverlay, overlay, window.get(), QString());
        QTRY_VERIFY(!overlay->isEntering());
        if (withBanner)
            type({{"newEmailField", "anna@example.hu"}, {"currentPasswordField", "old password"}});
        for (const QString language : {"hu", "en"}) {
            switchLanguage(language);
            // A message stays in the language it was shown in; this one is asked for anew.
            if (withBanner) {
                submit(sheet);
                QCoreApplication::sendPostedEvents();
            }
            for (const auto &[name, theme] : {std::pair{"light", AppTheme::light()}, std::pair{"dark", AppTheme::dark()}}) {
                CurrentTheme::apply(theme);
                const QString file = QStringLiteral(OBRALIN_SCREENSHOT_DIR "/sheet-%1-%2-%3.png")
                                         .arg(QLatin1StringView(QTest::currentDataTag()), language, QLatin1StringView(name));
                QVERIFY(window->grab().save(file));
            }
        }
        pressEscape();
        awaitTask(std::move(opened));
    }
};

QTEST_MAIN(TestProfileSheets)
#include "test_profile_sheets.moc"
