// One physics step of a world the size of the gameplay scene: 300 static colliders (road tiles,
// buildings, ramps), 30 dynamic crates, 6 vehicles driving circles through 20 trigger volumes.
// The baseline builds that world in Bullet directly and only steps it; the runtime steps the
// same world through the engine's frame with its transform sync and trigger/collision reports.

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/Engine.h"
#include "platform/Physics.h"
#include "platform/PhysicsModule.h"
#include "platform/ProcessState.h"
#include "platform/SceneObject.h"
#include "platform/Vehicle.h"
#include "platform/physics/WheelRaycaster.h"

namespace {

using namespace patrol;

// Both vectors are in metres. The size is the full edge length: the bare world halves it for
// Bullet, while the scene hands it to BoxCollider as it is.
struct BoxLayout {
    Vector3 position;
    Vector3 size;
};
struct RampLayout {
    Vector3 position;  // foot of the ramp, centre
    float length, height, width;
};

// The world, as data both builders read.
struct WorldLayout {
    std::vector<BoxLayout> tiles, buildings, triggers, crates;
    std::vector<RampLayout> ramps;
    std::vector<Vector3> vehicles;
};

constexpr float kThrottle = 0.5f;
constexpr float kSteer = 0.5f;
constexpr float kCruiseKmh = 20.f;  // a steady circle, well inside the tyres' grip
// Untimed steps that let the vehicles drop onto their wheels, ease in the steering and gather
// speed. Both worlds must run the same number, or the timed part would start from different
// states.
constexpr int kWarmSteps = 100;
// Both run the same steps from the same start, so they simulate the same 50 s of driving.
constexpr int kMeasuredSteps = 2500;

// Built once, on the first call, and constant afterwards, so both builders read identical numbers.
const WorldLayout& Layout() {
    static const WorldLayout layout = [] {
        WorldLayout w;
        // Centres run from -90 to 90, so the tiles join into a 200 m square. A centre at y = -0.5
        // with a height of 1 puts the road surface at y = 0, the level the buildings, ramps and
        // crates stand on.
        for (int i = 0; i < 10; ++i)  // 100 road tiles, 20 m square
            for (int j = 0; j < 10; ++j)
                w.tiles.push_back({{-90.f + 20.f * static_cast<float>(i), -0.5f,
                                    -90.f + 20.f * static_cast<float>(j)},
                                   {20.f, 1.f, 20.f}});
        for (int i = 0; i < 15; ++i)  // 150 buildings north of the driving lanes
            for (int j = 0; j < 10; ++j)
                w.buildings.push_back({{-84.f + 12.f * static_cast<float>(i), 4.f,
                                        40.f + 5.5f * static_cast<float>(j)},
                                       {6.f, 8.f, 3.f}});
        // For example, i = 30 gives row 1 and column 5, so the foot is at x = -55, z = -65. The
        // initialiser order after the position is length, height, width.
        for (int i = 0; i < 50; ++i) {  // 50 ramps south of them, two rows of 25
            const int row = i / 25;
            w.ramps.push_back({{-90.f + 7.f * static_cast<float>(i % 25), 0.f,
                                -40.f - 25.f * static_cast<float>(row)},
                               10.f,
                               1.5f,
                               4.f});
        }
        for (int v = 0; v < 6; ++v) {
            const float cx = -75.f + 30.f * static_cast<float>(v);
            w.vehicles.push_back({cx, 1.2f, 0.f});
            // Three volumes on each vehicle's circle (it turns right, about 9 m radius).
            for (int t = 0; t < 3; ++t) {
                // Angles of 1, 3 and 5 radians around a circle centred at (cx + 9, 0). Angle 0
                // would be the vehicle's own start, x = cx, so no volume sits on the start. Angle
                // 1 gives about x = cx + 4.1, z = 7.6.
                const float a = 1.f + 2.f * static_cast<float>(t);
                w.triggers.push_back(
                    {{cx + 9.f - 9.f * std::cos(a), 1.5f, 9.f * std::sin(a)}, {4.f, 3.f, 4.f}});
            }
        }
        // These two bring the total to 6 * 3 + 2 = 20. At z = 25 and z = -25 they lie outside the
        // circles, which reach only about 9 m from z = 0.
        w.triggers.push_back({{0.f, 2.f, 25.f}, {20.f, 4.f, 4.f}});
        w.triggers.push_back({{0.f, 2.f, -25.f}, {20.f, 4.f, 4.f}});
        for (int i = 0; i < 30; ++i)  // crates in rows between the lanes and the buildings
            w.crates.push_back(
                {{-87.f + 6.f * static_cast<float>(i), 0.5f, 28.f}, {1.f, 1.f, 1.f}});
        return w;
    }();
    return layout;
}

// Corners of the sloping face alone, relative to the foot. The layout's ramps give (-2, 0, 0), (2,
// 0, 0), (2, 1.5, 10) and (-2, 1.5, 10), so they climb towards +z. Both builders split the quad
// along corners 0 and 2, so the corner order matters to each.
std::array<Vector3, 4> RampVertices(const RampLayout& r) {
    const float hw = r.width * 0.5f;
    return {{{-hw, 0.f, 0.f}, {hw, 0.f, 0.f}, {hw, r.height, r.length}, {-hw, r.height, r.length}}};
}

// ---------------- baseline: the world in Bullet, stepped bare ----------------

btVector3 Bt(Vector3 v) {
    return {v.x, v.y, v.z};
}

// Bullet keeps plain pointers to what it is given, so this struct owns everything. The world is
// declared after the dispatcher, broadphase, solver and configuration it uses, and is therefore
// destroyed before them.
struct BareWorld {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btTriangleMesh>> meshes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<WheelRaycaster>> raycasters;
    std::vector<std::unique_ptr<btRaycastVehicle>> vehicles;

