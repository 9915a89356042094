/*
 * Feeds the text console one command line at a time and compares the exact text it writes back.
 * The fixture builds a small menu scene around a reflected Probe component and hands the console a
 * string stream. Run empties that stream before executing a line, so an answer is judged alone,
 * while the scene, settings and held pointers carry over to the next line of the same test.
 * Effects are then read back through later commands or straight from the engine's objects. The
 * order of the command tables therefore matters, and so does loading a scene before naming its
 * objects.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/Console.h"
#include "platform/AdNetwork.h"
#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/Ui.h"
#include "services/CustomAnalytics.h"
#include "services/TandrelAds.h"
#include "tests/support/EngineFixture.h"

namespace patrol {
namespace {

// A target for get, set and call: one field each of bool, int, float and string, one operation
// without an argument and one that takes an int. The tests rely on the starting values, so
// changing a default changes expected answers.
class Probe : public Component {
    PATROL_COMPONENT(Probe)
    bool flag = false;
    int count = 0;
    // 0.125 has an exact binary form, so it reads back as "0.125" without rounding.
    float ratio = 0.125f;
    std::string label = "hello";
    void Bump() { ++count; }
    void Add(int n) { count += n; }
};
// The strings registered here are the ones used in commands such as "get Probe.count" and in the
// Play button's binding, so a rename has to reach those too.
PATROL_DEFINE_COMPONENT(Probe, Component) {
    b.Field("flag", &Probe::flag);
    b.Field("count", &Probe::count);
    b.Field("ratio", &Probe::ratio);
    b.Field("label", &Probe::label);
    b.Op("Bump", &Probe::Bump);
    b.Op("Add", &Probe::Add);
}

// Neither lookup is checked for null, so the name must belong to an object of the active scene
// that carries a HoldButton.
bool Pressed(Engine& engine, const char* name) {
    return engine.Scenes().Active()->Find(name)->GetComponent<HoldButton>()->pressed;
}

class ConsoleTest : public test::EngineFixture {
protected:
    // Declared before the console, and so destroyed after it, because the console is constructed
    // on this stream and writes its answers there.
    std::ostringstream out;
    std::unique_ptr<Console> console;

    void SetUp() override {
        EngineFixture::SetUp();
        engine->Scenes().Register(1, "PoliceMainMenu", [](Scene& s) {
            s.CreateObject("probe").AddComponent<Probe>();
            SceneObject& canvas = s.CreateObject("Canvas");
            canvas.AddComponent<UiRect>().size = {1280.f, 720.f};
            canvas.AddComponent<Canvas>();
            SceneObject& play = s.CreateObject("Play", &canvas);
            play.AddComponent<UiRect>();
            play.AddComponent<Image>();
            // The binding makes a press visible as data: "press Play" ends in Probe's Bump and
            // raises count by one.
            play.AddComponent<Button>().AddBinding(*s.Find("probe"), "Probe", "Bump");
            // The caption sits on a child, as Play has no Text of its own. "text Play" must
            // therefore look below the named object to answer "Play now".
            SceneObject& caption = s.CreateObject("Text", &play);
            caption.AddComponent<UiRect>();
            caption.AddComponent<Text>().text = "Play now";
            // Inactive and without a Button: "active Hidden" can still name it and answers false,
            // while "press Hidden" is an error.
            SceneObject& hidden = s.CreateObject("Hidden", &canvas);
            hidden.SetActive(false);
        });
        engine->Scenes().Register(0, "Start", [](Scene&) {});
        console = std::make_unique<Console>(*engine, out);
        console->Execute("load PoliceMainMenu");
        // Drops the answer to the load, so a test starts with an empty stream.
        out.str("");
    }
    // Ignores the bool that Execute returns. A test that cares whether the console wants to go on
    // calls Execute itself, as the quit test does.
    std::string Run(const std::string& line) {
        out.str("");
        console->Execute(line);
        return out.str();
    }
};

TEST_F(ConsoleTest, AnswersExactlyAsDocumented) {
    struct Row {
        const char* command;
        const char* answer;
    };
    // Rows run in order on one console, and later ones depend on earlier ones. Probe.count goes 0,
    // 1 after Bump, 6 after Add 5 and 7 after the press of Play. A float reads back with six
    // significant digits, so 0.333333333 returns as 0.333333. Text values keep their spaces, and
    // the "#1" in GameId stays part of the value, whereas "# trailing comment" is dropped. Blank
    // and comment lines answer nothing at all, not even "ok".
    const Row rows[] = {
        {"scene", "scene PoliceMainMenu 1\n"},
        {"load 0", "scene Start 0\n"},
        {"load PoliceMainMenu", "scene PoliceMainMenu 1\n"},
        {"frames 3", "ok\n"},
        {"wait 0.5", "ok\n"},
        {"get Probe.flag", "Probe.flag=false\n"},
        {"set Probe.flag true", "ok\n"},
        {"get Probe.flag", "Probe.flag=true\n"},
        {"set Probe.flag 0", "ok\n"},
        {"get Probe.flag", "Probe.flag=false\n"},
        {"set Probe.flag 1", "ok\n"},
        {"get Probe.flag", "Probe.flag=true\n"},
        {"set Probe.flag false", "ok\n"},
        {"get Probe.flag", "Probe.flag=false\n"},
        {"get Probe.ratio", "Probe.ratio=0.125\n"},
        {"set Probe.ratio 0.333333333", "ok\n"},
        {"get Probe.ratio", "Probe.ratio=0.333333\n"},
        {"set Probe.label two words", "ok\n"},
        {"get Probe.label", "Probe.label=two words\n"},
        {"call Probe.Bump", "ok\n"},
        {"call Probe.Add 5", "ok\n"},
        {"get Probe.count", "Probe.count=6\n"},
        {"press Play", "ok\n"},
        {"get Probe.count", "Probe.count=7\n"},
        {"text Play", "text Play Play now\n"},
        {"text Canvas/Play/Text", "text Canvas/Play/Text Play now\n"},
        {"text Play/Text", "text Play/Text Play now\n"},
        {"text /Canvas/Play", "text /Canvas/Play Play now\n"},
        {"active Hidden", "active Hidden false\n"},
        {"active Canvas/Play", "active Canvas/Play true\n"},
        {"settings set Coins 250", "ok\n"},
        {"settings get Coins", "Coins=250\n"},
        {"settings get Diamonds", "Diamonds=0\n"},
        {"settings set-string GameId patrol haul #1", "ok\n"},
        {"settings get GameId", "GameId=patrol haul #1\n"},
        {"axis Horizontal -0.5", "ok\n"},
        {"key W down", "ok\n"},
        {"key W up", "ok\n"},
        {"# a comment", ""},
        {"", ""},
        {"frames 1 # trailing comment", "ok\n"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.command);
        EXPECT_EQ(Run(r.command), r.answer);
    }
    EXPECT_FALSE(console->ErrorPrinted());
    // The axis value outlives its command and the rows after it. -0.5 is exact in binary, so plain
    // equality holds.
    EXPECT_EQ(engine->Input().Axis("Horizontal"), -0.5f);
}

TEST_F(ConsoleTest, WhatItCannotDoIsOneErrorLineAndTheConsoleGoesOn) {
    // Covers unknown commands, scenes, components and members, missing or surplus arguments, and
    // values of the wrong type or range. "text /Play" fails although "text Play" works, because a
    // leading slash starts the path at a root object and Play lies under Canvas.
    const char* bad[] = {"fly",
                         "load Nowhere",
                         "load 9",
                         "frames x",
                         "frames -1",
                         "wait soon",
                         "call Probe",
                         "call Nope.Bump",
                         "call Probe.Nope",
                         "call Probe.Add",
                         "call Probe.Bump 3",
                         "call Probe.Add x",
                         "get Probe.nope",
                         "set Probe.count x",
                         "set Probe.flag maybe",
                         "settings get",
                         "settings set Coins many",
                         "settings frob",
                         "active Nobody",
                         "text probe",
                         "text /Play",
                         "press Hidden",
                         "press probe",
                         "key W sideways",
                         "axis Horizontal"};
    for (const char* line : bad) {
        SCOPED_TRACE(line);
        std::string answer = Run(line);
        // Searching backwards from position 0 can match only at the very start, so this is a
        // "starts with" check; a miss gives npos, not 0.
        EXPECT_EQ(answer.rfind("error ", 0), 0u) << answer;
        EXPECT_EQ(std::count(answer.begin(), answer.end(), '\n'), 1);
    }
    // The failed loads above must leave the current scene in place.
    EXPECT_EQ(Run("scene"), "scene PoliceMainMenu 1\n");
    // The exit code remembers earlier errors: it is still 1 although the last command succeeded.
    EXPECT_EQ(console->ExitCode(), 1);
}

TEST_F(ConsoleTest, StreamsEventsLogAndAdRequestsSinceTheLastAsk) {
    // The first ask of each stream discards whatever the set-up produced, as an ask hands over
    // only what came since the previous one.
    Run("events");
    Run("log");
    Run("ads");
    // One call feeds two streams: a single event and three info lines in the log, which come ahead
    // of "boom" because the log keeps its order.
    CustomAnalytics::logLevelStarted(std::string("Play"), "");
    Log::Error("boom");
    engine->Ads().ShowInterstitial(1);
    EXPECT_EQ(Run("events"), "event Play\nend\n");
    // Nothing new gives a bare "end", the line that closes each of these lists.
    EXPECT_EQ(Run("events"), "end\n");
    EXPECT_EQ(Run("log"),
              "log info level  Play\nlog info Analytics: level_startedPlay_\n"
              "log info Analytics: logLevelStarted:Play:\nlog error boom\nend\n");
    EXPECT_EQ(Run("ads"), "ad showInterstitial 1\nend\n");
}

TEST_F(ConsoleTest, WaitRunsWholeFramesCoveringTheTime) {
    const auto before = engine->Clock().frameCount;
    Run("wait 0.1");
    // The counts fit frames of 1/60 s: 0.1 s is exactly 6 frames, while 0.105 s is 6.3 frames and
    // is rounded up to 7.
    EXPECT_EQ(engine->Clock().frameCount - before, 6u);
    Run("wait 0.105");
    EXPECT_EQ(engine->Clock().frameCount - before, 6u + 7u);
}

// Controls laid out like a HUD: a pedal, a vertical lever and a stick, and one control that
// lies under a picture, as a finger would find them.
void BuildControls(Scene& s) {
    SceneObject& canvas = s.CreateObject("Canvas");
    // The canvas centre lands on screen at (640, 360), and the controls below are placed relative
    // to it. Pedal at x -300 is therefore touched at (340, 360).
    canvas.AddComponent<UiRect>().size = {1280.f, 720.f};
    canvas.AddComponent<Canvas>();
    auto control = [&](const char* name, Vector2 at, Vector2 size) -> SceneObject& {
        SceneObject& o = s.CreateObject(name, &canvas);
        o.transform().SetLocalPosition({at.x, at.y, 0.f});
        o.AddComponent<UiRect>().size = size;
        o.AddComponent<Image>();
        return o;
    };
    control("Pedal", {-300.f, 0.f}, {100.f, 100.f}).AddComponent<HoldButton>();
    auto& lever = control("Lever", {300.f, 0.f}, {80.f, 200.f}).AddComponent<Slider>();
    lever.direction = Slider::Direction::BottomToTop;
    lever.value = 0.5f;
    control("Stick", {0.f, -200.f}, {100.f, 100.f}).AddComponent<HoldButton>();
    control("Under", {0.f, 200.f}, {100.f, 100.f}).AddComponent<HoldButton>();
    // Created after Under at the same spot and larger, so its picture is on top there and takes
    // the pointer that "hold Under" would need.
    control("Cover", {0.f, 200.f}, {300.f, 300.f});
    SceneObject& probe = s.CreateObject("probe");
    probe.transform().SetLocalPosition({1.5f, -2.f, 300.25f});
    probe.transform().SetLocalRotation(Quaternion::Euler(30.f, -90.f, 45.f));
    probe.AddComponent<Probe>();
    // No local offset is set, so its world position equals the probe's. The answer 1.5 -2 300.25
    // for it shows that "position" reports world, not local, coordinates.
    SceneObject& tail = s.CreateObject("TailRotor", &probe);
    tail.AddComponent<Probe>().count = 40;
}

TEST_F(ConsoleTest, ScriptsHoldDragAndReleaseControlsAsAFingerWould) {
    engine->Scenes().Register(2, "PoliceModeSelection", BuildControls);
    Run("load 2");
    Scene& s = *engine->Scenes().Active();
    // These pointers belong to the scene loaded above, so they must not be used after the load
    // near the end of the test.
    auto* pedal = s.Find("Pedal")->GetComponent<HoldButton>();
    auto* lever = s.Find("Lever")->GetComponent<Slider>();
    auto* stick = s.Find("Stick")->GetComponent<HoldButton>();

    EXPECT_EQ(Run("hold Pedal"), "ok\n");
    EXPECT_TRUE(pedal->pressed);
    EXPECT_EQ(pedal->lastPosition, (Vector2{340.f, 360.f}));
    EXPECT_EQ(engine->Ui().PointersDown(), 1);
    EXPECT_EQ(Run("frames 10"), "ok\n");
    EXPECT_TRUE(pedal->pressed);  // held across frames until released

    EXPECT_EQ(Run("slider Lever 0.9"), "ok\n");
    EXPECT_NEAR(lever->value, 0.9f, 1e-5f);
    EXPECT_EQ(Run("slider Lever 0.25"), "ok\n");  // the same finger slides on
    EXPECT_NEAR(lever->value, 0.25f, 1e-5f);
    // Pedal and Lever have one pointer each; the second slider command reused the first one's.
    EXPECT_EQ(engine->Ui().PointersDown(), 2);

    // No hold came before: the drag itself puts a finger on Stick's centre, (640, 160), and moves
    // it by (30, -12) to (670, 148). The next drag counts from the same centre, giving (635, 200).
    EXPECT_EQ(Run("drag Stick 30 -12"), "ok\n");
    EXPECT_EQ(stick->lastPosition, (Vector2{670.f, 148.f}));
    EXPECT_EQ(Run("drag Stick -5 40"), "ok\n");  // from where it landed, not from the last drag
    EXPECT_EQ(stick->lastPosition, (Vector2{635.f, 200.f}));

    EXPECT_EQ(Run("release Pedal"), "ok\n");
    EXPECT_FALSE(pedal->pressed);
    EXPECT_TRUE(stick->pressed);
    EXPECT_EQ(Run("release Stick"), "ok\n");
    EXPECT_EQ(Run("release Lever"), "ok\n");
    EXPECT_NEAR(lever->value, 0.25f, 1e-5f);  // a plain slider stays where the finger left it
    EXPECT_EQ(engine->Ui().PointersDown(), 0);
    EXPECT_EQ(Run("hold Pedal"), "ok\n");  // and can be held again
    EXPECT_EQ(Run("slider Lever 1"), "ok\n");
    // Pedal and Lever are still held at this point, so the load itself has to lift both pointers.
    EXPECT_EQ(Run("load PoliceMainMenu"), "scene PoliceMainMenu 1\n");
    EXPECT_EQ(engine->Ui().PointersDown(), 0);  // no finger stays pressed into the next screen
    EXPECT_FALSE(console->ErrorPrinted());
}

TEST_F(ConsoleTest, PosesAndPickedInstancesAnswerInTheirOwnForm) {
    engine->Scenes().Register(2, "PoliceModeSelection", BuildControls);
    Run("load 2");
    struct Row {
        const char* command;
        const char* answer;
    };
    // Without "@" the command reaches the Probe on "probe"; "@" picks the object by name or path.
    // TailRotor's count starts at 40, is set to 7, and then 3 and 1 are added to make 11, while
    // the other Probe stays at 0.
    const Row rows[] = {
        {"position probe", "position probe 1.5 -2 300.25\n"},
        {"rotation probe", "rotation probe 30 -90 45\n"},
        {"position probe/TailRotor", "position probe/TailRotor 1.5 -2 300.25\n"},
        {"rotation Pedal", "rotation Pedal 0 0 0\n"},
        {"get Probe.count", "Probe.count=0\n"},
        {"get Probe.count@TailRotor", "Probe.count@TailRotor=40\n"},
        {"set Probe.count@TailRotor 7", "ok\n"},
        {"call Probe.Add@probe/TailRotor 3", "ok\n"},
        {"call Probe.Bump@TailRotor", "ok\n"},
        {"get Probe.count@TailRotor", "Probe.count@TailRotor=11\n"},
        {"get Probe.count@probe", "Probe.count@probe=0\n"},
        {"get Probe.count", "Probe.count=0\n"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.command);
        EXPECT_EQ(Run(r.command), r.answer);
    }
    EXPECT_FALSE(console->ErrorPrinted());
}

TEST_F(ConsoleTest, PointerPoseAndInstanceMistakesAreOneErrorLine) {
    engine->Scenes().Register(2, "PoliceModeSelection", BuildControls);
    Run("load 2");
    // Stick is held first so that "hold Stick" fails as a second hold, while "release Pedal" fails
    // because Pedal was never held.
    Run("hold Stick");
    const char* bad[] = {"hold",
                         "hold Nobody",
                         "hold Under",  // a picture lies over it
                         "hold probe",  // not a control
                         "hold Stick",  // already held
                         "release Pedal",
                         "release Nobody",
                         "slider Pedal 0.5",
                         "slider Lever 1.5",
                         "slider Lever",
                         "drag Pedal 3",
                         "drag Pedal x 1",
                         "position",
                         "position Nobody",
                         "rotation Nobody",
                         "get Probe.count@",
                         "get Probe.count@Nobody",
                         "get Probe.count@Pedal",
                         "set Probe.count@Nobody 1",
                         "call Probe.Bump@Pedal"};
    for (const char* line : bad) {
        SCOPED_TRACE(line);
        std::string answer = Run(line);
        EXPECT_EQ(answer.rfind("error ", 0), 0u) << answer;
        EXPECT_EQ(std::count(answer.begin(), answer.end(), '\n'), 1);
    }
    // A refused hold must leave no trace: Under is not pressed, and Stick can still be released
    // after its second hold was refused.
    EXPECT_FALSE(Pressed(*engine, "Under"));
    EXPECT_EQ(Run("release Stick"), "ok\n");
}

TEST_F(ConsoleTest, QuitStopsTheConsole) {
    // A false return tells the caller to stop reading lines. No error was printed before it, so
    // the exit code is 0.
    EXPECT_FALSE(console->Execute("quit"));
    EXPECT_TRUE(console->QuitRequested());
    EXPECT_EQ(console->ExitCode(), 0);
}

}  // namespace
}  // namespace patrol
