#pragma once

#include <stdexcept>

// A reply or stored record of the wrong shape: a member of an unexpected type, or a body that
// is not the object the call answers with.
class FormatError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};
