/*
 * Starts the engine and drives it without a window: from a console script, from a recorded run, or
 * frame after frame until the game quits. Both headless paths begin with StartGame, which installs
 * the recorder and requests the first scene. Script lines pass from FeedScript through ReadLine
 * into the console, whose commands act on the same engine. Unusable input ends with exit code 2,
 * and a replay that ends differently with 1.
 */
#include "app/Game.h"

#include <cstdlib>
#include <fstream>
#include <iostream>

#include "app/Autopilot.h"
#include "app/Console.h"
#include "app/StartChecks.h"
#include "core/LevelProgress.h"
#include "core/RunRecords.h"
#include "core/StoredKeys.h"
#include "gameplay/PoliceGamePlay.h"
#include "gameplay/RunRecorder.h"
#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/PhysicsModule.h"
#include "platform/PushService.h"
#include "platform/Settings.h"
#include "scenes/SceneCatalogue.h"

#ifndef PATROL_ASSETS_DIR
#define PATROL_ASSETS_DIR "assets"
#endif

namespace patrol {

// A variable that is set but empty counts as unset. For example, XDG_DATA_HOME=data with
// HOME=/home/u gives /home/u/.local/share/patrol-haul.
std::filesystem::path DefaultDataDir() {
    // A relative XDG_DATA_HOME is invalid and ignored, as the XDG rules ask.
    if (const char* xdg = std::getenv("XDG_DATA_HOME");
        xdg && *xdg && std::filesystem::path(xdg).is_absolute())
        return std::filesystem::path(xdg) / "patrol-haul";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "patrol-haul";
    // This last resort is relative, so the data found depends on the folder the game is started
    // in.
    return std::filesystem::path(".patrol-haul");
}

std::filesystem::path DefaultAssetsDir() {
    // An installed game keeps its assets in <prefix>/share/patrol-haul beside <prefix>/bin;
    // a build tree has none there and uses the source folder it was built from.
    std::error_code error;
    // The executable /opt/g/bin/game leads to /opt/g/share/patrol-haul: one parent_path drops the
    // file name, the next drops bin. The error_code overload does not throw, so a system without
    // /proc falls through to the build's folder.
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        std::filesystem::path installed = exe.parent_path().parent_path() / "share" / "patrol-haul";
        if (std::filesystem::is_directory(installed, error)) return installed;
    }
    return PATROL_ASSETS_DIR;
}

std::unique_ptr<Engine> StartGame(const GameOptions& options) {
    EngineOptions eo;
    // With inMemory set, even an explicit dataDir is ignored, so neither the engine nor the
    // recorder below receives the player's folder.
    if (!options.inMemory)
        eo.dataDir = options.dataDir.empty() ? DefaultDataDir() : options.dataDir;
    eo.persistLog = !options.inMemory;
    eo.assetsDir = options.assetsDir.empty() ? DefaultAssetsDir() : options.assetsDir;
    eo.seed = options.seed;
    eo.headless = options.headless;
    auto engine = std::make_unique<Engine>(eo);
    // The engine takes ownership of the recorder; later code, RunReplay included, gets it back
    // through RunRecorder::Of. It must therefore be installed before RecordTo is called.
    engine->SetFrameTap(std::make_unique<RunRecorder>(eo.dataDir));
    if (!options.recordTo.empty()) RunRecorder::Of(*engine)->RecordTo(options.recordTo);
    InstallPhysics();
    RegisterScenes(engine->Scenes());
    int first = 0;
    if (!options.startScene.empty()) {
        // An unknown name is logged but not fatal: `first` stays 0 and the game still starts.
        if (auto index = FindScene(options.startScene))
            first = *index;
        else
            Log::Error("unknown start scene " + options.startScene +
                       "; starting at the start scene");
    }
    engine->Scenes().LoadScene(first);
    return engine;
}

namespace {
// push <json>: one push message, delivered at once to the subscribed handlers.
void PushCommand(Console& console, std::string_view args) {
    PushService::Parsed parsed = PushService::Parse(args);
    if (!parsed.message) return console.Error("bad push message: " + parsed.error);
    PushService& push = console.GetEngine().Push();
    if (!push.HasMessageHandlers()) return console.Error("push messaging is not ready");
    Scene* scene = console.GetEngine().Scenes().Active();
    // Both early returns lie above this point, so neither can leave a traversal open. The scene is
    // looked up once, so the one that was begun is also the one ended, even if a handler changes
    // the active scene. Without a scene the message is still delivered.
    if (scene) scene->BeginTraversal();
    push.Deliver(*parsed.message);
    if (scene) scene->EndTraversal();
    console.Print("ok");
}
}  // namespace

