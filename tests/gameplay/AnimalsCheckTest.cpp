/*
 * Checks which children of a carrier are switched on for a mission: animals and fence in mode 5,
 * cars in the other modes tried, 0 among them. Both components get the mission while the scene is
 * built, and the result is read once it has loaded.
 */
#include <gtest/gtest.h>

#include <string>

#include "gameplay/AnimalsCheck.h"
#include "platform/SceneObject.h"
#include "tests/support/EngineFixture.h"

namespace patrol {
namespace {

class AnimalsCheckTest : public test::EngineFixture {};

TEST_F(AnimalsCheckTest, CarriersShowAnimalsAndFenceOnlyInTheAnimalMode) {
    struct Case {
        int mode;
        bool cars;
        bool animals;
        bool fence;
    };
    const Case cases[] = {{5, false, true, true},
                          {1, true, false, false},
                          {4, true, false, false},
                          {0, true, false, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.mode);
        StartEngine();
        const MissionIdentity mission{k.mode, 1};
        Scene& s = LoadScene([&mission](Scene& scene) {
            SceneObject& carrier = scene.CreateObject("Carrier");
            carrier.AddComponent<AnimalsCheck>().mission = mission;
            carrier.AddComponent<OnFence>().mission = mission;
            // The children start in the wrong state for some mode: cars must be switched on and
            // animals off outside mode 5, and the fence on in it.
            scene.CreateObject("Cars", &carrier).SetActive(false);
            scene.CreateObject("Animals", &carrier);
            scene.CreateObject("Fence", &carrier).SetActive(false);
        });
        // The lookup must include inactive objects, since a child that is rightly off is still
        // read here.
        EXPECT_EQ(s.FindIncludingInactive("Carrier/Cars")->ActiveSelf(), k.cars);
        EXPECT_EQ(s.FindIncludingInactive("Carrier/Animals")->ActiveSelf(), k.animals);
        EXPECT_EQ(s.FindIncludingInactive("Carrier/Fence")->ActiveSelf(), k.fence);
    }
}

}  // namespace
}  // namespace patrol
