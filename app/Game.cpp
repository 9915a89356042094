/*
 * Starts the game and drives it without a window. StartGame turns the options into an engine with
 * physics, scenes and a first scene; RunHeadless wraps that engine in a console, adds the game's
 * commands and either feeds it a script or steps frames until the application quits. Script lines
 * reach the engine only through the console, so the commands registered here act on the same
 * engine that the frames advance.
 */
#include "app/Game.h"

#include <cstdlib>
#include <fstream>
#include <iostream>

#include "app/Autopilot.h"
#include "app/Console.h"
#include "gameplay/PoliceGamePlay.h"
#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/PhysicsModule.h"
#include "platform/PushService.h"
#include "scenes/SceneCatalogue.h"

#ifndef PATROL_ASSETS_DIR
#define PATROL_ASSETS_DIR "assets"
#endif

namespace patrol {

// A variable that is set but empty counts as unset. With neither variable usable the result is a
// relative path, so it then depends on the working directory.
std::filesystem::path DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "patrol-haul";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "patrol-haul";
    return std::filesystem::path(".patrol-haul");
}

std::filesystem::path DefaultAssetsDir() {
    // An installed game keeps its assets in <prefix>/share/patrol-haul beside <prefix>/bin;
    // a build tree has none there and uses the source folder it was built from.
    std::error_code error;
    // The error_code overloads keep a failed lookup from throwing; where the link cannot be read,
    // the build's own path is used.
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        // Two parents up strips the file name and its directory: /usr/bin/game gives
        // /usr/share/patrol-haul.
        std::filesystem::path installed = exe.parent_path().parent_path() / "share" / "patrol-haul";
        if (std::filesystem::is_directory(installed, error)) return installed;
    }
    return PATROL_ASSETS_DIR;
}

std::unique_ptr<Engine> StartGame(const GameOptions& options) {
    EngineOptions eo;
    // In memory, dataDir stays empty even if the caller gave one, and the log is not persisted
    // either.
    if (!options.inMemory)
        eo.dataDir = options.dataDir.empty() ? DefaultDataDir() : options.dataDir;
    eo.persistLog = !options.inMemory;
    eo.assetsDir = options.assetsDir.empty() ? DefaultAssetsDir() : options.assetsDir;
    eo.seed = options.seed;
    eo.headless = options.headless;
    auto engine = std::make_unique<Engine>(eo);
    InstallPhysics();
    RegisterScenes(engine->Scenes());
    int first = 0;
    if (!options.startScene.empty()) {
        // A scene name wins over a build index. The digits-only and under-four-characters tests
        // run before std::stoi, so it can neither throw nor overflow: "12" is tried as index 12,
        // "1234" is reported as unknown and scene 0 loads.
        if (auto index = engine->Scenes().IndexOf(options.startScene))
            first = *index;
        else if (options.startScene.find_first_not_of("0123456789") == std::string::npos &&
                 options.startScene.size() < 4 &&
                 engine->Scenes().NameOf(std::stoi(options.startScene)))
            first = std::stoi(options.startScene);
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
    // Both refusals return before BeginTraversal, so a traversal that was begun is always ended
    // after the delivery.
    PushService::Parsed parsed = PushService::Parse(args);
    if (!parsed.message) return console.Error("bad push message: " + parsed.error);
    PushService& push = console.GetEngine().Push();
    if (!push.HasMessageHandlers()) return console.Error("push messaging is not ready");
    Scene* scene = console.GetEngine().Scenes().Active();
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
        // The pilot advances the game through the console's own frame stepping, one frame per
        // call, and gets the console's frame limit as its budget.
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

int FeedScript(Console& console, const std::string& script, const std::function<bool()>& running) {
    std::ifstream file;
    std::istream* in = &std::cin;
    if (script != "-") {
        file.open(script);
        if (!file) {
            std::cerr << "patrol-haul: cannot read script " << script << '\n';
            return 2;
        }
        in = &file;
    }
    // Both stop conditions are tested before getline, so after a quit no further line is read, nor
    // waited for on standard input.
    std::string line;
    while (running() && !console.QuitRequested() && std::getline(*in, line)) console.Execute(line);
    return console.ExitCode();
}

int RunHeadless(const GameOptions& options, const std::string& script) {
    auto engine = StartGame(options);
    Console console(*engine, std::cout);
    AddGameCommands(console);
    // The start scene is up (and has had its first frame) before the first command.
    console.RunFrames(1);

    // Without a script the exit code is 0 once the application asks to quit; the console's code
    // counts only for scripts.
    if (script.empty()) {
        while (!engine->App().QuitRequested()) engine->Frame(Console::kFrameSeconds);
        return 0;
    }
    return FeedScript(console, script, [&] { return !engine->App().QuitRequested(); });
}

}  // namespace patrol
