#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace obralin::server {

std::int64_t toUnixSeconds(std::chrono::system_clock::time_point time);
std::chrono::sys_seconds fromUnixSeconds(std::int64_t seconds);

// "2024-05-01T14:03:22Z"
std::string toIso8601Utc(std::chrono::system_clock::time_point time);
// "2024-05-01 14:03:22 UTC", for people of any language.
std::string toReadableUtc(std::chrono::system_clock::time_point time);
// "Wed, 01 May 2024 14:03:22 +0000", the Date header of a mail message.
std::string toMailDate(std::chrono::system_clock::time_point time);
// "20240501T140322.123456Z": sorts in time order as plain text.
std::string toSortableStamp(std::chrono::system_clock::time_point time);

} // namespace obralin::server
