#pragma once

#include <memory>
#include <string>

#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Render.h"
#include "platform/Scene.h"

namespace patrol {

class Joystick;
class PoliceGamePlay;
class Slider;

namespace gameplay_scene {

// Colours of the world.
constexpr Color kGrass{0.33f, 0.52f, 0.27f, 1.f};
constexpr Color kAsphalt{0.22f, 0.22f, 0.24f, 1.f};
constexpr Color kWater{0.15f, 0.35f, 0.7f, 0.8f};
constexpr Color kSteel{0.55f, 0.57f, 0.6f, 1.f};
constexpr Color kRampColor{0.85f, 0.65f, 0.1f, 1.f};
constexpr Color kPolice{0.1f, 0.2f, 0.6f, 1.f};
constexpr Color kZone{0.1f, 0.9f, 0.2f, 0.35f};
constexpr Color kHorse{0.4f, 0.25f, 0.1f, 1.f};
constexpr Color kDog{0.6f, 0.4f, 0.2f, 1.f};
constexpr Color kHelicopter{0.2f, 0.3f, 0.2f, 1.f};

std::shared_ptr<Material> Paint(Color c, std::string name = {});
void Place(SceneObject& o, Vector3 position, float yaw = 0.f);
SceneObject& Group(Scene& s, std::string name, SceneObject* parent = nullptr, bool active = true);
MeshRenderer& Draw(SceneObject& o, MeshRenderer::Shape shape, Vector3 size, Color color);
// Gives the object's drawn shape a modelled look of the desktop's kit, fitted to the same box
// (MeshRenderer::model); returns the object.
SceneObject& Modelled(SceneObject& o, const char* model);

// A drawn box; solid unless asked otherwise.
SceneObject& DrawnBox(Scene& s, std::string name, SceneObject* parent, Vector3 at, Vector3 size,
                      Color color, bool solid = true);
SceneObject& TriggerBox(Scene& s, std::string name, SceneObject* parent, Vector3 at, Vector3 size,
                        std::string tag);

// A driveable incline: a static surface rising `height` over `length` towards local +z from
// its origin, `width` wide, with kerbs along both sides.
SceneObject& Incline(Scene& s, std::string name, SceneObject* parent, Vector3 foot, float width,
                     float length, float height, bool active = true);
// Kerbs along both sides of a way `width` wide that runs from `parent`'s origin towards +z over
// `length`, rising `rise`; a ramp's kerbs (`leadIn`) grow from nothing over its first metre.
// None when the way leaves no room for them beside the lane.
void Kerbs(Scene& s, SceneObject& parent, float width, float length, float rise, bool leadIn);

// The "RotateCam" child that circles `parent` while a win is shown.
SceneObject& OrbitCamera(Scene& s, SceneObject& parent, float distance, float height);
// The chase camera on `camera` takes up `player` when the mission switches it on.
void AimCamera(SceneObject& player, const Ref<SceneObject>& camera);
SceneObject& CamTarget(Scene& s, SceneObject& parent, float height);

// The parts of the gameplay scene, in the order the scene builds them: later parts reach
// objects of earlier ones (the players aim the cameras, the stunts sit on the markers' poses).
void BuildCameras(Scene& s, PoliceGamePlay& c);
void BuildWorld(Scene& s, PoliceGamePlay& c);
void BuildCarriers(Scene& s, PoliceGamePlay& c);
void BuildPlayers(Scene& s, PoliceGamePlay& c);
void BuildAnimals(Scene& s, PoliceGamePlay& c);  // part of the players
// The helicopter's camera rig (with the cameras), the helicopter itself (with the players), and
// its lever and stick once the HUD has them.
void BuildHelicopterCamera(Scene& s, PoliceGamePlay& c);
void BuildFlownHelicopter(Scene& s, PoliceGamePlay& c);
void WireHelicopterControls(PoliceGamePlay& c, Slider& lift, Joystick& stick);
void BuildMarkers(Scene& s, PoliceGamePlay& c);
void BuildHurdles(Scene& s, PoliceGamePlay& c);
void BuildStunts(Scene& s, PoliceGamePlay& c);
void BuildTraffic(Scene& s);
void BuildAmbient(Scene& s);  // birds, wind wheels and signs; nothing reads them
// Pavements, street lights, crossings, buildings, trees: drawn only, and only with a window.
void BuildScenery(Scene& s);
void BuildHud(Scene& s, PoliceGamePlay& c);

}  // namespace gameplay_scene
}  // namespace patrol
