/*
 * The tests run a ShiningItem next to an Image and read back the floats `_TimeController` and
 * `_Width` that end up on the Image's material. Build loads the scene and hands out that material,
 * and the tests sample it between single frames. One test records a whole sweep, its hold and the
 * restart; the other switches the component off and on again.
 */
#include <gtest/gtest.h>

#include "menus/ShiningItem.h"
#include "platform/Render.h"
#include "platform/SceneObject.h"
#include "platform/Ui.h"
#include "tests/support/EngineFixture.h"

namespace patrol {
namespace {

class ShiningItemTest : public test::EngineFixture {
protected:
    Material& Build() {
        LoadScene([](Scene& s) {
            SceneObject& o = s.CreateObject("Title");
            o.AddComponent<Image>().material = std::make_shared<Material>();
            auto& shine = o.AddComponent<ShiningItem>();
            shine.shiningTime = 2.f;
            shine.width = 0.3f;
            shine.Min = -1.f;
            shine.Max = 1.f;
        });
        return *ActiveScene().Find("Title")->GetComponent<Image>()->material;
    }
};

TEST_F(ShiningItemTest, SweepsFromMinToMaxHoldsThenStartsAgain) {
    Material& m = Build();
    std::vector<float> band;
    bool widthAlwaysSet = true;
    // 300 frames are 5 s at 60 a second, enough for the 2 s sweep, the hold and a second start.
    // Each sample is taken before its frame runs, so band[0] is the state right after loading.
    for (int i = 0; i < 300; ++i) {
        band.push_back(m.GetFloat("_TimeController"));
        widthAlwaysSet = widthAlwaysSet && m.GetFloat("_Width") == 0.3f;
        Frames(1);
    }
    EXPECT_TRUE(widthAlwaysSet) << "the band is never seen switched off between sweeps";
    EXPECT_NEAR(band[0], -1.f, 0.05f);

    // The first sweep rises steadily to exactly Max in about 2 s.
    std::size_t firstMax = 0;
    while (firstMax < band.size() && band[firstMax] != 1.f) ++firstMax;
    ASSERT_LT(firstMax, band.size());
    EXPECT_NEAR(static_cast<float>(firstMax) / 60.f, 2.f, 2.f / 60.f);
    for (std::size_t i = 1; i < firstMax; ++i) EXPECT_GT(band[i], band[i - 1]) << i;

    // Held at Max for about 0.1 s, then back near Min.
    std::size_t held = firstMax;
    while (held < band.size() && band[held] == 1.f) ++held;
    // band[held] is read below, so a hold that lasts to the final sample has to end the test here.
    ASSERT_LT(held, band.size());
    // The expected hold is 7 frames, six for 0.1 s and one more, and the tolerance accepts 6 to 8.
    EXPECT_NEAR(static_cast<float>(held - firstMax) / 60.f, 0.1f + 1.f / 60.f, 1.5f / 60.f);
    EXPECT_NEAR(band[held], -1.f, 0.05f);
}

TEST_F(ShiningItemTest, DisablingStopsTheSweepAndEnablingRestartsIt) {
    Material& m = Build();
    Frames(30);
    ShiningItem& shine = *ActiveScene().Find("Title")->GetComponent<ShiningItem>();
    shine.SetEnabled(false);
    const float frozen = m.GetFloat("_TimeController");
    Frames(30);
    EXPECT_EQ(m.GetFloat("_TimeController"), frozen);
    shine.SetEnabled(true);
    // No frame runs between enabling and this read, so the restart has to write the start value
    // within SetEnabled itself.
    EXPECT_NEAR(m.GetFloat("_TimeController"), -1.f, 0.05f);
}

}  // namespace
}  // namespace patrol
