#include <SDL.h>
#include <gtest/gtest.h>

#include "app/desktop/KeyBindings.h"
#include "gameplay/PoliceGamePlay.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/PlayerOptions.h"
#include "platform/SceneObject.h"
#include "tests/app/GameConsoleFixture.h"

namespace patrol {
namespace {

// A key as SDL reports it: the position, and what an AZERTY layout prints there.
SDL_KeyboardEvent Key(SDL_Scancode position, bool down, SDL_Keycode printed = SDLK_UNKNOWN) {
    SDL_KeyboardEvent e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.keysym.scancode = position;
    e.keysym.sym = printed;
    return e;
}

class KeyBindingsTest : public test::GameConsoleFixture {
protected:
    void Press(SDL_Scancode position, SDL_Keycode printed = SDLK_UNKNOWN) {
        keys.Handle(Key(position, true, printed), *engine);
    }
    void Release(SDL_Scancode position) { keys.Handle(Key(position, false), *engine); }
    bool Held(const char* key) { return engine->Input().Key(key); }
    void StartMission() {
        Run("settings set Mode 1");
        Run("settings set CurrentLevel 1");
        Run("load PoliceGamePlay");
        Run("call PoliceGamePlay.StartLevel");
        Run("wait 0.2");
    }
    KeyBindings keys;
};

TEST_F(KeyBindingsTest, KeysCountByPositionWhateverTheLayoutPrints) {
    Press(SDL_SCANCODE_W, SDLK_z);  // AZERTY prints Z where US keyboards have W
    EXPECT_TRUE(Held("W"));
    Release(SDL_SCANCODE_W);
    EXPECT_FALSE(Held("W"));
    Press(SDL_SCANCODE_Z, SDLK_w);  // and W where US keyboards have Z: nothing bound there
    EXPECT_FALSE(Held("W"));
    EXPECT_EQ(keys.Handle(Key(SDL_SCANCODE_F11, true), *engine), KeyAction::Fullscreen);
    EXPECT_EQ(keys.Handle(Key(SDL_SCANCODE_F1, true), *engine), std::nullopt);
    EXPECT_TRUE(Held("Controls")) << "the game's own key";
}

TEST_F(KeyBindingsTest, AWaitingChangeTakesTheNextKeyAndEscapeKeepsTheOldOne) {
    PlayerOptions& o = PlayerOptions::Current();
    BindingCapture::Current().key = KeyAction::C;
    Press(SDL_SCANCODE_V);
    EXPECT_EQ(o.Key(KeyAction::C), SDL_SCANCODE_V);
    EXPECT_FALSE(BindingCapture::Current().Waiting());
    EXPECT_FALSE(Held("C")) << "the answering key does nothing else";
    Press(SDL_SCANCODE_V);
    EXPECT_TRUE(Held("C"));

    BindingCapture::Current().key = KeyAction::W;
    Press(SDL_SCANCODE_ESCAPE);
    EXPECT_EQ(o.Key(KeyAction::W), SDL_SCANCODE_W);
    EXPECT_FALSE(BindingCapture::Current().Waiting());
    EXPECT_FALSE(Held("Escape"));

    // A controller button is awaited: keys other than Escape leave it waiting.
    BindingCapture::Current().pad = PadAction::Kick;
    Press(SDL_SCANCODE_A);
    EXPECT_TRUE(BindingCapture::Current().Waiting());
    Press(SDL_SCANCODE_ESCAPE);
    EXPECT_FALSE(BindingCapture::Current().Waiting());
}

TEST_F(KeyBindingsTest, TogglePedalsLatchInAMissionAndLetGoWhenItPauses) {
    PlayerOptions::Current().togglePedals = true;
    StartMission();
    Press(SDL_SCANCODE_W);
    Release(SDL_SCANCODE_W);
    EXPECT_TRUE(Held("W")) << "latched";
    Press(SDL_SCANCODE_S);
    EXPECT_TRUE(Held("S"));
    EXPECT_FALSE(Held("W")) << "one pedal at a time";
    Press(SDL_SCANCODE_S);
    EXPECT_FALSE(Held("S")) << "a second press lets go";
    Press(SDL_SCANCODE_UP);
    Run("call PoliceGamePlay.Pause");
    keys.Update(*engine);
    EXPECT_FALSE(Held("Up")) << "nothing stays pressed under the pause panel";
    Press(SDL_SCANCODE_A);
    Release(SDL_SCANCODE_A);
    EXPECT_FALSE(Held("A")) << "steering is always held";
}

// Once the driving controls go (the helicopter's or an animal's take over), the keys are held
// again: the lift lever springs back as always, and a latched pedal lets go.
TEST_F(KeyBindingsTest, PedalsToggleOnlyWhileDriving) {
    PlayerOptions::Current().togglePedals = true;
    StartMission();
    Press(SDL_SCANCODE_W);
    PoliceGamePlay::gamePlayScript->controlBt->SetActive(false);
    keys.Update(*engine);
    EXPECT_FALSE(Held("W"));
    Press(SDL_SCANCODE_UP);
    Release(SDL_SCANCODE_UP);
    EXPECT_FALSE(Held("Up"));
}

TEST_F(KeyBindingsTest, HeldPedalsAreTheDefault) {
    StartMission();
    Press(SDL_SCANCODE_W);
    EXPECT_TRUE(Held("W"));
    Release(SDL_SCANCODE_W);
    EXPECT_FALSE(Held("W"));
}

}  // namespace
}  // namespace patrol
