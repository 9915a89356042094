#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "menus/ScaleEffect.h"
#include "platform/SceneObject.h"
#include "platform/Tween.h"
#include "tests/support/EngineFixture.h"

namespace patrol {
namespace {

class ScaleEffectTest : public test::EngineFixture {};

// Each pulse: the scene-set scale, the target, the time per leg, and whether the ease
// overshoots the target.
TEST_F(ScaleEffectTest, PulsesSwingBetweenSceneScaleAndTargetOneLegAtATime) {
    struct Case {
        const char* name;
        std::function<void(SceneObject&)> add;
        float start;
        float target;
        float legSeconds;
        bool overshoots;
    };
    const Case cases[] = {
        {"ScaleBtnEffect", [](SceneObject& o) { o.AddComponent<ScaleBtnEffect>(); }, 0.9f, 1.f,
         0.5f, true},
        {"ScaleBtnEffect2", [](SceneObject& o) { o.AddComponent<ScaleBtnEffect2>(); }, 0.9f, 1.f,
         4.f, false},
        {"ScaleEffect",
         [](SceneObject& o) {
             o.AddComponent<ScaleEffect>().targetScale = {1.5f, 1.5f, 1.5f};
         },
         1.f, 1.5f, 1.f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartEngine();
        LoadScene([&c](Scene& s) {
            SceneObject& o = s.CreateObject("Pulsing");
            o.transform().SetLocalScale(Vector3::One() * c.start);
            c.add(o);
        });
        SceneObject& o = *ActiveScene().Find("Pulsing");
        // The load frame already moved the tween by one frame: sample i is frame i + 1.
        const int legFrames = static_cast<int>(std::lround(c.legSeconds * 60.f));
        std::vector<float> xs;
        for (int i = 0; i < 3 * legFrames; ++i) {
            xs.push_back(o.transform().localScale().x);
            Frames(1);
        }
        // One frame of linear travel, for the tolerance of where a leg ends.
        const float frameStep = std::abs(c.target - c.start) / static_cast<float>(legFrames);
        EXPECT_NEAR(xs[static_cast<std::size_t>(legFrames - 1)], c.target, 2.5f * frameStep);
        EXPECT_NEAR(xs[static_cast<std::size_t>(2 * legFrames - 1)], c.start, 2.5f * frameStep);
        EXPECT_NEAR(xs[static_cast<std::size_t>(3 * legFrames - 1)], c.target, 2.5f * frameStep);
        const auto [lo, hi] = std::minmax_element(xs.begin(), xs.end());
        const float top = std::max(c.start, c.target);
        if (c.overshoots) {
            EXPECT_GT(*hi, top + 0.01f) << "the elastic ease overshoots the target";
        } else {
            EXPECT_LE(*hi, top + 1e-5f);
            EXPECT_GE(*lo, std::min(c.start, c.target) - 1e-5f);
            // Linear: half way through the first leg is half way there.
            EXPECT_NEAR(xs[static_cast<std::size_t>(legFrames / 2 - 1)], (c.start + c.target) / 2.f,
                        2.f * frameStep);
        }
        EXPECT_TRUE(engine->Tweens().IsTweening(o)) << "the pulse never ends by itself";
    }
}

}  // namespace
}  // namespace patrol
