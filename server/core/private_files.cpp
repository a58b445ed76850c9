/*
 * POSIX file helpers for files that may hold secrets: writes that create a file with its final
 * mode and replace the target by rename, whole-file binary reads, and an owner-only directory.
 */
#include "core/private_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <sstream>
#include <system_error>

namespace obralin::server {
namespace {

[[noreturn]] void throwErrno(const std::string &what, const std::filesystem::path &path)
{
    // errno is read when this runs, so it must be called right after the call that failed.
    throw std::system_error(errno, std::generic_category(), what + " " + path.string());
}

} // namespace

void writeFileAtomically(const std::filesystem::path &path, std::string_view content,
                         std::filesystem::perms permissions)
{
    // The temporary file sits beside the target, so the rename stays on one filesystem.
    const std::filesystem::path temporary = path.string() + ".tmp";
    const auto mode = static_cast<mode_t>(permissions);
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    if (fd < 0)
        throwErrno("cannot create", temporary);
    // The umask could only narrow the mode, but a stale temporary file keeps its old one.
    bool written = ::fchmod(fd, mode) == 0;
    // write may write less than asked, so the loop goes on from the offset and stops on a return
    // of 0 or an error.
    for (std::size_t offset = 0; written && offset < content.size();) {
        const ssize_t count = ::write(fd, content.data() + offset, content.size() - offset);
        written = count > 0;
        offset += written ? static_cast<std::size_t>(count) : 0;
    }
    // The data reaches the disk before the rename makes it visible.
    written = ::fsync(fd) == 0 && written;
    ::close(fd);
    if (!written)
        throwErrno("cannot write", temporary);
    std::filesystem::rename(temporary, path);
}

std::string readFile(const std::filesystem::path &path)
{
    std::ifstream stream(path, std::ios::binary);
    if (!stream)
        throw std::runtime_error("cannot read " + path.string());
    std::ostringstream content;
    content << stream.rdbuf();
    return content.str();
}

void createPrivateDirectory(const std::filesystem::path &path)
{
    using std::filesystem::perms;
    std::filesystem::create_directories(path);
    // Also when it was there already, perhaps made under a laxer umask.
    std::filesystem::permissions(path, perms::owner_all);
    // Only the directory's direct entries are changed; symlinks are skipped, since changing one
    // would change its target.
    for (const auto &entry : std::filesystem::directory_iterator(path))
        if (!entry.is_symlink())
            std::filesystem::permissions(entry.path(), perms::group_all | perms::others_all,
                                         std::filesystem::perm_options::remove);
}

} // namespace obralin::server
