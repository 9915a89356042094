// The flown helicopter of the level 6 flights: its body with the two rotors, the controller that
// turns the lift lever and the stick into flight, and the camera rig that trails it.

#include "gameplay/CollisionScript.h"
#include "gameplay/FlightAid.h"
#include "gameplay/FollowTargetCamera.h"
#include "gameplay/HeliKeyboard.h"
#include "gameplay/HeliRotorController.h"
#include "gameplay/HelicopterController.h"
#include "gameplay/Joystick.h"
#include "gameplay/PointerDownCheck.h"
#include "gameplay/PoliceGamePlay.h"
#include "platform/Audio.h"
#include "platform/Physics.h"
#include "platform/Ui.h"
#include "scenes/gameplay/GamePlayLayout.h"
#include "scenes/gameplay/ScenePieces.h"

namespace patrol::gameplay_scene {

namespace {

// The body: heavy enough to sit firmly on its skids, with enough air drag that it settles into
// a hover and a cruise instead of swinging.
constexpr float kHeliMass = 3000.f;  // kg
constexpr float kHeliDrag = 0.5f;    // 1/s: cruises at about 28 m/s at full forward
// Its frame is light inside the long hull, and the air stops a turn soon after the stick is
// let go: a quarter turn takes about 3 s with the stick held over.
constexpr float kHeliAngularDrag = 4.f;     // 1/s
constexpr float kHeliInertiaScale = 0.08f;  // of a solid block of the hull's size
constexpr Vector3 kHeliHullSize{3.2f, 3.f, 14.f};
// The disc on the ground under it, where it would touch down (m).
constexpr Vector3 kLandingRingSize{6.f, 0.02f, 6.f};
// Its origin sits under the rotor mast; the hull's bottom a hand's breadth above it, so it drops
// onto the pad and starts out touching it.
constexpr Vector3 kHeliHullCentre{0.f, 1.6f, 0.f};

// The rotors: where they turn, the axis, and their two crossed blades (m).
struct Rotor {
    const char* name;
    Vector3 at;
    HeliRotorController::Axis axis;
    Vector3 blade;  // one blade; the other is the same turned a quarter about the axis
};
constexpr Rotor kMainRotor{
    "MainRotor", {0.f, 3.4f, 0.f}, HeliRotorController::Axis::Y, {14.f, 0.1f, 0.4f}};
constexpr Rotor kTailRotor{
    "TailRotor", {1.75f, 2.6f, -6.6f}, HeliRotorController::Axis::X, {0.08f, 2.8f, 0.3f}};
constexpr Color kBladeColor{0.08f, 0.08f, 0.08f, 1.f};

constexpr float kHeliOrbitDistance = 22.f, kHeliOrbitHeight = 9.f;
constexpr float kHeliCamTarget = 3.f;  // m above its origin

// The camera rig: how fast it closes on the helicopter and turns to its heading (1/s), and
// where its camera sits behind and above it, looking down at it.
constexpr float kRigPositionFollow = 4.f;
constexpr float kRigRotationFollow = 2.5f;
constexpr Vector3 kRigCameraAt{0.f, 9.f, -24.f};
constexpr float kRigCameraPitch = 16.f;  // degrees down

HeliRotorController& BuildRotor(Scene& s, SceneObject& heli, const Rotor& r) {
    SceneObject& rotor = Group(s, r.name, &heli);
    rotor.transform().SetLocalPosition(r.at);
    Draw(rotor, MeshRenderer::Shape::Box, r.blade, kBladeColor);
    // The crossing blade: the blade's two sizes across the axis swapped.
    Vector3 cross = r.blade;
    if (r.axis == HeliRotorController::Axis::Y) cross = {r.blade.z, r.blade.y, r.blade.x};
    if (r.axis == HeliRotorController::Axis::X) cross = {r.blade.x, r.blade.z, r.blade.y};
    if (r.axis == HeliRotorController::Axis::Z) cross = {r.blade.y, r.blade.x, r.blade.z};
    Draw(Group(s, "Blade2", &rotor), MeshRenderer::Shape::Box, cross, kBladeColor);
    auto& spin = rotor.AddComponent<HeliRotorController>();
    spin.RotateAxis = r.axis;
    return spin;
}

}  // namespace

void BuildHelicopterCamera(Scene& s, PoliceGamePlay& c) {
    // Waits at the helicopter's pad, so the briefing already shows it from behind.
    SceneObject& rig = Group(s, "HeliCamera", nullptr, false);
    const layout::Pose pad = layout::HelicopterSpots()[0];
    Place(rig, pad.position, pad.yaw);
    auto& follow = rig.AddComponent<FollowTargetCamera>();
    follow.PositionFolowForce = kRigPositionFollow;
    follow.RotationFolowForce = kRigRotationFollow;
    SceneObject& camera = Group(s, "Camera", &rig);
    camera.transform().SetLocalPosition(kRigCameraAt);
    camera.transform().SetLocalRotation(Quaternion::Euler(kRigCameraPitch, 0.f, 0.f));
    camera.AddComponent<Camera>();
    c.heliCam = rig;
}

void BuildFlownHelicopter(Scene& s, PoliceGamePlay& c) {
    SceneObject& heli = s.CreateObject("heli");
    heli.SetTag("Player");
    auto& body = heli.AddComponent<Rigidbody>();
    body.mass = kHeliMass;
    body.drag = kHeliDrag;
    body.angularDrag = kHeliAngularDrag;
    body.inertiaScale = kHeliInertiaScale;
    auto& hull = heli.AddComponent<BoxCollider>();
    hull.size = kHeliHullSize;
    hull.center = kHeliHullCentre;
    heli.AddComponent<CollisionScript>();
    Modelled(
        Draw(Group(s, "Body", &heli), MeshRenderer::Shape::Box, hull.size, kHelicopter).Owner(),
        "helicopter")
        .transform()
        .SetLocalPosition(hull.center);

    auto& flight = heli.AddComponent<HelicopterController>();
    flight.HelicopterModel = body;
    flight.MainRotorController = BuildRotor(s, heli, kMainRotor);
    flight.SubRotorController = BuildRotor(s, heli, kTailRotor);
    if (SceneObject* sound = s.FindIncludingInactive("SoundsHeli/HelicopterSound"))
        flight.HelicopterSound = sound->GetComponent<AudioSource>();

    OrbitCamera(s, heli, kHeliOrbitDistance, kHeliOrbitHeight);
    CamTarget(s, heli, kHeliCamTarget);
    if (c.heliCam)
        if (auto* rig = c.heliCam->GetComponent<FollowTargetCamera>()) rig->Target = heli;
    heli.SetActive(false);
    c.heli = heli;
}

void WireHelicopterControls(PoliceGamePlay& c, Slider& lift, Joystick& stick) {
    // The lever stands upright: its value runs from the bottom (0) to the top (1).
    lift.direction = Slider::Direction::BottomToTop;
    if (!c.heli) return;
    auto* flight = c.heli->GetComponent<HelicopterController>();
    if (!flight) return;
    flight->upSlider = lift;
    flight->joy = stick;
    // The keys drive the same two controls, from the control set, so they act only while shown.
    SceneObject* set = lift.Owner().Parent();
    if (!set) return;
    auto& keys = set->AddComponent<HeliKeyboard>();
    keys.lever = lift;
    keys.leverTouch = lift.Owner().GetComponent<PointerDownCheck>();
    keys.stick = stick;
    keys.stickTouch = stick.Owner().GetComponent<PointerDownCheck>();
    keys.flight = *flight;
    flight->ControlPanel = set;

    auto& aid = c.heli->AddComponent<FlightAid>();
    aid.flight = *flight;
    if (c.parkingPoint) aid.pad = c.parkingPoint->FindChild("Point2");
    auto text = [set](const char* name) -> Ref<Text> {
        SceneObject* o = set->FindChild(name);
        return o ? Ref<Text>(o->GetComponent<Text>()) : Ref<Text>();
    };
    aid.heightText = text("HeliHeight");
    aid.attitudeText = text("HeliAttitude");
    aid.adviceText = text("HeliAdvice");
    const layout::Box& ground = layout::GroundArea();
    aid.worldMin = {ground.center.x - ground.size.x * 0.5f, ground.center.z - ground.size.z * 0.5f};
    aid.worldMax = {ground.center.x + ground.size.x * 0.5f, ground.center.z + ground.size.z * 0.5f};
    aid.groundY = ground.center.y + ground.size.y * 0.5f;
    keys.groundY = aid.groundY;
    SceneObject& ring = Group(c.heli->GetScene(), "LandingRing", nullptr, c.heli->ActiveSelf());
    Draw(ring, MeshRenderer::Shape::Cylinder, kLandingRingSize, aid.ringElsewhere)
        .material->SetFloat("_Glow", 1.f);
    aid.ring = ring;
}

}  // namespace patrol::gameplay_scene
