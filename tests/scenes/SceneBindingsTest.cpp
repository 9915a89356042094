#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/Ui.h"
#include "scenes/SceneCatalogue.h"
#include "tests/support/EngineFixture.h"

namespace patrol {
namespace {

// Scenes bind buttons, delayed calls and tween completions to operations by name: a rename
// must break this test, not a scene.
class SceneBindingsTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        RegisterScenes(engine->Scenes());
    }
    // Loads every scene in turn and hands it over after its first frame; a binding, delayed
    // call or tween completion refused while the scene started shows in the log.
    template <class Check>
    void ForEachScene(Check check) {
        for (auto [index, name] : kScenes) {
            SCOPED_TRACE(name);
            EXPECT_EQ(engine->Scenes().NameOf(index), name);
            engine->Log().Clear();
            engine->Scenes().LoadScene(index);
            Frames(1);
            Scene& scene = ActiveScene();
            ASSERT_EQ(scene.BuildIndex(), index);
            for (const Log::Line& line : engine->Log().Lines())
                for (const char* refused :
                     {"button binding ", "Trying to Invoke method: ", "tween completion "})
                    EXPECT_NE(line.text.rfind(refused, 0), 0u) << line.text;
            check(scene);
        }
    }

    static constexpr std::pair<int, const char*> kScenes[] = {{0, "Start"},
                                                              {1, "PoliceMainMenu"},
                                                              {2, "PoliceModeSelection"},
                                                              {3, "PoliceLevelSelection"},
                                                              {4, "PoliceGamePlay"},
                                                              {5, "SpinWheel"}};
};

TEST_F(SceneBindingsTest, EveryButtonOfEverySceneResolves) {
    ForEachScene([](Scene& scene) {
        for (const auto& o : scene.Objects())
            for (Button* b : o->GetComponents<Button>())
                for (const auto& binding : b->onClick) {
                    auto problem = CheckBinding(binding);
                    EXPECT_FALSE(problem) << o->Name() << ": " << problem.value_or("");
                }
    });
}

TEST_F(SceneBindingsTest, EveryDelayedCallOfEverySceneResolves) {
    int names = 0;
    ForEachScene([&names](Scene& scene) {
        for (const auto& o : scene.Objects())
            for (const auto& c : o->Components()) {
                const TypeInfo& type = c->GetType();
                for (const std::string& name : type.DelayedCallNames()) {
                    ++names;
                    EXPECT_NE(type.FindOperation(name), nullptr)
                        << type.Name() << "." << name << " on " << o->Name();
                }
            }
    });
    // The gameplay scene alone schedules the win, the pause panel and the timer's blinking.
    EXPECT_GT(names, 10);
}

}  // namespace
}  // namespace patrol
