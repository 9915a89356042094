// Feeds arbitrary console lines to a running game: whatever the bytes, nothing may crash, hang
// or trip a sanitizer, and the game answers the next input as before.
//
// One game serves every input (starting it costs far more than an input may). Each input
// starts on the start scene, runs at most kLinesPerInput lines, and no command runs more than
// kFramesPerCommand frames however long it asks to wait, so an input costs a few frames.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include "app/Console.h"
#include "app/Game.h"
#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/PushService.h"

namespace {

constexpr int kLinesPerInput = 16;
constexpr int kFramesPerCommand = 3;

struct Harness {
    std::unique_ptr<patrol::Engine> engine;
    std::ostringstream out;
    std::unique_ptr<patrol::Console> console;

    void Start() {
        console.reset();
        engine.reset();
        patrol::GameOptions options;
        options.inMemory = true;
        engine = patrol::StartGame(options);
        console = std::make_unique<patrol::Console>(*engine, out);
        patrol::AddGameCommands(*console);
        console->SetFrameLimit(kFramesPerCommand);
        console->RunFrames(1);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Harness h = [] {
        Harness first;
        first.Start();
        return first;
    }();
    // A quit (the console's or the game's exit button) ends a game for good: start another.
    if (h.console->QuitRequested() || h.engine->App().QuitRequested()) h.Start();
    h.out.str("");
    if (h.engine->Scenes().ActiveBuildIndex() != 0) {
        h.engine->Scenes().LoadScene(0);
        h.console->RunFrames(1);
    }
    std::string_view text(reinterpret_cast<const char*>(data), size);
    for (int count = 0; !text.empty() && count < kLinesPerInput; ++count) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        if (!h.console->Execute(line)) break;
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return 0;
}
