#pragma once

#include <string>

namespace windows {

// Windows 11 machines upgraded from Windows 10 keep "Windows 10" in their recorded product
// name; the build number tells them apart. Every "10" becomes "11" from build 22000 on.
std::string productNameForBuild(std::string recordedName, unsigned long buildNumber);

} // namespace windows
