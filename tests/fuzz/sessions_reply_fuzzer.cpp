// A reply body read as the list of signed-in devices, each entry as one session.

#include "client_input.h"
#include "fuzz_expect.h"

#include "core/network/format_error.h"
#include "core/network/json_reply_body.h"
#include "features/profile/data/models/active_session.h"

#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    try {
        for (const ActiveSession &session : ActiveSession::listFromJson(jsonReplyBody(Fuzz::bytes(data, size)))) {
            // An empty text is the service's own value; only an absent one gets a default.
            FUZZ_EXPECT(session.platform() == session.platform().toLower());
            FUZZ_EXPECT(!session.lastSeen() || session.lastSeen()->timeSpec() == Qt::LocalTime);
        }
    } catch (const FormatError &) {
    } catch (const std::range_error &) {
    }
    return 0;
}
