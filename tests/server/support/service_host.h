#pragma once

#include "local_account_service.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace obralin::testing {

// Runs local account services for tests that cannot start one themselves: Windows programs under
// Wine, which can start a Linux program but neither wait for it nor stop it. The program
// obralin-service-host serves this on a loopback TCP port, one request per connection:
//
//   the client sends one line, ending in "\n"; the host answers and closes the connection.
//   A reply is "ok" with its fields, separated by single spaces, on one line ending in "\n", or
//   "error " and a description, which may span several lines.
//
//   start tls|plain <token lifetime in seconds>   -> ok <id> <base URL> <data folder>
//       A fresh service. The data folder, a Linux path, is the last field, to the end of the
//       line; its parent holds service.log. Services with TLS share the host's one CA.
//   restart <id>                                  -> ok <base URL>
//   stop <id>                                     -> ok
//       Also removes the service's folders.
//   totp <base32 secret> [<Unix time>]            -> ok <code>
//       The one-time code as `oathtool --totp --base32` shows it, at that time or now.
//   quit                                          -> ok
//       Stops every service, then the host.
class ServiceHost {
public:
    // Makes the CA its services share, by starting one service with TLS.
    ServiceHost();
    ServiceHost(const ServiceHost &) = delete;
    ServiceHost &operator=(const ServiceHost &) = delete;
    ~ServiceHost();

    std::filesystem::path caCertificatePath() const { return tlsFolder() / "ca.crt"; }

    // The reply to one request line, without its "\n".
    std::string answer(std::string_view request);
    // After "quit".
    bool quitting() const { return quitting_; }

private:
    using Services = std::map<int, std::unique_ptr<LocalAccountService>>;

    std::filesystem::path tlsFolder() const { return folder_ / "tls"; }
    std::string start(std::string_view tls, std::string_view tokenLifetime);
    // Throws unless `id` is a running service's.
    Services::iterator entryOf(std::string_view id);

    std::filesystem::path folder_;
    Services services_;
    int lastId_ = 0;
    bool quitting_ = false;
};

} // namespace obralin::testing
