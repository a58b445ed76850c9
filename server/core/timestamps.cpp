/*
 * Converts system_clock times to Unix seconds and to UTC text in fixed formats. Each format goes
 * through strftime on gmtime_r fields, so the local time zone never applies.
 */
#include "core/timestamps.h"

#include <array>
#include <cstdio>
#include <ctime>

namespace obralin::server {
namespace {

std::string formatUtc(std::chrono::system_clock::time_point time, const char *pattern)
{
    const std::time_t seconds = toUnixSeconds(time);
    std::tm fields{};
    gmtime_r(&seconds, &fields);
    std::array<char, 64> buffer{};
    const std::size_t length = std::strftime(buffer.data(), buffer.size(), pattern, &fields);
    return {buffer.data(), length};
}

} // namespace

std::int64_t toUnixSeconds(std::chrono::system_clock::time_point time)
{
    // floor rounds down even before 1970: half a second before the epoch gives -1, not 0.
    return std::chrono::floor<std::chrono::seconds>(time).time_since_epoch().count();
}

std::chrono::sys_seconds fromUnixSeconds(std::int64_t seconds)
{
    return std::chrono::sys_seconds{std::chrono::seconds{seconds}};
}

std::string toIso8601Utc(std::chrono::system_clock::time_point time)
{
    return formatUtc(time, "%Y-%m-%dT%H:%M:%SZ");
}

std::string toReadableUtc(std::chrono::system_clock::time_point time)
{
    return formatUtc(time, "%Y-%m-%d %H:%M:%S UTC");
}

std::string toMailDate(std::chrono::system_clock::time_point time)
{
    // strftime's %a and %b follow the C locale, which the service never changes: English names.
    return formatUtc(time, "%a, %d %b %Y %H:%M:%S +0000");
}

std::string toSortableStamp(std::chrono::system_clock::time_point time)
{
    const auto micros = std::chrono::floor<std::chrono::microseconds>(time).time_since_epoch().count() % 1'000'000;
    // Room for a dot, six digits and the NUL.
    std::array<char, 8> fraction{};
    // A negative remainder is shifted up to match the floored second: 0.25 s before the epoch
    // gives -250000, which is printed as .750000 after 19691231T235959.
    std::snprintf(fraction.data(), fraction.size(), ".%06lld",
                  static_cast<long long>(micros < 0 ? micros + 1'000'000 : micros));
    return formatUtc(time, "%Y%m%dT%H%M%S") + fraction.data() + "Z";
}

} // namespace obralin::server
