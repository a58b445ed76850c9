/*
 * Drives the profile screen's three edit sheets (name, email, password) through a
 * ProfileSheetsFixture that is set up and shows the profile before each test and is torn down
 * after it. A test scripts the stub server's replies by method and path, opens a sheet, and keeps
 * the returned coroutine task: it resolves to true when a save succeeds and to nullopt when the
 * sheet is dismissed. The test then types into fields found by object name, submits, and inspects
 * the overlay, banner, button and per-field labels. Most tests end by pressing Escape and awaiting
 * the task, so no sheet outlives its test. Data-driven tests supply their rows through QTest
 * columns. changesSent counts only the sheets' own requests.
 */
#include "accessibility_check.h"
#include "await_task.h"
#include "core/localization/app_localizations.h"
#include "core/router/app_router.h"
#include "core/ui/auth_text_field.h"
#include "core/ui/error_banner.h"
#include "core/ui/loading_button.h"
#include "core/ui/modal_overlay.h"
#include "core/ui/transient_message_host.h"
#include "core/utils/validators.h"
#include "features/auth/application/auth_controller.h"
#include "profile_sheets_fixture.h"
#include "required_child.h"
#include "stub_http_server.h"
#include "test_scope.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

#include <algorithm>

using Reply = StubHttpServer::Reply;

namespace {

// Used both as the service's refusal detail and as the expected banner text, so the tests show
// that the service's wording reaches the user unchanged.
const QString refusal = QStringLiteral("A jelenlegi jelszó hibás.");
// The three endpoints the sheets write to. The scripted replies send PATCH to "/users/me" and POST
// to the other two.
const QStringList changePaths{"/users/me", "/auth/change-email", "/auth/change-password"};

} // namespace

// The profile's edit sheets through their real widgets, opened from the profile screen of a
// signed-in window against a scripted service.
class TestProfileSheets : public QObject
{
    Q_OBJECT

private:
    // Recreated per test by init and cleanup. It owns the window, the stub server, the opener
    // widget and the provider scope that the tests read.
    ProfileSheetsFixture fixture;

    // Requests of the sheets only: the profile screen beneath loads on its own.
    qsizetype changesSent() const
    {
        // Counts over every request recorded since setup, so tests compare against a snapshot
        // taken before submitting rather than against zero.
        return std::ranges::count_if(fixture.server->requests(), [](const StubHttpServer::Request &request) {
            return changePaths.contains(request.target.path());
        });
    }

    static void addSheetColumn() { QTest::addColumn<Sheet>("sheet"); }

    // Shared rows for tests that vary only by sheet.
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
        // Each sheet gets values long and well-formed enough to pass its local checks, so a submit
        // reaches the service.
        switch (sheet) {
        case Sheet::Name:
            return {{"nameField", "Nagy Bela"}};
        case Sheet::Email:
            return {{"newEmailField", "bela@example.hu"}, {"currentPasswordField", "old password"}};
        // The Password case leaves the switch and takes the return below.
        case Sheet::Password:
            break;
        }
        // The confirmation equals the new password, and the current password is long enough to
        // pass Validators::password, unlike "short" in the failure rows.
        return {{"currentPasswordField", "old password"}, {"newPasswordField", "new password"}, {"confirmPasswordField", "new password"}};
    }

