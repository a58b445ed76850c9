#pragma once

#include "storage/user_record.h"

#include <nlohmann/json.hpp>

namespace obralin::server {

// The user as every reply shows it: id, email, full_name, avatar_url, two_factor_enabled, created_at.
nlohmann::json toJson(const UserRecord &user);

} // namespace obralin::server
