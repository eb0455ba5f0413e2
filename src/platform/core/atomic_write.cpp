/*
 * Writes data to a uniquely named temporary file, forces it to disk and renames it over the
 * target. openTemporary hands back the descriptor and the path, which writeFileAtomically then has
 * to clean up until the rename succeeds. Failures in between go through abandon, which removes the
 * temporary file and throws.
 */
#include "platform/core/atomic_write.h"

#include <fmt/format.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <random>
#include <stdexcept>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace vexa {
namespace {

[[noreturn]] void fail(const fs::path& file, std::string_view step, int error) {
    throw std::runtime_error(fmt::format("cannot write {}: {} failed: {}", file.string(), step, std::strerror(error)));
}

// Opens a new, unique temporary file beside `file` (mode 0666 less the umask, like the target would get).
int openTemporary(const fs::path& file, fs::path& temp) {
    // Shared by the whole process, so threads writing the same file at once get different names.
    static std::atomic<unsigned> counter{0};
    const fs::path dir = file.has_parent_path() ? file.parent_path() : fs::path(".");
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = dir / fmt::format(".{}.tmp-{}-{}-{:08x}", file.filename().string(), ::getpid(), counter++, random());
        int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) return fd;
        // Only a name that is already taken is worth another try; other errors end the search at
        // once.
        if (errno != EEXIST) fail(file, "creating a temporary file", errno);
    }
    fail(file, "creating a temporary file", EEXIST);
}

void syncFolder(const fs::path& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return; // the rename happened; a folder we can't open for syncing is no reason to fail
    ::fsync(fd);
    ::close(fd);
}

} // namespace

void writeFileAtomically(const fs::path& file, std::string_view data) {
    fs::path temp;
    int fd = openTemporary(file, temp);
    // The error code comes in by value because close and unlink may overwrite errno before the
    // message is built.
    auto abandon = [&](std::string_view step, int error) {
        if (fd >= 0) ::close(fd);
        ::unlink(temp.c_str());
        fail(file, step, error);
    };
    for (std::size_t done = 0; done < data.size();) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) abandon("writing", errno);
        // write may take fewer bytes than asked, so the next round goes on from here.
        done += static_cast<std::size_t>(n);
    }
    // The data must reach the disk before the rename, or a crash could leave the target's name on
    // an incomplete file.
    if (::fsync(fd) != 0) abandon("syncing", errno);
    int closed = ::close(fd);
    // Cleared before the check so that abandon doesn't close the descriptor a second time.
    fd = -1;
    if (closed != 0) abandon("closing", errno);
    if (::rename(temp.c_str(), file.c_str()) != 0) abandon("renaming", errno);
    syncFolder(file.has_parent_path() ? file.parent_path() : fs::path("."));
}

} // namespace vexa
