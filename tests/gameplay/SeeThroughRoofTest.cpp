// A roof over a deck opens for the camera under it or on its way in, along the roof's own axes,
// and closes again once the camera is out.
#include <gtest/gtest.h>

#include "gameplay/SeeThroughRoof.h"
#include "platform/Engine.h"
#include "platform/Render.h"
#include "platform/SceneObject.h"
#include "tests/support/EngineFixture.h"

namespace patrol {
namespace {

class SeeThroughRoofTest : public test::EngineFixture {};

TEST_F(SeeThroughRoofTest, OpensForACameraUnderItAlongItsOwnAxes) {
    SeeThroughRoof* roof = nullptr;
    MeshRenderer* drawn = nullptr;
    SceneObject* eye = nullptr;
    LoadScene([&](Scene& s) {
        // A deck 4 m wide, 3 m high and 10 m long, turned to run along x, on a moved parent.
        SceneObject& carrier = s.CreateObject("Carrier");
        carrier.transform().SetLocalPosition({100.f, 0.f, 50.f});
        SceneObject& top = s.CreateObject("Top", &carrier);
        top.transform().SetLocalPosition({0.f, 3.f, 0.f});
        top.transform().SetLocalRotation(Quaternion::AngleAxis(90.f, Vector3::Up()));
        roof = &top.AddComponent<SeeThroughRoof>();
        roof->under = {4.f, 3.f, 10.f};
        roof->reachBeyondEnds = 2.f;
        drawn = &s.CreateObject("Plate", &top).AddComponent<MeshRenderer>();
        eye = &s.CreateObject("Eye");
        eye->AddComponent<Camera>();
    });
    struct Row {
        Vector3 at;
        bool open;
    };
    const Row rows[] = {
        {{100.f, 1.f, 50.f}, true},    // under the middle
        {{106.5f, 1.f, 50.f}, true},   // past the end, within the reach
        {{107.5f, 1.f, 50.f}, false},  // beyond it
        {{100.f, 1.f, 51.9f}, true},   // just inside the side
        {{100.f, 1.f, 52.1f}, false},  // just outside it
        {{100.f, 3.5f, 50.f}, false},  // above the roof
        {{100.f, 1.f, 50.f}, true},    // back under
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.at.x) + " " + std::to_string(row.at.y) + " " +
                     std::to_string(row.at.z));
        eye->transform().SetPosition(row.at);
        Frames(1);
        EXPECT_EQ(roof->open, row.open);
        EXPECT_EQ(drawn->Enabled(), !row.open);
    }
}

// The roof goes where its carrier goes: driven on, raised by a scale, or hung from another
// parent, it opens over its new place on the next frame and no longer over the old one.
TEST_F(SeeThroughRoofTest, FollowsItsCarrierWhenItMovesScalesOrChangesParent) {
    SeeThroughRoof* roof = nullptr;
    SceneObject* eye = nullptr;
    SceneObject* carrier = nullptr;
    SceneObject* other = nullptr;
    LoadScene([&](Scene& s) {
        carrier = &s.CreateObject("Carrier");
        SceneObject& top = s.CreateObject("Top", carrier);
        top.transform().SetLocalPosition({0.f, 3.f, 0.f});
        roof = &top.AddComponent<SeeThroughRoof>();
        roof->under = {4.f, 3.f, 10.f};
        roof->reachBeyondEnds = 0.f;
        other = &s.CreateObject("Other");
        other->transform().SetLocalPosition({0.f, 0.f, -200.f});
        eye = &s.CreateObject("Eye");
        eye->AddComponent<Camera>();
    });
    auto openWithEyeAt = [&](Vector3 at) {
        eye->transform().SetPosition(at);
        Frames(1);
        return roof->open;
    };
    EXPECT_TRUE(openWithEyeAt({0.f, 1.f, 0.f}));
    carrier->transform().SetLocalPosition({0.f, 0.f, 30.f});
    EXPECT_FALSE(openWithEyeAt({0.f, 1.f, 0.f})) << "driven away";
    EXPECT_TRUE(openWithEyeAt({0.f, 1.f, 30.f}));
    EXPECT_FALSE(openWithEyeAt({0.f, 1.f, 37.f})) << "beyond the end";
    carrier->transform().SetLocalScale({1.f, 2.f, 1.f});  // the roof now 6 m up
    EXPECT_TRUE(openWithEyeAt({0.f, 4.f, 30.f})) << "under the raised roof";
    EXPECT_FALSE(openWithEyeAt({0.f, 1.f, 30.f})) << "below the raised covered space";
    roof->Owner().transform().SetParent(&other->transform());
    EXPECT_FALSE(openWithEyeAt({0.f, 1.f, 30.f})) << "hung from another parent";
    EXPECT_TRUE(openWithEyeAt({0.f, 1.f, -200.f}));
}

}  // namespace
}  // namespace patrol
