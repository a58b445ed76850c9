/*
 * Shared setup for the profile GUI tests: canned JSON for the signed-in user, for recovery-code
 * counts and for the device list, a helper that shows a profile header alone in a GuiFixture's
 * window, and a fixture that shows the whole profile screen. ProfileScreenFixture resets its
 * screen before GuiFixture sets up or tears down, so the screen never outlives the scope it was
 * built from. showSignedIn must run before shows or openNewCodesDialogAndType, which both read the
 * screen it creates.
 */
#include "profile_screen_fixture.h"

#include "core/ui/modal_overlay.h"
#include "features/profile/application/avatar_controller.h"
#include "features/profile/presentation/widgets/profile_header.h"
#include "features/profile/presentation/widgets/profile_section.h"
#include "required_child.h"

#include <QJsonArray>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QtTest>

#include <chrono>

using Reply = StubHttpServer::Reply;

const QJsonObject anna{{"id", 7}, {"email", "anna@example.hu"}, {"full_name", "Kiss Anna"}, {"created_at", "2021-03-04T10:00:00Z"}};

const QStringList newCodes{"k3v9-x2qa-m7pd-4hzt", "w8re-n5cj-b2lx-9sfu", "q6ty-3mwe-h4ga-7vkd", "p5nb-r2zc-e7uf-6jtx",
                           "d3hw-a9qm-t4kl-8xvs", "f6ge-y2ru-c5pn-3bqz", "j7tm-s4dk-w9ha-2lce", "u8xb-g3fv-n6qj-5mrp",
                           "z2ek-l7wa-v4ts-9hdn", "c9rf-m3yb-q8gu-4kea"};

QJsonObject annaWithCodesLeft(std::optional<int> left)
{
    QJsonObject user = anna;
    user.insert("two_factor_enabled", true);
    // With no count, neither member is written; with one, the total is fixed at ten, so 3 reads as
    // three codes left of ten.
    if (left) {
        user.insert("recovery_codes_left", *left);
        user.insert("recovery_codes_total", 10);
    }
    return user;
}

QJsonObject annasDevices()
{
    // Read once, so every entry's last_seen is an offset from the same instant.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const auto device = [&now](const char *id, const char *name, const char *platform, const char *address,
                               std::chrono::seconds sinceSeen, bool current) {
        return QJsonObject{{"id", id},
                           {"device", name},
                           {"platform", platform},
                           {"ip_address", address},
                           {"last_seen", now.addSecs(-sinceSeen.count()).toString(Qt::ISODate)},
                           {"current", current}};
    };
    using namespace std::chrono_literals;
    // The current device comes first, then the others by growing age: 0 s, 90 s, 3 h and 12 × 24
    // h, that is 288 hours.
    return {{"sessions", QJsonArray{device("s1", "HP EliteDesk 800 G6", "windows", "203.0.113.24", 0s, true),
                                    device("s2", "Samsung Galaxy S23", "android", "198.51.100.73", 90s, false),
                                    device("s3", "Lenovo ThinkPad T14", "windows", "192.0.2.145", 3h, false),
                                    device("s4", "MacBook Air", "macos", "203.0.113.201", 12 * 24h, false)}}};
}

ProfileHeader *showProfileHeader(GuiFixture &fixture, const User &shown, bool headerVisible,
                                 std::vector<ProviderOverride> overrides)
{
    // The signed-in record holds only an id and an email, so what the header shows comes from
    // setUser, not from the session.
    fixture.signIn(QJsonObject{{"id", 1}, {"email", "anna@example.hu"}}, std::move(overrides));
    auto *layout = new QVBoxLayout(fixture.window.get());
    layout->setContentsMargins(24, 24, 24, 24);
    auto *header = new ProfileHeader(*fixture.scope, fixture.window.get());
    header->setUser(shown);
    header->setVisible(headerVisible);
    layout->addWidget(header);
    layout->addStretch();
    fixture.window->resize(520, 200);
    fixture.window->show();
    const AvatarController &avatar = fixture.scope->read(avatarControllerProvider);
    // The QTest retry macros return from the enclosing function on failure; the void lambda lets
    // the wait run inside a function that returns a pointer.
    [&avatar] { QTRY_VERIFY(!avatar.state().isLoading()); }();
    return header;
}

void ProfileScreenFixture::setUp()
{
    // A screen left from an earlier test goes before GuiFixture builds a new scope.
    screen.reset();
    GuiFixture::setUp();
}

void ProfileScreenFixture::tearDown()
{
    // The screen was built on the scope, so it must go before GuiFixture::tearDown releases the
    // scope.
    screen.reset();
    GuiFixture::tearDown();
}

void ProfileScreenFixture::showSignedIn(const Reply &profileReply)
{
    signIn(anna);
    server->on("GET", "/auth/autologin", profileReply);
    screen = std::make_unique<ProfileScreen>(*scope);
    screen->resize(800, 900);
    screen->show();
}

bool ProfileScreenFixture::shows(const QString &name) const
{
    return isShown(childNamed(screen.get(), name));
}

void ProfileScreenFixture::openNewCodesDialogAndType(const QString &code)
{
    QTRY_VERIFY(shows("recoveryCodesRow"));
    REQUIRE_CHILD(ProfileActionTile, row, screen.get(), QStringLiteral("recoveryCodesRow"), Among::Shown);
    row->setFocus();
    // Space on the focused tile opens the dialog, as a keyboard user would.
    QTest::keyClick(row, Qt::Key_Space);
    QTRY_VERIFY(shows("newRecoveryCodesDialog"));
    REQUIRE_CHILD(ModalOverlay, overlay, screen.get(), QString());
    // Waits out the overlay's entering state before looking for the field and typing into it.
    QTRY_VERIFY(!overlay->isEntering());
    REQUIRE_CHILD(QLineEdit, field, screen.get(), QStringLiteral("twoFactorCodeField"), Among::Shown);
    QTest::keyClicks(field, code);
}
