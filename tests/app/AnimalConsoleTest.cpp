#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "tests/app/GameConsoleFixture.h"

namespace patrol {
namespace {

// An outside script walks the dog of mode 5, level 1 onto the trailer with the stick and the
// buttons, reading what it does through the console.
class AnimalConsoleTest : public test::GameConsoleFixture {
protected:
    float NorthOfStart() {
        std::istringstream answer(Run("position animal1"));
        std::string word, name;
        float x = 0.f, y = 0.f, z = 0.f;
        answer >> word >> name >> x >> y >> z;
        return z;
    }
};

TEST_F(AnimalConsoleTest, AScriptWalksTheDogOntoTheTrailer) {
    Run("settings set Mode 5");
    Run("settings set CurrentLevel5 1");
    ASSERT_EQ(Run("load PoliceGamePlay"), "scene PoliceGamePlay 4\n");
    EXPECT_EQ(Run("press Play"), "ok\n");
    EXPECT_EQ(Run("get Human_Controller1.moveSpeed@animal1"),
              "Human_Controller1.moveSpeed@animal1=3.2\n");
    const float start = NorthOfStart();

    const std::pair<const char*, const char*> steps[] = {
        {"get Animation.playing@animal1", "Animation.playing@animal1=Idle\n"},
        {"drag AnimalJoystick 0 40", "ok\n"},  // a walk
        {"wait 0.5", "ok\n"},
        {"get Animation.playing@animal1", "Animation.playing@animal1=Walk\n"},
        {"drag AnimalJoystick 0 100", "ok\n"},  // the same finger, further: a run
        {"wait 0.5", "ok\n"},
        {"get Animation.playing@animal1", "Animation.playing@animal1=Run\n"},
        {"release AnimalJoystick", "ok\n"},
        {"press Kick", "ok\n"},
        {"get Animation.playing@animal1", "Animation.playing@animal1=Kick\n"},
        {"wait 1.1", "ok\n"},
        {"get Animation.playing@animal1", "Animation.playing@animal1=Idle\n"},
        {"drag AnimalJoystick 0 100", "ok\n"},
        {"wait 10", "ok\n"},
        {"mission", "mission 5:1 completing\n"},
        {"release AnimalJoystick", "ok\n"},
        {"wait 6.2", "ok\n"},
        {"mission", "mission 5:1 won\n"},
    };
    for (const auto& [command, answer] : steps) {
        SCOPED_TRACE(command);
        EXPECT_EQ(Run(command), answer);
    }
    EXPECT_GT(NorthOfStart() - start, 40.f);  // up the ramp and along the deck
}

}  // namespace
}  // namespace patrol
