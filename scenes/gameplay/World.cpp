// The world of the gameplay scene: ground, roads, water, the garage, the guards, lights,
// weather, skies, music and the decor some missions switch on.

#include <string>

#include "gameplay/PoliceGamePlay.h"
#include "gameplay/SeeThroughRoof.h"
#include "platform/Audio.h"
#include "platform/Physics.h"
#include "platform/SmoothFollow.h"
#include "scenes/gameplay/GamePlayLayout.h"
#include "scenes/gameplay/ScenePieces.h"

namespace patrol::gameplay_scene {

namespace {

constexpr Color kHelipadColor{0.35f, 0.35f, 0.4f, 1.f};
constexpr Color kGarageWall{0.7f, 0.68f, 0.6f, 1.f};
constexpr float kWallThickness = 0.4f;       // m
constexpr float kRoofThickness = 0.3f;       // m
constexpr float kGarageOpensAhead = 10.f;    // m before its open front where its roof opens
constexpr float kWaterSurface = 0.03f;       // m above the ground
constexpr float kWaterSurfaceDepth = 0.02f;  // m

constexpr Vector3 kGuardSize{0.6f, 1.8f, 0.6f};
constexpr Vector3 kParkedCarSize{1.8f, 1.4f, 4.4f};
constexpr Vector3 kHorseSize{0.7f, 1.7f, 2.2f};
constexpr Vector3 kDogSize{0.5f, 0.8f, 1.1f};

constexpr float kRainLightIntensity = 0.55f;
constexpr Color kRainLightColor{0.7f, 0.75f, 0.85f, 1.f};
constexpr Color kSkyNormal{0.55f, 0.75f, 0.95f, 1.f};
constexpr Color kSkyRain{0.45f, 0.48f, 0.52f, 1.f};
constexpr Color kSkyNew{0.98f, 0.62f, 0.42f, 1.f};  // evening
// Shared by the normal and the rain light, so a change of weather alters brightness and colour but
// not the direction of the light.
const Quaternion kSunRotation = Quaternion::Euler(52.f, -35.f, 0.f);

// A box standing on a ground point.
SceneObject& Standing(Scene& s, std::string name, SceneObject* parent, Vector3 ground, Vector3 size,
                      Color color) {
    // Boxes are placed by their centre, so the ground point is raised by half the height: a 1.8 m
    // guard posted at height 0 gets its centre at 0.9 m.
    return DrawnBox(s, std::move(name), parent, ground + Vector3{0.f, size.y * 0.5f, 0.f}, size,
                    color);
}

void BuildGround(Scene& s, SceneObject& world, PoliceGamePlay& c) {
    const layout::Box& ground = layout::GroundArea();
    // Grass and roads set the same material value, 1 here and 2 on the roads, so a change to one
    // has to keep the two distinct.
    DrawnBox(s, "Ground", &world, ground.center, ground.size, kGrass)
        .GetComponent<MeshRenderer>()
        ->material->SetFloat("_Ground", 1.f);
    for (const layout::Box& r : layout::Roads())
        DrawnBox(s, "Road", &world, r.center, r.size, kAsphalt, false)
            .GetComponent<MeshRenderer>()
            ->material->SetFloat("_Ground", 2.f);
    for (const Vector3& pad : layout::Helipads())
        Modelled(
            DrawnBox(s, "Helipad", &world, pad + Vector3{0.f, layout::kHelipadSize.y * 0.5f, 0.f},
                     layout::kHelipadSize, kHelipadColor, false),
            "helipad");
    // Only the first water area is handed to the controller; later ones are built the same way but
    // not recorded. With no water areas the controller's reference is set to null.
    SceneObject* firstWater = nullptr;
    for (const layout::Box& w : layout::WaterAreas()) {
        SceneObject& water = TriggerBox(s, "Water", &world, w.center, w.size, "Water");
        // The surface is a child of the trigger box, so its height is relative to the box's
        // centre. Subtracting that centre cancels it and leaves the surface at the same world
        // height whatever the depth of the box: with a centre at -1 the local height is 1.03,
        // which comes out at 0.03. Width and length follow the area, while the thickness is fixed.
        DrawnBox(s, "Surface", &water, {0.f, -w.center.y + kWaterSurface, 0.f},
                 {w.size.x, kWaterSurfaceDepth, w.size.z}, kWater, false)
            .GetComponent<MeshRenderer>()
            ->material->SetFloat("_Water", 1.f);
        if (!firstWater) firstWater = &water;
    }
    c.water = firstWater;
}

// The garage: open to the north, a truck bay and a car bay.
void BuildGarage(Scene& s, SceneObject& world) {
    const layout::Box& g = layout::Garage();
    SceneObject& garage = Group(s, "Garage", &world);
    // The group sits at the centre of the garage box, so the walls and roof below are given as
    // offsets of half its size from the middle. Moving or resizing the layout box therefore
    // carries every part along. Each wall is centred on the edge of the box, so half its
    // thickness, 0.2 m, reaches inside. No wall is built on the +z side, which is the opening.
    Place(garage, g.center);
    Modelled(DrawnBox(s, "BackWall", &garage, {0.f, 0.f, -g.size.z * 0.5f},
                      {g.size.x, g.size.y, kWallThickness}, kGarageWall),
             "garage-wall");
    Modelled(DrawnBox(s, "WestWall", &garage, {-g.size.x * 0.5f, 0.f, 0.f},
                      {kWallThickness, g.size.y, g.size.z}, kGarageWall),
             "garage-wall");
    Modelled(DrawnBox(s, "EastWall", &garage, {g.size.x * 0.5f, 0.f, 0.f},
                      {kWallThickness, g.size.y, g.size.z}, kGarageWall),
             "garage-wall");
    // Solid, but the chase views look through it and it opens while the vehicle or the camera is
    // under it: from inside, the top view showed only the vehicle's roof, and its shade hid the
    // zone on the dark floor.
    SceneObject& roof = Modelled(DrawnBox(s, "Roof", &garage, {0.f, g.size.y * 0.5f, 0.f},
                                          {g.size.x, kRoofThickness, g.size.z}, kGarageWall),
                                 "garage-roof");
    roof.SetTag(SmoothFollow::kSeeThroughTag);
    auto& open = roof.AddComponent<SeeThroughRoof>();
    // The full size of the garage, not half extents, taken from the same box as the walls so that
    // the two stay in step.
    open.under = {g.size.x, g.size.y, g.size.z};
    open.reachBeyondEnds = kGarageOpensAhead;
}

// Builds both kinds of weather up front and leaves the dry one active. The controller receives the
// lights, the rain and the three skies, so the weather can be changed by switching what already
// exists.
void BuildWeather(Scene& s, PoliceGamePlay& c) {
    SceneObject& normalLight = Group(s, "NormalLight");
    normalLight.AddComponent<Light>().intensity = 1.f;
    normalLight.transform().SetLocalRotation(kSunRotation);
    SceneObject& rainLight = Group(s, "RainLight");
    auto& dim = rainLight.AddComponent<Light>();
    dim.intensity = kRainLightIntensity;
    dim.color = kRainLightColor;
    rainLight.transform().SetLocalRotation(kSunRotation);
    // Off at the start, otherwise both suns would light the scene together.
    rainLight.SetActive(false);
    c.normalLight = normalLight;
    c.rainLight = rainLight;
    SceneObject& rain = Group(s, "Rain");
    auto& rainSound = rain.AddComponent<AudioSource>();
    rainSound.clip =
        std::make_shared<AudioClip>(AudioClip{"rain", 4.f, AudioClip::Voice::Noise, 300.f, 0.25f});
    rainSound.loop = true;
    rainSound.playOnAwake = true;
    rain.AddComponent<RainFall>();
    // Sound and falling rain sit on one object, so a single switch controls both, and the scene
    // starts dry.
    rain.SetActive(false);
    c.rain = rain;
    c.normal = Paint(kSkyNormal, "normal");
    c.rainSky = Paint(kSkyRain, "rainSky");
    c.newSky = Paint(kSkyNew, "newSky");
}

void BuildSounds(Scene& s, PoliceGamePlay& c) {
    c.mode1Sound =
        std::make_shared<AudioClip>(AudioClip{"mode1", 16.f, AudioClip::Voice::Chord, 220.f, 0.3f});
    c.mode2Sound =
        std::make_shared<AudioClip>(AudioClip{"mode2", 16.f, AudioClip::Voice::Chord, 196.f, 0.3f});
    SceneObject& music = Group(s, "BackgroundMusic");
    auto& bg = music.AddComponent<AudioSource>();
    bg.clip = c.mode2Sound;  // replaced by the mode's clip on the first frame
    bg.loop = true;
    bg.playOnAwake = true;
    c.bgSound = bg;

    // Makes an object with one audio source that owns its own clip. A null parent puts the object
    // at the top of the scene. Unlike the music and the rain, these sources do not get playOnAwake
    // set here.
    auto sound = [&s](const char* name, SceneObject* parent, AudioClip clip,
                      bool loop) -> SceneObject& {
        SceneObject& o = Group(s, name, parent);
        auto& a = o.AddComponent<AudioSource>();
        a.clip = std::make_shared<AudioClip>(std::move(clip));
        a.loop = loop;
        return o;
    };
    // These three objects are not stored in the controller, so code that needs them has to reach
    // them through the scene; check for lookups by name before renaming one.
    sound("TypingSound", nullptr, {"typing", 0.5f, AudioClip::Voice::Click, 900.f, 0.4f}, true);
    sound("TimeAlert", nullptr, {"alarm", 1.f, AudioClip::Voice::Tone, 880.f, 0.5f}, true);
    sound("HelicopterSound", &Group(s, "SoundsHeli"),
          {"rotor", 2.f, AudioClip::Voice::Engine, 60.f, 0.5f}, true);
}

// Decor switched on in some missions of modes 3 and 5.
void BuildDecor(Scene& s, PoliceGamePlay& c) {
    // Both sets stand on the same spots: cars take the points of both rows, horses those of the
    // first and dogs those of the second. Showing the two sets together would put animals inside
    // cars.
    SceneObject& carSet = Group(s, "carSet", nullptr, false);
    SceneObject& animalSet = Group(s, "animalSet", nullptr, false);
    const auto& first = layout::DecorRowFirstCity();
    const auto& second = layout::DecorRowSecondCity();
    // Stops at the end of the shorter row, since each pass reads both. Rows of 4 and 6 points give
    // 8 cars, 4 horses and 4 dogs, and the last two points stay empty.
    for (std::size_t i = 0; i < first.size() && i < second.size(); ++i) {
        Modelled(Standing(s, "ParkedCar", &carSet, first[i], kParkedCarSize, kPolice),
                 "police-car-whole");
        Modelled(Standing(s, "ParkedCar", &carSet, second[i], kParkedCarSize, kPolice),
                 "police-car-whole");
        Modelled(Standing(s, "Horse", &animalSet, first[i], kHorseSize, kHorse), "rounded");
        Modelled(Standing(s, "Dog", &animalSet, second[i], kDogSize, kDog), "rounded");
    }
    c.carSet = carSet;
    c.animalSet = animalSet;
}

}  // namespace

// Ground, garage and guards hang under the "World" group, so it has to exist first. Weather, music
// and decor are separate top-level groups. Along the way the controller is given references to the
// parts it needs, so it must already exist when this is called.
void BuildWorld(Scene& s, PoliceGamePlay& c) {
    SceneObject& world = Group(s, "World");
    BuildGround(s, world, c);
    BuildGarage(s, world);
    // Assigned before the loop because each guard is parented through this reference. The group is
    // created even when there are no posts, so the reference is set either way.
    c.guards = &Group(s, "guards", &world);
    for (const Vector3& post : layout::GuardPosts())
        Modelled(Standing(s, "Guard", c.guards.Get(), post, kGuardSize, kPolice), "guard");
    BuildWeather(s, c);
    BuildSounds(s, c);
    BuildDecor(s, c);
    BuildScenery(s);
}

}  // namespace patrol::gameplay_scene
