#pragma once

#include <httplib.h>

namespace obralin::server {

// Makes every failure answer with a JSON "detail": refused requests (ApiError, ValidationError),
// unexpected exceptions (500), and what cpp-httplib refuses by itself (unknown path, oversized body).
void installErrorReplies(httplib::Server &server);

} // namespace obralin::server
