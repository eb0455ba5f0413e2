/*
 * Checks that a link is a plain web address and hands it to the desktop's opener or to a
 * replacement set by the program. openWebPage validates first, so a replacement opener also sees
 * only accepted addresses. The replacement is shared between threads and guarded by a mutex.
 */
#include "platform/app/url.h"

#include <cerrno>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>

extern char** environ;

namespace vexa {
namespace {

bool startsWithIgnoreCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = s[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

bool isHostChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

bool validHost(std::string_view authority) {
    // User information up to the last @ is dropped, so "me@host:80" is checked as "host:80".
    if (const auto at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
    std::string_view host = authority;
    std::string_view port;
    if (!host.empty() && host.front() == '[') { // IPv6 literal
        const auto close = host.find(']');
        // A closing bracket at index 1 means "[]", an address with nothing in it.
        if (close == std::string_view::npos || close == 1) return false;
        for (char c : host.substr(1, close - 1))
            if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') || c == ':' ||
                  c == '.'))
                return false;
        std::string_view rest = host.substr(close + 1);
        if (!rest.empty()) {
            if (rest.front() != ':') return false;
            port = rest.substr(1);
        }
    } else {
        // The split is at the first colon; in "a:1:2" the port becomes "1:2" and fails the digit
        // check below.
        if (const auto colon = host.find(':'); colon != std::string_view::npos) {
            port = host.substr(colon + 1);
            host = host.substr(0, colon);
        }
        if (host.empty() || host.front() == '-' || host.front() == '.') return false;
        for (char c : host)
            if (!isHostChar(c)) return false;
    }
    // An empty port passes, so "host:" is accepted like "host".
    for (char c : port)
        if (c < '0' || c > '9') return false;
    return true;
}

std::mutex openerMutex;
std::function<bool(std::string_view)> customOpener;

bool runXdgOpen(std::string_view url) {
    // The argument array takes writable char pointers and needs a terminated string, hence the
    // local copies of the address and program name.
    std::string arg(url);
    char program[] = "xdg-open";
    char* argv[] = {program, arg.data(), nullptr};

    // The browser must not read the game's terminal.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, program, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // Success means the process was started, not that a page was shown.
    if (rc != 0) return false;

    // Reap the child off the caller's thread so it never lingers as a zombie.
    std::thread([pid] {
        int status = 0;
        // A wait interrupted by a signal is repeated; any other error ends the thread.
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

} // namespace

bool isWebAddress(std::string_view url) {
    for (char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
    std::string_view rest;
    if (startsWithIgnoreCase(url, "http://"))
        rest = url.substr(7);
    else if (startsWithIgnoreCase(url, "https://"))
        rest = url.substr(8);
    else
        return false;
    // The authority ends at the first slash, question mark or hash, or at the end of the address
    // when there is none.
    const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    return validHost(authority);
}

void setWebPageOpener(std::function<bool(std::string_view)> opener) {
    const std::lock_guard lock(openerMutex);
    customOpener = std::move(opener);
}

bool openWebPage(std::string_view url) {
    if (!isWebAddress(url)) return false;
    std::function<bool(std::string_view)> opener;
    {
        // The opener is copied under the lock and called after its release, so it may call
        // setWebPageOpener itself without a deadlock.
        const std::lock_guard lock(openerMutex);
        opener = customOpener;
    }
    return opener ? opener(url) : runXdgOpen(url);
}

} // namespace vexa
