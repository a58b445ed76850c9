/*
 * Drives the two-factor dialogs in GUI tests. signIn builds the user record, signs in through the
 * base fixture and puts an Open button on the window. open maps a Dialog value onto one of three
 * show functions, each anchored on that button and the fixture's scope, and returns its task;
 * openSetupForm scripts the setup reply on the stub server first. The other helpers find shown
 * children by object name to read the error banner, type a code, click a button or wait out the
 * overlay's entrance. signIn must run before open, since it creates the opener.
 */
#include "two_factor_dialog_fixture.h"

#include "core/ui/error_banner.h"
#include "core/ui/modal_overlay.h"
#include "features/profile/presentation/widgets/two_factor_dialogs.h"
#include "required_child.h"

#include <QJsonArray>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QtTest>

using Reply = StubHttpServer::Reply;

const QString secret = QStringLiteral("JBMRJ6EKCWZR0FQOGWITP2VPTILP1DCI");
const QString setupLink = QStringLiteral("otpauth://totp/Obralin:anna%40example.hu?secret=JBMRJ6EKCWZR0FQOGWITP2VPTILP1DCI&issuer=Obralin");

Reply setupReply()
{
    return Reply::json(200, QJsonObject{{"secret", secret}, {"otpauth_uri", setupLink}});
}

Reply codesReply(const QStringList &codes)
{
    return Reply::json(200, QJsonObject{{"recovery_codes", QJsonArray::fromStringList(codes)}});
}

void TwoFactorDialogFixture::signIn(bool twoFactor, const QJsonObject &more)
{
    QJsonObject user{{"id", 7}, {"email", "anna@example.hu"}, {"full_name", "Kiss Anna"}, {"two_factor_enabled", twoFactor}};
    // QJsonObject::insert replaces an existing key, so members in `more` override the defaults
    // above as well as adding new ones.
    for (auto member = more.begin(); member != more.end(); ++member)
        user.insert(member.key(), member.value());
    GuiFixture::signIn(user);
    // Waits until the profile controller holds the signed-in user before the window is laid out
    // and shown.
    QTRY_VERIFY(profile().state().hasValue());
    window->resize(480, 820);
    auto *column = new QVBoxLayout(window.get());
    opener = new QPushButton(QStringLiteral("Open"));
    column->addWidget(opener);
    column->addStretch();
    window->show();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
}

ProfileController &TwoFactorDialogFixture::profile() const
{
    return scope->read(profileControllerProvider);
}

QCoro::Task<std::optional<bool>> TwoFactorDialogFixture::open(Dialog dialog)
{
    switch (dialog) {
    case Dialog::Setup:
        return showTwoFactorSetupDialog(opener, *scope);
    case Dialog::Disable:
        return showTwoFactorDisableDialog(opener, *scope);
    case Dialog::NewCodes:
        break;
    }
    // NewCodes breaks out of the switch and lands here, so every path returns a task.
    return showNewRecoveryCodesDialog(opener, *scope);
}

void TwoFactorDialogFixture::openSetupForm(QCoro::Task<std::optional<bool>> &opened)
{
    server->on("POST", "/auth/2fa/setup", setupReply());
    opened = open(Dialog::Setup);
    QTRY_VERIFY(shows(QStringLiteral("twoFactorSetupForm")));
}

bool TwoFactorDialogFixture::shows(const QString &name) const
{
    return childNamed(window.get(), name, Among::Shown) != nullptr;
}

QString TwoFactorDialogFixture::error() const
{
    auto *banner = childNamed<ErrorBanner>(window.get(), QStringLiteral("twoFactorError"), Among::Shown);
    return banner ? banner->message() : QString();
}

void TwoFactorDialogFixture::enterCode(const QString &code)
{
    REQUIRE_CHILD(QLineEdit, field, window.get(), QStringLiteral("twoFactorCodeField"), Among::Shown);
    QTest::keyClicks(field, code);
}

void TwoFactorDialogFixture::click(const QString &name)
{
    REQUIRE_CHILD(QPushButton, button, window.get(), name, Among::Shown);
    QTest::mouseClick(button, Qt::LeftButton);
}

void TwoFactorDialogFixture::settle()
{
    REQUIRE_CHILD(ModalOverlay, overlay, window.get(), QString());
    // Polls until the overlay's entrance has finished, failing the test on timeout.
    QTRY_VERIFY(!overlay->isEntering());
}
