#pragma once

#include <httplib.h>

#include <functional>

namespace obralin::server {

// Turns a member function of a routes object into a cpp-httplib handler.
template<typename Routes, typename Method>
httplib::Server::Handler routeHandler(Routes &routes, Method method)
{
    return [&routes, method](const httplib::Request &request, httplib::Response &response) {
        std::invoke(method, routes, request, response);
    };
}

} // namespace obralin::server