    // Bullet boxes take half extents, hence the halving. The returned pointer stays valid when the
    // vector grows, because only the owning pointers move.
    btCollisionShape* Box(Vector3 size) {
        shapes.push_back(std::make_unique<btBoxShape>(Bt(size * 0.5f)));
        return shapes.back().get();
    }
    void Static(btCollisionShape* shape, Vector3 at, bool trigger) {
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(shape);
        o->setWorldTransform(btTransform(btQuaternion::getIdentity(), Bt(at)));
        if (trigger) {
            // Overlaps are still detected, but nothing is pushed away.
            o->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE |
                                 btCollisionObject::CF_STATIC_OBJECT);
            // Bullet skips a pair when both objects are inactive. Keeping the volume active means
            // a body asleep inside it is still tested.
            o->setActivationState(DISABLE_DEACTIVATION);
            // The mask leaves out the static and trigger groups, so a volume never pairs with the
            // road under it or with another volume.
            world.addCollisionObject(
                o.get(), btBroadphaseProxy::SensorTrigger,
                btBroadphaseProxy::DefaultFilter | btBroadphaseProxy::KinematicFilter);
        } else {
            o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
            o->setFriction(0.6f);
            world.addCollisionObject(o.get(), btBroadphaseProxy::StaticFilter,
                                     btBroadphaseProxy::DefaultFilter);
            // Marked asleep so that the step need not refresh its bounding box, which works
            // together with the setForceUpdateAllAabbs(false) call in the constructor.
            o->setActivationState(ISLAND_SLEEPING);
        }
        objects.push_back(std::move(o));
    }
    btRigidBody* Dynamic(btCollisionShape* shape, Vector3 at, float mass) {
        btVector3 inertia;
        shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        info.m_startWorldTransform.setOrigin(Bt(at));
        bodies.push_back(std::make_unique<btRigidBody>(info));
        btRigidBody* b = bodies.back().get();
        b->setFriction(0.6f);
        // Bullet scales angular velocity by (1 - damping) to the power of the time step. This
        // value turns that into exp(-0.05 * t), an exponential drag of 0.05 per second: about
        // 95.1% of the spin is left after one second. The crates in the scene set the same 0.05 as
        // angularDrag.
        b->setDamping(0.f, 1.f - std::exp(-0.05f));
        world.addRigidBody(b, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
        return b;
    }

    BareWorld() {
        world.setGravity(btVector3(0.f, -9.81f, 0.f));
        world.setForceUpdateAllAabbs(false);
        const WorldLayout& w = Layout();
        for (const auto& b : w.tiles) Static(Box(b.size), b.position, false);
        for (const auto& b : w.buildings) Static(Box(b.size), b.position, false);
        for (const auto& r : w.ramps) {
            // The shape refers to the mesh without copying it, so the mesh has to be kept in the
            // meshes vector. Moving the owning pointer there leaves the mesh's address unchanged.
            auto mesh = std::make_unique<btTriangleMesh>();
            const auto v = RampVertices(r);
            mesh->addTriangle(Bt(v[0]), Bt(v[1]), Bt(v[2]));
            mesh->addTriangle(Bt(v[0]), Bt(v[2]), Bt(v[3]));
            shapes.push_back(std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true));
            meshes.push_back(std::move(mesh));
            Static(shapes.back().get(), r.position, false);
        }
        for (const auto& b : w.triggers) Static(Box(b.size), b.position, true);
        for (const auto& b : w.crates) Dynamic(Box(b.size), b.position, 20.f);
        VehicleController defaults;
        defaults.ApplyKind(VehicleController::Kind::Car);
        for (Vector3 at : w.vehicles) {
            btRigidBody* chassis = Dynamic(Box(defaults.chassisSize), at, defaults.chassisMass);
            chassis->setFriction(0.6f);
            // Replaces the 0.05 drag set by Dynamic with 0.1 for the chassis.
            chassis->setDamping(0.f, 1.f - std::exp(-0.1f));
            // Engine force and steering do not wake a sleeping body, so a chassis that dozed off
            // would stay put.
            chassis->setActivationState(DISABLE_DEACTIVATION);
            // AllFilter has every bit set, so the exclusive-or clears just the trigger bit.
            // Without it the wheels could rest on a trigger volume as if it were ground.
            raycasters.push_back(std::make_unique<WheelRaycaster>(
                world, *chassis, btBroadphaseProxy::DefaultFilter,
                btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::SensorTrigger));
            btRaycastVehicle::btVehicleTuning tuning;
            tuning.m_suspensionStiffness = 20.f;
            tuning.m_suspensionCompression = 4.4f;
            tuning.m_suspensionDamping = 2.3f;
            tuning.m_frictionSlip = 1.2f;
            tuning.m_maxSuspensionTravelCm = 30.f;
            tuning.m_maxSuspensionForce = defaults.chassisMass * 9.81f * 2.f;
            auto v = std::make_unique<btRaycastVehicle>(tuning, chassis, raycasters.back().get());
            // Axis indices for right, up and forward: x, y and z. Step relies on this when it
            // reads column 2 of the basis as the forward direction.
            v->setCoordinateSystem(0, 1, 2);
            const float y = -defaults.chassisSize.y * 0.5f + 0.1f, z = defaults.wheelBase * 0.5f,
                        x = defaults.halfTrack;
            // The front pair comes first. Both the front-wheel flag below and the steering and
            // drive choice in Step test i < 2, so this order must hold.
            const btVector3 points[4] = {{-x, y, z}, {x, y, z}, {-x, y, -z}, {x, y, -z}};
            for (int i = 0; i < 4; ++i)
                v->addWheel(points[i], btVector3(0, -1, 0), btVector3(-1, 0, 0), 0.3f,
                            defaults.wheelRadius, tuning, i < 2)
                    .m_rollInfluence = 0.1f;
            // Registers the vehicle as an action, so stepSimulation updates its suspension and
            // tyre forces.
            world.addVehicle(v.get());
            vehicles.push_back(std::move(v));
        }
        // The steer member is declared further down but is already 0 here, since member
        // initialisers run before the constructor body.
        for (int i = 0; i < kWarmSteps; ++i) Step();
    }
    // Takes everything out of the world first, because the vectors are declared after the world
    // and so free their contents while it still exists.
    ~BareWorld() {
        for (auto& v : vehicles) world.removeVehicle(v.get());
        for (auto& b : bodies) world.removeRigidBody(b.get());
        for (auto& o : objects) world.removeCollisionObject(o.get());
    }
    float steer = 0.f;  // eased in as the controller does, so both worlds drive the same circles
    void Step() {
        VehicleController defaults;
        // Rises by 3 per second, or 0.06 per step of 0.02 s: 0.48 after eight steps, then held at
        // 0.5 from the ninth.
        steer = std::min(kSteer, steer + 3.f * Clock::kFixedStep);
        const float angle = steer * defaults.maxSteerDegrees * Quaternion::kDegToRad;
        for (auto& v : vehicles) {
            const btRigidBody* b = v->getRigidBody();
            // The velocity along the chassis's forward axis, in m/s times 3.6. At 5 m/s it is 18
            // km/h and the engine pulls; at 6 m/s it is 21.6 and the engine is cut. Rolling
            // backwards gives a negative value, so the engine stays on.
            const float kmh =
                b->getLinearVelocity().dot(b->getWorldTransform().getBasis().getColumn(2)) * 3.6f;
            const float engine = kmh >= kCruiseKmh ? 0.f : kThrottle * defaults.maxEngineForce;
            // Front wheels steer, rear wheels drive.
            for (int i = 0; i < 4; ++i) {
                v->setSteeringValue(i < 2 ? angle : 0.f, i);
                v->applyEngineForce(i < 2 ? 0.f : engine, i);
                v->setBrake(0.f, i);
            }
        }
        // With zero substeps Bullet advances once by exactly the time passed in, with no
        // accumulator or interpolation, so one call is one physics step.
        world.stepSimulation(Clock::kFixedStep, 0, Clock::kFixedStep);
    }
};

