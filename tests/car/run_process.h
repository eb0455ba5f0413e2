/*
 * Starts a program through posix_spawnp with both of its output streams on one pipe, reads that
 * pipe to its end and then collects the exit code.
 */
#pragma once
// Runs a program with its arguments (no shell) and collects what it prints.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

extern char** environ;

namespace car_test {

struct ProcessResult {
    bool started = false;
    int status = -1;  // exit code, -1 when killed or not started
    std::string out;  // stdout and stderr together
};

inline ProcessResult runProcess(const std::vector<std::string>& args) {
    ProcessResult r;
    int pipeFds[2];
    if (args.empty() || pipe(pipeFds) != 0) return r;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int err = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its own write end before reading, or read would never report the end of
    // the output.
    close(pipeFds[1]);
    if (err == 0) {
        r.started = true;
        char buf[4096];
        ssize_t n = 0;
        while ((n = read(pipeFds[0], buf, sizeof buf)) > 0) r.out.append(buf, static_cast<size_t>(n));
        int st = 0;
        // Waiting comes after the pipe is drained, because a child with much output would block on
        // a full pipe and never exit.
        waitpid(pid, &st, 0);
        r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    }
    close(pipeFds[0]);
    return r;
}

} // namespace car_test
