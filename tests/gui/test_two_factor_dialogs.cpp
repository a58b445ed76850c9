/*
 * Drives the two-factor setup, disable and new-recovery-codes dialogs through their real widgets,
 * in a window signed in against a stub HTTP server scripted per test. Each test registers the
 * replies it needs, signs in with two-factor on or off, opens a dialog as a task and finishes it
 * by clicking, Escape or a click outside. It then awaits the task's result: true when done, false
 * when cancelled and nullopt when dismissed. Between these steps it checks what the server
 * received, the fields, focus, error texts, clipboard contents, messages and accessibility. An
 * accessibility check is made per test in init and dropped in cleanup, with the clipboard cleared.
 */
#include "accessibility_check.h"
#include "await_task.h"
#include "core/localization/app_localizations.h"
#include "core/theme/app_fonts.h"
#include "core/ui/loading_button.h"
#include "core/ui/modal_overlay.h"
#include "core/ui/qr_code_view.h"
#include "core/ui/secret_clipboard.h"
#include "core/ui/selectable_text.h"
#include "core/ui/transient_message_host.h"
#include "features/profile/application/profile_controller.h"
#include "features/profile/presentation/widgets/recovery_codes_view.h"
#include "profile_screen_fixture.h"
#include "required_child.h"
#include "stub_http_server.h"
#include "test_scope.h"
#include "two_factor_dialog_fixture.h"

#include <QAccessible>
#include <QClipboard>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>

using Reply = StubHttpServer::Reply;

// Registered so that scripted replies can be rows of the data tables.
Q_DECLARE_METATYPE(StubHttpServer::Reply)

namespace {

// The two ways tried for leaving the setup dialog before its form.
enum class Way { CancelButton, Escape };

// The localized text for a translation key, as the application itself shows it.
QString t(const char16_t *key)
{
    return AppLocalizations::of().t(key);
}

// Where each dialog sends its code, and the button that sends it.
QString pathOf(Dialog dialog)
{
    // The switch lists every dialog; new codes break out of it to share the return below, and that
    // return also covers any other value.
    switch (dialog) {
    case Dialog::Setup:
        return QStringLiteral("/auth/2fa/enable");
    case Dialog::Disable:
        return QStringLiteral("/auth/2fa/disable");
    case Dialog::NewCodes:
        break;
    }
    return QStringLiteral("/auth/2fa/recovery-codes");
}

// The objectName of the button that sends the code, following the same pattern as pathOf.
QString actionOf(Dialog dialog)
{
    switch (dialog) {
    case Dialog::Setup:
        return QStringLiteral("twoFactorEnableButton");
    case Dialog::Disable:
        return QStringLiteral("twoFactorDisableButton");
    case Dialog::NewCodes:
        break;
    }
    return QStringLiteral("newRecoveryCodesButton");
}

} // namespace

// The two-factor dialogs through their real widgets, over a window signed in against a
// scripted service.
class TestTwoFactorDialogs : public QObject, private TwoFactorDialogFixture
{
    Q_OBJECT

private:
    // Listens from the start, so that it hears every message shown.
    std::unique_ptr<AccessibilityCheck> accessibility;

    // Reads the profile's current user, so it is called only after signIn.
    bool twoFactorOn() const { return profile().state().currentValue()->twoFactorEnabled(); }

    // The dialog with its form on show, two-factor on where the dialog needs it.
    QCoro::Task<std::optional<bool>> signInAndOpenForm(Dialog dialog)
    {
        // Setup is offered with two-factor off; the disable and new-codes dialogs need it on.
        signIn(dialog != Dialog::Setup);
        QCoro::Task<std::optional<bool>> opened;
        // The setup form appears only after its own setup request, so the fixture fills the task
        // in place rather than returning it.
        if (dialog == Dialog::Setup)
            openSetupForm(opened);
        else
            opened = open(dialog);
        return opened;
    }

    // The window's host; of makes one if the window has none, so a missing message reads as empty.
    QString message() const { return TransientMessageHost::of(window.get())->currentMessage(); }

    // The code of every request the service received for the path, in order.
    QStringList codesSentTo(const QString &path) const
    {
        // Codes come from the JSON body's "code" field in the order the server logged the
        // requests, so a repeated send shows up as a second entry.
        QStringList codes;
        for (const StubHttpServer::Request &request : server->requests()) {
            if (request.target.path() == path)
                codes.append(QJsonDocument::fromJson(request.body).object().value("code").toString());
        }
        return codes;
    }

