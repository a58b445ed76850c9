/*
 * Corrects the product name that Windows recorded, for machines whose build number shows they run
 * Windows 11.
 */
#include "platform/windows/windows_product_name.h"

#include <string_view>

namespace windows {

namespace {

constexpr unsigned long firstWindows11Build = 22000;
constexpr std::string_view recordedMajor = "10";
constexpr std::string_view actualMajor = "11";

} // namespace

std::string productNameForBuild(std::string recordedName, unsigned long buildNumber)
{
    if (buildNumber < firstWindows11Build)
        return recordedName;
    // The next search starts after the text just inserted, so a replacement is never matched
    // again. For example, "Windows 10 Pro" at build 22631 becomes "Windows 11 Pro".
    for (auto at = recordedName.find(recordedMajor); at != std::string::npos;
         at = recordedName.find(recordedMajor, at + actualMajor.size()))
        recordedName.replace(at, recordedMajor.size(), actualMajor);
    return recordedName;
}

} // namespace windows
