/*
 * Checks how player options travel between text and a PlayerOptions value, and between that value
 * and a file on disk. A broken line is reported while the good lines around it still take effect,
 * and the text of a damaged file is kept under a .bad name. The table test hands text straight to
 * ParseOptions; the file tests go through SaveOptions and LoadOptions in a temporary folder, and
 * several also inspect the engine's log. Two tests change state shared by the whole process, the
 * environment and PlayerOptions::Current(), so each has a step that undoes the change.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>

#include "platform/Log.h"
#include "platform/PlayerOptions.h"
#include "tests/support/EngineFixture.h"

namespace patrol {
namespace {

using View = SmoothFollow::View;

// One row of the table: a whole options file as text and what parsing it must give. The expected
// result is written as edits to the defaults, so an empty lambda says that every option keeps its
// default.
struct Case {
    const char* name;
    const char* text;
    std::function<void(PlayerOptions&)> expect;  // turns the defaults into what the text gives
    // Only the opening words are compared, so the rest of a message can be reworded freely. The
    // number of problems must match exactly, and an empty list means the text is accepted in
    // silence.
    std::vector<std::string> problems;           // the start of each problem, in order
};

// clang-format off
const Case kCases[] = {
    {"empty file", "", [](PlayerOptions&) {}, {}},
    {"comments and blank lines", "# mine\n\n   \n\t# indented\n", [](PlayerOptions&) {}, {}},
    {"every kind of value",
     "master_volume = 40\nmute = on\nui_scale=150\nstart_camera = driver\ntoggle_pedals = yes\n"
     "ghost = off\nkey.W = 29\npad.Camera = 7\r\n",
     [](PlayerOptions& o) {
         // Both on and yes give true, and ui_scale=150 in the text shows that spaces around the
         // equals sign are optional.
         o.masterVolume = 40; o.mute = true; o.uiScale = 150; o.startView = View::Driver;
         // The arrays are indexed by action: key.W fills slot 0 and pad.Camera slot 3. The last
         // line ends in \r\n, so the carriage return must not spoil the number 7.
         o.togglePedals = true; o.ghost = false; o.keys[0] = 29; o.pad[3] = 7;
     }, {}},
    {"bounds are inclusive", "music_volume = 0\neffects_volume = 100\nsteering_sensitivity = 50\n",
     [](PlayerOptions& o) { o.musicVolume = 0; o.effectsVolume = 100; o.steeringSensitivity = 50; },
     {}},
    {"out of range keeps the default", "ui_scale = 99\nmaster_volume = 101\n",
     [](PlayerOptions&) {}, {"line 1: ui_scale wants", "line 2: master_volume wants"}},
    {"not a number", "music_volume = loud\nrain_density = 50%\nwindow_width = \n",
     [](PlayerOptions&) {},
     {"line 1: music_volume", "line 2: rain_density", "line 3: window_width"}},
    {"a bad line spoils only itself", "mute = maybe\nshadows = off\n",
     [](PlayerOptions& o) { o.shadows = false; }, {"line 1: mute wants on or off"}},
    {"smoothed edges asked for", "smooth_edges = on\n",
     [](PlayerOptions& o) { o.smoothEdges = PlayerOptions::SmoothEdges::On; }, {}},
    {"smoothed edges left to the machine", "smooth_edges = auto\n", [](PlayerOptions&) {}, {}},
    {"smoothed edges refused", "smooth_edges = off\n",
     [](PlayerOptions& o) { o.smoothEdges = PlayerOptions::SmoothEdges::Off; }, {}},
    {"smoothed edges, a bad value", "smooth_edges = 2\n", [](PlayerOptions&) {},
     {"line 1: smooth_edges wants auto, on or off"}},
    {"unknown names", "volume = 3\nkey.Jump = 44\npad.Honk = 2\n", [](PlayerOptions&) {},
     {"line 1: unknown option volume", "line 2: no key action Jump",
      "line 3: no controller action Honk"}},
    {"no equals sign", "fullscreen\nfps_counter = on\n",
     [](PlayerOptions& o) { o.fpsCounter = true; }, {"line 1: not name = value"}},
    {"second setting of a name is refused", "rain_density = 10\nrain_density = 90\n",
     [](PlayerOptions& o) { o.rainDensity = 10; }, {"line 2: rain_density was already set on line 1"}},
    {"start camera by name only", "start_camera = 2\n", [](PlayerOptions&) {},
     {"line 1: start_camera wants"}},
    {"scancode outside the keyboard", "key.C = 0\nkey.S = 512\n", [](PlayerOptions&) {},
     {"line 1: key.C wants", "line 2: key.S wants"}},
    {"d-pad is for the focus ring", "pad.Kick = 12\npad.Rear = 21\n", [](PlayerOptions&) {},
     {"line 1: pad.Kick wants", "line 2: pad.Rear wants"}},
    // A lone move onto another action's key swaps the two, as the screen does.
    {"moving onto a default key swaps", "key.W = 4\n",
     [](PlayerOptions& o) { o.keys[0] = 4; o.keys[2] = 26; }, {}},
    {"two lines on one key: the later is reset", "key.W = 30\nkey.S = 30\n",
     [](PlayerOptions& o) { o.keys[0] = 30; }, {"line 2: key.S repeats"}},
    {"a repeat whose default is taken gets a free one", "key.W = 22\nkey.A = 22\npad.Back = 0\n",
     [](PlayerOptions& o) { o.keys[0] = 22; o.keys[1] = 26; o.pad[1] = 0; o.pad[0] = 1; },
     {"line 2: key.A repeats"}},
    {"binary garbage", "\x01\x02\xff=\xfe\n\x7f", [](PlayerOptions&) {},
     {"line 1: unknown option", "line 2: not name = value"}},
};
// clang-format on

TEST(PlayerOptionsTest, ParsesGoodAndBrokenFiles) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const OptionsRead read = ParseOptions(c.text);
        PlayerOptions expected;
        c.expect(expected);
        // Whole values are compared, so a line that also disturbs an unrelated option fails its
        // row.
        EXPECT_EQ(read.options, expected) << FormatOptions(read.options);
        // The counts must agree before the loop below indexes both lists. A mismatch ends the
        // whole test, so later rows don't run.
        ASSERT_EQ(read.problems.size(), c.problems.size())
            << (read.problems.empty() ? "" : read.problems.front());
        // With position 0, rfind can match only at the very start, so a result of 0 means the
        // problem begins with the wanted text.
        for (std::size_t i = 0; i < c.problems.size(); ++i)
            EXPECT_EQ(read.problems[i].rfind(c.problems[i], 0), 0u) << read.problems[i];
    }
}

// Sends numbers, switches, a camera name and both kinds of binding through FormatOptions and back.
// A changed field that the writer or the parser dropped would return as its default and fail the
// comparison.
TEST(PlayerOptionsTest, WrittenFileReadsBackTheSame) {
    PlayerOptions o;
    o.masterVolume = 7;
    o.fullscreen = true;
    o.windowWidth = 1920;
    o.windowHeight = 1080;
    o.uiScale = 125;
    o.colourBlind = true;
    o.reduceCameraMotion = true;
    o.startView = View::Top;
    o.BindKey(KeyAction::W, 20);  // Q on a US keyboard: where AZERTY prints A
    o.BindPad(PadAction::Kick, 0);
    const OptionsRead read = ParseOptions(FormatOptions(o));
    // The streamed part is evaluated only if the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(read.problems.empty()) << read.problems.front();
    EXPECT_EQ(read.options, o);
}

// Up starts on 82 and Down on 81, so giving Up 81 must hand 82 to Down. On the controller Camera
// starts on 3 and Back on 1, and they trade places in the same way.
TEST(PlayerOptionsTest, BindingATakenKeySwapsSoEveryActionKeepsOne) {
    PlayerOptions o;
    o.BindKey(KeyAction::Up, PlayerOptions().Key(KeyAction::Down));
    EXPECT_EQ(o.Key(KeyAction::Up), 81);
    EXPECT_EQ(o.Key(KeyAction::Down), 82);
    // The lookup from key to action has to follow the swap too.
    EXPECT_EQ(o.ActionOfKey(81), KeyAction::Up);
    o.BindPad(PadAction::Camera, 1);
    EXPECT_EQ(o.Pad(PadAction::Camera), 1);
    EXPECT_EQ(o.Pad(PadAction::Back), 3);
    o.BindPad(PadAction::Camera, 11);  // the d-pad stays the focus ring's
    // The refused button changes nothing: Camera keeps the 1 it got from the swap.
    EXPECT_EQ(o.Pad(PadAction::Camera), 1);
}

class PlayerOptionsFileTest : public test::EngineFixture {
protected:
    test::TempDir dir;
    // Only builds the path. The sub folder does not exist at first, so saving has to create it,
    // and a test that writes the file by hand must create it beforehand.
    std::filesystem::path file() const { return dir.Path() / "sub" / "options.conf"; }
};

// A first start without a file is normal, so it must not put anything in the log.
TEST_F(PlayerOptionsFileTest, MissingFileIsTheDefaultsWithoutAWord) {
    EXPECT_EQ(LoadOptions(file()), PlayerOptions{});
    EXPECT_TRUE(engine->Log().Lines().empty());
}

TEST_F(PlayerOptionsFileTest, SavedOptionsLoadBackAndLeaveNoTemporary) {
    PlayerOptions o;
    o.rainDensity = 30;
    o.ghost = false;
    // An empty optional means success; otherwise it holds the error text.
    ASSERT_EQ(SaveOptions(file(), o), std::nullopt);
    EXPECT_EQ(LoadOptions(file()), o);
    EXPECT_FALSE(std::filesystem::exists(file().string() + ".new"));
    EXPECT_TRUE(engine->Log().Lines().empty());
}

// Two of the three lines are bad, yet the log gets a single entry naming both, and the good mute
// line still counts.
TEST_F(PlayerOptionsFileTest, DamagedFileIsOneErrorLineAndKeptAside) {
    std::filesystem::create_directories(file().parent_path());
    const std::string text = "mute = on\nui_scale = 400\ngarbage\n";
    // The unnamed stream closes at the end of this statement, so the text is on disk before
    // LoadOptions opens it.
    std::ofstream(file()) << text;
    const PlayerOptions o = LoadOptions(file());
    EXPECT_TRUE(o.mute);
    EXPECT_EQ(o.uiScale, 100);
    ASSERT_EQ(engine->Log().Lines().size(), 1u);
    const Log::Line& line = engine->Log().Lines().front();
    EXPECT_EQ(line.level, Log::Level::Error);
    EXPECT_NE(line.text.find("line 2: ui_scale"), std::string::npos) << line.text;
    EXPECT_NE(line.text.find("line 3: not name = value"), std::string::npos) << line.text;
    EXPECT_NE(line.text.find("options.conf.bad"), std::string::npos) << line.text;
    // The copy set aside holds the full original text, good line included, so a player's hand
    // edits can be recovered.
    std::ifstream aside(file().string() + ".bad");
    std::stringstream kept;
    kept << aside.rdbuf();
    EXPECT_EQ(kept.str(), text);
}

// The window is opened from the options before the game and its log exist: the line waits.
TEST_F(PlayerOptionsFileTest, ADamagedFileReadBeforeTheLogGivesItsLineToTheCaller) {
    std::filesystem::create_directories(file().parent_path());
    std::ofstream(file()) << "music_volume = loud\nmaster_volume = 50\n";
    std::string problem;
    // Passing a string sends the report there instead of to the log, which must stay empty below.
    const PlayerOptions o = LoadOptions(file(), &problem);
    EXPECT_EQ(o.masterVolume, 50);
    EXPECT_EQ(o.musicVolume, PlayerOptions{}.musicVolume);
    EXPECT_NE(problem.find("line 1: music_volume"), std::string::npos) << problem;
    EXPECT_NE(problem.find("options.conf.bad"), std::string::npos) << problem;
    EXPECT_TRUE(engine->Log().Lines().empty());
    EXPECT_TRUE(std::filesystem::is_regular_file(file().string() + ".bad"));
}

TEST_F(PlayerOptionsFileTest, UnwritableFolderIsAnErrorNotACrash) {
    // A regular file takes the name of the folder, so the folder cannot be created and the save
    // has to fail.
    std::ofstream(dir.Path() / "sub") << "a file where the folder should be";
    const auto error = SaveOptions(file(), PlayerOptions{});
    ASSERT_TRUE(error.has_value());
    EXPECT_NE(error->find("sub"), std::string::npos) << *error;
}

TEST(PlayerOptionsTest, ConfigFolderFollowsXdgButNotARelativeOne) {
    const char* savedXdg = std::getenv("XDG_CONFIG_HOME");
    // Copied at once, because a later setenv may invalidate the text getenv points to. The pointer
    // itself is used afterwards only to tell whether the variable was set.
    const std::string keepXdg = savedXdg ? savedXdg : "";
    const char* savedHome = std::getenv("HOME");
    const std::string keepHome = savedHome ? savedHome : "";
    // A fixed home makes the fallback path predictable on every machine.
    setenv("HOME", "/home/player", 1);
    struct Row {
        const char* xdg;
        const char* expected;
    };
    // An absolute XDG_CONFIG_HOME is used as given; a relative or empty one falls back to .config
    // under HOME.
    const Row rows[] = {
        {"/cfg", "/cfg/patrol-haul/options.conf"},
        {"relative/cfg", "/home/player/.config/patrol-haul/options.conf"},
        {"", "/home/player/.config/patrol-haul/options.conf"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.xdg);
        setenv("XDG_CONFIG_HOME", r.xdg, 1);
        // A failed EXPECT lets the test go on, so the variables are still restored below.
        EXPECT_EQ(DefaultOptionsPath(), std::filesystem::path(r.expected));
    }
    // An unset variable and an empty one both leave keepXdg empty, so the pointer decides whether
    // to set it again or remove it.
    if (savedXdg)
        setenv("XDG_CONFIG_HOME", keepXdg.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
    setenv("HOME", keepHome.c_str(), 1);
}

// Current() is shared by the whole process, so a change made in one test would leak into the next
// if ResetProcess did not bring back the defaults.
TEST_F(PlayerOptionsFileTest, CurrentOptionsResetWithTheProcess) {
    PlayerOptions::Current().ghost = false;
    ResetProcess();
    EXPECT_TRUE(PlayerOptions::Current().ghost);
}

}  // namespace
}  // namespace patrol
