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

class Probe : public Component {
    PATROL_COMPONENT(Probe)
    bool flag = false;
    int count = 0;
    float ratio = 0.125f;
    std::string label = "hello";
    void Bump() { ++count; }
    void Add(int n) { count += n; }
};
PATROL_DEFINE_COMPONENT(Probe, Component) {
    b.Field("flag", &Probe::flag);
    b.Field("count", &Probe::count);
    b.Field("ratio", &Probe::ratio);
    b.Field("label", &Probe::label);
    b.Op("Bump", &Probe::Bump);
    b.Op("Add", &Probe::Add);
}

class ConsoleTest : public test::EngineFixture {
protected:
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
            play.AddComponent<Button>().AddBinding(*s.Find("probe"), "Probe", "Bump");
            SceneObject& caption = s.CreateObject("Text", &play);
            caption.AddComponent<UiRect>();
            caption.AddComponent<Text>().text = "Play now";
            SceneObject& hidden = s.CreateObject("Hidden", &canvas);
            hidden.SetActive(false);
        });
        engine->Scenes().Register(0, "Start", [](Scene&) {});
        console = std::make_unique<Console>(*engine, out);
        console->Execute("load PoliceMainMenu");
        out.str("");
    }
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
    const Row rows[] = {
        {"scene", "scene PoliceMainMenu 1\n"},
        {"load 0", "scene Start 0\n"},
        {"load PoliceMainMenu", "scene PoliceMainMenu 1\n"},
        {"frames 3", "ok\n"},
        {"wait 0.5", "ok\n"},
        {"get Probe.flag", "Probe.flag=false\n"},
        {"set Probe.flag true", "ok\n"},
        {"get Probe.flag", "Probe.flag=true\n"},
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
    EXPECT_EQ(engine->GetInput().Axis("Horizontal"), -0.5f);
}

TEST_F(ConsoleTest, WhatItCannotDoIsOneErrorLineAndTheConsoleGoesOn) {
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
        EXPECT_EQ(answer.rfind("error ", 0), 0u) << answer;
        EXPECT_EQ(std::count(answer.begin(), answer.end(), '\n'), 1);
    }
    EXPECT_EQ(Run("scene"), "scene PoliceMainMenu 1\n");
    EXPECT_EQ(console->ExitCode(), 1);
}

TEST_F(ConsoleTest, StreamsEventsLogAndAdRequestsSinceTheLastAsk) {
    Run("events");
    Run("log");
    Run("ads");
    CustomAnalytics::logLevelStarted(std::string("Play"), "");
    Log::Error("boom");
    engine->Ads().ShowInterstitial(1);
    EXPECT_EQ(Run("events"), "event Play\nend\n");
    EXPECT_EQ(Run("events"), "end\n");
    EXPECT_EQ(Run("log"),
              "log info level  Play\nlog info Analytics: level_startedPlay_\n"
              "log info Analytics: logLevelStarted:Play:\nlog error boom\nend\n");
    EXPECT_EQ(Run("ads"), "ad showInterstitial 1\nend\n");
}

TEST_F(ConsoleTest, WaitRunsWholeFramesCoveringTheTime) {
    const auto before = engine->GetClock().frameCount;
    Run("wait 0.1");
    EXPECT_EQ(engine->GetClock().frameCount - before, 6u);
    Run("wait 0.105");
    EXPECT_EQ(engine->GetClock().frameCount - before, 6u + 7u);
}

TEST_F(ConsoleTest, QuitStopsTheConsole) {
    EXPECT_FALSE(console->Execute("quit"));
    EXPECT_TRUE(console->QuitRequested());
    EXPECT_EQ(console->ExitCode(), 0);
}

}  // namespace
}  // namespace patrol
