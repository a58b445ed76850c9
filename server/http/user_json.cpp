/*
 * Builds the JSON of a user for replies. The recovery-code counts are added only while two-factor
 * authentication is on, so clients see no such members otherwise.
 */
#include "http/user_json.h"

#include "core/timestamps.h"
#include "crypto/recovery_codes.h"

namespace obralin::server {

nlohmann::json toJson(const UserRecord &user)
{
    nlohmann::json json{{"id", user.id},
                        {"email", user.email},
                        {"full_name", user.fullName},
                        {"avatar_url", nullptr}, // pictures stay on the client
                        {"two_factor_enabled", user.twoFactorEnabled()},
                        {"created_at", toIso8601Utc(user.createdAt)}};
    // For example, with two-factor on and 7 codes unused, the reply holds recovery_codes_left 7
    // beside recovery_codes_total.
    if (user.twoFactorEnabled()) {
        json["recovery_codes_left"] = user.recoveryCodesLeft;
        json["recovery_codes_total"] = recovery_codes::count;
    }
    return json;
}

} // namespace obralin::server
