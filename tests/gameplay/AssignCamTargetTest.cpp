/*
 * Checks the cameras of a mission from the first drawn frame to the win. Small built scenes show
 * how AssignCamTarget hands a SmoothFollow the CamTarget child of its own object. The real
 * gameplay scene then shows which camera is drawn for each player, that it is settled at once,
 * that it keeps up with driving, and that it gives way to an orbiting camera on completion. Tests
 * that drive or win must call StartLevel first, because nothing moves during the briefing.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/LevelProgress.h"
#include "core/Manager.h"
#include "gameplay/AssignCamTarget.h"
#include "gameplay/CameraRotateEffect.h"
#include "gameplay/FollowTargetCamera.h"
#include "gameplay/PoliceGamePlay.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Physics.h"
#include "platform/PhysicsModule.h"
#include "platform/Render.h"
#include "platform/SceneObject.h"
#include "platform/Settings.h"
#include "platform/SmoothFollow.h"
#include "scenes/SceneCatalogue.h"
#include "tests/scenes/GamePlaySceneFixture.h"
#include "tests/support/EngineFixture.h"

namespace patrol {
namespace {

class AssignCamTargetTest : public test::EngineFixture {};

// Two candidates share one chase camera; only the one switched on takes it.
TEST_F(AssignCamTargetTest, CameraGoesToTheCandidateThatIsSwitchedOn) {
    SmoothFollow* follow = nullptr;
    SceneObject* first = nullptr;
    SceneObject* second = nullptr;
    LoadScene([&](Scene& s) {
        follow = &s.CreateObject("cam").AddComponent<SmoothFollow>();
        // Looping over the addresses of both pointers lets one body build each candidate and store
        // it where the test can reach it later.
        for (SceneObject** v : {&first, &second}) {
            SceneObject& o = s.CreateObject(v == &first ? "first" : "second");
            s.CreateObject("CamTarget", &o).transform().SetLocalPosition({0.f, 1.5f, 0.f});
            o.AddComponent<AssignCamTarget>().cam = follow;
            // Both candidates start switched off, so the target must still be empty after three
            // frames; otherwise the second could not be shown to be the one that set it.
            o.SetActive(false);
            *v = &o;
        }
    });
    Frames(3);
    EXPECT_FALSE(follow->target);
    second->SetActive(true);
    Frames(1);
    EXPECT_EQ(follow->target.Get(), second->FindChild("CamTarget"));
}

// Each object lacks one half: "plain" has a camera but no CamTarget child, "unaimed" has the child
// but no camera. Neither may set a target or fail.
TEST_F(AssignCamTargetTest, NoCameraOrNoCamTargetLeavesTheCameraAlone) {
    SmoothFollow* follow = nullptr;
    LoadScene([&](Scene& s) {
        follow = &s.CreateObject("cam").AddComponent<SmoothFollow>();
        s.CreateObject("plain").AddComponent<AssignCamTarget>().cam = follow;
        SceneObject& unaimed = s.CreateObject("unaimed");
        s.CreateObject("CamTarget", &unaimed);
        unaimed.AddComponent<AssignCamTarget>();
    });
    EXPECT_FALSE(follow->target);
}

// The real gameplay scene: each mission's camera follows the player the mission chose.
class GamePlayCameraTest : public test::GamePlaySceneFixture {
protected:
    PoliceGamePlay& Load(int mode, int level, int frames = 2) {
        return GamePlaySceneFixture::Load(mode, level, frames);
    }
    // Looked up anew on each call, because both the active scene and the camera that draws it
    // change during a test.
    Camera* Drawn() { return Camera::Drawn(ActiveScene()); }
    static std::string Name(int mode, int level) {
        return std::to_string(mode) + ":" + std::to_string(level);
    }
};

TEST_F(GamePlayCameraTest, EveryMissionIsSeenThroughAChaseCameraOnItsPlayer) {
    for (int mode = 1; mode <= 5; ++mode)
        for (int level = 1; level <= 10; ++level) {
            SCOPED_TRACE(Name(mode, level));
            PoliceGamePlay& c = Load(mode, level);
            const bool flying = c.mainPlayer == c.heli;
            const bool animal = c.mainPlayer == c.animal1 || c.mainPlayer == c.animal2;
            // The player decides the camera: the helicopter has its own, the two animals share
            // one, and any other player is followed by mCam.
            const Ref<SceneObject>& expected = flying ? c.heliCam : animal ? c.animalCam : c.mCam;
            Camera* drawn = Drawn();
            ASSERT_NE(drawn, nullptr);
            if (flying) {
                // The helicopter's camera rides on a rig that trails the helicopter itself.
                EXPECT_EQ(drawn->Owner().Parent(), expected.Get());
                auto* rig = expected->GetComponent<FollowTargetCamera>();
                ASSERT_NE(rig, nullptr);
                EXPECT_EQ(rig->Target.Get(), c.heli.Get());
                EXPECT_LT(Vector3::Distance(drawn->Owner().transform().position(),
                                            c.mainPlayer->transform().position()),
                          30.f);
                continue;
            }
            // Unlike the helicopter's rig, this object carries the drawn camera itself, so it is
            // compared directly and not through its parent.
            EXPECT_EQ(&drawn->Owner(), expected.Get());
            auto* follow = expected->GetComponent<SmoothFollow>();
            ASSERT_NE(follow, nullptr);
            ASSERT_TRUE(follow->target);
            EXPECT_EQ(follow->target.Get(), c.mainPlayer->FindChild("CamTarget"));
            // Already in place behind the player during the briefing.
            EXPECT_LT(Vector3::Distance(expected->transform().position(),
                                        c.mainPlayer->transform().position()),
                      30.f);
        }
}

// The very first frame drawn of a mission already shows the player from where its camera will
// settle, not from the camera's place in the built scene (under the car).
TEST_F(GamePlayCameraTest, TheFirstFrameIsSeenFromTheSettledView) {
    for (int mode = 1; mode <= 5; ++mode)
        for (int level : {1, 2, 6, 9}) {
            SCOPED_TRACE(Name(mode, level));
            // gtest calls SetUp only once per test, so the loop calls it again for each mission.
            SetUp();
            // One frame instead of the usual two, so that the view compared below is the first
            // one.
            Load(mode, level, 1);
            Camera* drawn = Drawn();
            ASSERT_NE(drawn, nullptr);
            const Transform& cam = drawn->Owner().transform();
            const Vector3 first = cam.position();
            const Vector3 firstLook = cam.Forward();
            Frames(60);  // the briefing: nothing moves
            // The distances below mean something only if the same camera is still drawn after the
            // wait.
            EXPECT_EQ(&Drawn()->Owner().transform(), &cam);
            EXPECT_LT(Vector3::Distance(first, cam.position()), 0.5f);
            // A dot product of 0.999 allows the view to turn by about 2.6 degrees.
            EXPECT_GT(firstLook.Dot(cam.Forward()), 0.999f);
        }
}

TEST_F(GamePlayCameraTest, FollowCameraKeepsUpWithTheDrivenVehicle) {
    struct Case {
        int mode, level;
        const char* steer;  // key held with the throttle, if any
    };
    for (Case k : {Case{1, 1, nullptr}, Case{1, 3, "D"}, Case{2, 3, nullptr}, Case{3, 9, "A"},
                   Case{2, 7, "A"}}) {
        SCOPED_TRACE(Name(k.mode, k.level));
        SetUp();
        PoliceGamePlay& c = Load(k.mode, k.level);
        // Ends the briefing; the throttle is pressed only after this, and the start position is
        // noted before it.
        c.StartLevel();
        const Vector3 start = c.mainPlayer->transform().position();
        engine->Input().SetKey("W", true);
        if (k.steer) engine->Input().SetKey(k.steer, true);
        Transform& cam = c.mCam->transform();
        // The distance is checked on each of the 300 frames, so a camera that falls behind and
        // catches up again still fails.
        for (int frame = 0; frame < 5 * 60; ++frame) {
            Frames(1);
            const Vector3 player = c.mainPlayer->transform().position();
            // Close behind: a car within 10 m, the longest truck (seen from further back) 18 m.
            ASSERT_LT(Vector3::Distance(cam.position(), player), 18.f) << "frame " << frame;
        }
        const Transform& player = c.mainPlayer->transform();
        EXPECT_GT(Vector3::Distance(player.position(), start), 8.f);  // it really drove
        // The camera is aimed at the CamTarget child, not at the vehicle's origin, so the tight
        // 0.9999 limit (about 0.8 degrees) is measured to that point.
        const Vector3 aim = c.mainPlayer->FindChild("CamTarget")->transform().position();
        const Vector3 toPlayer = (aim - cam.position()).Normalized();
        EXPECT_GT(cam.Forward().Dot(toPlayer), 0.9999f);  // looking at it
        Vector3 heading = player.Forward();
        // The heading is flattened so that a slope does not count; above 0.5 means the camera
        // looks within 60 degrees of the way the vehicle faces.
        heading.y = 0.f;
        EXPECT_GT(toPlayer.Dot(heading.Normalized()), 0.5f);  // from behind
    }
}

// When the mission is won the completion camera of the winning object takes over the screen
// and circles that object.
TEST_F(GamePlayCameraTest, WinHandsTheScreenToTheOrbitingCamera) {
    struct Case {
        int mode, level;
    };
    for (Case k : {Case{1, 1}, Case{2, 1}, Case{3, 4}, Case{1, 6}, Case{5, 1}, Case{4, 9}}) {
        SCOPED_TRACE(Name(k.mode, k.level));
        SetUp();
        PoliceGamePlay& c = Load(k.mode, k.level);
        c.StartLevel();
        SceneObject* point = c.parkingPoint->FindChild("Point");
        // The parking place may use either of two zones. The active one is taken, and Point2 must
        // exist whenever Point is off.
        SceneObject& zone = point->ActiveSelf() ? *point : *c.parkingPoint->FindChild("Point2");
        auto* body = c.mainPlayer->GetComponent<Rigidbody>();
        // A kinematic body is not moved by gravity or contacts, so the player stays exactly where
        // it is put, turned to match the parking place.
        body->SetKinematic(true);
        body->SetPosition(zone.transform().position());
        body->SetRotation(c.parkingPoint->transform().rotation());
        // Completion is given up to four seconds, and the loop stops as soon as it is reported.
        for (int frame = 0; frame < 4 * 60 && !Manager::Instance().levelComplete; ++frame)
            Frames(1);
        ASSERT_TRUE(Manager::Instance().levelComplete);
        // One more frame lets the change of camera take effect before the drawn one is read.
        Frames(1);
        Camera* drawn = Drawn();
        ASSERT_NE(drawn, nullptr);
        EXPECT_EQ(drawn->Owner().Name(), "RotateCam");
        auto* orbit = drawn->Owner().GetComponent<CameraRotateEffect>();
        ASSERT_NE(orbit, nullptr);
        // The winning object is taken from the camera's parent, not assumed to be mainPlayer.
        SceneObject* won = drawn->Owner().Parent();
        EXPECT_EQ(orbit->target.Get(), won);
        EXPECT_GT(orbit->speed, 0.f);
        const Vector3 before = drawn->Owner().transform().position();
        Seconds(2);
        // A camera that merely faced the object would pass the aim check, so it must also have
        // moved over 2 m in two seconds.
        EXPECT_GT(Vector3::Distance(before, drawn->Owner().transform().position()), 2.f);
        const Vector3 toWon =
            (won->transform().position() - drawn->Owner().transform().position()).Normalized();
        EXPECT_GT(drawn->Owner().transform().Forward().Dot(toWon), 0.999f);
    }
}

}  // namespace
}  // namespace patrol