void AddGameCommands(Console& console) {
    console.AddCommand("push", PushCommand);
    // The desktop build replaces it with one that saves the window.
    console.AddCommand("screenshot", [](Console& c, std::string_view) {
        c.Error("screenshot needs the desktop build");
    });
    // Plays the loaded mission to its end through the on-screen controls.
    console.AddCommand("autopilot", [](Console& c, std::string_view args) {
        if (!args.empty()) return c.Error("autopilot takes no argument");
        if (!PoliceGamePlay::gamePlayScript) return c.Error("no mission is loaded");
        // The pilot advances the game only by calling back into the console, one frame at a time,
        // so its frames run the same way as those of other commands. The console's frame limit
        // becomes its budget.
        Autopilot pilot(c.GetEngine(), [&c] { c.RunFrames(1); });
        pilot.SetFrameBudget(c.FrameLimit());
        c.Print(pilot.PlayLoaded().Line());
    });
    console.AddCommand("mission", [](Console& c, std::string_view args) {
        if (!args.empty()) return c.Error("mission takes no argument");
        if (auto line = PoliceGamePlay::MissionLine()) return c.Print(*line);
        c.Error("no mission is loaded");
    });
}

namespace {
enum class LineRead { Line, End, TooLong };

// std::getline would hold a whole endless line (/dev/zero) in memory; this stops at `limit`.
LineRead ReadLine(std::istream& in, std::string& line, std::size_t limit) {
    line.clear();
    std::streambuf* buffer = in.rdbuf();
    for (;;) {
        const int c = buffer->sbumpc();
        if (c == std::char_traits<char>::eof()) {
            // sbumpc works on the buffer and leaves the stream's state alone, so the end is marked
            // by hand. A last line without a newline still counts: "a\nb" gives a, then b, then
            // End.
            in.setstate(std::ios::eofbit);
            return line.empty() ? LineRead::End : LineRead::Line;
        }
        if (c == '\n') return LineRead::Line;
        // Tested after the newline, so a line of exactly `limit` bytes passes and one more byte
        // fails. The rest of a long line stays unread, so the caller must stop there instead of
        // reading on.
        if (line.size() == limit) return LineRead::TooLong;
        line.push_back(static_cast<char>(c));
    }
}
}  // namespace

int FeedScript(Console& console, const std::string& script, const std::function<bool()>& running) {
    std::ifstream file;
    std::istream* in = &std::cin;
    if (script != "-") {
        // Checked before opening, because opening a folder as a stream can succeed on Linux and
        // would then look like an empty script.
        if (auto problem = CheckScript(script)) {
            std::cerr << "patrol-haul: " << *problem << '\n';
            return 2;
        }
        file.open(script, std::ios::binary);
        if (!file) {
            std::cerr << "patrol-haul: cannot read script " << script << '\n';
            return 2;
        }
        in = &file;
    }
    std::string line;
    // Both conditions are tested before each read, so lines after a quit are never executed.
    // `number` counts empty lines too, which keeps it in step with an editor.
    for (long number = 1; running() && !console.QuitRequested(); ++number) {
        const LineRead read = ReadLine(*in, line, kMaxScriptLineBytes);
        if (read == LineRead::End) break;
        if (read == LineRead::TooLong) {
            std::cerr << "patrol-haul: script line " << number << " is longer than "
                      << kMaxScriptLineBytes << " bytes\n";
            return 2;
        }
        console.Execute(line);
    }
    return console.ExitCode();
}

int RunReplay(const GameOptions& options, const std::filesystem::path& file) {
    std::string error;
    std::optional<RunFile> run = RunRecords::LoadRun(file, error);
    if (!run) {
        std::cerr << "patrol-haul: cannot replay " << file.string() << ": " << error << '\n';
        return 2;
    }
    // A replay plays in a store of its own: the player's progress is neither read nor changed.
    GameOptions replay = options;
    replay.inMemory = true;
    replay.recordTo.clear();
    replay.startScene = "PoliceGamePlay";
    auto engine = StartGame(replay);
    // Mode and level are set after StartGame, so they land in the in-memory store, and before the
    // first frame is run.
    Settings::SetInt(StoredKey::kMode, run->mode);
    Settings::SetInt(LevelProgress::KeysFor(run->mode)->currentLevelKey, run->level);
    RunRecorder& recorder = *RunRecorder::Of(*engine);
    // Taken now because `run` is moved into the recorder below.
    const std::string recorded = run->Line();
    // Caps a replay that never reaches its end: a 600-frame run gets 660 frames plus 60 for each
    // second of overrun.
    const int most = run->frames + static_cast<int>(RunRecorder::kOverrunSeconds * 60.f) + 60;
    recorder.Replay(std::move(*run));
    for (int i = 0; i < most && !recorder.ReplayOver(); ++i)
        engine->Frame(recorder.NextFrameSeconds());
    recorder.StopReplay();
    std::cout << recorder.ReplayLine() << '\n' << std::flush;
    // The whole line is compared as text, so any difference in it counts as a failed replay.
    if (recorder.ReplayLine() == recorded) return 0;
    std::cerr << "patrol-haul: the replay ended otherwise than its recording: " << recorded << '\n';
    return 1;
}

int RunHeadless(const GameOptions& options, const std::string& script) {
    auto engine = StartGame(options);
    Console console(*engine, std::cout);
    AddGameCommands(console);
    // The start scene is up (and has had its first frame) before the first command.
    console.RunFrames(1);

    // Each frame is told that the same fixed time has passed, whatever the real clock says.
    if (script.empty()) {
        while (!engine->App().QuitRequested()) engine->Frame(Console::kFrameSeconds);
        return 0;
    }
    return FeedScript(console, script, [&] { return !engine->App().QuitRequested(); });
}

}  // namespace patrol
