#include "core/ip_address.h"

#include <arpa/inet.h>

#include <array>

namespace obralin::server {

bool isSpecificIpAddress(const std::string &text)
{
    std::array<unsigned char, sizeof(in6_addr)> address{};
    if (inet_pton(AF_INET, text.c_str(), address.data()) == 1)
        return text != "0.0.0.0";
    if (inet_pton(AF_INET6, text.c_str(), address.data()) == 1)
        return address != std::array<unsigned char, sizeof(in6_addr)>{};
    return false;
}

bool isLoopback(const std::string &host)
{
    in_addr ipv4{};
    if (inet_pton(AF_INET, host.c_str(), &ipv4) == 1)
        return (ntohl(ipv4.s_addr) >> 24) == 127;
    in6_addr ipv6{};
    if (inet_pton(AF_INET6, host.c_str(), &ipv6) == 1)
        return IN6_IS_ADDR_LOOPBACK(&ipv6);
    return host == "localhost";
}

std::string peerAddress(const httplib::Request &request)
{
    static constexpr std::string_view mappedPrefix = "::ffff:";
    const std::string &address = request.remote_addr;
    if (address.starts_with(mappedPrefix) && address.find('.') != std::string::npos)
        return address.substr(mappedPrefix.size());
    return address;
}

} // namespace obralin::server
