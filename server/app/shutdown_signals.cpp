#include "app/shutdown_signals.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

namespace obralin::server {
namespace {

sigset_t shutdownSet()
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    return set;
}

} // namespace

ShutdownSignals::ShutdownSignals()
{
    // A client that hangs up mid-reply must not kill the service.
    ::signal(SIGPIPE, SIG_IGN);
    const sigset_t set = shutdownSet();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

void ShutdownSignals::wait() const
{
    const sigset_t set = shutdownSet();
    int received = 0;
    sigwait(&set, &received);
}

void ShutdownSignals::raise()
{
    ::kill(::getpid(), SIGTERM);
}

} // namespace obralin::server
