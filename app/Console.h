#pragma once

#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace patrol {

class Engine;

// The automation console: one command per line, answers on `out`. Each command prints exactly
// its documented answer, or one line "error <reason>"; the console always goes on.
class Console {
public:
    static constexpr float kFrameSeconds = 1.f / 60.f;

    Console(Engine& engine, std::ostream& out);

    // Runs one line. Returns false once `quit` was given.
    bool Execute(std::string_view line);
    bool QuitRequested() const { return quit_; }
    bool ErrorPrinted() const { return errorPrinted_; }
    // 0 when no error line was printed, else 1.
    int ExitCode() const { return errorPrinted_ ? 1 : 0; }

    // Commands added by other modules (mission, push, ...). The handler gets the text after
    // the command word and prints its own answer through Print/Error.
    using Handler = std::function<void(Console&, std::string_view args)>;
    void AddCommand(std::string name, Handler handler);

    void Print(std::string_view line);
    void Error(std::string_view reason);
    void RunFrames(int frames);
    Engine& GetEngine() { return engine_; }

private:
    void Dispatch(std::string_view command, std::string_view args);
    void CmdLoad(std::string_view args);
    void CmdFrames(std::string_view args);
    void CmdWait(std::string_view args);
    void CmdCall(std::string_view args);
    void CmdGet(std::string_view args);
    void CmdSet(std::string_view args);
    void CmdSettings(std::string_view args);
    void CmdActive(std::string_view args);
    void CmdText(std::string_view args);
    void CmdPress(std::string_view args);
    void CmdAxis(std::string_view args);
    void CmdKey(std::string_view args);
    void CmdEvents();
    void CmdLog();
    void CmdAds();

    Engine& engine_;
    std::ostream& out_;
    bool quit_ = false;
    bool errorPrinted_ = false;
    std::map<std::string, Handler, std::less<>> extra_;
};

// Splits off the first whitespace-separated word; `rest` gets the remainder, trimmed.
std::string_view NextWord(std::string_view text, std::string_view& rest);
std::string_view Trim(std::string_view text);

}  // namespace patrol
