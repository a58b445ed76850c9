#pragma once

#include <cstdio>
#include <cstdlib>

// A target returns normally for every input the parser accepts or refuses as documented.
// Anything else ends the run: a sanitizer report, an exception of a type the parser does not
// document (it escapes to std::terminate), or an expectation below. libFuzzer keeps the input.
namespace Fuzz {

[[noreturn]] inline void fail(const char *expectation, const char *file, int line)
{
    std::fprintf(stderr, "%s:%d: expectation failed: %s\n", file, line, expectation);
    std::abort();
}

} // namespace Fuzz

#define FUZZ_EXPECT(condition) ((condition) ? void() : Fuzz::fail(#condition, __FILE__, __LINE__))