// Building the world and its warm-up happen in the constructor, outside the timed loop.
void BM_PhysicsBareBullet(benchmark::State& state) {
    BareWorld world;
    for (auto _ : state) world.Step();
    benchmark::DoNotOptimize(world.bodies.front()->getWorldTransform());
    state.counters["kmh"] = world.vehicles.front()->getCurrentSpeedKmHour();
}
BENCHMARK(BM_PhysicsBareBullet)->Unit(benchmark::kMicrosecond)->Iterations(kMeasuredSteps);

// ---------------- the runtime: the same world as a scene ----------------

// Counts the reports its vehicle receives, so they are delivered to someone.
class ReportCounter : public Component {
    PATROL_COMPONENT(ReportCounter)
    long long reports = 0;
    void OnTriggerEntered(Collider&) override { ++reports; }
    void OnTriggerStaying(Collider&) override { ++reports; }
    void OnTriggerExited(Collider&) override { ++reports; }
    void OnCollisionEntered(const Collision&) override { ++reports; }
    void OnCollisionExited(const Collision&) override { ++reports; }
};
PATROL_DEFINE_COMPONENT(ReportCounter, Component) {}

// Creates the objects in the same order as the BareWorld constructor. A change to masses, drags or
// shapes in one has to be made in the other, or the two timings stop being comparable.
void BuildScene(Scene& s) {
    const WorldLayout& w = Layout();
    auto box = [&](const char* name, const BoxLayout& b, bool trigger) -> SceneObject& {
        SceneObject& o = s.CreateObject(name);
        o.transform().SetLocalPosition(b.position);
        auto& c = o.AddComponent<BoxCollider>();
        c.size = b.size;
        c.isTrigger = trigger;
        return o;
    };
    for (const auto& b : w.tiles) box("Tile", b, false);
    for (const auto& b : w.buildings) box("Building", b, false);
    for (const auto& r : w.ramps) {
        SceneObject& o = s.CreateObject("Ramp");
        o.transform().SetLocalPosition(r.position);
        auto& mesh = o.AddComponent<MeshCollider>();
        const auto v = RampVertices(r);
        mesh.vertices.assign(v.begin(), v.end());
        mesh.indices = {0, 1, 2, 0, 2, 3};
    }
    for (const auto& b : w.triggers) box("Zone", b, true);
    for (const auto& b : w.crates) {
        SceneObject& o = box("Crate", b, false);
        o.AddComponent<Rigidbody>().mass = 20.f;
        o.GetComponent<Rigidbody>()->angularDrag = 0.05f;
    }
    for (Vector3 at : w.vehicles) {
        SceneObject& o = s.CreateObject("Car");
        o.transform().SetLocalPosition(at);
        auto& v = o.AddComponent<VehicleController>();
        v.ApplyKind(VehicleController::Kind::Car);
        // The counterpart of the engine cut-off that BareWorld::Step makes by hand at the same
        // speed.
        v.maxSpeedKmh = kCruiseKmh;
        v.SetPlayerControl(true);
        v.SetDriveInput(kThrottle, kSteer, 0.f);
        o.AddComponent<ReportCounter>();
    }
}

