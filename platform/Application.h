#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace patrol {

// What the game asks of the application around it.
class Application {
public:
    Application(std::filesystem::path assetsDir, bool headless);

    // Ends the run after the current frame.
    void RequestQuit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }

    // Hands the link to the desktop's default handler as one argument, without a shell.
    // Headless it is only logged. Returns whether the opener was started.
    bool OpenLink(std::string_view url);
    const std::vector<std::string>& OpenedLinks() const { return opened_; }
    // The program started for a link ("xdg-open"; tests start a harmless one), and the process
    // id of the last one started (0 before any).
    void SetOpener(std::string program) { opener_ = std::move(program); }
    int LastOpener() const { return lastOpener_; }

    // A short message over the game, once: the desktop shows it for kNoticeSeconds; headless
    // keeps it for the console and tests. A later notice replaces an earlier one.
    static constexpr float kNoticeSeconds = 6.f;
    void ShowNotice(std::string text) {
        notice_ = std::move(text);
        ++noticeSerial_;
    }
    const std::string& Notice() const { return notice_; }
    int NoticeSerial() const { return noticeSerial_; }  // grows with every notice shown

    static constexpr const char* kIdentifier = "org.patrolhaul.game";
    static constexpr const char* kPlatformName = "Linux";
    const std::filesystem::path& AssetsPath() const { return assetsDir_; }
    bool Headless() const { return headless_; }

    static void Quit();
    static void OpenURL(std::string_view url);
    static std::filesystem::path StreamingAssetsPath();
    static std::string Identifier() { return kIdentifier; }
    static std::string PlatformName() { return kPlatformName; }

private:
    std::filesystem::path assetsDir_;
    bool headless_;
    bool quitRequested_ = false;
    std::vector<std::string> opened_;
    std::string opener_ = "xdg-open";
    int lastOpener_ = 0;
    std::string notice_;
    int noticeSerial_ = 0;
};

}  // namespace patrol