private slots:
    // Aborts the whole run if start-up preparation fails, since no test can then be trusted to
    // start from a known state.
    void initTestCase() { QVERIFY(prepareAsStartUp()); }

    void init()
    {
        fixture.setUp();
        fixture.showProfile();
    }

    void cleanup() { fixture.tearDown(); }

    void aFailedCheckShowsUnderTheFieldAndSendsNothing_data()
    {
        addSheetColumn();
        QTest::addColumn<Typing>("typing");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("message");
        // Expected messages come from the same Validators and localized label the sheets use, so
        // the rows follow any change in wording.
        const QString name = AppLocalizations::of().t(u"auth.nameFieldLabel");
        // Spaces alone are expected to give the message for an empty value, which shows that the
        // name is trimmed before it is checked.
        QTest::newRow("name of spaces") << Sheet::Name << Typing{{"nameField", "   "}} << "nameField"
                                        << *Validators::requiredField(QString(), name);
        // The validators return an optional message that is present only on failure; each row
        // dereferences it because its input is chosen to fail.
        QTest::newRow("malformed address") << Sheet::Email << Typing{{"newEmailField", "bela@"}, {"currentPasswordField", "old password"}}
                                           << "newEmailField" << *Validators::email(QStringLiteral("bela@"));
        QTest::newRow("short current password, email sheet")
            << Sheet::Email << Typing{{"newEmailField", "bela@example.hu"}, {"currentPasswordField", "short"}} << "currentPasswordField"
            << *Validators::password(QStringLiteral("short"));
        QTest::newRow("short current password, password sheet")
            << Sheet::Password
            << Typing{{"currentPasswordField", "short"}, {"newPasswordField", "new password"}, {"confirmPasswordField", "new password"}}
            << "currentPasswordField" << *Validators::password(QStringLiteral("short"));
        // The confirmation differs from the new password by a single letter, so a near match is
        // still refused.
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
        // The task keeps running while the sheet is open. It is awaited only after the sheet is
        // dismissed.
        QCoro::Task<std::optional<bool>> opened = fixture.open(sheet);
        REQUIRE_CHILD(ModalOverlay, overlay, fixture.window.get(), QString());
        REQUIRE_CHILD(ErrorBanner, banner, overlay, QString());
        REQUIRE_CHILD(LoadingButton, button, fixture.window.get(), ProfileSheetsFixture::submitButton(sheet));
        // Each field's error label is named after the field with an "Error" suffix, matching the
        // "Input" suffix of its line edit.
        REQUIRE_CHILD(QLabel, error, fixture.window.get(), field + QStringLiteral("Error"));
        // Snapshot taken because the profile screen beneath may have sent its own requests
        // already.
        const qsizetype before = changesSent();
        fixture.type(typing);

        fixture.submit(sheet);
        QVERIFY(error->isVisible());
        QCOMPARE(error->text(), message);
        // The button never entered its busy state, so no request was started; the unchanged count
        // below confirms nothing reached the server.
        QVERIFY(!button->isBusy());
        QVERIFY(!banner->isVisible());
        QCOMPARE(changesSent(), before);
        fixture.pressEscape();
        // Escape dismisses the sheet, and the open task then yields nullopt, which is distinct
        // from the true given by a successful save.
        QCOMPARE(awaitTask(std::move(opened)), std::nullopt);
    }

    // The comparison ignores case and the spaces typed around the new address, but not
    // spaces the current address itself carries.
    void theCurrentAddressIsRefusedBeforeAnythingIsSent_data()
    {
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("refused");
        // Lower-case current address against the same address typed in capitals with spaces around
        // it: trimmed and compared without case, it matches, so the sheet refuses it.
        QTest::newRow("other case, spaces around") << "anna@example.hu" << "  ANNA@Example.hu " << true;
        // The current address carries a leading space, and the typed one, trimmed, lacks it; they
        // differ, so the request goes out.
        QTest::newRow("current address has spaces") << " anna@example.hu" << "anna@example.hu" << false;
    }

    void theCurrentAddressIsRefusedBeforeAnythingIsSent()
    {
        QFETCH(QString, current);
        QFETCH(QString, typed);
        QFETCH(bool, refused);
        // A reply that never comes keeps the request open, so the button stays busy and the sent
        // request can be counted.
        fixture.server->on("POST", "/auth/change-email", Reply::hang());
        QCoro::Task<std::optional<bool>> opened = fixture.open(Sheet::Email, current);
        REQUIRE_CHILD(ModalOverlay, overlay, fixture.window.get(), QString());
        REQUIRE_CHILD(ErrorBanner, banner, overlay, QString());
        REQUIRE_CHILD(LoadingButton, button, fixture.window.get(), ProfileSheetsFixture::submitButton(Sheet::Email));
        const qsizetype before = changesSent();
        fixture.type({{"newEmailField", typed}, {"currentPasswordField", "old password"}});

        fixture.submit(Sheet::Email);
        QCOMPARE(banner->isVisible(), refused);
        // The button is busy exactly when the attempt was not refused locally.
        QCOMPARE(button->isBusy(), !refused);
        if (refused) {
            QCOMPARE(banner->message(), AppLocalizations::of().t(u"sheets.emailAlreadyCurrent"));
            QCOMPARE(changesSent(), before);
        } else {
            // QTRY because the request reaches the stub server through the event loop, not during
            // submit.
            QTRY_COMPARE(changesSent(), before + 1);
        }
        fixture.pressEscape();
        QCOMPARE(awaitTask(std::move(opened)), std::nullopt);
    }

    // The banner of the last failure goes as soon as an attempt passes the checks, before the
    // service answers; a failed check leaves it.
    void theBannerGivesWayToTheNextValidAttempt()
    {
        // The hanging reply lets the last attempt stay in flight, so the banner's state can be
        // seen before any answer.
        fixture.server->on("POST", "/auth/change-email", Reply::hang());
        QCoro::Task<std::optional<bool>> opened = fixture.open(Sheet::Email);
        REQUIRE_CHILD(ModalOverlay, overlay, fixture.window.get(), QString());
        REQUIRE_CHILD(ErrorBanner, banner, overlay, QString());
        REQUIRE_CHILD(LoadingButton, button, fixture.window.get(), ProfileSheetsFixture::submitButton(Sheet::Email));
        fixture.type({{"newEmailField", "anna@example.hu"}, {"currentPasswordField", "old password"}});
        // The first attempt repeats the current address, so the sheet refuses it locally and the
        // banner appears without a request.
        fixture.submit(Sheet::Email);
        QVERIFY(banner->isVisible());

        // The short password fails the local check; the banner from the previous refusal must
        // survive this failure.
        fixture.type({{"currentPasswordField", "short"}});
        fixture.submit(Sheet::Email);
        QVERIFY(banner->isVisible());

        // A different address with a valid password passes every check. The banner must go as soon
        // as the button turns busy, with the reply still hanging.
        fixture.type({{"newEmailField", "bela@example.hu"}, {"currentPasswordField", "old password"}});
        fixture.submit(Sheet::Email);
        QVERIFY(button->isBusy());
        QVERIFY(!banner->isVisible());
        fixture.pressEscape();
        QCOMPARE(awaitTask(std::move(opened)), std::nullopt);
    }

    void aFailureShowsInTheBannerAndTheSheetStays_data()
    {
        addSheetColumn();
        QTest::addColumn<QString>("path");
        QTest::addColumn<Reply>("reply");
        QTest::addColumn<QString>("shown");
        // A 400 reply whose "detail" is a plain string, as the banner is expected to show it.
        const Reply refused = Reply::json(400, QJsonObject{{"detail", refusal}});
        QTest::newRow("name refused") << Sheet::Name << "/users/me" << refused << refusal;
        // A 200 reply with an array instead of a user object counts as a failure. The sheet then
        // shows its own localized save error rather than anything from the reply.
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
        // The name sheet saves with PATCH on "/users/me"; the other two POST to their own paths.
        fixture.server->on(sheet == Sheet::Name ? "PATCH" : "POST", path, reply);
        QCoro::Task<std::optional<bool>> opened = fixture.open(sheet);
        REQUIRE_CHILD(ModalOverlay, overlay, fixture.window.get(), QString());
        REQUIRE_CHILD(ErrorBanner, banner, overlay, QString());
        REQUIRE_CHILD(LoadingButton, button, fixture.window.get(), ProfileSheetsFixture::submitButton(sheet));
        const Typing typing = validTyping(sheet);
        fixture.type(typing);

        // Created before submitting so it records what the failure announces; exactly one
        // announcement, equal to the banner text, is expected.
        AccessibilityCheck check;
        fixture.submit(sheet);
        // Waits for the reply to arrive and the button to leave its busy state.
        QTRY_VERIFY(!button->isBusy());
        QCOMPARE(banner->message(), shown);
        QVERIFY(banner->isVisible());
        QCOMPARE(check.announcements(), QStringList{shown});
        VERIFY_ACCESSIBLE(check, fixture.opener->window());
        QVERIFY(overlay->isVisible());
        QVERIFY(button->isEnabled());
        // Every typed value must still be in its field, so the user can correct one field and
        // retry.
        for (const auto &[field, text] : typing) {
            REQUIRE_CHILD(QLineEdit, input, fixture.window.get(), field + QStringLiteral("Input"));
            QCOMPARE(input->text(), text);
        }
        // The failure must not also appear as a transient message on the screen beneath the sheet.
        QVERIFY(TransientMessageHost::of(fixture.opener)->currentMessage().isEmpty());
        fixture.pressEscape();
        QCOMPARE(awaitTask(std::move(opened)), std::nullopt);
    }

    // Pressed from its button, a refused sheet puts the focus back on the field to correct.
    void aRefusalPutsTheFocusOnTheFieldToCorrect_data()
    {
        addSheetColumn();
        QTest::addColumn<Typing>("typing");
        QTest::addColumn<QString>("field");
        QTest::newRow("name refused") << Sheet::Name << validTyping(Sheet::Name) << "nameField";
        // A service refusal of the email sheet sends the focus to the current password, not to the
        // address.
        QTest::newRow("email refused") << Sheet::Email << validTyping(Sheet::Email) << "currentPasswordField";
        // Matches the current address apart from case, so the sheet refuses it locally, and the
        // focus goes to the new address instead.
        QTest::newRow("email already current")
            << Sheet::Email << Typing{{"newEmailField", "Anna@Example.hu"}, {"currentPasswordField", "old password"}} << "newEmailField";
        QTest::newRow("password refused") << Sheet::Password << validTyping(Sheet::Password) << "currentPasswordField";
    }

    void aRefusalPutsTheFocusOnTheFieldToCorrect()
    {
        QFETCH(Sheet, sheet);
        QFETCH(Typing, typing);
        QFETCH(QString, field);
        // Every endpoint gives the same refusal, so whichever sheet the row opens is refused.
        for (const QString &path : changePaths)
            fixture.server->on(path == QLatin1StringView("/users/me") ? "PATCH" : "POST", path, Reply::json(400, QJsonObject{{"detail", refusal}}));
        QCoro::Task<std::optional<bool>> opened = fixture.open(sheet);
        REQUIRE_CHILD(ModalOverlay, overlay, fixture.window.get(), QString());
        REQUIRE_CHILD(ErrorBanner, banner, overlay, QString());
        REQUIRE_CHILD(LoadingButton, button, fixture.window.get(), ProfileSheetsFixture::submitButton(sheet));
        REQUIRE_CHILD(QLineEdit, input, fixture.window.get(), field + QStringLiteral("Input"));
        fixture.type(typing);

        fixture.submit(sheet);
        QTRY_VERIFY(banner->isVisible() && !button->isBusy());
        QCOMPARE(QApplication::focusWidget(), input);
        fixture.pressEscape();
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
        // Builds a reply whose "detail" is a list of problems, each with a "loc" path, a "msg" and
        // a "type". A path such as ["body", "new_password"] names a field; ["body"] alone names
        // none.
        const auto problems = [](std::initializer_list<std::pair<QJsonArray, QString>> list) {
            QJsonArray detail;
            for (const auto &[location, message] : list)
                detail.append(QJsonObject{{"loc", location}, {"msg", message}, {"type", "value_error"}});
            return QJsonObject{{"detail", detail}};
        };
        const QString weak = QStringLiteral("Ez a jelszó túl könnyen kitalálható. Egészítsd ki még egy-két szóval.");
        QTest::newRow("weak new password") << Sheet::Password << 422 << problems({{{"body", "new_password"}, weak}})
                                           << "newPasswordField" << weak << "";
        // Two problems: the one naming the new password goes under that field, and the one naming
        // no field is all the banner keeps.
        QTest::newRow("weak new password, and more")
            << Sheet::Password << 422 << problems({{{"body"}, "Hiányos kérés."}, {{"body", "new_password"}, weak}})
            << "newPasswordField" << weak << "Hiányos kérés.";
        QTest::newRow("control character in the name")
            << Sheet::Name << 422 << problems({{{"body", "full_name"}, "A név nem tartalmazhat vezérlőkaraktert."}})
            << "nameField" << "A név nem tartalmazhat vezérlőkaraktert." << "";
        // A different reply shape: a 409 with a string "detail" and an "errors" object keyed by
        // field. The detail repeats the field's message, so nothing is left for the banner and it
        // stays hidden.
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
        // The same scripted reply on every endpoint, so each row needs only its status and body.
        for (const QString &path : changePaths)
            fixture.server->on(path == QLatin1StringView("/users/me") ? "PATCH" : "POST", path, Reply::json(status, reply));
        QCoro::Task<std::optional<bool>> opened = fixture.open(sheet);
        REQUIRE_CHILD(ModalOverlay, overlay, fixture.window.get(), QString());
        REQUIRE_CHILD(ErrorBanner, banner, overlay, QString());
        REQUIRE_CHILD(LoadingButton, button, fixture.window.get(), ProfileSheetsFixture::submitButton(sheet));
        REQUIRE_CHILD(QLineEdit, input, fixture.window.get(), field + QStringLiteral("Input"));
        REQUIRE_CHILD(QLabel, error, fixture.window.get(), field + QStringLiteral("Error"));
        fixture.type(validTyping(sheet));

        fixture.submit(sheet);
        QTRY_VERIFY(!button->isBusy());
        QVERIFY(error->isVisible());
        QCOMPARE(error->text(), message);
        // The field's accessible description carries the same message, so screen readers announce
        // it with the field.
        QCOMPARE(input->accessibleDescription(), message);
        QCOMPARE(QApplication::focusWidget(), input);
        // An empty expected banner message means the banner must be hidden as well as empty.
        QCOMPARE(banner->isVisible(), !bannerMessage.isEmpty());
        QCOMPARE(banner->message(), bannerMessage);
        QVERIFY(overlay->isVisible());
        fixture.pressEscape();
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
        // Outer spaces are trimmed but the double inner space and the capitals are kept: "  Nagy
        // Bela " is sent as "Nagy  Bela".
        QTest::newRow("name") << Sheet::Name << Typing{{"nameField", "  Nagy  Bela "}} << "PATCH" << "/users/me"
                              << QJsonObject{{"full_name", "Nagy  Bela"}};
        // A name equal to the one shown still goes out; the name sheet makes no local "already
        // current" refusal.
        QTest::newRow("unchanged name") << Sheet::Name << Typing{{"nameField", "Kiss Anna"}} << "PATCH" << "/users/me"
                                        << QJsonObject{{"full_name", "Kiss Anna"}};
        // The address is trimmed but keeps its capitals, while the current password keeps its
        // surrounding spaces byte for byte.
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
        // Only the name rows use this: the reply echoes the saved name back as the updated user.
        QJsonObject renamed = anna;
        renamed["full_name"] = body.value("full_name");
        fixture.server->on(method.toLatin1(), path, Reply::json(200, sheet == Sheet::Name ? renamed : QJsonObject{{"message", "ok"}}));
        QCoro::Task<std::optional<bool>> opened = fixture.open(sheet);
        fixture.type(typing);

        fixture.submit(sheet);
        // Awaited first, so the request is certainly complete and recorded before it is inspected.
        QCOMPARE(awaitTask(std::move(opened)), true);
        // The last recorded request is the sheet's, since nothing else is sent between submit and
        // the close.
        const StubHttpServer::Request &sent = fixture.server->requests().last();
        QCOMPARE(sent.method, method.toLatin1());
        QCOMPARE(sent.target.path(), path);
        QCOMPARE(QJsonDocument::fromJson(sent.body).object(), body);
        // QTRY because the sheet may still be closing when the task has already resolved.
        QTRY_VERIFY(!fixture.sheetOpen());
        // On success the focus returns to the control that opened the sheet.
        QCOMPARE(QApplication::focusWidget(), fixture.opener);
    }

    // The request runs to its end after the user gave up, and then changes nothing shown.
    void dismissingWhileBusyGivesNoResultAndTheLateReplyChangesNothing()
    {
        QJsonObject renamed = anna;
        renamed["full_name"] = "Nagy Bela";
        // Even an immediate reply is delivered through the event loop, so the button is still busy
        // right after submit and Escape lands mid-request.
        fixture.server->on("PATCH", "/users/me", Reply::json(200, renamed));
        QCoro::Task<std::optional<bool>> opened = fixture.open(Sheet::Name);
        REQUIRE_CHILD(LoadingButton, button, fixture.window.get(), ProfileSheetsFixture::submitButton(Sheet::Name));
        fixture.type(validTyping(Sheet::Name));
        fixture.submit(Sheet::Name);
        QVERIFY(button->isBusy());

        fixture.pressEscape();
        // Dismissing mid-request still yields nullopt, not the success that is about to arrive.
        QCOMPARE(awaitTask(std::move(opened)), std::nullopt);
        // The late reply still updates the signed-in user in the auth controller, which shows the
        // request ran to its end.
        QTRY_COMPARE(fixture.scope->read(authControllerProvider).state().user()->fullName(), QStringLiteral("Nagy Bela"));
        QVERIFY(!fixture.sheetOpen());
        // The sheet widget itself is gone, not just hidden.
        QVERIFY(!childNamed(fixture.window.get(), QStringLiteral("editNameSheet")));
        // The late success shows no transient message on the window.
        QVERIFY(TransientMessageHost::of(fixture.window.get())->currentMessage().isEmpty());
    }

    void escapeClosesTheSheetAndNotTheScreenBeneath_data() { eachSheet(); }

    void escapeClosesTheSheetAndNotTheScreenBeneath()
    {
        QFETCH(Sheet, sheet);
        QCoro::Task<std::optional<bool>> opened = fixture.open(sheet);
        REQUIRE_CHILD(ModalOverlay, overlay, fixture.window.get(), QString());
        // On opening, the keyboard focus moves inside the overlay, so Escape reaches the sheet
        // first.
        QVERIFY(overlay->isAncestorOf(QApplication::focusWidget()));

        fixture.pressEscape();
        QCOMPARE(awaitTask(std::move(opened)), std::nullopt);
        // Closing the sheet leaves the route unchanged and returns the focus to the opener.
        QCOMPARE(fixture.router().location(), QStringLiteral("/profile"));
        QCOMPARE(QApplication::focusWidget(), fixture.opener);
        // With the sheet gone, Esc goes back from the profile again.
        fixture.pressEscape();
        // QTRY because the navigation back completes asynchronously.
        QTRY_COMPARE(fixture.router().location(), QStringLiteral("/"));
    }

    // Every field, reveal toggle and button is named for screen readers, in both languages.
    void everyControlIsNamed_data() { eachSheet(); }

    void everyControlIsNamed()
    {
        QFETCH(Sheet, sheet);
        QCoro::Task<std::optional<bool>> opened = fixture.open(sheet);
        REQUIRE_CHILD(ModalOverlay, overlay, fixture.window.get(), QString());
        // Each language is applied to the open sheet, which must relabel its controls without
        // reopening.
        for (const QString language : {"hu", "en"}) {
            fixture.switchLanguage(language);
            for (QWidget *control : overlay->findChildren<QWidget *>()) {
                // Only controls that can take focus and are visible within the overlay need a
                // name; decorative children are skipped.
                if (control->focusPolicy() != Qt::NoFocus && control->isVisibleTo(overlay))
                    QVERIFY2(!control->accessibleName().isEmpty(), qPrintable(control->objectName()));
            }
            // A fresh check of the whole window per language, so a name missing in only one
            // language fails.
            VERIFY_ACCESSIBLE(AccessibilityCheck(), fixture.opener->window());
        }
        fixture.pressEscape();
        // The result is not checked here; awaiting only lets the task finish before teardown.
        awaitTask(std::move(opened));
    }
};

// Generates main(), which creates the application object that the widget tests need.
QTEST_MAIN(TestProfileSheets)
#include "test_profile_sheets.moc"
