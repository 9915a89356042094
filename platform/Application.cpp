#include "platform/Application.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <thread>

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
    std::string opener = opener_;
    char* argv[] = {opener.data(), link.data(), nullptr};
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, opener.c_str(), nullptr, nullptr, argv, environ);
    if (rc != 0) {
        Log::Error("could not start " + opener + ": " + std::strerror(rc));
        return false;
    }
    lastOpener_ = pid;
    // A waiter of its own reaps the opener whenever it ends, so no zombie is left behind and
    // the process's signal handling stays as it was (other children keep their exit status).
    std::thread([pid] {
        while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
    }).detach();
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
