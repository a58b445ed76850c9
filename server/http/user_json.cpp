#include "http/user_json.h"

#include "core/timestamps.h"

namespace obralin::server {

nlohmann::json toJson(const UserRecord &user)
{
    return {{"id", user.id},
            {"email", user.email},
            {"full_name", user.fullName},
            {"avatar_url", nullptr}, // pictures stay on the client
            {"two_factor_enabled", user.twoFactorEnabled()},
            {"created_at", toIso8601Utc(user.createdAt)}};
}

} // namespace obralin::server
