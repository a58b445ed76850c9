// Makes the current user trust the certificate authorities of a PEM file, by adding each of them
// to the user's ROOT certificate store. Test set-up under Wine needs it: there Qt's Schannel backend
// cannot use the authorities given through QSslConfiguration (Wine's PFXImportCertStore refuses
// the key-less PKCS#12 that Qt builds of them), so only the system store makes a chain complete.
// On Windows itself, adding to the ROOT store asks the user to confirm each certificate.
//
//   obralin-trust-root <pem file>
//
// Exit code 0 when every certificate is in the store (adding one already there is fine), 1 when the
// store is refused or refuses a certificate, 2 on wrong usage or a file without certificates.

#include <windows.h>
#include <wincrypt.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <iomanip>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

enum ExitCode { Trusted = 0, Refused = 1, Failed = 2 };

using Bytes = std::vector<BYTE>;

struct StoreCloser {
    void operator()(HCERTSTORE store) const { CertCloseStore(store, 0); }
};
using Store = std::unique_ptr<void, StoreCloser>;

std::optional<std::string> readFile(const std::filesystem::path &path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    return std::string{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The DER bytes of each CERTIFICATE block, in file order; anything between the blocks is ignored.
std::optional<std::vector<Bytes>> certificatesIn(std::string_view pem)
{
    constexpr std::string_view begin = "-----BEGIN CERTIFICATE-----";
    constexpr std::string_view end = "-----END CERTIFICATE-----";
    std::vector<Bytes> certificates;
    for (auto start = pem.find(begin); start != std::string_view::npos; start = pem.find(begin, start)) {
        const auto stop = pem.find(end, start);
        if (stop == std::string_view::npos)
            return std::nullopt;
        const std::string_view block = pem.substr(start, stop + end.size() - start);
        DWORD size = 0;
        if (!CryptStringToBinaryA(block.data(), static_cast<DWORD>(block.size()), CRYPT_STRING_BASE64HEADER,
                                  nullptr, &size, nullptr, nullptr))
            return std::nullopt;
        Bytes der(size);
        if (!CryptStringToBinaryA(block.data(), static_cast<DWORD>(block.size()), CRYPT_STRING_BASE64HEADER,
                                  der.data(), &size, nullptr, nullptr))
            return std::nullopt;
        der.resize(size);
        certificates.push_back(std::move(der));
        start = stop + end.size();
    }
    return certificates;
}

// The calling thread's last Win32 error, read when made. Printed in hex, as Windows documents them.
struct LastError {
    DWORD code = GetLastError();
};
std::ostream &operator<<(std::ostream &out, const LastError &error)
{
    return out << "error 0x" << std::hex << std::setw(8) << std::setfill('0') << error.code;
}

std::wstring subjectOf(PCCERT_CONTEXT certificate)
{
    std::wstring name(256, L'\0');
    const DWORD length = CertGetNameStringW(certificate, CERT_NAME_SIMPLE_DISPLAY_TYPE, 0, nullptr, name.data(),
                                            static_cast<DWORD>(name.size()));
    name.resize(length > 0 ? length - 1 : 0);
    return name;
}

} // namespace

int wmain(int argc, wchar_t *argv[])
{
    if (argc != 2) {
        std::cerr << "usage: obralin-trust-root <pem file>\n";
        return Failed;
    }
    const std::optional<std::string> pem = readFile(argv[1]);
    if (!pem) {
        std::cerr << "cannot read the PEM file\n";
        return Failed;
    }
    const std::optional<std::vector<Bytes>> certificates = certificatesIn(*pem);
    if (!certificates) {
        std::cerr << "the PEM file has a malformed certificate block\n";
        return Failed;
    }
    if (certificates->empty()) {
        std::cerr << "the PEM file holds no certificate\n";
        return Failed;
    }

    const Store root(CertOpenStore(CERT_STORE_PROV_SYSTEM_W, 0, 0, CERT_SYSTEM_STORE_CURRENT_USER, L"ROOT"));
    if (!root) {
        std::cerr << "cannot open the current user's ROOT store (" << LastError{} << ")\n";
        return Refused;
    }
    for (const Bytes &der : *certificates) {
        PCCERT_CONTEXT added = nullptr;
        if (!CertAddEncodedCertificateToStore(root.get(), X509_ASN_ENCODING, der.data(),
                                              static_cast<DWORD>(der.size()), CERT_STORE_ADD_USE_EXISTING,
                                              &added)) {
            std::cerr << "the ROOT store refused a certificate (" << LastError{} << ")\n";
            return Refused;
        }
        std::wcout << L"trusted: " << subjectOf(added) << L'\n';
        CertFreeCertificateContext(added);
    }
    return Trusted;
}
