/*
 * Starts a program by its path with posix_spawn, with input from /dev/null and both output and
 * errors in one freshly emptied log file, and returns its pid without waiting for it.
 */
#include "logged_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

#include <stdexcept>

extern char **environ;

namespace obralin::testing {

pid_t spawnLogged(std::vector<std::string> arguments, const std::filesystem::path &log)
{
    // The pointers point into `arguments`, which this function owns by value, so they stay valid
    // through the spawn.
    std::vector<char *> argv;
    for (auto &argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // Runs after the open on stdout, so errors go to the same open file and share its offset.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = -1;
    // posix_spawn, not posix_spawnp: the program must be given as a path, because PATH is not
    // searched.
    const int spawnError = posix_spawn(&pid, argv.front(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawnError != 0)
        throw std::runtime_error("cannot start " + arguments.front());
    return pid;
}

} // namespace obralin::testing
