// Base32 secrets as the service reads them back. A text either decodes or is refused; what
// decodes encodes to a text that decodes to the same bytes, and any bytes survive the trip.

#include "fuzz_expect.h"

#include "crypto/base32.h"

#include <cstddef>
#include <cstdint>

using namespace obralin::server;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::span<const unsigned char> input(data, size);
    FUZZ_EXPECT(base32Decode(base32Encode(input)) == Bytes(input.begin(), input.end()));

    const std::optional<Bytes> decoded =
        base32Decode(std::string_view(reinterpret_cast<const char *>(data), size));
    if (decoded)
        FUZZ_EXPECT(base32Decode(base32Encode(*decoded)) == decoded);
    return 0;
}
