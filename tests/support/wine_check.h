#pragma once

// Whether this test runs under Wine, which lacks some parts of Windows a test may need.
bool runsUnderWine();
