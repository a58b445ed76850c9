#pragma once

#include <iostream>
#include <source_location>
#include <string_view>

// The few checks of the Windows platform tests, which build without Qt and so without QtTest.
// Each failure names its place and case; the exit code tells CTest whether any failed.
class Checks
{
public:
    void expect(bool passed, std::string_view context, std::source_location where = std::source_location::current())
    {
        if (passed) {
            ++m_passed;
            return;
        }
        ++m_failed;
        std::cerr << where.file_name() << ':' << where.line() << ": check failed: " << context << '\n';
    }

    int finish() const
    {
        std::cout << m_passed << " passed, " << m_failed << " failed\n";
        return m_failed == 0 ? 0 : 1;
    }

private:
    int m_passed = 0;
    int m_failed = 0;
};
