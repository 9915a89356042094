#pragma once

#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Ui.h"

namespace patrol {

class Engine;
class Component;
class SceneObject;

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
    // How one frame of kFrameSeconds runs; the desktop draws and plays it too. Default: the
    // engine's frame alone.
    void SetFrameRunner(std::function<void()> runner) { frameRunner_ = std::move(runner); }
    // At most this many frames run for any one command, however long it asks to wait
    // (the fuzzers; 0 = no limit).
    void SetFrameLimit(int framesPerCommand) { frameLimit_ = framesPerCommand; }
    int FrameLimit() const { return frameLimit_; }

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
    void CmdHold(std::string_view args);
    void CmdSlider(std::string_view args);
    void CmdDrag(std::string_view args);
    void CmdRelease(std::string_view args);
    void CmdPose(std::string_view args, bool rotation);
    void CmdEvents();
    void CmdLog();
    void CmdAds();

    // The component of that class on the named object (or below it); prints the error when none.
    Component* FindInstance(std::string_view typeName, std::string_view objectName);
    // The component a get/set/call names: the first one found (active ones only when
    // `mustBeActive`), or the one on `objectName`. Reports its own error and returns null.
    Component* FindTarget(std::string_view typeName, std::string_view objectName,
                          bool mustBeActive);

    // A pointer a script holds down on a control until `release`.
    struct HeldPointer {
        Ref<SceneObject> object;
        int pointerId = 0;
        Vector2 pressedAt;  // canvas px, where it went down
        Vector2 at;         // canvas px, where it is now
    };
    static constexpr int kFirstPointer = 1000;
    SceneObject* PointerTarget(std::string_view name, std::string_view command);
    HeldPointer* Held(const SceneObject& object);
    bool PressAt(SceneObject& object, std::string_view name, Vector2 at);
    void SendPointer(UiSystem::PointerAction action, Vector2 at, int pointerId);
    void LiftAllFingers();

    Engine& engine_;
    std::ostream& out_;
    bool quit_ = false;
    bool errorPrinted_ = false;
    std::map<std::string, Handler, std::less<>> extra_;
    std::vector<HeldPointer> held_;
    int nextPointer_ = kFirstPointer;
    std::function<void()> frameRunner_;
    int frameLimit_ = 0;
};

// Splits off the first whitespace-separated word; `rest` gets the remainder, trimmed.
std::string_view NextWord(std::string_view text, std::string_view& rest);
std::string_view Trim(std::string_view text);

}  // namespace patrol
