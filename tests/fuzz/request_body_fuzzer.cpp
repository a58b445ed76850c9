// A request body as the service's routes read it: every reader the routes use, then the reply
// a rejected body gets. The only failure is ValidationError, whose issues always make a reply.

#include "fuzz_expect.h"

#include "http/request_fields.h"
#include "http/validation_error.h"

#include <cstddef>
#include <cstdint>
#include <string>

using obralin::server::RequestFields;
using obralin::server::ValidationError;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view body(reinterpret_cast<const char *>(data), size);
    try {
        RequestFields fields(body);
        const std::string email = fields.email("email");
        fields.text("password");
        const std::string fullName = fields.displayName("full_name");
        // As registration does: the address and name are the password's personal words.
        fields.newPassword("new_password", {email, fullName});
        fields.code("code");
        fields.deviceData("device_data");
        fields.optionalText("token");
        fields.finish();
    } catch (const ValidationError &error) {
        FUZZ_EXPECT(error.issues().is_array() && !error.issues().empty());
        nlohmann::json reply{{"detail", error.issues()}};
        FUZZ_EXPECT(!reply.dump().empty());
    }
    return 0;
}
