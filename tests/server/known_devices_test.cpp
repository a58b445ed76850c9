/*
 * Tests the per-account store of known devices against a SQLite database in a fresh temporary
 * directory. record gives FirstSignIn for an account's first sign-in, Known for a device id that
 * account has seen, and New otherwise. A second test drops the known_devices table and sets the
 * schema version to 2, then reopens the file. It checks that the devices of the sessions kept
 * there are known.
 */
#include "storage/database.h"
#include "storage/known_device_store.h"
#include "storage/session_store.h"
#include "storage/user_store.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace obralin::server {
namespace {

using namespace std::chrono_literals;
using Sighting = KnownDeviceStore::Sighting;

class KnownDevices : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "obralin-devices-XXXXXX").string();
        // mkdtemp replaces the XXXXXX in place and returns null on failure, so each test gets a
        // directory of its own.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        directory = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(directory); }

    std::int64_t createAccount(UserStore &users, const std::string &email) const
    {
        // value() makes a failed creation end the test with an exception.
        return users.create(email, "Teszt Elek", "not a real hash", now).value().id;
    }

    std::filesystem::path directory;
    // A fixed instant keeps the stored timestamps independent of the clock.
    const std::chrono::sys_seconds now = std::chrono::sys_days{std::chrono::year{2025} / 1 / 1} + 0s;
};

struct SignIn {
    const char *name;
    bool secondAccount;
    std::optional<std::string> deviceId;
    Sighting expected;
};

// The rows run in order on one database.
TEST_F(KnownDevices, AfterTheFirstSignInOfAnAccountItsNewDevicesStandOut)
{
    Database database(directory / "obralin.sqlite3");
    UserStore users(database);
    KnownDeviceStore devices(database);
    const std::int64_t accounts[] = {createAccount(users, "anna@obralin.hu"), createAccount(users, "bela@obralin.hu")};

    // The phone counts as New for the second account though the first has seen it, so devices are
    // kept per account. A sign-in with no device id counts as New, not Known.
    const SignIn signIns[] = {
        {"the first sign-in", false, "laptop", Sighting::FirstSignIn},
        {"the same device", false, "laptop", Sighting::Known},
        {"another device", false, "phone", Sighting::New},
        {"that device again", false, "phone", Sighting::Known},
        {"a device that does not say which it is", false, std::nullopt, Sighting::New},
        {"a device known to another account", true, "laptop", Sighting::FirstSignIn},
        {"a device of the first account", true, "phone", Sighting::New},
    };
    for (const SignIn &signIn : signIns) {
        SCOPED_TRACE(signIn.name);
        EXPECT_EQ(devices.record(accounts[signIn.secondAccount ? 1 : 0], signIn.deviceId, now), signIn.expected);
    }
}

TEST_F(KnownDevices, AnUpgradedDatabaseKnowsTheDevicesOfTheSessionsItHad)
{
    const std::filesystem::path file = directory / "obralin.sqlite3";
    std::int64_t withSession = 0;
    std::int64_t withoutSession = 0;
    {
        Database database(file);
        UserStore users(database);
        withSession = createAccount(users, "anna@obralin.hu");
        withoutSession = createAccount(users, "bela@obralin.hu");
        const DeviceDescription laptop{"ThinkPad X1", "windows", std::nullopt, std::nullopt, "laptop"};
        // The device of this session matches the id that is expected to be Known after reopening.
        SessionStore(database).add({"session-1", withSession, laptop, "203.0.113.7", now - 1h, now - 1h, now + 1h});
        // As the database was before the devices were kept.
        database.transact([](SqliteConnection &connection) {
            connection.execute("DROP TABLE known_devices; PRAGMA user_version = 2;");
        });
    }
    Database upgraded(file);
    KnownDeviceStore devices(upgraded);
    EXPECT_EQ(devices.record(withSession, "laptop", now), Sighting::Known);
    EXPECT_EQ(devices.record(withSession, "phone", now), Sighting::New);
    // An account without earlier sessions still gets FirstSignIn after the upgrade.
    EXPECT_EQ(devices.record(withoutSession, "laptop", now), Sighting::FirstSignIn);
}

} // namespace
} // namespace obralin::server
