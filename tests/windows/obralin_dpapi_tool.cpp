// Protects or unprotects a file for the current user with the client's own DPAPI code, so that
// tests of the store-file logic can check that they agree with the real thing.
//
//   obralin-dpapi-tool protect <in> <out>
//   obralin-dpapi-tool unprotect <in> <out>
//
// Exit code 0 when <out> was written, 1 when DPAPI refused the input (nothing is written),
// 2 on wrong usage or a file that cannot be read or written.

#include "platform/windows/dpapi.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string_view>

namespace {

using Bytes = std::vector<unsigned char>;
using Transform = std::optional<Bytes> (*)(std::span<const unsigned char>);

enum ExitCode { Written = 0, Refused = 1, Failed = 2 };

std::optional<Bytes> readFile(const std::filesystem::path &path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    return Bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

bool writeFile(const std::filesystem::path &path, const Bytes &bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    file.close();
    return !file.fail();
}

Transform transformFor(std::wstring_view command)
{
    if (command == L"protect")
        return &windows::protectForCurrentUser;
    if (command == L"unprotect")
        return &windows::unprotectForCurrentUser;
    return nullptr;
}

} // namespace

int wmain(int argc, wchar_t *argv[])
{
    const Transform transform = argc == 4 ? transformFor(argv[1]) : nullptr;
    if (!transform) {
        std::cerr << "usage: obralin-dpapi-tool protect|unprotect <in> <out>\n";
        return Failed;
    }
    const std::optional<Bytes> bytes = readFile(argv[2]);
    if (!bytes) {
        std::cerr << "cannot read the input file\n";
        return Failed;
    }
    const std::optional<Bytes> transformed = transform(*bytes);
    if (!transformed) {
        std::cerr << "DPAPI refused the input\n";
        return Refused;
    }
    if (!writeFile(argv[3], *transformed)) {
        std::cerr << "cannot write the output file\n";
        return Failed;
    }
    return Written;
}
