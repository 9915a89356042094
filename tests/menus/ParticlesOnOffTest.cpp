/*
 * Checks when ParticlesOnOff shows its child object, first with scripted speeds and then with a
 * real VehicleController on the car. Overriding VehicleSpeed replaces only the reading, so the
 * threshold and the per-frame switching under test stay those of the real component.
 */
#include <gtest/gtest.h>

#include "menus/ParticlesOnOff.h"
#include "platform/SceneObject.h"
#include "platform/Vehicle.h"
#include "tests/support/EngineFixture.h"

namespace patrol {
namespace {

// Stands in for the vehicle's read-out so the threshold can be set frame by frame.
class ScriptedSpeed : public ParticlesOnOff {
public:
    float speed = 0.f;

protected:
    float VehicleSpeed() const override { return speed; }
};

class ParticlesOnOffTest : public test::EngineFixture {};

TEST_F(ParticlesOnOffTest, ParticlesShowOnlyAboveHalfAKilometrePerHour) {
    ScriptedSpeed* effect = nullptr;
    LoadScene([&effect](Scene& s) {
        SceneObject& car = s.CreateObject("Car");
        s.CreateObject("Particles", &car);
        effect = &car.AddComponent<ScriptedSpeed>();
    });
    // The particles are hidden at low speed, so the lookup has to include inactive objects.
    SceneObject& particles = *ActiveScene().FindIncludingInactive("Car/Particles");
    // The limit itself doesn't count: 0.5 hides and 0.51 shows. Direction doesn't matter, so
    // reversing at -0.6 shows them while -0.4 doesn't.
    const std::pair<float, bool> cases[] = {{0.f, false},  {0.4f, false}, {0.5f, false},
                                            {0.51f, true}, {0.6f, true},  {40.f, true},
                                            {-0.6f, true}, {-0.4f, false}};
    for (auto [speed, shown] : cases) {
        SCOPED_TRACE(speed);
        effect->speed = speed;
        Frames(1);
        EXPECT_EQ(particles.ActiveSelf(), shown);
        // The static rule must agree with what the frame did to the object.
        EXPECT_EQ(ParticlesOnOff::ShowsAt(speed), shown);
    }
}

TEST_F(ParticlesOnOffTest, ReadsTheVehicleControllerOnItsObject) {
    LoadScene([](Scene& s) {
        SceneObject& car = s.CreateObject("Car");
        car.AddComponent<VehicleController>();
        s.CreateObject("Particles", &car);
        car.AddComponent<ParticlesOnOff>();
    });
    Frames(1);
    // A vehicle standing still shows none.
    EXPECT_FALSE(ActiveScene().FindIncludingInactive("Car/Particles")->ActiveSelf());
    // The scene never assigns p, so the component must have found the child by itself.
    EXPECT_EQ(ActiveScene().Find("Car")->GetComponent<ParticlesOnOff>()->p.Get(),
              ActiveScene().FindIncludingInactive("Car/Particles"));
}

}  // namespace
}  // namespace patrol
