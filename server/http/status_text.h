#pragma once

#include <string_view>

namespace obralin::server {

// The "detail" of a reply the service refuses without a text of its own.
std::string_view statusText(int status);

} // namespace obralin::server
