/*
 * Drives a chain of checkpoints by hand and watches which one is shown, which index is current and
 * where the guiding arrow points. Build creates the arrow, the chain and a car; Pass then reports
 * the car to one checkpoint, and the controller reacts by moving on. The later tests cover how the
 * arrow turns and the look rotation it depends on.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "gameplay/Checkpoint.h"
#include "gameplay/CheckpointController.h"
#include "gameplay/LookAtTargetController.h"
#include "platform/Physics.h"
#include "platform/SceneObject.h"
#include "tests/support/EngineFixture.h"

namespace patrol {
namespace {

class CheckpointControllerTest : public test::EngineFixture {
protected:
    // Creates count checkpoints 10 m apart along z, so three of them stand at 10, 20 and 30. The
    // list is filled while the scene is being built, before the controller starts working on it. A
    // count of zero gives an empty chain.
    void Build(int count) {
        LoadScene([this, count](Scene& s) {
            SceneObject& arrow = s.CreateObject("Arrow");
            arrowComponent = &arrow.AddComponent<LookAtTargetController>();
            SceneObject& chain = s.CreateObject("Chain");
            controller = &chain.AddComponent<CheckpointController>();
            controller->Arrow = arrowComponent;
            for (int i = 0; i < count; ++i) {
                SceneObject& cp = s.CreateObject("Checkpoint" + std::to_string(i));
                cp.transform().SetPosition({0.f, 0.f, 10.f * static_cast<float>(i + 1)});
                cp.AddComponent<BoxCollider>().isTrigger = true;
                controller->CheckpointsList.push_back(&cp.AddComponent<Checkpoint>());
            }
            s.CreateObject("Car").AddComponent<BoxCollider>();
        });
    }
    // Which checkpoints are switched on, as a string of 0/1.
    std::string Visible() {
        std::string out;
        for (auto& c : controller->CheckpointsList) out += c->Owner().ActiveSelf() ? '1' : '0';
        return out;
    }
    // Calls the trigger hook directly, so the car needs no movement and the physics world plays no
    // part. The index must lie within CheckpointsList, since operator[] does not check it.
    void Pass(int index) {
        Checkpoint& cp = *controller->CheckpointsList[static_cast<std::size_t>(index)];
        cp.OnTriggerEntered(*ActiveScene().Find("Car")->GetComponent<BoxCollider>());
    }
    CheckpointController* controller = nullptr;
    LookAtTargetController* arrowComponent = nullptr;
};

TEST_F(CheckpointControllerTest, OnlyTheCurrentCheckpointIsShownAndTheArrowPointsAtIt) {
    Build(3);
    EXPECT_EQ(Visible(), "100");
    EXPECT_EQ(controller->CheckpointId, 0);
    EXPECT_EQ(arrowComponent->Target.Get(), &controller->CheckpointsList[0]->Owner());

    const std::vector<std::string> visibleAfter = {"010", "001", "000"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        Pass(i);
        EXPECT_EQ(Visible(), visibleAfter[static_cast<std::size_t>(i)]);
        EXPECT_EQ(controller->CheckpointId, i + 1);
        // The index runs one past the end when the chain is finished, but the current checkpoint
        // stays on the last one: after the third pass CheckpointId is 3 while min(3, 2) still
        // selects entry 2.
        EXPECT_EQ(controller->CurrentCheckpoint.Get(),
                  controller->CheckpointsList[static_cast<std::size_t>(std::min(i + 1, 2))].Get());
    }
    EXPECT_FALSE(arrowComponent->Owner().ActiveSelf());
    EXPECT_TRUE(Logged("Activate"));
    // The finished chain listens to nobody.
    for (auto& c : controller->CheckpointsList) EXPECT_TRUE(c->CheckpointActivated.Empty());
}

TEST_F(CheckpointControllerTest, AnEarlierCheckpointNoLongerCountsOncePassed) {
    Build(3);
    Pass(0);
    Pass(0);  // disarmed: only logs
    EXPECT_EQ(controller->CheckpointId, 1);
    EXPECT_EQ(Visible(), "010");
}

// With no checkpoints there is nothing to aim at, yet the arrow stays switched on; only finishing
// a real chain hides it.
TEST_F(CheckpointControllerTest, EmptyChainArmsNothingAndLeavesTheArrow) {
    Build(0);
    EXPECT_FALSE(controller->CurrentCheckpoint);
    EXPECT_FALSE(arrowComponent->Target);
    EXPECT_TRUE(arrowComponent->Owner().ActiveSelf());
}

TEST_F(CheckpointControllerTest, ArrowTurnsTowardsItsTarget) {
    Build(1);
    arrowComponent->Owner().transform().SetPosition({0.f, 0.f, 0.f});
    // The target is the first checkpoint's own object, so moving it changes the direction the
    // arrow has to face.
    arrowComponent->Target->transform().SetPosition({10.f, 0.f, 0.f});  // due right: yaw 90
    arrowComponent->smooth = false;
    Frames(1);
    EXPECT_NEAR(arrowComponent->Owner().transform().rotation().Yaw(), 90.f, 1e-3f);

    // Turns the arrow back to yaw 0, otherwise the smooth pass would begin already aligned.
    arrowComponent->Owner().transform().SetRotation(Quaternion::Identity());
    arrowComponent->smooth = true;
    Frames(1);
    const float first = arrowComponent->Owner().transform().rotation().Yaw();
    EXPECT_GT(first, 1.f);
    EXPECT_LT(first, 30.f);  // factor 6/60 of the way
    // Each frame leaves about nine tenths of the remaining angle, so 90 degrees shrinks to far
    // below the 0.1 tolerance after 120 more frames.
    Frames(120);
    EXPECT_NEAR(arrowComponent->Owner().transform().rotation().Yaw(), 90.f, 0.1f);
}

TEST(LookRotation, ForwardOfTheResultIsTheAskedDirection) {
    // The directions are not all unit length, and (0, 1, 0) is parallel to the usual up vector,
    // where a plain cross product with up would vanish.
    const Vector3 directions[] = {{1, 0, 0}, {0, 0, -1}, {-3, 2, 5}, {0, 1, 0}, {0.2f, -1, 0}};
    for (Vector3 d : directions) {
        SCOPED_TRACE(std::to_string(d.x) + "," + std::to_string(d.y) + "," + std::to_string(d.z));
        const Vector3 f = Quaternion::LookRotation(d).Rotate(Vector3::Forward());
        const Vector3 want = d.Normalized();
        EXPECT_NEAR(f.x, want.x, 1e-4f);
        EXPECT_NEAR(f.y, want.y, 1e-4f);
        EXPECT_NEAR(f.z, want.z, 1e-4f);
    }
}

}  // namespace
}  // namespace patrol
