#pragma once

#include <httplib.h>

#include <string>

namespace obralin::server {

// True for a literal IPv4 or IPv6 address that names a machine (not 0.0.0.0 or ::).
bool isSpecificIpAddress(const std::string &text);
// True for "localhost", 127.0.0.0/8 and ::1.
bool isLoopback(const std::string &host);
// The peer's address as the client would see its own, without the IPv4-in-IPv6 prefix.
std::string peerAddress(const httplib::Request &request);

} // namespace obralin::server
