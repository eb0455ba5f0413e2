/*
 * Starts processes with posix_spawn and gathers what they write through a pipe. XvfbServer::start
 * and runChild take the same path: make a close-on-exec pipe, dup its write end into the child,
 * close the parent's copy, then read under a deadline with readUntilClosed. The server outlives
 * start and ends in stop or the destructor, while runChild waits for its process before it
 * returns. Both use the process-wide environ: start passes it on as it stands, runChild edits a
 * copy.
 */
#pragma once
// For window tests and benchmarks: a private X server (Xvfb) and child
// processes started against it, without a shell.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace vexa_test {

// An executable on PATH, or "" when there is none of that name.
inline std::string findOnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    // With <= a trailing colon still yields its empty last entry: for "/bin:" start becomes 5, the
    // size, and the empty entry is tried as the current folder.
    while (start <= dirs.size()) {
        const size_t end = dirs.find(':', start);
        const std::string dir =
            dirs.substr(start, end == std::string::npos ? std::string::npos : end - start);
        const std::filesystem::path candidate = std::filesystem::path(dir.empty() ? "." : dir) / name;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return {};
}

// Reads what fd gives until EOF or the deadline.
inline std::string readUntilClosed(int fd, std::chrono::steady_clock::time_point deadline, bool stopAtNewline,
                                   bool& timedOut) {
    std::string out;
    timedOut = false;
    char buf[4096];
    for (;;) {
        // The time left is worked out afresh on each pass, so signals and small reads cannot
        // stretch the deadline. The check below also keeps a negative timeout from poll, which
        // would take it as "wait forever".
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            timedOut = true;
            return out;
        }
        pollfd p{fd, POLLIN, 0};
        const int r = ::poll(&p, 1, static_cast<int>(left.count()));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) continue;
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        // EOF comes once every copy of the write end is closed, which is why callers close their
        // own copy before reading.
        if (n <= 0) return out;
        out.append(buf, static_cast<size_t>(n));
        if (stopAtNewline && out.find('\n') != std::string::npos) return out;
    }
}

// Xvfb on a display number it picks itself (-displayfd), so runs side by side never collide.
class XvfbServer {
public:
    XvfbServer() = default;
    // The object owns its child process; a copy would signal and reap the same pid a second time.
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;
    ~XvfbServer() { stop(); }

    bool start(int width = 1280, int height = 720) {
        const std::string xvfb = findOnPath("Xvfb");
        if (xvfb.empty()) {
            failure_ = "Xvfb is not installed (package xvfb)";
            return false;
        }
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) {
            failure_ = std::string("pipe: ") + std::strerror(errno);
            return false;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 3); // dup2 leaves fd 3 open across exec
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
        std::vector<std::string> args = {xvfb, "-displayfd", "3", "-screen", "0", screen, "-nolisten", "tcp"};
        std::vector<char*> argv;
        // argv points into the strings of args, so args must stay unchanged until posix_spawn has
        // returned.
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        const int rc = ::posix_spawn(&pid_, xvfb.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        // posix_spawn returns the error number instead of setting errno, hence strerror(rc).
        if (rc != 0) {
            ::close(fds[0]);
            // A failed spawn leaves the pid unspecified; -1 keeps stop from signalling some other
            // process.
            pid_ = -1;
            failure_ = std::string("cannot start Xvfb: ") + std::strerror(rc);
            return false;
        }
        bool timedOut = false;
        // Xvfb writes its display number once it is ready for clients. Reading stops at the
        // newline because the server keeps running and need not close its end.
        const std::string number = readUntilClosed(
            fds[0], std::chrono::steady_clock::now() + std::chrono::seconds(30), true, timedOut);
        ::close(fds[0]);
        // "99\n" passes and becomes ":99" below; no output at all, or anything but digits and
        // newlines, counts as a failed start.
        if (number.empty() || number.find_first_not_of("0123456789\n") != std::string::npos) {
            failure_ = timedOut ? "Xvfb did not start in time" : "Xvfb did not start";
            stop();
            return false;
        }
        display_ = ":" + number.substr(0, number.find('\n'));
        return true;
    }

    // Asks the server to end and blocks until it has, so no zombie is left. Without a child it
    // returns at once, so calling it again, or from the destructor after a failed start, does
    // nothing.
    void stop() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
    }

    bool running() const { return pid_ > 0; }
    const std::string& display() const { return display_; } // ":N"
    const std::string& failure() const { return failure_; }

private:
    pid_t pid_ = -1;
    std::string display_;
    std::string failure_;
};

struct ChildResult {
    int status = -1;    // exit status; -1 when it did not exit normally or timed out
    std::string output; // stdout and stderr together
    bool timedOut = false;
};

// Runs program with args. env entries "NAME=value" set a variable, "NAME"
// alone removes it; everything else is inherited.
inline ChildResult runChild(const std::string& program, const std::vector<std::string>& args,
                            const std::vector<std::string>& env,
                            std::chrono::seconds timeout = std::chrono::seconds(180)) {
    ChildResult result;
    // An inherited variable is dropped when env names it in either form, and only entries with "="
    // are added back. "DISPLAY=:5" therefore replaces the old value, while a bare
    // "WAYLAND_DISPLAY" just disappears.
    std::vector<std::string> vars;
    for (char** e = environ; *e; ++e) {
        const std::string v = *e;
        const std::string name = v.substr(0, v.find('='));
        bool replaced = false;
        for (const auto& change : env) replaced = replaced || change.substr(0, change.find('=')) == name;
        if (!replaced) vars.push_back(v);
    }
    for (const auto& change : env)
        if (change.find('=') != std::string::npos) vars.push_back(change);
    // Pointers are taken only after vars is complete, since a growing vector may move its strings.
    std::vector<char*> envp;
    for (auto& v : vars) envp.push_back(v.data());
    envp.push_back(nullptr);
    std::vector<std::string> all = {program};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);

    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return result;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
    pid_t pid = -1;
    const int rc = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (rc != 0) {
        ::close(fds[0]);
        result.output = std::string("cannot start ") + program + ": " + std::strerror(rc);
        return result;
    }
    // The output is drained before waitpid: a child that fills the pipe blocks in write, and
    // waiting for it first would never end.
    result.output =
        readUntilClosed(fds[0], std::chrono::steady_clock::now() + timeout, false, result.timedOut);
    ::close(fds[0]);
    // SIGKILL cannot be caught or ignored, so the waitpid below returns even for a hung child.
    if (result.timedOut) ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!result.timedOut && WIFEXITED(status)) result.status = WEXITSTATUS(status);
    return result;
}

} // namespace vexa_test
