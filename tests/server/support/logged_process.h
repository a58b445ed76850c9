#pragma once

#include <filesystem>
#include <string>
#include <sys/types.h>
#include <vector>

namespace obralin::testing {

// Starts the program arguments.front() with its input from /dev/null and its output and errors
// in the file `log` (created or emptied, readable by this user only): a file, not a pipe, so that
// nobody has to keep reading for the program to go on. Throws std::runtime_error when it cannot
// start.
pid_t spawnLogged(std::vector<std::string> arguments, const std::filesystem::path &log);

} // namespace obralin::testing
