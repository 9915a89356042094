/*
 * Exercises the level selection screen from its opening step to the start of the mission load.
 * Build stores settings first and then opens a small scene, because the controller works out
 * locks, current level and page from those settings as it opens. The tests then press levels or
 * buttons, advance the clock and compare settings, reported events, the overlay and the active
 * scene. Tables that need independent settings call StartEngine before each Build.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

#include "core/Manager.h"
#include "menus/LevelController.h"
#include "platform/Audio.h"
#include "platform/SceneObject.h"
#include "platform/Settings.h"
#include "platform/Ui.h"
#include "tests/menus/MenuFixture.h"

namespace patrol {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using Store = std::map<std::string, int>;

// Tests look scene objects up by the names Build gives them, so a renamed object must be renamed
// in the helpers too.
class LevelControllerTest : public test::MenuFixture {
protected:
    // Content position for each page, one step of 1280 to the left per page. The same values are
    // handed to the controller, so page 2 must put the content at -2560.
    static constexpr float kPageX[4] = {0.f, -1280.f, -2560.f, -3840.f};

    // Ten locks, four pages, the loading overlay; `stored` is written before the scene opens.
    LevelController& Build(const Store& stored = {}) {
        // Written before the scene loads, since the opening step reads these keys. Storing them
        // later would leave the page and the locks built from the old values.
        for (const auto& [key, value] : stored) Settings::SetInt(key, value);
        Scene& s = LoadMenu(3, [](Scene& scene) {
            auto& c = scene.CreateObject("LevelController").AddComponent<LevelController>();
            for (int i = 1; i <= 10; ++i)
                c.locks.push_back(scene.CreateObject("Lock" + std::to_string(i)));
            SceneObject& loading = scene.CreateObject("Loading");
            SceneObject& inner = scene.CreateObject("Inner", &loading);
            SceneObject& text = scene.CreateObject("LoadText", &loading);
            c.inner = inner.AddComponent<Image>();
            c.loadText = text.AddComponent<Text>();
            // Hidden only after its children and their components have been attached, which is why
            // the helpers search inactive objects for the percentage text.
            loading.SetActive(false);
            c.loading = loading;
            c.content = scene.CreateObject("Content");
            for (float x : kPageX) c.pos.push_back({x, 0.f});
        });
        // Discards what opening the scene reported, so a test sees only the events of its own
        // presses.
        NewEvents();
        return *s.FindFirst<LevelController>();
    }
    // Which levels show no lock icon.
    std::vector<int> Unlocked() {
        // A level counts as unlocked when its lock icon is inactive. The result is in ascending
        // order, so it can be compared directly with a case's list.
        std::vector<int> out;
        for (int i = 1; i <= 10; ++i)
            if (!ActiveScene().FindIncludingInactive("Lock" + std::to_string(i))->ActiveSelf())
                out.push_back(i);
        return out;
    }
    float ContentX() { return ActiveScene().Find("Content")->transform().localPosition().x; }
    std::string Percent() {
        return ActiveScene().FindIncludingInactive("LoadText")->GetComponent<Text>()->text;
    }
};

// Mode 1 opens by itself, while a later mode opens when the lock value of the mode before it has
// reached 10: with LevelLock2 at 9 mode 3 stays closed, at 10 it gets LevelLock3 = 1. Opening
// fills in a missing current level but keeps a stored one, as the case with CurrentLevel2 = 5
// shows.
TEST_F(LevelControllerTest, OpeningStepCases) {
    struct Case {
        const char* name;
        Store before;
        Store after;  // keys that must hold these values afterwards (0 = absent)
        std::vector<int> unlocked;
        int page;
    };
    const Case cases[] = {
        {"fresh install, mode 1", {{"Mode", 1}}, {{"LevelLock", 1}, {"CurrentLevel", 1}}, {1}, 0},
        {"fresh install, mode 2: closed",
         {{"Mode", 2}},
         {{"LevelLock2", 0}, {"CurrentLevel2", 0}},
         {},
         0},
        {"mode 3 while mode 2 stands at 9",
         {{"Mode", 3}, {"LevelLock2", 9}},
         {{"LevelLock3", 0}, {"CurrentLevel3", 0}},
         {},
         0},
        {"mode 3 opens once mode 2 reaches 10",
         {{"Mode", 3}, {"LevelLock2", 10}},
         {{"LevelLock3", 1}, {"CurrentLevel3", 1}},
         {1},
         0},
        {"mode 2 open with a current level kept",
         {{"Mode", 2}, {"LevelLock", 10}, {"LevelLock2", 0}, {"CurrentLevel2", 5}},
         {{"LevelLock2", 1}, {"CurrentLevel2", 5}},
         {1},
         1},
        {"no mode chosen yet", {}, {{"LevelLock", 0}, {"CurrentLevel", 0}}, {}, 0},
        {"mode out of range", {{"Mode", 7}, {"LevelLock", 4}}, {{"LevelLock", 4}}, {}, 0},
        {"lock 6 hides six locks",
         {{"Mode", 1}, {"LevelLock", 6}, {"CurrentLevel", 6}},
         {{"LevelLock", 6}, {"CurrentLevel", 6}},
         {1, 2, 3, 4, 5, 6},
         1},
        {"all unlocked",
         {{"Mode", 4}, {"LevelLock3", 10}, {"LevelLock4", 10}, {"CurrentLevel4", 10}},
         {{"LevelLock4", 10}},
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
         3},
        {"a lock above ten stays within the icons",
         {{"Mode", 1}, {"LevelLock", 12}},
         {{"LevelLock", 12}},
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case without a mode stores nothing and expects LevelLock to read 0 although earlier
        // cases set it, so each case relies on this call to start from empty settings.
        StartEngine();
        LevelController& levels = Build(c.before);
        for (const auto& [key, value] : c.after) EXPECT_EQ(Settings::GetInt(key), value) << key;
        EXPECT_EQ(Unlocked(), c.unlocked);
        EXPECT_EQ(levels.counter, c.page);
        EXPECT_EQ(ContentX(), kPageX[c.page]);
        EXPECT_FALSE(levels.pressed);
        EXPECT_EQ(levels.filling, 0.f);
    }
}

TEST_F(LevelControllerTest, PageFollowsTheCurrentLevel) {
    // Pairs of current level and expected page. Three levels share a page, so for 1 to 10 the page
    // is (level - 1) / 3 in whole numbers: 6 gives 1, 7 gives 2 and 10 gives 3. Values outside
    // that range fall back to page 0.
    const std::pair<int, int> cases[] = {{0, 0}, {1, 0}, {3, 0},  {4, 1},  {6, 1},
                                         {7, 2}, {9, 2}, {10, 3}, {11, 0}, {-1, 0}};
    for (auto [current, page] : cases) {
        SCOPED_TRACE(current);
        StartEngine();
        LevelController& levels =
            Build({{"Mode", 1}, {"LevelLock", 10}, {"CurrentLevel", current}});
        EXPECT_EQ(levels.counter, page);
        EXPECT_EQ(ContentX(), kPageX[page]);
    }
}

TEST_F(LevelControllerTest, OpeningUnfreezesTimeScaleAndAudio) {
    Time::SetTimeScale(0.f);
    AudioSystem::SetPaused(true);
    // Mode 9 is not a valid mode, so this also shows that the clock and audio are released before
    // or regardless of the mode check.
    Build({{"Mode", 9}});
    EXPECT_EQ(Time::timeScale(), 1.f);
    EXPECT_FALSE(AudioSystem::Paused());
}

TEST_F(LevelControllerTest, PressingAnUnlockedLevelStoresReportsAndShowsTheOverlay) {
    LevelController& levels = Build({{"Mode", 2}, {"LevelLock2", 5}, {"CurrentLevel2", 5}});
    levels.OnClick(4);
    EXPECT_EQ(Settings::GetInt("CurrentLevel2"), 4);
    // The level number runs on across modes, ten per mode: mode 2, level 4 becomes (2 - 1) * 10 +
    // 4 = 14. The stored current level stays the number within the mode, 4.
    EXPECT_EQ(levels.tempLevel, 14);
    EXPECT_THAT(NewEvents(), ElementsAre("Select_Level14"));
    EXPECT_NE(ActiveScene().Find("Loading"), nullptr);
    EXPECT_TRUE(levels.isOk);
    EXPECT_TRUE(levels.pressed);

    // Any further level press during the load changes nothing.
    for (int n : {1, 2, 5}) levels.OnClick(n);
    // Stays just under the 5 s at which the load starts, so the controller is still in its scene
    // for the next presses.
    Seconds(4.9);
    for (int n : {1, 3}) levels.OnClick(n);
    EXPECT_EQ(Settings::GetInt("CurrentLevel2"), 4);
    EXPECT_THAT(NewEvents(), IsEmpty());
}

TEST_F(LevelControllerTest, RefusedPressesChangeNothing) {
    struct Case {
        const char* name;
        Store before;
        int level;
    };
    const Case cases[] = {
        {"locked level", {{"Mode", 1}, {"LevelLock", 3}}, 4},
        {"closed mode", {{"Mode", 3}, {"LevelLock2", 9}}, 1},
        {"mode out of range", {{"Mode", 6}, {"LevelLock", 10}}, 1},
        {"no mode", {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartEngine();
        LevelController& levels = Build(c.before);
        const int mode = Settings::GetInt("Mode");
        // Mode 1 uses the key without a number; the other modes append theirs.
        const std::string currentKey =
            mode == 1 ? "CurrentLevel" : "CurrentLevel" + std::to_string(mode);
        // Read after Build, because opening the scene may itself fill in the current level.
        const int currentBefore = Settings::GetInt(currentKey);
        levels.OnClick(c.level);
        EXPECT_EQ(Settings::GetInt(currentKey), currentBefore);
        EXPECT_FALSE(levels.pressed);
        EXPECT_FALSE(levels.isOk);
        EXPECT_EQ(ActiveScene().Find("Loading"), nullptr);
        EXPECT_THAT(NewEvents(), IsEmpty());
        // Longer than the 5 s delay, so a load wrongly scheduled by the refused press would have
        // begun by now.
        Seconds(5.5);
        EXPECT_EQ(ActiveName(), "PoliceLevelSelection");
    }
}

TEST_F(LevelControllerTest, PercentIsTruncatedAndCapsAt100) {
    // The fractions show truncation: rounding would turn 0.456 into 46% and 0.999 into 100%.
    const std::pair<float, const char*> cases[] = {
        {0.f, "0%"},     {0.0099f, "0%"}, {0.37f, "37%"}, {0.456f, "45%"},
        {0.999f, "99%"}, {1.f, "100%"},   {1.3f, "100%"},
    };
    for (auto [fill, text] : cases) {
        SCOPED_TRACE(fill);
        EXPECT_EQ(LevelController::PercentText(fill), text);
    }
}

TEST_F(LevelControllerTest, BarFillsWithTimeAndTheLoadStartsAtFiveSeconds) {
    LevelController& levels = Build({{"Mode", 1}});
    Image& bar = *ActiveScene().FindIncludingInactive("Inner")->GetComponent<Image>();
    levels.OnClick(1);
    Seconds(2.0);
    // The bar fills by 0.225 per second, so 2 s give 0.45. The tolerance allows for the clock
    // advancing in whole frames.
    EXPECT_NEAR(levels.filling, 2.0f * 0.225f, 0.01f);
    EXPECT_EQ(bar.fillAmount(), levels.filling);
    EXPECT_EQ(Percent(), LevelController::PercentText(levels.filling));

    // At 4.4 s the fill is about 0.99, shown as 99%. At 4.5 s it would be 1.0125, which is capped
    // to a full bar. The bar is therefore full about half a second before the load starts.
    Seconds(2.4);  // 4.4 s: not quite full
    EXPECT_NE(Percent(), "100%");
    Seconds(0.1);  // 4.5 s
    EXPECT_EQ(Percent(), "100%");
    EXPECT_EQ(bar.fillAmount(), 1.f);
    EXPECT_FALSE(engine->Scenes().LoadPending());
    // This field stays null until the background load has begun; it is not the image that the
    // local reference of the same name refers to.
    EXPECT_EQ(levels.bar, nullptr);

    Seconds(0.55);  // past 5 s: the background load runs
    ASSERT_NE(levels.bar, nullptr);
    EXPECT_EQ(ActiveName(), "PoliceLevelSelection");
    // The menu stays active while the load runs in the background. Once these frames have passed
    // the scene has been replaced, so the references to the controller and the image must not be
    // used after this.
    Frames(SceneManager::kBackgroundLoadFrames + 1);
    EXPECT_EQ(ActiveName(), "PoliceGamePlay");
}

TEST_F(LevelControllerTest, BackAndRewardButtonsWorkEvenWhileLoading) {
    struct Case {
        const char* operation;
        const char* event;
        const char* scene;
        bool skipsNextInterstitial;
    };
    const Case cases[] = {{"GotoMenu", "Level_Back", "PoliceModeSelection", true},
                          {"GotoSpin", "Level_Spin", "SpinWheel", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        StartEngine();
        LevelController& levels = Build({{"Mode", 1}});
        levels.OnClick(1);
        // Drops the event of the level press, leaving only the button's own event for the check
        // below.
        NewEvents();
        Seconds(1);
        ASSERT_TRUE(levels.CallOperation(c.operation));
        EXPECT_THAT(NewEvents(), ElementsAre(c.event));
        EXPECT_EQ(Manager::Instance().notShowAd, c.skipsNextInterstitial);
        Frames(1);
        EXPECT_EQ(ActiveName(), c.scene);
        // One second had passed before the button was pressed, so this goes beyond the 5 s mark of
        // the level load. The scene must still be the one the button chose.
        Seconds(5);
        EXPECT_EQ(ActiveName(), c.scene) << "the pending delayed load ended with its scene";
    }
}

}  // namespace
}  // namespace patrol
