/*
 * Classifies literal IP addresses with inet_pton and normalises the peer address that httplib
 * reports.
 */
#include "core/ip_address.h"

#include <arpa/inet.h>

#include <array>

namespace obralin::server {
namespace {

// inet_pton reads a C string: the check must see the whole text, not the part before a NUL.
bool parses(int family, const std::string &text, void *address)
{
    return text.find('\0') == std::string::npos && inet_pton(family, text.c_str(), address) == 1;
}

} // namespace

bool isSpecificIpAddress(const std::string &text)
{
    // The buffer is sized for IPv6, so it serves both parses.
    std::array<unsigned char, sizeof(in6_addr)> address{};
    if (parses(AF_INET, text, address.data()))
        return text != "0.0.0.0";
    // All-zero bytes mean ::, however the address is spelled, for example 0:0::0.
    if (parses(AF_INET6, text, address.data()))
        return address != std::array<unsigned char, sizeof(in6_addr)>{};
    return false;
}

bool isLoopback(const std::string &host)
{
    in_addr ipv4{};
    if (parses(AF_INET, host, &ipv4))
        return (ntohl(ipv4.s_addr) >> 24) == 127;
    in6_addr ipv6{};
    if (parses(AF_INET6, host, &ipv6))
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