    void pressEscape()
    {
        // Escape goes to the focused widget, which is where a user's key press would land.
        QWidget *focused = window->focusWidget();
        QVERIFY(focused);
        QTest::keyClick(focused, Qt::Key_Escape);
    }

    // Every control a user can reach has a name for tests and one for screen readers.
    void verifyControlsAreNamed() const
    {
        for (QWidget *widget : window->findChildren<QWidget *>()) {
            const bool control = qobject_cast<QAbstractButton *>(widget) || qobject_cast<QLineEdit *>(widget);
            // The widget that opened the dialog lies outside it and is skipped; hidden controls
            // are skipped too, since nobody can reach them.
            if (!control || !widget->isVisible() || widget == opener)
                continue;
            QVERIFY2(!widget->objectName().isEmpty(), widget->metaObject()->className());
            QVERIFY2(!QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name).isEmpty(), qPrintable(widget->objectName()));
        }
        VERIFY_ACCESSIBLE(*accessibility, window.get());
    }

    RecoveryCodesView *showCodesView(const QStringList &codes, RecoveryCodesView::SavePathChooser chooser = {})
    {
        // Without a chooser the view's own constructor default is used rather than an empty one.
        auto *view = chooser ? new RecoveryCodesView(scope->read(secretClipboardProvider), codes, std::move(chooser))
                             : new RecoveryCodesView(scope->read(secretClipboardProvider), codes);
        // Added to the window's layout, so message() and the clipboard checks see it in a
        // signed-in window.
        window->layout()->addWidget(view);
        view->show();
        return view;
    }

