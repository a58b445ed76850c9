#pragma once

#include "storage/user_record.h"

#include <nlohmann/json.hpp>

namespace obralin::server {

// The user as every reply shows it: id, email, full_name, avatar_url, two_factor_enabled, created_at,
// and with two-factor authentication on, recovery_codes_left of recovery_codes_total.
nlohmann::json toJson(const UserRecord &user);

} // namespace obralin::server
