#pragma once

#include <httplib.h>

#include <string_view>

namespace obralin::server {

// The languages the service words its refusals in.
enum class Language { Hungarian, English };

// The one of our languages an Accept-Language value prefers ("en-GB,en;q=0.9,hu;q=0.8" is
// English): the higher q wins, a tie and a value that names neither give Hungarian.
Language preferredLanguage(std::string_view acceptLanguage);
// The same for every Accept-Language header of a request together.
Language preferredLanguage(const httplib::Request &request);

} // namespace obralin::server
