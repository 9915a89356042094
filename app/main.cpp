/*
 * Turns the command line into GameOptions and DesktopOptions and hands control to one of three
 * runners: RunAutopilot, RunHeadless or RunDesktop. Parsing comes first, so a bad option ends the
 * process before a runner is called. The runner's return value becomes the exit status, while an
 * exception that escapes is reported on stderr and ends in EXIT_FAILURE.
 */
#include <CLI/CLI.hpp>
#include <cstdlib>
#include <exception>
#include <iostream>

#include "app/Autopilot.h"
#include "app/Desktop.h"
#include "app/Game.h"

#ifndef PATROL_VERSION
#define PATROL_VERSION "unknown"
#endif

namespace {

constexpr int kUsageError = 2;  // the shell's convention for a bad command line

int Run(int argc, char** argv) {
    CLI::App cli{"Patrol Haul: park police cars, drive the trucks, fly the helicopter."};
    cli.set_version_flag("--version", std::string("patrol-haul ") + PATROL_VERSION);
    bool headless = false;
    std::string script;
    std::string dataDir;
    std::string assetsDir;
    std::uint64_t seed = 0;
    cli.add_flag("--headless", headless, "Run without a window (tests, scripts, autopilot)");
    cli.add_option("--script", script, "Console script (FILE, or - for stdin)");
    cli.add_option("--data-dir", dataDir, "Where settings, log and analytics live");
    cli.add_option("--assets-dir", assetsDir, "Shipped assets folder");
    std::string startScene;
    cli.add_option("--scene", startScene,
                   "First scene (name or build index) instead of the start screen");
    // The handle is kept because the value alone cannot tell an explicit --seed 0 from no --seed;
    // count() can, and without the option options.seed keeps its default.
    auto* seedOption = cli.add_option("--seed", seed, "Seed of the random numbers");
    patrol::DesktopOptions desktop;
    cli.add_option("--screenshot", desktop.screenshot, "Desktop: save the window as PNG at quit");
    cli.add_option("--quit-after", desktop.quitAfter, "Desktop: quit after this many seconds");
    cli.add_option("--frame-stats", desktop.frameStats,
                   "Desktop: write '<busy ms> <interval ms>' per frame to FILE");
    std::string autopilot;
    cli.add_option("--autopilot", autopilot,
                   "Play through the controls: all, journey or <mode>:<level>");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::Success& done) {  // --help, --version
        // CLI11's Success derives from ParseError, so this handler has to stay ahead of the next
        // one, or asking for help would end as a usage error.
        return cli.exit(done);
    } catch (const CLI::ParseError& e) {
        std::cerr << "patrol-haul: " << e.what() << "\nRun with --help for the options.\n";
        return kUsageError;
    }

    patrol::GameOptions options;
    options.dataDir = dataDir;
    options.assetsDir = assetsDir;
    options.startScene = startScene;
    if (seedOption->count()) options.seed = seed;
    if (headless) {
        options.headless = true;
        // In headless mode --autopilot wins and --script is not passed on; the desktop branch
        // hands over both. The --screenshot, --quit-after and --frame-stats values are not used
        // here either.
        if (!autopilot.empty()) return patrol::RunAutopilot(options, autopilot);
        return patrol::RunHeadless(options, script);
    }
    options.headless = false;
    desktop.script = script;
    desktop.autopilot = autopilot;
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
    return EXIT_FAILURE;
}
