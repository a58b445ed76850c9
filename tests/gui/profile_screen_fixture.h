#pragma once

#include "features/profile/presentation/screens/profile_screen.h"
#include "gui_fixture.h"
#include "stub_http_server.h"

#include <QJsonObject>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

// Anna, signed in with a name and a date of registration.
extern const QJsonObject anna;
// Ten recovery codes as the service hands out new ones.
extern const QStringList newCodes;

// Anna with two-factor on and as many recovery codes left of ten as given; none for a service
// that does not count them.
QJsonObject annaWithCodesLeft(std::optional<int> left);

// Where Anna is signed in, as the service lists it: this computer, then the others by when
// they were last seen.
QJsonObject annasDevices();

class ProfileHeader;
class User;

// Shows the header for the user in the fixture's window, signed in through a restored session;
// its avatar settled. Visible or not as asked.
ProfileHeader *showProfileHeader(GuiFixture &fixture, const User &shown, bool headerVisible = true,
                                 std::vector<ProviderOverride> overrides = {});

// The profile screen in a window of its own, signed in as Anna through a restored session.
class ProfileScreenFixture : public GuiFixture
{
public:
    // The screen first, then what it was built from.
    void setUp();
    void tearDown();

    // The first answer restores the session, the second is the profile's own load.
    void showSignedIn(const StubHttpServer::Reply &profileReply);

    bool shows(const QString &name) const;

    // The new-codes dialog opened from its row, settled, with a code typed.
    void openNewCodesDialogAndType(const QString &code);

    std::unique_ptr<ProfileScreen> screen;
};
