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

}  // namespace
}  // namespace patrol
