/*
 * Runs windows::productNameForBuild over a table of recorded names and build numbers. From build
 * 22000 on, the table expects every 10 in the name to become 11, even one inside a number. Other
 * names and the empty name must stay unchanged.
 */
#include "platform/windows/windows_product_name.h"

#include "checks.h"

#include <string>

namespace {

struct ProductNameCase
{
    const char *name;
    const char *recorded;
    unsigned long build;
    const char *reported;
};

// Builds 21999 and 22000 sit on either side of the build at which the reported name switches.
constexpr ProductNameCase cases[] = {
    {"Windows 10 recorded on the first Windows 11 build", "Windows 10 Pro", 22000, "Windows 11 Pro"},
    {"Windows 10 on the last Windows 10 build", "Windows 10 Pro", 21999, "Windows 10 Pro"},
    {"Windows 10 recorded on a later Windows 11 build", "Windows 10 Enterprise", 26100, "Windows 11 Enterprise"},
    {"every 10 is replaced, also inside a number", "Windows 10 Pro 1010", 22000, "Windows 11 Pro 1111"},
    {"a name already saying 11", "Windows 11 Home", 22631, "Windows 11 Home"},
    {"a name without 10", "Microsoft Windows 7", 22000, "Microsoft Windows 7"},
    {"an empty name", "", 22000, ""},
};

} // namespace

int main()
{
    Checks checks;
    for (const ProductNameCase &test : cases)
        checks.expect(windows::productNameForBuild(test.recorded, test.build) == test.reported, test.name);
    return checks.finish();
}
