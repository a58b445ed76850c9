#pragma once

#include <openssl/ssl.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace obralin::testing {

// A client socket to the service that sends exactly the bytes a test gives it, with or without
// TLS, for requests an HTTP library would not send (or not so slowly).
class RawConnection {
public:
    struct TlsSettings {
        int maximumVersion = 0; // 0: the library's newest
        std::string tls12Ciphers; // empty: the library's defaults
    };

    // Connects over TCP to the loopback port; throws when nobody listens.
    explicit RawConnection(int port);
    RawConnection(const RawConnection &) = delete;
    RawConnection &operator=(const RawConnection &) = delete;
    ~RawConnection();

    // False when the service refuses the handshake.
    bool startTls(const std::filesystem::path &caCertificate, const TlsSettings &settings);
    bool startTls(const std::filesystem::path &caCertificate) { return startTls(caCertificate, {}); }
    // The negotiated cipher suite, after startTls.
    std::string cipher() const;

    // False once the service has closed the connection.
    bool send(std::string_view bytes);
    // What arrives until the service closes the connection or `timeout` passes.
    std::string receiveUntilClosed(std::chrono::milliseconds timeout);
    // True when the service closed the connection within `timeout`; with zero, whether it has by now.
    bool closedWithin(std::chrono::milliseconds timeout);

private:
    // Bytes read (more than 0); 0 or less with errno EAGAIN when nothing is there yet.
    int readTlsWithoutWaiting(char *destination, std::size_t size);

    int socket_ = -1;
    std::unique_ptr<SSL_CTX, decltype(&SSL_CTX_free)> context_{nullptr, &SSL_CTX_free};
    std::unique_ptr<SSL, decltype(&SSL_free)> tls_{nullptr, &SSL_free};
    bool closed_ = false;
};

} // namespace obralin::testing
