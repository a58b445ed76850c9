/*
 * Builds a notice's origin from a session: the model as device, the platform with its OS version
 * in brackets, and the IP address.
 */
#include "mail/request_origin.h"

namespace obralin::server {

RequestOrigin RequestOrigin::of(const SessionRecord &session)
{
    const DeviceDescription &device = session.device;
    std::optional<std::string> platform = device.platform;
    if (platform && device.osVersion)
        *platform += " (" + *device.osVersion + ")";
    // With no platform, the bare OS version, if any, stands as the platform.
    return {device.model, platform ? platform : device.osVersion, session.ipAddress};
}

} // namespace obralin::server
