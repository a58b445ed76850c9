// A failed reply read into the error the screens show, with the Hungarian catalogue in force:
// never fails itself, and keeps the status.
//
// Input: two bytes of status code (big-endian, taken into 100-599), then the body.

#include "client_input.h"
#include "fuzz_expect.h"

#include "core/localization/app_localizations.h"
#include "core/network/api_exception.h"
#include "core/network/json_reply_body.h"

#include <QCoro/QCoroTask>

namespace {

// The messages the service does not word come from the catalogue shipped beside the target.
bool hungarianInForce()
{
    auto catalogue = std::make_shared<AppLocalizations>(QLocale(QLocale::Hungarian));
    FUZZ_EXPECT(QCoro::waitFor(catalogue->load()));
    AppLocalizations::setCurrent(std::move(catalogue));
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const bool catalogueReady = hungarianInForce();
    if (size < 2 || !catalogueReady)
        return 0;
    const int statusCode = 100 + (data[0] << 8 | data[1]) % 500;
    const ApiReply reply{statusCode, {}, jsonReplyBody(Fuzz::bytes(data + 2, size - 2))};
    const ApiException exception =
        ApiException::fromTransportError(TransportError(TransportError::Kind::BadStatus, QString(), reply));
    FUZZ_EXPECT(exception.statusCode() == statusCode);
    return 0;
}
