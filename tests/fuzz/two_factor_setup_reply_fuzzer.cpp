// A reply body read as the start of two-factor setup: it never fails, whatever the members hold.

#include "client_input.h"

#include "core/network/json_reply_body.h"
#include "features/profile/data/models/two_factor_setup.h"

#include <QJsonObject>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QJsonValue body = jsonReplyBody(Fuzz::bytes(data, size));
    if (body.isObject())
        TwoFactorSetup::fromJson(body.toObject());
    return 0;
}
