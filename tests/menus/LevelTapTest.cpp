// Taps on the level selection as a finger makes them: on an icon, at its very edge, and in the
// gap between two icons, where nothing may open.
#include <gtest/gtest.h>

#include <string>

#include "platform/Engine.h"
#include "platform/Settings.h"
#include "platform/Ui.h"
#include "scenes/SceneCatalogue.h"
#include "tests/menus/MenuWalk.h"

namespace patrol {
namespace {

class LevelTapTest : public test::MenuWalk {
protected:
    void SetUp() override {
        MenuWalk::SetUp();
        RegisterScenes(engine->Scenes());
    }
    // The level a tap at `p` picks on a fresh level selection of mode 1, all levels open;
    // 0 when it picks none.
    int LevelPickedAt(Vector2 p) {
        Settings::SetInt("Mode", 1);
        Settings::SetInt("LevelLock", 10);
        Settings::SetInt("CurrentLevel", 1);
        Open(SceneId::LevelSelection);
        Settings::SetInt("CurrentLevel", 0);
        engine->Ui().QueuePointer(UiSystem::PointerAction::Down, p);
        engine->Ui().QueuePointer(UiSystem::PointerAction::Up, p);
        Frames(1);
        return Active("Loading") ? Settings::GetInt("CurrentLevel") : 0;
    }
};

TEST_F(LevelTapTest, OnlyATapOnAnIconOpensItsLevel) {
    // The first page: icons 240 wide at x = 280, 640 and 1000 on screen, 120 apart.
    struct Row {
        float x;
        int level;
    };
    const Row rows[] = {
        {280.f, 1}, {161.f, 1}, {399.f, 1}, {401.f, 0}, {460.f, 0}, {519.f, 0},  {521.f, 2},
        {640.f, 2}, {759.f, 2}, {761.f, 0}, {879.f, 0}, {880.f, 3}, {1000.f, 3},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.x);
        EXPECT_EQ(LevelPickedAt({r.x, 370.f}), r.level);
    }
}

}  // namespace
}  // namespace patrol
