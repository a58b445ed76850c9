// The unprotected bytes of the Windows store file. What decodes is written back to the same
// entries, and anything else is refused rather than thrown.

#include "client_input.h"
#include "fuzz_expect.h"

#include "core/storage/protected_file_store.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::optional<QMap<QString, QString>> entries = ProtectedFileStore::decode(Fuzz::bytes(data, size));
    if (entries)
        FUZZ_EXPECT(ProtectedFileStore::decode(ProtectedFileStore::encode(*entries)) == entries);
    return 0;
}
