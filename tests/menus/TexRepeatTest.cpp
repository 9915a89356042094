/*
 * Scrolling of a material's `_MainTex` offset is checked for its amount, for the material it
 * touches and for its response to a time scale of zero. Build gives the objects Road and Other the
 * same material but only Road a TexRepeat, so a change to the shared original can be told from one
 * to Road's own copy.
 */
#include <gtest/gtest.h>

#include "menus/TexRepeat.h"
#include "platform/Render.h"
#include "platform/SceneObject.h"
#include "tests/support/EngineFixture.h"

namespace patrol {
namespace {

class TexRepeatTest : public test::EngineFixture {
protected:
    std::shared_ptr<Material> shared = std::make_shared<Material>();

    TexRepeat& Build(float speed) {
        LoadScene([this, speed](Scene& s) {
            SceneObject& road = s.CreateObject("Road");
            road.AddComponent<MeshRenderer>().material = shared;
            road.AddComponent<TexRepeat>().speed = speed;
            s.CreateObject("Other").AddComponent<MeshRenderer>().material = shared;
        });
        return *ActiveScene().Find("Road")->GetComponent<TexRepeat>();
    }
};

TEST_F(TexRepeatTest, OffsetIsSpeedTimesGameTime) {
    TexRepeat& tex = Build(0.5f);
    while (Time::time() < 4.0 - 1e-6) Frames(1);
    // The loop ends on the first frame at 4 s, less a small margin for rounding, and 4 s at speed
    // 0.5 gives 2.
    EXPECT_NEAR(tex.mat->GetTextureOffset("_MainTex").x, 2.f, 1e-4f);
    EXPECT_EQ(tex.mat->GetTextureOffset("_MainTex").y, 0.f);
}

TEST_F(TexRepeatTest, ScrollsItsOwnCopyOnly) {
    TexRepeat& tex = Build(0.5f);
    Frames(30);
    EXPECT_NE(tex.mat, shared);
    EXPECT_EQ(ActiveScene().Find("Road")->GetComponent<MeshRenderer>()->material, tex.mat);
    EXPECT_EQ(shared->GetTextureOffset("_MainTex").x, 0.f);
}

TEST_F(TexRepeatTest, FrozenTimeScaleStopsTheScroll) {
    TexRepeat& tex = Build(1.f);
    Frames(30);
    Time::SetTimeScale(0.f);
    Frames(1);
    // The reference is read after one frame at scale zero, so it is a value from stopped time.
    const float stopped = tex.mat->GetTextureOffset("_MainTex").x;
    Frames(60);
    EXPECT_EQ(tex.mat->GetTextureOffset("_MainTex").x, stopped);
}

}  // namespace
}  // namespace patrol
