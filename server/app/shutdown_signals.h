#pragma once

namespace obralin::server {

// Turns SIGINT and SIGTERM into an ordinary wait, so the service stops cleanly (the database is
// closed, running requests finish). Create it before any thread starts: threads inherit the
// signal mask, and only then does no other thread get the signal first.
class ShutdownSignals
{
public:
    ShutdownSignals();

    // Blocks until SIGINT or SIGTERM arrives.
    void wait() const;
    // Wakes wait() from another thread, for when the service ends by itself.
    static void raise();
};

} // namespace obralin::server
