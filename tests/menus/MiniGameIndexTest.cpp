/*
 * Checks that the operation a button calls on MiniGameIndex leads back to the scene at build index
 * 0.
 */
#include <gtest/gtest.h>

#include "menus/MiniGameIndex.h"
#include "platform/SceneObject.h"
#include "tests/support/EngineFixture.h"

namespace patrol {
namespace {

class MiniGameIndexTest : public test::EngineFixture {};

TEST_F(MiniGameIndexTest, LoadsTheFirstSceneOfTheBuild) {
    engine->Scenes().Register(0, "First", [](Scene& s) { s.CreateObject("FirstMarker"); });
    // Starting at index 5 makes the move to 0 visible.
    LoadScene([](Scene& s) { s.CreateObject("Button").AddComponent<MiniGameIndex>(); }, 5,
              "SpinWheel");
    ASSERT_TRUE(
        ActiveScene().Find("Button")->GetComponent<MiniGameIndex>()->CallOperation("LoadScene"));
    // The call only requests the load; this frame applies it.
    Frames(1);
    EXPECT_EQ(engine->Scenes().ActiveBuildIndex(), 0);
    EXPECT_NE(ActiveScene().Find("FirstMarker"), nullptr);
}

}  // namespace
}  // namespace patrol
