// A reply body read as the signed-in user (sign-in, registration, profile and its updates).

#include "client_input.h"
#include "fuzz_expect.h"

#include "core/network/format_error.h"
#include "core/network/json_reply_body.h"
#include "features/auth/data/models/user.h"

#include <QJsonObject>

#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QJsonValue body = jsonReplyBody(Fuzz::bytes(data, size));
    if (!body.isObject())
        return 0;
    try {
        const User user = User::fromJson(body.toObject());
        FUZZ_EXPECT(!user.initials().isEmpty());
    } catch (const FormatError &) {
    } catch (const std::range_error &) {
    }
    return 0;
}
