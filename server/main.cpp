#include "app/account_server.h"
#include "app/server_options.h"
#include "app/shutdown_signals.h"
#include "core/system_clock.h"

#include <sys/stat.h>

#include <iostream>
#include <thread>

using namespace obralin::server;

int main(int argc, char **argv)
{
    // Whatever the service creates (the database and its journal files among them) is its own.
    ::umask(S_IRWXG | S_IRWXO);

    ServerOptions options;
    try {
        options = parseServerOptions({argv + 1, static_cast<std::size_t>(argc - 1)});
    } catch (const UsageError &error) {
        std::cerr << "obralin-server: " << error.what() << "\n\n" << usageText();
        return 2;
    }
    if (options.helpRequested) {
        std::cout << usageText();
        return 0;
    }

    try {
        const ShutdownSignals signals; // before any thread exists
        const SystemClock clock;
        AccountServer server(options, clock);
        std::thread serving([&server] {
            server.run();
            ShutdownSignals::raise(); // serving ended by itself: release the wait below
        });
        signals.wait();
        server.stop();
        serving.join();
    } catch (const std::exception &error) {
        std::cerr << "obralin-server: " << error.what() << std::endl;
        return 1;
    }
    return 0;
}
