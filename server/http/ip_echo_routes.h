#pragma once

#include <httplib.h>

namespace obralin::server {

// Tells a caller its own address, as the public address-echo services do, so a development
// build of the client needs no internet.
class IpEchoRoutes
{
public:
    void registerOn(httplib::Server &server);
};

} // namespace obralin::server
