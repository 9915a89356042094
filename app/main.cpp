/*
 * Turns the command line into one run of the game and its result into the exit code. The options
 * are parsed into locals, checked before any game code runs, and copied into the option structs
 * that the run functions take. Control then goes one of four ways: a headless replay, which needs
 * no folder lock, or, once the data folder is locked, the autopilot, a headless run or the
 * desktop. Bad arguments exit with 2, a folder in use with 3, and an escaped exception with
 * EXIT_FAILURE.
 */
#include <CLI/CLI.hpp>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

#include "app/Autopilot.h"
#include "app/Desktop.h"
#include "app/Game.h"
#include "app/StartChecks.h"
#include "platform/FolderLock.h"

#ifndef PATROL_VERSION
#define PATROL_VERSION "unknown"
#endif

namespace {

constexpr int kUsageError = 2;      // the shell's convention for a bad command line
constexpr int kAlreadyRunning = 3;  // another instance plays with the same data folder

// Returns the exit code as well as printing, so a check can end the run with a single return
// statement.
int Refuse(const std::string& problem) {
    std::cerr << "patrol-haul: " << problem << "\nRun with --help for the options.\n";
    return kUsageError;
}

int Run(int argc, char** argv) {
    CLI::App cli{"Patrol Haul: park police cars, drive the trucks, fly the helicopter."};
    cli.set_version_flag("--version", std::string("patrol-haul ") + PATROL_VERSION);
    bool headless = false;
    std::string script;
    std::string dataDir;
    std::string assetsDir;
    std::string seed;
    cli.add_flag("--headless", headless, "Run without a window (tests, scripts, autopilot)");
    cli.add_option("--script", script, "Console script (FILE, or - for stdin)");
    auto* dataDirOption =
        cli.add_option("--data-dir", dataDir, "Where settings, log and analytics live");
    cli.add_option("--assets-dir", assetsDir, "Shipped assets folder");
    std::string startScene;
    cli.add_option("--scene", startScene,
                   "First scene (name or build index) instead of the start screen");
    // Taken as text and converted after parsing, so a malformed number gets the message written
    // below.
    auto* seedOption =
        cli.add_option("--seed", seed, "Seed of the random numbers (0 to 18446744073709551615)");
    patrol::DesktopOptions desktop;
    cli.add_option("--screenshot", desktop.screenshot, "Desktop: save the window as PNG at quit");
    cli.add_option("--quit-after", desktop.quitAfter, "Desktop: quit after this many seconds");
    cli.add_option("--frame-stats", desktop.frameStats,
                   "Desktop: write '<busy ms> <interval ms>' per frame to FILE");
    bool fullscreen = false;
    bool windowed = false;
    auto* fullscreenFlag =
        cli.add_flag("--fullscreen", fullscreen, "Desktop: full screen (remembered)");
    // Giving both flags is a parse error, so at most one of the two is true further down.
    cli.add_flag("--windowed", windowed, "Desktop: in a window (remembered)")
        ->excludes(fullscreenFlag);
    std::string autopilot;
    cli.add_option("--autopilot", autopilot,
                   "Play through the controls: all, journey or <mode>:<level>");
    std::string record;
    cli.add_option("--record", record, "Write each mission that ends to FILE as a replay");
    std::string replay;
    cli.add_option("--replay", replay,
                   "Play a recorded run (headless: print its line, exit 1 if it differs)");
    try {
        // Fills the locals bound above; until this returns they hold their initial values.
        cli.parse(argc, argv);
    } catch (const CLI::Success& done) {  // --help, --version
        // Prints the help or version text and returns 0, since asking for it is no error.
        return cli.exit(done);
    } catch (const CLI::ParseError& e) {
        std::cerr << "patrol-haul: " << e.what() << "\nRun with --help for the options.\n";
        return kUsageError;
    }

    patrol::GameOptions options;
    options.dataDir = dataDir;
    options.assetsDir = assetsDir;
    options.startScene = startScene;
    // The count tells an absent option from a given one, so --seed 0 sets a seed while no --seed
    // leaves the default.
    if (seedOption->count()) {
        const auto parsed = patrol::ParseSeed(seed);
        if (!parsed) return Refuse("--seed takes a whole number from 0 to 18446744073709551615");
        options.seed = *parsed;
    }
    // An empty folder means the default one further down, so an explicit --data-dir "" is refused
    // here instead of quietly using the default.
    if (dataDirOption->count() && dataDir.empty()) return Refuse("--data-dir needs a folder");
    // The first problem found is the one reported: each later check runs only while this is still
    // empty.
    std::optional<std::string> problem;
    if (!script.empty()) problem = patrol::CheckScript(script);
    if (!problem) problem = patrol::CheckStartScene(startScene);
    if (!problem && !assetsDir.empty()) problem = patrol::CheckAssetsDir(assetsDir);
    // Checked in headless runs too, although only the desktop is handed the path.
    if (!problem && !desktop.screenshot.empty())
        problem = patrol::CheckWritableFile("--screenshot", desktop.screenshot);
    if (!problem && !record.empty()) problem = patrol::CheckWritableFile("--record", record);
    if (problem) return Refuse(*problem);
    options.recordTo = record;
    // A replay headless plays in a store of its own and leaves the data folder alone.
    if (headless && !replay.empty()) return patrol::RunReplay(options, replay);

    // One game per data folder: a second one would write back balances it read before the
    // first one changed them.
    const std::filesystem::path folder =
        options.dataDir.empty() ? patrol::DefaultDataDir() : options.dataDir;
    // A named local, so the lock object lives until the chosen run has returned.
    const patrol::FolderLock lock = patrol::FolderLock::Take(folder);
    // Only this outcome stops the start; with any other result the game goes on.
    if (lock.Result() == patrol::FolderLock::Outcome::HeldElsewhere) {
        const std::string message = "the game is already running with the data folder " +
                                    folder.string() + " (use --data-dir for another one)";
        std::cerr << "patrol-haul: " << message << '\n';
        if (!headless) patrol::ShowStartProblem(message);
        return kAlreadyRunning;
    }
    if (headless) {
        options.headless = true;
        // With both options given, the autopilot wins and the script is not run; the desktop
        // receives both.
        if (!autopilot.empty()) return patrol::RunAutopilot(options, autopilot);
        return patrol::RunHeadless(options, script);
    }
    options.headless = false;
    desktop.script = script;
    desktop.autopilot = autopilot;
    // With neither flag, desktop.fullscreen keeps its initial value.
    if (fullscreen) desktop.fullscreen = true;
    if (windowed) desktop.fullscreen = false;
    desktop.replay = replay;
    return patrol::RunDesktop(options, desktop);
}

}  // namespace

int main(int argc, char** argv) {
    // Nothing is meant to throw this far; if something does, say what instead of aborting.
    try {
        return Run(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "patrol-haul: " << e.what() << '\n';
    } catch (...) {
        std::cerr << "patrol-haul: unexpected failure\n";
    }
    // Reached from both handlers, after the message is printed.
    return EXIT_FAILURE;
}