void BM_PhysicsRuntime(benchmark::State& state) {
    ResetProcess();
    InstallPhysics();
    EngineOptions options;
    options.persistLog = false;
    {
        // The inner scope destroys the engine before the final ResetProcess clears the process
        // state.
        Engine engine(options);
        engine.Scenes().Register(0, "Bench", BuildScene);
        engine.Scenes().LoadScene(0);
        // One fixed step per frame, as in the game at 50 frames per second; the first frame
        // loads the scene and steps once too.
        engine.RunFrames(kWarmSteps, Clock::kFixedStep);
        for (auto _ : state) engine.Frame(Clock::kFixedStep);
        // Summed over all six cars. The counters are not reset after the warm-up, so its reports
        // are included.
        long long reports = 0;
        for (auto* c : engine.Scenes().Active()->FindAll<ReportCounter>()) reports += c->reports;
        state.counters["reports"] = static_cast<double>(reports);
        // The same cruise as the baseline's: both worlds do the same work.
        state.counters["kmh"] =
            engine.Scenes().Active()->FindFirst<VehicleController>()->SpeedKmh();
    }
    ResetProcess();
}
BENCHMARK(BM_PhysicsRuntime)->Unit(benchmark::kMicrosecond)->Iterations(kMeasuredSteps);

}  // namespace