private slots:
    void initTestCase() { QVERIFY(prepareAsStartUp()); }

    void init()
    {
        setUp();
        // Runs again inside a test; the check before must go first.
        accessibility.reset();
        accessibility = std::make_unique<AccessibilityCheck>();
    }

    void cleanup()
    {
        tearDown();
        accessibility.reset();
        // Cleared so that a secret copied by one test cannot be pasted by the next.
        QGuiApplication::clipboard()->clear();
    }

    void setupTurnsTwoFactorOnAndEndsWithTheCodes()
    {
        signIn(false);
        // Registered before the form opens, so the enable request can only reach this scripted
        // reply.
        server->on("POST", "/auth/2fa/enable", codesReply(newCodes));
        QCoro::Task<std::optional<bool>> opened;
        openSetupForm(opened);
        REQUIRE_CHILD(QrCodeView, qr, window.get(), QStringLiteral("twoFactorQrCode"), Among::Shown);
        REQUIRE_CHILD(SelectableText, shownSecret, window.get(), QStringLiteral("twoFactorSecret"), Among::Shown);
        // The shown code must be the one for the setup link, compared by module count with a fresh
        // encoding of it.
        QCOMPARE(qr->modules().size, QrCodeView::encode(setupLink.toUtf8()).size);
        QCOMPARE(qr->accessibleName(), t(u"twoFactor.qrCode"));
        QCOMPARE(shownSecret->text(), secret);
        verifyControlsAreNamed();

        enterCode(QStringLiteral("123456"));
        click(QStringLiteral("twoFactorEnableButton"));
        // QTRY because the enable reply arrives through the event loop.
        QTRY_VERIFY(shows(QStringLiteral("recoveryCodesView")));
        QCOMPARE(codesSentTo("/auth/2fa/enable"), QStringList{"123456"});
        REQUIRE_CHILD(QWidget, codesShown, window.get(), QStringLiteral("recoveryCodes"), Among::Shown);
        QStringList shown;
        // Labels are read in child order, so the comparison checks the codes' order as well as
        // their values.
        for (QLabel *code : codesShown->findChildren<QLabel *>())
            shown.append(code->text());
        QCOMPARE(shown, newCodes);
        QVERIFY(twoFactorOn());
        verifyControlsAreNamed();

        click(QStringLiteral("recoveryCodesDoneButton"));
        // Done after successful setup finishes the dialog with true.
        QCOMPARE(awaitTask(std::move(opened)), std::optional<bool>(true));
    }

    // The old set's count goes with it: the profile counts the new set as all left.
    void newCodesReplaceTheSetAndAreShown()
    {
        signIn(true, QJsonObject{{"recovery_codes_left", 1}, {"recovery_codes_total", 10}});
        // Before the new set: 1 left of 10.
        QCOMPARE(profile().state().currentValue()->recoveryCodes(), (User::RecoveryCodeCount{.left = 1, .total = 10}));
        server->on("POST", "/auth/2fa/recovery-codes", codesReply(newCodes));
        QCoro::Task<std::optional<bool>> opened = open(Dialog::NewCodes);
        QVERIFY(shows(QStringLiteral("newRecoveryCodesForm")));
        REQUIRE_CHILD(QLabel, title, window.get(), QStringLiteral("twoFactorDialogTitle"), Among::Shown);
        QCOMPARE(title->text(), t(u"profile.newRecoveryCodes"));
        verifyControlsAreNamed();

        enterCode(QStringLiteral("123456"));
        click(QStringLiteral("newRecoveryCodesButton"));
        QTRY_VERIFY(shows(QStringLiteral("recoveryCodesView")));
        QCOMPARE(codesSentTo("/auth/2fa/recovery-codes"), QStringList{"123456"});
        // The title is reused, switching from the form's title to the recovery title once codes
        // are shown.
        QCOMPARE(title->text(), t(u"twoFactor.recoveryTitle"));
        REQUIRE_CHILD(QWidget, codesShown, window.get(), QStringLiteral("recoveryCodes"), Among::Shown);
        QStringList shown;
        for (QLabel *code : codesShown->findChildren<QLabel *>())
            shown.append(code->text());
        QCOMPARE(shown, newCodes);
        // After the new set: 10 left of 10, however many were left before.
        QCOMPARE(profile().state().currentValue()->recoveryCodes(), (User::RecoveryCodeCount{.left = 10, .total = 10}));
        QVERIFY(twoFactorOn());
        verifyControlsAreNamed();

        click(QStringLiteral("recoveryCodesDoneButton"));
        QCOMPARE(awaitTask(std::move(opened)), std::optional<bool>(true));
    }

    // Esc is cancel while the form is on show; once the new codes are, they are the only ones
    // that work, and only done closes the dialog.
    void escapeCancelsTheNewCodesOnlyBeforeTheyAreMade()
    {
        signIn(true);
        server->on("POST", "/auth/2fa/recovery-codes", codesReply(newCodes));
        QCoro::Task<std::optional<bool>> opened = open(Dialog::NewCodes);
        settle();
        enterCode(QStringLiteral("123456"));
        pressEscape();
        // Escape on the form finishes with false, and nothing has been sent.
        QCOMPARE(awaitTask(std::move(opened)), std::optional<bool>(false));
        QVERIFY(codesSentTo("/auth/2fa/recovery-codes").isEmpty());

        opened = open(Dialog::NewCodes);
        settle();
        enterCode(QStringLiteral("123456"));
        click(QStringLiteral("newRecoveryCodesButton"));
        QTRY_VERIFY(shows(QStringLiteral("recoveryCodesView")));
        pressEscape();
        // Lets any queued close run, so a close triggered by Escape would show before the view is
        // checked.
        QTest::qWait(0);
        QVERIFY(shows(QStringLiteral("recoveryCodesView")));
        click(QStringLiteral("recoveryCodesDoneButton"));
        QCOMPARE(awaitTask(std::move(opened)), std::optional<bool>(true));
    }

    void aRefusedCodeKeepsTheForm_data()
    {
        QTest::addColumn<Dialog>("dialog");
        QTest::addColumn<QString>("path");
        QTest::addColumn<Reply>("reply");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("twoFactorAfter");
        // A 400 reply carries a detail that is shown as it stands; a 200 reply whose
        // recovery_codes is a number, not a list, is treated as malformed.
        const Reply refusal = Reply::json(400, QJsonObject{{"detail", "Érvénytelen kód."}});
        const Reply malformed = Reply::json(200, QJsonObject{{"recovery_codes", 5}});
        QTest::newRow("setup refused") << Dialog::Setup << "/auth/2fa/enable" << refusal << "Érvénytelen kód." << false;
        // A shown value starting "twoFactor." is a translation key for the dialog's own fallback
        // message.
        QTest::newRow("setup, odd reply") << Dialog::Setup << "/auth/2fa/enable" << malformed << "twoFactor.verifyError" << false;
        QTest::newRow("disable refused") << Dialog::Disable << "/auth/2fa/disable" << refusal << "Érvénytelen kód." << true;
        // A detail given with field errors as well must still be shown as one message, the detail.
        QTest::newRow("new codes refused") << Dialog::NewCodes << "/auth/2fa/recovery-codes"
                                           << Reply::json(400, QJsonObject{{"detail", "Érvénytelen kód."}, {"errors", QJsonObject{{"code", "Érvénytelen kód."}}}})
                                           << "Érvénytelen kód." << true;
        QTest::newRow("new codes throttled") << Dialog::NewCodes << "/auth/2fa/recovery-codes"
                                             << Reply::json(429, QJsonObject{{"detail", "Túl sok próbálkozás. Várj egy kicsit."}})
                                             << "Túl sok próbálkozás. Várj egy kicsit." << true;
        // A 404 from a service without the endpoint shows its detail like any refusal.
        QTest::newRow("new codes from an older service") << Dialog::NewCodes << "/auth/2fa/recovery-codes"
                                                         << Reply::json(404, QJsonObject{{"detail", "Not Found"}}) << "Not Found" << true;
        QTest::newRow("new codes, odd reply") << Dialog::NewCodes << "/auth/2fa/recovery-codes" << malformed
                                              << "twoFactor.newCodesError" << true;
    }

    void aRefusedCodeKeepsTheForm()
    {
        QFETCH(Dialog, dialog);
        QFETCH(QString, path);
        QFETCH(Reply, reply);
        QFETCH(QString, shown);
        QFETCH(bool, twoFactorAfter);
        server->on("POST", path, reply);
        QCoro::Task<std::optional<bool>> opened = signInAndOpenForm(dialog);

        const QString action = actionOf(dialog);
        enterCode(QStringLiteral("654321"));
        click(action);
        // Key rows are translated here; the others are compared literally.
        const QString expected = shown.startsWith(QLatin1StringView("twoFactor.")) ? AppLocalizations::of().t(shown) : shown;
        QTRY_COMPARE(error(), expected);
        REQUIRE_CHILD(QLineEdit, field, window.get(), QStringLiteral("twoFactorCodeField"), Among::Shown);
        REQUIRE_CHILD(QPushButton, cancel, window.get(), QStringLiteral("twoFactorCancelButton"), Among::Shown);
        REQUIRE_CHILD(LoadingButton, actionButton, window.get(), action, Among::Shown);
        QCOMPARE(field->text(), QStringLiteral("654321"));
        // After a failure the form is usable again: cancel enabled and the action button no longer
        // busy.
        QVERIFY(cancel->isEnabled());
        QVERIFY(!actionButton->isBusy());
        // A refused setup leaves two-factor off; a refused disable or new-codes request leaves it
        // on.
        QCOMPARE(twoFactorOn(), twoFactorAfter);

        click(QStringLiteral("twoFactorCancelButton"));
        QCOMPARE(awaitTask(std::move(opened)), std::optional<bool>(false));
    }

    // Pressed from the button, a refused code, or one too short to send, puts the focus back
    // on the code field; a refused code is selected, to be typed over.
    void aFailedCodePutsTheFocusBackOnTheField_data()
    {
        QTest::addColumn<Dialog>("dialog");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("selected");
        QTest::newRow("setup, refused") << Dialog::Setup << "654321" << "654321";
        // Too short a code is refused before sending, and the focus returns with nothing selected.
        QTest::newRow("setup, too short") << Dialog::Setup << "12345" << "";
        QTest::newRow("disable, refused") << Dialog::Disable << "654321" << "654321";
        QTest::newRow("disable, too short") << Dialog::Disable << "123" << "";
        QTest::newRow("new codes, refused") << Dialog::NewCodes << "654321" << "654321";
        QTest::newRow("new codes, too short") << Dialog::NewCodes << "1234" << "";
    }

    void aFailedCodePutsTheFocusBackOnTheField()
    {
        QFETCH(Dialog, dialog);
        QFETCH(QString, typed);
        QFETCH(QString, selected);
        const QString action = actionOf(dialog);
        server->on("POST", pathOf(dialog), Reply::json(400, QJsonObject{{"detail", "Érvénytelen kód."}}));
        QCoro::Task<std::optional<bool>> opened = signInAndOpenForm(dialog);
        enterCode(typed);

        click(action);
        REQUIRE_CHILD(LoadingButton, actionButton, window.get(), action, Among::Shown);
        // Waits for both, because the error can appear before the button leaves its busy state.
        QTRY_VERIFY(!error().isEmpty() && !actionButton->isBusy());
        REQUIRE_CHILD(QLineEdit, field, window.get(), QStringLiteral("twoFactorCodeField"), Among::Shown);
        QCOMPARE(QApplication::focusWidget(), field);
        // A refused code is selected in full, so typing replaces it.
        QCOMPARE(field->selectedText(), selected);
        click(QStringLiteral("twoFactorCancelButton"));
        QCOMPARE(awaitTask(std::move(opened)), std::optional<bool>(false));
    }

    void disablingTurnsTwoFactorOff()
    {
        signIn(true);
        // An empty 200 object is enough for the disable to count as done.
        server->on("POST", "/auth/2fa/disable", Reply::json(200, QJsonObject{}));
        QCoro::Task<std::optional<bool>> opened = open(Dialog::Disable);
        verifyControlsAreNamed();
        enterCode(QStringLiteral("123456"));
        click(QStringLiteral("twoFactorDisableButton"));
        QCOMPARE(awaitTask(std::move(opened)), std::optional<bool>(true));
        QCOMPARE(codesSentTo("/auth/2fa/disable"), QStringList{"123456"});
        QVERIFY(!twoFactorOn());
    }

    // The field keeps six characters of anything, or in the disable dialog a recovery code; the
    // code is trimmed, and one shorter than six is refused before anything is sent.
    void theCodeFieldDecidesWhatIsSent_data()
    {
        QTest::addColumn<Dialog>("dialog");
        QTest::addColumn<QString>("input");
        QTest::addColumn<bool>("pasted");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<QString>("sent");
        QTest::newRow("six digits") << Dialog::Setup << "123456" << false << "123456" << "123456";
        QTest::newRow("letters") << Dialog::Setup << "ab12CD" << false << "ab12CD" << "ab12CD";
        // A paste longer than six characters is cut to six.
        QTest::newRow("longer paste") << Dialog::Setup << "12345678" << true << "123456" << "123456";
        QTest::newRow("typed past six") << Dialog::Setup << "1234567" << false << "123456" << "123456";
        // Six characters are kept, but trimming leaves five, so the code is refused without a
        // request.
        QTest::newRow("five after a space") << Dialog::Setup << " 12345" << false << " 12345" << "";
        QTest::newRow("empty") << Dialog::Setup << "" << false << "" << "";
        QTest::newRow("disable, six digits") << Dialog::Disable << "123456" << false << "123456" << "123456";
        // The disable field takes a 19-character recovery code as well as a six-character one.
        QTest::newRow("disable, recovery code") << Dialog::Disable << "k3v9-x2qa-m7pd-4hzt" << false << "k3v9-x2qa-m7pd-4hzt"
                                                << "k3v9-x2qa-m7pd-4hzt";
        QTest::newRow("disable, longer paste") << Dialog::Disable << "k3v9-x2qa-m7pd-4hzt-extra" << true
                                               << "k3v9-x2qa-m7pd-4hzt" << "k3v9-x2qa-m7pd-4hzt";
        QTest::newRow("disable, five") << Dialog::Disable << "12345 " << false << "12345 " << "";
        // New codes take a code from the authenticator app only, never a recovery code.
        QTest::newRow("new codes, six digits") << Dialog::NewCodes << "123456" << false << "123456" << "123456";
        // The new-codes field stays at six, cutting a pasted recovery code to its first six
        // characters.
        QTest::newRow("new codes, recovery code pasted") << Dialog::NewCodes << "k3v9-x2qa-m7pd-4hzt" << true << "k3v9-x"
                                                         << "k3v9-x";
        QTest::newRow("new codes, five") << Dialog::NewCodes << "12345" << false << "12345" << "";
    }

    void theCodeFieldDecidesWhatIsSent()
    {
        QFETCH(Dialog, dialog);
        QFETCH(QString, input);
        QFETCH(bool, pasted);
        QFETCH(QString, kept);
        QFETCH(QString, sent);
        const QString path = pathOf(dialog);
        const QString action = actionOf(dialog);
        // Every send is refused with one detail, so a sent code shows up as that error and in the
        // server's log.
        server->on("POST", path, Reply::json(400, QJsonObject{{"detail", "Nem jó."}}));
        QCoro::Task<std::optional<bool>> opened = signInAndOpenForm(dialog);
        REQUIRE_CHILD(QLineEdit, field, window.get(), QStringLiteral("twoFactorCodeField"), Among::Shown);
        REQUIRE_CHILD(LoadingButton, actionButton, window.get(), action, Among::Shown);
        if (pasted) {
            QGuiApplication::clipboard()->setText(input);
            field->paste();
        } else {
            QTest::keyClicks(field, input);
        }
        QCOMPARE(field->text(), kept);
        // The code is centred in the field in every row.
        QCOMPARE(field->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);

        click(action);
        // A refused-before-sending code gives the error at once, without QTRY, and leaves the
        // button idle and the log empty.
        if (sent.isEmpty()) {
            QCOMPARE(error(), t(u"twoFactor.codeRequired"));
            QVERIFY(!actionButton->isBusy());
            QVERIFY(codesSentTo(path).isEmpty());
        } else {
            QTRY_COMPARE(error(), QStringLiteral("Nem jó."));
            QCOMPARE(codesSentTo(path), QStringList{sent});
        }
    }

    void leavingTheSetupBeforeTheFormGivesFalse_data()
    {
        QTest::addColumn<Reply>("reply");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<Way>("way");
        const Reply refusal = Reply::json(503, QJsonObject{{"detail", "Karbantartás"}});
        // A 200 reply holding an array instead of an object is malformed.
        const Reply malformed = Reply::json(200, QJsonArray{});
        // A reply that never comes keeps the dialog on its loading view while it is left.
        QTest::newRow("loading, cancel") << Reply::hang() << "" << Way::CancelButton;
        QTest::newRow("loading, Esc") << Reply::hang() << "" << Way::Escape;
        QTest::newRow("refused, cancel") << refusal << "Karbantartás" << Way::CancelButton;
        QTest::newRow("refused, Esc") << refusal << "Karbantartás" << Way::Escape;
        QTest::newRow("odd reply, cancel") << malformed << "twoFactor.setupStartError" << Way::CancelButton;
    }

    void leavingTheSetupBeforeTheFormGivesFalse()
    {
        QFETCH(Reply, reply);
        QFETCH(QString, shown);
        QFETCH(Way, way);
        signIn(false);
        server->on("POST", "/auth/2fa/setup", reply);
        QCoro::Task<std::optional<bool>> opened = open(Dialog::Setup);
        settle();
        // With no reply the loading view shows; with a refusal the error replaces it.
        if (shown.isEmpty()) {
            QVERIFY(shows(QStringLiteral("twoFactorLoading")));
        } else {
            const QString expected = shown.startsWith(QLatin1StringView("twoFactor.")) ? AppLocalizations::of().t(shown) : shown;
            QTRY_COMPARE(error(), expected);
            QVERIFY(!shows(QStringLiteral("twoFactorLoading")));
        }
        verifyControlsAreNamed();

        if (way == Way::CancelButton)
            click(QStringLiteral("twoFactorCancelButton"));
        else
            pressEscape();
        QCOMPARE(awaitTask(std::move(opened)), std::optional<bool>(false));
    }

    void aClickOutside_data()
    {
        QTest::addColumn<Dialog>("dialog");
        QTest::addColumn<bool>("stays");
        QTest::newRow("setup stays") << Dialog::Setup << true;
        QTest::newRow("disable is dismissed") << Dialog::Disable << false;
        QTest::newRow("new codes stay") << Dialog::NewCodes << true;
    }

    void aClickOutside()
    {
        QFETCH(Dialog, dialog);
        QFETCH(bool, stays);
        signIn(dialog != Dialog::Setup);
        // Only the setup dialog requests this; the other dialogs open straight to their forms.
        server->on("POST", "/auth/2fa/setup", setupReply());
        QCoro::Task<std::optional<bool>> opened = open(dialog);
        settle();
        REQUIRE_CHILD(ModalOverlay, overlay, window.get(), QString());
        // A click at (5, 5) of the overlay, outside the dialog's own widgets.
        QTest::mouseClick(overlay, Qt::LeftButton, {}, QPoint(5, 5));
        if (stays) {
            QTest::qWait(0);
            // Setup and new codes ignore the click and stay on show.
            QVERIFY(shows(dialog == Dialog::Setup ? QStringLiteral("twoFactorSetupDialog") : QStringLiteral("newRecoveryCodesDialog")));
            click(QStringLiteral("twoFactorCancelButton"));
            QCOMPARE(awaitTask(std::move(opened)), std::optional<bool>(false));
        } else {
            // Dismissal finishes with nullopt, which is distinct from cancel's false.
            QCOMPARE(awaitTask(std::move(opened)), std::nullopt);
        }
    }

    // The caption, the key and its copy button side by side; a screen reader hears the key
    // itself, named by the caption, and can select it.
    void theManualKeyIsOneRowAndIsReadOut()
    {
        signIn(false);
        QCoro::Task<std::optional<bool>> opened;
        openSetupForm(opened);
        settle();
        REQUIRE_CHILD(const QWidget, caption, window.get(), QStringLiteral("twoFactorManualKeyCaption"), Among::Shown);
        REQUIRE_CHILD(QWidget, key, window.get(), QStringLiteral("twoFactorSecret"), Among::Shown);
        REQUIRE_CHILD(const QWidget, copy, window.get(), QStringLiteral("copySecretButton"), Among::Shown);
        // Each part's rectangle in window coordinates, so widgets with different parents can be
        // compared.
        const auto span = [key](const QWidget *part) { return QRect(part->mapTo(key->window(), QPoint()), part->size()); };
        QVERIFY(span(caption).right() < span(key).left());
        QVERIFY(span(key).right() < span(copy).left());
        // The key lies between the caption and the copy button, and their vertical spans overlap
        // the key's: one row.
        for (const QWidget *part : {caption, copy})
            QVERIFY(span(part).top() <= span(key).bottom() && span(key).top() <= span(part).bottom());

        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(key);
        QCOMPARE(accessible->text(QAccessible::Name), t(u"twoFactor.manualKey"));
        QCOMPARE(accessible->text(QAccessible::Value), secret);
        QVERIFY(accessible->textInterface());
        // The whole text the screen reader can select, from 0 to the character count, is the
        // secret.
        QCOMPARE(accessible->textInterface()->text(0, accessible->textInterface()->characterCount()), secret);
        QVERIFY(accessible->state().readOnly);
        verifyControlsAreNamed();
        click(QStringLiteral("twoFactorCancelButton"));
        QCOMPARE(awaitTask(std::move(opened)), std::optional<bool>(false));
    }

    // An empty link is still a QR code, of the empty text, beside an empty key; one too long
    // for any code says so in the code's place instead of leaving the box blank.
    void theQrBoxShowsTheLinkOrSaysWhyItCannot_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<int>("modules");
        // An empty link still encodes, as the smallest QR code, 21 modules wide.
        QTest::newRow("empty link") << "" << 21;
        // 3000 bytes is more than the largest QR version holds, so no code can be made.
        QTest::newRow("link too long for any code") << QString(3000, u'a') << 0;
    }

    void theQrBoxShowsTheLinkOrSaysWhyItCannot()
    {
        QFETCH(QString, link);
        QFETCH(int, modules);
        signIn(false);
        // The secret is emptied along with the link, so the empty-key check below holds.
        server->on("POST", "/auth/2fa/setup", Reply::json(200, QJsonObject{{"secret", link.isEmpty() ? "" : secret}, {"otpauth_uri", link}}));
        QCoro::Task<std::optional<bool>> opened = open(Dialog::Setup);
        QTRY_VERIFY(shows(QStringLiteral("twoFactorSetupForm")));
        // Looked up without REQUIRE_CHILD, since in each row exactly one of the two must be
        // absent.
        auto *qr = childNamed<QrCodeView>(window.get(), QStringLiteral("twoFactorQrCode"), Among::Shown);
        auto *failure = childNamed<QLabel>(window.get(), QStringLiteral("twoFactorQrCodeError"), Among::Shown);
        if (modules > 0) {
            QVERIFY(qr && !failure);
            QCOMPARE(qr->modules().size, modules);
            REQUIRE_CHILD(SelectableText, key, window.get(), QStringLiteral("twoFactorSecret"), Among::Shown);
            QCOMPARE(key->text(), QString());
        } else {
            QVERIFY(failure && !qr);
            QCOMPARE(failure->text(), t(u"twoFactor.qrCodeError"));
        }
        verifyControlsAreNamed();
        click(QStringLiteral("twoFactorCancelButton"));
        QCOMPARE(awaitTask(std::move(opened)), std::optional<bool>(false));
    }

    void theKeyRowCopiesSecrets_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("copied");
        QTest::addColumn<QString>("shown");
        QTest::newRow("key") << "copySecretButton" << secret << "twoFactor.keyCopied";
        QTest::newRow("setup link") << "copySetupLinkButton" << setupLink << "twoFactor.linkCopied";
    }

    void theKeyRowCopiesSecrets()
    {
        QFETCH(QString, button);
        QFETCH(QString, copied);
        QFETCH(QString, shown);
        signIn(false);
        QCoro::Task<std::optional<bool>> opened;
        openSetupForm(opened);
        REQUIRE_CHILD(QAbstractButton, copy, window.get(), button, Among::Shown);
        QTest::mouseClick(copy, Qt::LeftButton);
        const QMimeData *data = QGuiApplication::clipboard()->mimeData();
        QCOMPARE(data->text(), copied);
        // The hint marks the copied text as a secret for clipboard managers that honour it.
        QCOMPARE(data->data(QStringLiteral("x-kde-passwordManagerHint")), QByteArray("secret"));
        QCOMPARE(message(), AppLocalizations::of().t(shown));
    }

    void copyAllPutsOneCodePerLine_data()
    {
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QString>("copied");
        // Codes are joined by newlines with none after the last; an empty set copies empty text.
        QTest::newRow("three") << QStringList{"A", "B", "C"} << "A\nB\nC";
        QTest::newRow("none") << QStringList{} << "";
    }

    void copyAllPutsOneCodePerLine()
    {
        QFETCH(QStringList, codes);
        QFETCH(QString, copied);
        signIn(true);
        showCodesView(codes);
        // Set beforehand, so the empty row proves the clipboard was overwritten and not left
        // alone.
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        click(QStringLiteral("copyRecoveryCodesButton"));
        const QMimeData *data = QGuiApplication::clipboard()->mimeData();
        QCOMPARE(data->text(), copied);
        QCOMPARE(data->data(QStringLiteral("x-kde-passwordManagerHint")), QByteArray("secret"));
        QCOMPARE(message(), t(u"twoFactor.codesCopied"));
    }

    void saveAsWritesOneCodePerLine_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QByteArray>("written");
        QTest::addColumn<QString>("shown");
        // A saved file ends every code with a newline, the last included, unlike the copied text.
        QTest::newRow("saved") << "codes.txt" << QByteArray("k3v9-x2qa-m7pd-4hzt\nw8re-n5cj-b2lx-9sfu\n") << "twoFactor.codesSaved";
        // A chooser that gives up writes nothing and shows no message.
        QTest::newRow("given up") << "" << QByteArray() << "";
        // A folder that does not exist makes the write fail, shown as the save error.
        QTest::newRow("folder missing") << "missing/codes.txt" << QByteArray() << "twoFactor.saveError";
    }

    void saveAsWritesOneCodePerLine()
    {
        QFETCH(QString, chosen);
        QFETCH(QByteArray, written);
        QFETCH(QString, shown);
        signIn(true);
        QTemporaryDir folder;
        QString offered;
        // Records the suggested file name and returns the chosen path inside the temporary folder,
        // or nullopt when the row chooses nothing.
        const auto chooser = [&](QWidget *, QString suggestedName) -> QCoro::Task<std::optional<QString>> {
            offered = suggestedName;
            if (chosen.isEmpty())
                co_return std::nullopt;
            co_return folder.filePath(chosen);
        };
        showCodesView(newCodes.mid(0, 2), chooser);
        click(QStringLiteral("saveRecoveryCodesButton"));
        QCOMPARE(offered, t(u"twoFactor.codesFileName"));
        QTRY_COMPARE(message(), shown.isEmpty() ? QString() : AppLocalizations::of().t(shown));
        QFile file(folder.filePath(chosen));
        // A file that cannot be opened reads as empty bytes, which the give-up and failure rows
        // expect.
        QCOMPARE(file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray(), written);
    }

    void printIsOffered()
    {
        signIn(true);
        showCodesView(newCodes);
        REQUIRE_CHILD(QPushButton, print, window.get(), QStringLiteral("printRecoveryCodesButton"), Among::Shown);
        // Only the button's presence, state and name are checked; pressing it is not.
        QVERIFY(print->isEnabled());
        QCOMPARE(print->accessibleName(), t(u"twoFactor.print"));
        verifyControlsAreNamed();
    }
};

QTEST_MAIN(TestTwoFactorDialogs)
#include "test_two_factor_dialogs.moc"
