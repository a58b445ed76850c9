#pragma once

#include <chrono>

// How long a request may wait for a connection, and then for each further piece of the reply.
// Sending has no limit of its own.
struct TransferTimeouts
{
    std::chrono::milliseconds connect = std::chrono::seconds(15);
    std::chrono::milliseconds receive = std::chrono::seconds(15);
};
