/*
 * Runs a test body in a forked process and carries its verdict back as text through a pipe. The
 * parent reads until end of file or the deadline, reaps the child, then turns the text and exit
 * status into a ChildOutcome. DropRootOwning is meant for such a body, because giving up root
 * cannot be undone in that process.
 */
#include "tests/support/ChildProcess.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>

namespace patrol::test {

ChildOutcome RunInChild(const std::function<std::string()>& body, int timeoutSeconds) {
    int fds[2];
    if (pipe(fds) != 0) return {false, "pipe failed"};
    const pid_t pid = fork();
    if (pid < 0) return {false, "fork failed"};
    if (pid == 0) {
        close(fds[0]);
        std::string result;
        try {
            result = body();
        } catch (const std::exception& e) {
            result = std::string("exception: ") + e.what();
        }
        // An explicit "OK" tells success apart from a child that ended without writing, which the
        // parent reports as a failure.
        if (result.empty()) result = "OK";
        [[maybe_unused]] auto n = write(fds[1], result.data(), result.size());
        close(fds[1]);
        _exit(0);
    }
    // While the parent holds a write end, read never sees end of file and each run would last
    // until the deadline.
    close(fds[1]);
    std::string text;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    bool timedOut = false;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            timedOut = true;
            break;
        }
        pollfd p{fds[0], POLLIN, 0};
        // A timeout or an interrupted poll goes back to the top, where the remaining time is
        // computed afresh.
        if (poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
        char buf[512];
        const ssize_t got = read(fds[0], buf, sizeof buf);
        if (got <= 0) break;
        text.append(buf, static_cast<std::size_t>(got));
    }
    close(fds[0]);
    if (timedOut) kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    if (timedOut)
        return {false, "the child took longer than " + std::to_string(timeoutSeconds) + " s"};
    if (!WIFEXITED(status))
        return {false, "the child died (signal " + std::to_string(WTERMSIG(status)) + ")"};
    if (text == "OK") return {};
    // The prefix is six characters long: "SKIP: no root" becomes skipped with the text "no root".
    if (text.rfind("SKIP: ", 0) == 0) return {true, text.substr(6)};
    return {false, text.empty() ? std::string("the child said nothing") : text};
}

std::string DropRootOwning(const std::string& dir) {
    if (geteuid() != 0) return {};
    constexpr uid_t kNobody = 65534;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(dir, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        if (lchown(it->path().c_str(), kNobody, kNobody) != 0)
            return "cannot chown " + it->path().string();
    if (lchown(dir.c_str(), kNobody, kNobody) != 0) return "cannot chown " + dir;
    // The group goes first, since after setuid the process may no longer change it.
    if (setgid(kNobody) != 0 || setuid(kNobody) != 0) return "SKIP: cannot give up root here";
    return {};
}

}  // namespace patrol::test
