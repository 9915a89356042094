#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "platform/Application.h"
#include "tests/support/EngineFixture.h"

namespace patrol {
namespace {

using ApplicationTest = test::EngineFixture;

// Whether `pid` names no process any more, not even a zombie waiting to be reaped; waits up to
// 5 s for the opener to end.
bool Reaped(pid_t pid) {
    for (int i = 0; i < 500; ++i) {
        if (kill(pid, 0) != 0 && errno == ESRCH) return true;
        usleep(10'000);
    }
    return false;
}

TEST_F(ApplicationTest, TheLinkOpenerIsReapedAndTheSignalHandlingLeftAsItWas) {
    struct sigaction before {};
    sigaction(SIGCHLD, nullptr, &before);
    Application app({}, false);
    app.SetOpener("true");
    ASSERT_TRUE(app.OpenLink("https://example.org/?a=1;b=$(reboot)"));
    struct sigaction after {};
    sigaction(SIGCHLD, nullptr, &after);
    EXPECT_EQ(after.sa_handler, before.sa_handler);
    EXPECT_EQ(after.sa_flags & SA_NOCLDWAIT, before.sa_flags & SA_NOCLDWAIT);
    EXPECT_TRUE(Reaped(app.LastOpener()));
    // Another child of the process keeps its exit status for whoever waits for it.
    const pid_t other = fork();
    if (other == 0) _exit(7);
    int status = 0;
    ASSERT_EQ(waitpid(other, &status, 0), other);
    EXPECT_EQ(WEXITSTATUS(status), 7);
}

TEST_F(ApplicationTest, AnOpenerThatCannotStartIsReportedNotFollowed) {
    Application app({}, false);
    app.SetOpener("patrol-haul-no-such-opener");
    EXPECT_FALSE(app.OpenLink("https://example.org/"));
    EXPECT_EQ(app.LastOpener(), 0);
    // Headless only logs the link.
    Application headless({}, true);
    headless.SetOpener("true");
    EXPECT_FALSE(headless.OpenLink("https://example.org/"));
    EXPECT_EQ(headless.LastOpener(), 0);
    EXPECT_EQ(headless.OpenedLinks().size(), 1u);
}

}  // namespace
}  // namespace patrol
