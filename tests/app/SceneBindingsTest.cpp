/*
 * Loads the six catalogued scenes one after another and puts every click binding of their buttons
 * through CheckBinding.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/Ui.h"
#include "scenes/SceneCatalog.h"
#include "tests/support/EngineFixture.h"

namespace patrol {
namespace {

class SceneBindingsTest : public test::EngineFixture {};

// Scenes bind buttons to operations by name: a rename must break this test, not a scene.
TEST_F(SceneBindingsTest, EveryButtonOfEverySceneResolves) {
    RegisterScenes(engine->Scenes());
    // Both index and name are pinned, because scenes are loaded by index here while the console
    // loads them by name.
    const std::pair<int, const char*> expected[] = {{0, "Start"},
                                                    {1, "PoliceMainMenu"},
                                                    {2, "PoliceModeSelection"},
                                                    {3, "PoliceLevelSelection"},
                                                    {4, "PoliceGamePlay"},
                                                    {5, "SpinWheel"}};
    for (auto [index, name] : expected) {
        SCOPED_TRACE(name);
        EXPECT_EQ(engine->Scenes().NameOf(index), name);
        engine->Scenes().LoadScene(index);
        Frames(1);
        Scene& scene = ActiveScene();
        // The load is confirmed after one frame has run. An assertion is used because going on
        // with the wrong scene active would check another scene's buttons under this name.
        ASSERT_EQ(scene.BuildIndex(), index);
        for (const auto& o : scene.Objects())
            for (Button* b : o->GetComponents<Button>())
                for (const auto& binding : b->onClick) {
                    // An empty result means that the binding resolves; otherwise it holds the text
                    // shown beside the object's name.
                    auto problem = CheckBinding(binding);
                    EXPECT_FALSE(problem) << o->Name() << ": " << problem.value_or("");
                }
    }
}

}  // namespace
}  // namespace patrol
