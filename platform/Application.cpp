#include "platform/Application.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <csignal>
#include <cstring>

#include "platform/Engine.h"
#include "platform/Log.h"

extern char** environ;

namespace patrol {

Application::Application(std::filesystem::path assetsDir, bool headless)
    : assetsDir_(std::move(assetsDir)), headless_(headless) {}

bool Application::OpenLink(std::string_view url) {
    opened_.emplace_back(url);
    if (headless_) {
        Log::Info("OpenURL " + std::string(url));
        return false;
    }
    // The link is one argv entry of the opener: no shell ever parses it.
    std::string link(url);
    char opener[] = "xdg-open";
    char* argv[] = {opener, link.data(), nullptr};
    // The opener is reaped by the SIGCHLD disposition, so no zombie is left behind.
    std::signal(SIGCHLD, SIG_IGN);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, opener, nullptr, nullptr, argv, environ);
    if (rc != 0) {
        Log::Error(std::string("could not start xdg-open: ") + std::strerror(rc));
        return false;
    }
    return true;
}

void Application::Quit() {
    Engine::Get().App().RequestQuit();
}
void Application::OpenURL(std::string_view url) {
    Engine::Get().App().OpenLink(url);
}
std::filesystem::path Application::StreamingAssetsPath() {
    return Engine::Get().App().AssetsPath();
}

}  // namespace patrol
