// The stored user record as the secure store hands it back. A record that reads as a user is
// written back and read again as the same record; one that does not parse fails only as
// documented. The record is compared in its stored form: it keeps the creation time as local
// time without a zone, which cannot tell apart the two instants of the hour repeated when summer
// time ends.

#include "client_input.h"
#include "fuzz_expect.h"

#include "core/network/format_error.h"
#include "core/storage/storage_keys.h"
#include "core/storage/token_storage.h"
#include "features/auth/data/models/user.h"
#include "in_memory_secure_store.h"

#include <QCoro/QCoroTask>

#include <stdexcept>

namespace {

std::optional<User> storedUser(TokenStorage &storage)
{
    const std::optional<QJsonObject> record = QCoro::waitFor(storage.readUser());
    return record ? std::optional(User::fromJson(*record)) : std::nullopt;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    auto store = std::make_shared<InMemorySecureStore>();
    store->entries.insert(QString(StorageKeys::authUser), QString::fromUtf8(Fuzz::bytes(data, size)));
    TokenStorage storage(store);
    std::optional<User> user;
    try {
        user = storedUser(storage);
    } catch (const FormatError &) {
        return 0;
    } catch (const std::range_error &) {
        return 0;
    }
    if (!user)
        return 0;
    QCoro::waitFor(storage.saveUser(user->toJson()));
    const std::optional<User> reread = storedUser(storage);
    FUZZ_EXPECT(reread && reread->toJson() == user->toJson());
    return 0;
}
