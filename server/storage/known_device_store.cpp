/*
 * Records sign-ins against known_devices inside one transaction. The check for earlier devices and
 * the insert therefore cannot interleave with another sign-in of the same account.
 */
#include "storage/known_device_store.h"

#include "core/timestamps.h"

namespace obralin::server {

KnownDeviceStore::KnownDeviceStore(Database &database)
    : database_(database)
{
}

KnownDeviceStore::Sighting KnownDeviceStore::record(std::int64_t userId, const std::optional<std::string> &deviceId,
                                                    std::chrono::sys_seconds now)
{
    return database_.transact([&](SqliteConnection &connection) {
        const bool hadDevices = [&] {
            auto row = connection.query("SELECT EXISTS (SELECT 1 FROM known_devices WHERE user_id = ?1)", userId);
            return row.step() && row.integer(0) != 0;
        }();
        // Without a device id nothing is stored, so such an account stays without known devices.
        if (!deviceId)
            return hadDevices ? Sighting::New : Sighting::FirstSignIn;
        const bool added =
            connection.run("INSERT OR IGNORE INTO known_devices (user_id, device_id, first_seen) VALUES (?1, ?2, ?3)",
                           userId, *deviceId, toUnixSeconds(now))
            == 1;
        if (!hadDevices)
            return Sighting::FirstSignIn;
        // INSERT OR IGNORE changes one row only when the device is not yet listed for the user.
        return added ? Sighting::New : Sighting::Known;
    });
}

} // namespace obralin::server
