// Linked into every test on Windows. The tests run in the time zone TZ names (Europe/Budapest);
// Wine sets the system's zone from it. Windows' C runtime, through which Qt reads local time,
// takes TZ in an older format of its own and misreads such a name (no summer time), so the test
// leaves the zone to the system, as on a Windows machine where TZ is not set.

#include <cstdlib>
#include <ctime>

namespace {

const bool systemTimeZone = [] {
    _putenv("TZ=");
    _tzset();
    return true;
}();

} // namespace
