#pragma once

#include <functional>
#include <string>

namespace patrol::test {

// Runs `body` in a forked child and waits at most `timeoutSeconds` for it. The body returns
// "" on success, "SKIP: why" when the machine does not allow the case, or what went wrong.
// The child never returns into the test runner: it exits with the outcome.
struct ChildOutcome {
    bool skipped = false;
    std::string failure;  // empty on success
};
ChildOutcome RunInChild(const std::function<std::string()>& body, int timeoutSeconds = 30);

// In a child only: give up root (when running as root) to an unprivileged user that owns
// `dir`, so file modes apply. Returns "" or why it could not.
std::string DropRootOwning(const std::string& dir);

}  // namespace patrol::test
