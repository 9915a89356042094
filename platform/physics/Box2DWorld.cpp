// The 2D world of a scene on Box2D, and the 2D components that register with it.

#include "platform/physics/Box2DWorld.h"

#include <algorithm>
#include <cmath>

#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/TypeInfo.h"
#include "platform/Ui.h"

namespace patrol {

PATROL_DEFINE_COMPONENT(Collider2D, Component) {
    b.Field("isTrigger", &Collider2D::isTrigger);
}
PATROL_DEFINE_COMPONENT(BoxCollider2D, Collider2D) {}
PATROL_DEFINE_COMPONENT(CircleCollider2D, Collider2D) {
    b.Field("radius", &CircleCollider2D::radius);
}
PATROL_DEFINE_COMPONENT(PolygonCollider2D, Collider2D) {}
PATROL_DEFINE_COMPONENT(Rigidbody2D, Component) {
    b.Field("mass", &Rigidbody2D::mass);
    b.Field("angularDrag", &Rigidbody2D::angularDrag);
    b.Field("gravityScale", &Rigidbody2D::gravityScale);
}

namespace {

// Scales lengths to the metre-sized range Box2D is tuned for: 150 pixels become 1.5 m. Positions
// must pass through the two functions below on their way in and out.
constexpr float kUnitsPerMeter = 100.f;  // canvas pixels per Box2D metre
constexpr float kRadToDeg = 1.f / Quaternion::kDegToRad;

b2Vec2 ToMeters(Vector2 p) {
    return {p.x / kUnitsPerMeter, p.y / kUnitsPerMeter};
}
Vector2 ToUnits(const b2Vec2& p) {
    return {p.x * kUnitsPerMeter, p.y * kUnitsPerMeter};
}

// Box2D keeps our pointer as an integer; this is where it turns back into one.
Collider2D::Impl* ColliderOf(b2Fixture* fixture) {
    return reinterpret_cast<Collider2D::Impl*>(  // NOLINT(performance-no-int-to-ptr)
        fixture->GetUserData().pointer);
}

// Measures where the rotated x axis points in the screen plane. The result lies between -pi and
// pi, so whole turns are lost.
float ZAngle(Quaternion q) {  // radians, counter-clockwise
    Vector3 r = q.Rotate(Vector3::Right());
    return std::atan2(r.y, r.x);
}

// Every body asks on every step, so the type tables are compared by address: a failed
// dynamic_cast at each component of each ancestor cost more than the rest of the pose sync.
bool HasCanvas(const SceneObject& o) {
    const TypeInfo* canvas = &Canvas::StaticType();
    for (const auto& c : o.Components()) {
        if (c->DestroyQueued()) continue;
        for (const TypeInfo* t = &c->GetType(); t; t = t->Base())
            if (t == canvas) return true;
    }
    return false;
}

const SceneObject* CanvasOf(const SceneObject& o) {
    for (const SceneObject* p = &o; p; p = p->Parent())
        if (HasCanvas(*p)) return p;
    return nullptr;
}

Rigidbody2D* NearestRegisteredBody(const Collider2D& c, const Box2DWorld* world) {
    // GetComponents' order without its list: every collider asks whenever one is added.
    for (SceneObject* o = c.OwnerOrNull(); o; o = o->Parent())
        for (const auto& component : o->Components())
            if (auto* rb = component->DestroyQueued() ? nullptr
                                                      : dynamic_cast<Rigidbody2D*>(component.get());
                rb && rb->impl && rb->impl->world == world)
                return rb;
    return nullptr;
}

b2BodyType ToB2(Rigidbody2D::BodyType t) {
    switch (t) {
        case Rigidbody2D::BodyType::Dynamic:
            return b2_dynamicBody;
        case Rigidbody2D::BodyType::Kinematic:
            return b2_kinematicBody;
        case Rigidbody2D::BodyType::Static:
            return b2_staticBody;
    }
    return b2_dynamicBody;
}

// Pose2D of `o` relative to `frame` (both in world units).
Pose2D Relative(const Pose2D& frame, const Pose2D& o) {
    const float c = std::cos(-frame.angle), s = std::sin(-frame.angle);
    const Vector2 d = o.position - frame.position;
    return {{d.x * c - d.y * s, d.x * s + d.y * c}, o.angle - frame.angle, o.scale};
}

// Rotates and moves v but leaves p.scale out, so a caller has to scale the point beforehand.
Vector2 Apply(const Pose2D& p, Vector2 v) {
    const float c = std::cos(p.angle), s = std::sin(p.angle);
    return {p.position.x + v.x * c - v.y * s, p.position.y + v.x * s + v.y * c};
}

}  // namespace

namespace {
// The composition UiRect draws with: offsets from the parent's centre, scaled by the ancestors'
// scales, the canvas root at the screen centre. Composed from the canvas down as the stack
// unwinds, so no list of ancestors is built.
Pose2D PoseUnder(const SceneObject& o, const SceneObject& canvas) {
    if (&o == &canvas)
        return {{Canvas::kReferenceWidth / 2.f, Canvas::kReferenceHeight / 2.f},
                0.f,
                {canvas.transform().localScale().x, canvas.transform().localScale().y}};
    Pose2D pose = PoseUnder(*o.Parent(), canvas);
    const Transform& t = o.transform();
    pose.position = pose.position +
                    Vector2{t.localPosition().x * pose.scale.x, t.localPosition().y * pose.scale.y};
    pose.scale = {pose.scale.x * t.localScale().x, pose.scale.y * t.localScale().y};
    pose.angle += ZAngle(t.localRotation());
    return pose;
}
}  // namespace

Pose2D Pose2DOf(const SceneObject& o) {
    if (const SceneObject* canvas = CanvasOf(o)) return PoseUnder(o, *canvas);
    const Transform& t = o.transform();
    const Vector3 p = t.position(), s = t.lossyScale();
    return {{p.x, p.y}, ZAngle(t.rotation()), {s.x, s.y}};
}

namespace {
// Pose and scale versions from `t` to the root, summed: while the structure stands still, an
// equal sum means nothing on the chain moved or scaled.
unsigned long long LookVersion(const Transform* t) {
    unsigned long long v = 0;
    for (; t; t = t->Parent())
        v += static_cast<unsigned long long>(t->PoseVersion()) + t->ScaleVersion();
    return v;
}

// Quaternion::AngleAxis about +z, with the same operations (the axis needs no normalising).
Quaternion TurnAboutZ(float degrees) {
    const float half = degrees * 0.5f * Quaternion::kDegToRad;
    const float s = std::sin(half);
    return {0.f * s, 0.f * s, s, std::cos(half)};
}
}  // namespace

void SetPose2D(SceneObject& o, Vector2 position, float angle, ParentPose2D* kept) {
    Transform& t = o.transform();
    const Transform* up = t.Parent();
    Pose2D composed;
    const Pose2D* parent = nullptr;
    if (up) {
        const unsigned long long versions = kept ? LookVersion(up) : 0;
        if (kept && kept->known && kept->parent == up &&
            kept->structure == Transform::StructureRevision() && kept->versions == versions) {
            if (kept->underCanvas) parent = &kept->pose;
        } else {
            if (const SceneObject* canvas = CanvasOf(o)) {
                // Below the canvas the parent's pose is composed under that same canvas: one
                // walk up.
                composed = canvas != &o ? PoseUnder(*o.Parent(), *canvas) : Pose2DOf(*o.Parent());
                parent = &composed;
            }
            if (kept)
                *kept = {up,      Transform::StructureRevision(), versions, true, parent != nullptr,
                         composed};
        }
    }
    if (parent) {
        auto div = [](float a, float b) { return b != 0.f ? a / b : 0.f; };
        const Vector3 local = t.localPosition();
        t.SetLocalPosition({div(position.x - parent->position.x, parent->scale.x),
                            div(position.y - parent->position.y, parent->scale.y), local.z});
        t.SetLocalRotation(TurnAboutZ((angle - parent->angle) * kRadToDeg));
        return;
    }
    const Vector3 p = t.position();
    t.SetPosition({position.x, position.y, p.z});
    t.SetRotation(TurnAboutZ(angle * kRadToDeg));
}

// ---------------- world ----------------

Box2DWorld* Box2DWorld::Of(const Component& c) {
    // Null when the component has no object or its scene has no world of this type. Callers then
    // skip registration.
    SceneObject* o = c.OwnerOrNull();
    return o ? dynamic_cast<Box2DWorld*>(o->GetScene().Physics2D()) : nullptr;
}

Box2DWorld::Box2DWorld() : world_(b2Vec2(0.f, -9.81f)) {
    // Box2D stores the pointer and calls it during Step, so the listener has to live as long as it
    // is set here.
    world_.SetContactListener(&listener_);
}

Box2DWorld::~Box2DWorld() {
    world_.SetContactListener(nullptr);
}

void Box2DWorld::Listener::BeginContact(b2Contact* contact) {
    // Only queued: bodies must not change while Box2D is inside its step.
    auto* a = ColliderOf(contact->GetFixtureA());
    auto* b = ColliderOf(contact->GetFixtureB());
    if (!a || !b) return;
    b2WorldManifold wm;
    contact->GetWorldManifold(&wm);
    Begin e;
    // The pair is ordered by serial, so it does not depend on which fixture Box2D names first:
    // serials 7 and 3 are stored as a = 3, b = 7. The colliders are swapped along with their
    // numbers.
    const bool flip = a->serial > b->serial;
    e.a = flip ? b->serial : a->serial;
    e.b = flip ? a->serial : b->serial;
    e.colliderA = flip ? b->self : a->self;
    e.colliderB = flip ? a->self : b->self;
    e.trigger = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
    // Sensor contacts have no manifold points and leave wm.points unset, so a trigger reports (0,
    // 0).
    e.point = contact->GetManifold()->pointCount > 0 ? ToUnits(wm.points[0]) : Vector2{};
    begins.push_back(e);
}

// A set impl marks the body as registered, which makes a second call do nothing. The object's
// current pose becomes the body's starting pose.
void Box2DWorld::AddBody(Rigidbody2D& rb) {
    if (rb.impl) return;
    auto* bi = new Rigidbody2D::Impl;
    bi->world = this;
    bi->self = &rb;
    const Pose2D pose = Pose2DOf(rb.Owner());
    b2BodyDef def;
    def.type = ToB2(rb.bodyType);
    def.position = ToMeters(pose.position);
    def.angle = pose.angle;
    def.allowSleep = false;  // a spun wheel must coast down to rest, never freeze mid-turn
    def.angularDamping = rb.angularDrag;
    def.gravityScale = rb.gravityScale;
    def.userData.pointer = reinterpret_cast<uintptr_t>(bi);
    bi->body = world_.CreateBody(&def);
    // Remembers the transform state this pose was read from; SyncPoses moves the body when the
    // version differs.
    bi->version = ChainVersion(rb.GetTransform());
    rb.impl = bi;
    bodies_.push_back(&rb);
    // Colliders below this object may now have a nearer body, which ResolveStructure settles at
    // the next sync.
    dirty_ = true;
}

void Box2DWorld::RemoveBody(Rigidbody2D& rb) {
    Rigidbody2D::Impl* bi = rb.impl;
    if (!bi) return;
    // Box2D destroys the fixtures together with their body, so the pointers are dropped first;
    // otherwise Unbind would destroy a fixture a second time. Clearing bound makes
    // ResolveStructure attach these colliders to the next body up or to a static one.
    for (Collider2D* c : colliders_)
        if (c->impl->body == &rb) {
            c->impl->fixture = nullptr;  // destroyed with the body
            c->impl->body = nullptr;
            c->impl->bound = false;
        }
    world_.DestroyBody(bi->body);
    std::erase(bodies_, &rb);
    rb.impl = nullptr;
    delete bi;
    dirty_ = true;
}

void Box2DWorld::AddCollider(Collider2D& c) {
    if (c.impl) return;
    auto* ci = new Collider2D::Impl;
    ci->world = this;
    ci->self = &c;
    // A new number for each registration, so a collider switched off and on again does not pass
    // for its former self in Deliver.
    ci->serial = ++nextSerial_;
    c.impl = ci;
    colliders_.push_back(&c);
    dirty_ = true;
}

void Box2DWorld::Unbind(Collider2D& c) {
    Collider2D::Impl* ci = c.impl;
    if (ci->fixture && ci->body && ci->body->impl) {
        ci->body->impl->body->DestroyFixture(ci->fixture);
        ci->body->impl->massDirty = true;
    }
    if (ci->ownBody) {
        world_.DestroyBody(ci->ownBody);
        --ownBodies_;
    }
    ci->fixture = nullptr;
    ci->ownBody = nullptr;
    ci->body = nullptr;
    ci->bound = false;
}

void Box2DWorld::RemoveCollider(Collider2D& c) {
    if (!c.impl) return;
    Unbind(c);
    std::erase(colliders_, &c);
    delete c.impl;
    c.impl = nullptr;
}

namespace {
// The collider's shape in the frame `frame` (its body's, or its own object's), in metres.
bool MakeShape(Collider2D& c, const Pose2D& frame, const Pose2D& own, b2PolygonShape& polygon,
               b2CircleShape& circle, b2Shape*& shape) {
    const Pose2D rel = Relative(frame, own);
    // Scales count by magnitude, so -2 sizes a shape like 2 and does not mirror it.
    const Vector2 s{std::abs(own.scale.x), std::abs(own.scale.y)};
    auto local = [&](Vector2 v) {  // collider-local units -> frame metres
        // The order matters: the offset is in collider units, so it is added before scaling, and
        // turning and moving into the frame come last. With rel at zero, an offset of 10 at scale
        // 2 lands at 0.2 m.
        return ToMeters(Apply(rel, {(v.x + c.offset.x) * s.x, (v.y + c.offset.y) * s.y}));
    };
    const std::string& name = c.Owner().Name();
    if (auto* box = dynamic_cast<BoxCollider2D*>(&c)) {
        // SetAsBox takes half extents: a width of 100 at scale 2 gives 1 m.
        const float hx = std::abs(box->size.x) * s.x * 0.5f / kUnitsPerMeter;
        const float hy = std::abs(box->size.y) * s.y * 0.5f / kUnitsPerMeter;
        if (hx <= 0.f || hy <= 0.f) {
            Log::Error("BoxCollider2D on '" + name + "' has no area; it is ignored");
            return false;
        }
        polygon.SetAsBox(hx, hy, local({0.f, 0.f}), rel.angle);
        shape = &polygon;
        return true;
    }
    if (auto* round = dynamic_cast<CircleCollider2D*>(&c)) {
        circle.m_p = local({0.f, 0.f});
        // Box2D circles cannot become ellipses, so the larger scale wins: radius 50 under a scale
        // of (1, 2) gives 1 m.
        circle.m_radius = std::abs(round->radius) * std::max(s.x, s.y) / kUnitsPerMeter;
        if (circle.m_radius <= 0.f) {
            Log::Error("CircleCollider2D on '" + name + "' has no radius; it is ignored");
            return false;
        }
        shape = &circle;
        return true;
    }
    if (auto* poly = dynamic_cast<PolygonCollider2D*>(&c)) {
        const std::size_t n = poly->points.size();
        // Fewer than three points enclose nothing, and Box2D keeps polygon vertices in an array of
        // fixed size.
        if (n < 3 || n > static_cast<std::size_t>(b2_maxPolygonVertices)) {
            Log::Error("PolygonCollider2D on '" + name + "' needs 3 to " +
                       std::to_string(b2_maxPolygonVertices) + " points, has " + std::to_string(n) +
                       "; it is ignored");
            return false;
        }
        std::vector<b2Vec2> points;
        for (Vector2 p : poly->points) points.push_back(local(p));
        // Box2D would replace a polygon without area by a default box: refuse it instead.
        float area2 = 0.f;
        // Sums cross products around the outline to twice its signed area in square metres; the
        // sign depends on the winding, hence the abs below. A square of one pixel gives 0.0002,
        // well above the limit.
        for (std::size_t i = 0; i < n; ++i) area2 += b2Cross(points[i], points[(i + 1) % n]);
        if (std::abs(area2) < 1e-8f) {
            Log::Error("PolygonCollider2D on '" + name + "' has no area; it is ignored");
            return false;
        }
        // Set builds the convex hull of the points, so a dent in the outline is filled in.
        polygon.Set(points.data(), static_cast<int32>(n));
        shape = &polygon;
        return true;
    }
    Log::Error("Collider2D on '" + name + "' has no shape; it is ignored");
    return false;
}
}  // namespace

void Box2DWorld::Rebind() {
    dirty_ = false;
    for (Collider2D* c : colliders_) {
        Collider2D::Impl* ci = c->impl;
        Rigidbody2D* want = NearestRegisteredBody(*c, this);
        if (ci->bound && want == ci->body && ci->trigger == c->isTrigger) continue;
        Unbind(*c);
        ci->bound = true;
        ci->body = want;
        ci->trigger = c->isTrigger;
        const Pose2D own = Pose2DOf(c->Owner());
        b2Body* target = nullptr;
        Pose2D frame = own;
        if (want) {
            target = want->impl->body;
            frame = Pose2DOf(want->Owner());
            want->impl->massDirty = true;
        }
        b2PolygonShape polygon;
        b2CircleShape circle;
        b2Shape* shape = nullptr;
        if (!MakeShape(*c, frame, own, polygon, circle, shape)) continue;
        if (!target) {
            b2BodyDef def;
            def.type = b2_staticBody;
            def.position = ToMeters(own.position);
            def.angle = own.angle;
            ci->ownBody = world_.CreateBody(&def);
            ++ownBodies_;
            target = ci->ownBody;
            ci->version = ChainVersion(c->GetTransform());
        }
        b2FixtureDef fd;
        fd.shape = shape;
        fd.density = 1.f;
        fd.friction = 0.3f;
        fd.isSensor = c->isTrigger;
        fd.userData.pointer = reinterpret_cast<uintptr_t>(ci);
        ci->fixture = target->CreateFixture(&fd);
    }
    for (Rigidbody2D* rb : bodies_) {
        Rigidbody2D::Impl* bi = rb->impl;
        if (!bi->massDirty || rb->bodyType != Rigidbody2D::BodyType::Dynamic) continue;
        bi->massDirty = false;
        // The body weighs `mass` whatever its fixtures' areas.
        bi->body->ResetMassData();
        b2MassData md;
        bi->body->GetMassData(&md);
        const float mass = std::max(rb->mass, 1e-4f);
        if (md.mass > 0.f)
            md.I = (md.I - md.mass * b2Dot(md.center, md.center)) * mass / md.mass +
                   mass * b2Dot(md.center, md.center);
        else
            md.I = 0.f;
        md.mass = mass;
        bi->body->SetMassData(&md);
    }
}

void Box2DWorld::SyncPoses() {
    ResolveStructure();
    for (Rigidbody2D* rb : bodies_) {
        Rigidbody2D::Impl* bi = rb->impl;
        if (bi->body->GetType() != ToB2(rb->bodyType)) {
            bi->body->SetType(ToB2(rb->bodyType));
            bi->massDirty = true;
            dirty_ = true;
        }
        bi->body->SetAngularDamping(rb->angularDrag);
        bi->body->SetGravityScale(rb->gravityScale);
        const unsigned long long version = ChainVersion(rb->GetTransform());
        if (version != bi->version) {
            const Pose2D pose = Pose2DOf(rb->Owner());
            bi->body->SetTransform(ToMeters(pose.position), pose.angle);
            bi->version = version;
        }
    }
    // Colliders on bodies of their own are few (a sensor, a wall): most steps have none.
    if (ownBodies_ > 0)
        for (Collider2D* c : colliders_) {
            Collider2D::Impl* ci = c->impl;
            if (!ci->ownBody) continue;
            const unsigned long long version = ChainVersion(c->GetTransform());
            if (version == ci->version) continue;
            const Pose2D pose = Pose2DOf(c->Owner());
            ci->ownBody->SetTransform(ToMeters(pose.position), pose.angle);
            ci->version = version;
        }
    ResolveStructure();
}

void Box2DWorld::Step(float dt) {
    // Most scenes have no 2D bodies at all; an empty world has nothing to step or report, and
    // the step is a call of its own so that this test is all such a scene pays.
    if (!bodies_.empty() || !colliders_.empty()) StepWorld(dt);
}

void Box2DWorld::StepWorld(float dt) {
    SyncPoses();
    listener_.begins.clear();
    world_.Step(dt, 8, 3);
    for (Rigidbody2D* rb : bodies_) {
        Rigidbody2D::Impl* bi = rb->impl;
        if (bi->body->GetType() != b2_dynamicBody && bi->body->GetType() != b2_kinematicBody)
            continue;
        SetPose2D(rb->Owner(), ToUnits(bi->body->GetPosition()), bi->body->GetAngle(),
                  &bi->parentPose);
        bi->version = ChainVersion(rb->GetTransform());
    }
    auto begins = std::move(listener_.begins);
    listener_.begins.clear();
    std::stable_sort(begins.begin(), begins.end(), [](const Begin& x, const Begin& y) {
        return x.a != y.a ? x.a < y.a : x.b < y.b;
    });
    for (const Begin& e : begins) Deliver(e);
}

void Box2DWorld::Deliver(const Begin& e) {
    // A handler earlier in this batch may have switched one of the two off.
    auto current = [](Collider2D* c, std::uint64_t serial) {
        return c->impl && c->impl->serial == serial;
    };
    if (!current(e.colliderA, e.a) || !current(e.colliderB, e.b)) return;
    auto side = [&](Collider2D* self, Collider2D* other) {
        SceneObject* own = self->OwnerOrNull();
        // impl is tested again because handlers of the first side may have unregistered this
        // collider before its own turn.
        Rigidbody2D* body = self->impl ? self->impl->body : nullptr;
        SceneObject* bodyObject = body ? body->OwnerOrNull() : nullptr;
        // When the body is on the collider's own object, that object would otherwise be told
        // twice. When it is higher up, its components hear of touches on the child's collider too.
        if (bodyObject == own) bodyObject = nullptr;
        Collision2D collision;
        collision.other = other->OwnerOrNull();
        collision.collider = other;
        collision.point = e.point;
        for (SceneObject* o : {own, bodyObject}) {
            if (!o || !o->ActiveInHierarchy()) continue;
            const auto& list = o->Components();
            // Indexed, with the size read anew on each turn, so a list that grows inside a handler
            // leaves no broken iterator.
            for (std::size_t i = 0; i < list.size(); ++i) {
                Component& c = *list[i];
                if (!c.IsActiveAndEnabled()) continue;
                if (e.trigger)
                    c.OnTriggerEntered2D(*other);
                else
                    c.OnCollisionEntered2D(collision);
            }
        }
    };
    side(e.colliderA, e.colliderB);
    side(e.colliderB, e.colliderA);
}

Collider2D* Box2DWorld::HitTest(Vector2 point) {
    // Transforms may have changed since the last step, so the poses are brought up to date first.
    SyncPoses();
    // Walks backwards, so where colliders overlap the one registered last wins. Triggers are hit
    // as well.
    for (auto it = colliders_.rbegin(); it != colliders_.rend(); ++it)
        if ((*it)->IsActiveAndEnabled() && (*it)->OverlapPoint(point)) return *it;
    return nullptr;
}

// ---------------- components ----------------

Rigidbody2D* Collider2D::AttachedBody() const {
    if (impl && impl->body) return impl->body;
    // Before the collider is bound, or when it has a static body of its own, the answer comes from
    // the nearest enabled body upwards.
    for (SceneObject* o = OwnerOrNull(); o; o = o->Parent())
        for (Rigidbody2D* rb : o->GetComponents<Rigidbody2D>())
            if (rb->Enabled()) return rb;
    return nullptr;
}

bool Collider2D::OverlapPoint(Vector2 point) const {
    if (!impl) return false;
    impl->world->SyncPoses();
    // The fixture is read after the sync, which may have replaced it. It stays null for a refused
    // shape, and such a collider contains no point.
    return impl->fixture && impl->fixture->TestPoint(ToMeters(point));
}

void Collider2D::OnEnabled() {
    // Without a world impl stays null, and the point test answers false.
    if (Box2DWorld* w = Box2DWorld::Of(*this)) w->AddCollider(*this);
}
void Collider2D::OnDisabled() {
    if (impl) impl->world->RemoveCollider(*this);
}
void Collider2D::OnDestroyed() {
    // Harmless after an earlier disable, because removal clears impl and the second call finds
    // nothing to do.
    OnDisabled();
}

void Rigidbody2D::OnEnabled() {
    if (Box2DWorld* w = Box2DWorld::Of(*this)) w->AddBody(*this);
}
void Rigidbody2D::OnDisabled() {
    if (impl) impl->world->RemoveBody(*this);
}
void Rigidbody2D::OnDestroyed() {
    OnDisabled();
}

float Rigidbody2D::angularVelocity() const {
    return impl ? impl->body->GetAngularVelocity() * kRadToDeg : 0.f;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    // Without a registered body the value is dropped, not kept for later.
    if (impl) impl->body->SetAngularVelocity(degreesPerSecond * Quaternion::kDegToRad);
}

void Rigidbody2D::AddTorque(float torque) {
    // Box2D gathers torque until the next step and then clears it, so a lasting push needs a call
    // before each step. The flag wakes the body.
    if (impl) impl->body->ApplyTorque(torque, true);
}

void Rigidbody2D::SetRotation(float degrees) {
    if (!impl) return;
    b2Body* body = impl->body;
    body->SetTransform(body->GetPosition(), degrees * Quaternion::kDegToRad);
    SetPose2D(Owner(), ToUnits(body->GetPosition()), body->GetAngle(), &impl->parentPose);
    impl->version = ChainVersion(GetTransform());
}

float Rigidbody2D::CoastToRest(float degreesPerSecond, float restDegreesPerSecond,
                               float stepSeconds) const {
    const float start = rotation();
    if (!impl || impl->body->GetType() != b2_dynamicBody || stepSeconds <= 0.f) return start;
    // A lone body in Box2D's step, written out: its velocity, damped by the Pade step
    // w / (1 + h c), then its angle moved by h w (the turn per step capped as Box2D caps it).
    // The same float operations in the same order, so it stops exactly where the world would
    // stop it; a world of its own cost as much per step as the scene's.
    const b2Body& real = *impl->body;
    const float h = stepSeconds;
    const float damping = real.GetAngularDamping();
    float angle = real.GetAngle();
    float w = degreesPerSecond * Quaternion::kDegToRad;
    // A spin coasts for seconds; the cap only guards against a body with no damping. The speed
    // is compared in degrees, as angularVelocity() gives it to whoever decides it has stopped.
    constexpr int kMaxSteps = 100'000;
    for (int i = 0; i < kMaxSteps && std::abs(w * kRadToDeg) >= restDegreesPerSecond; ++i) {
        w *= 1.0f / (1.0f + h * damping);
        const float turn = h * w;
        if (turn * turn > b2_maxRotationSquared) w *= b2_maxRotation / std::abs(turn);
        angle += h * w;
    }
    return angle * kRadToDeg;
}

float Rigidbody2D::rotation() const {
    // Box2D's angle runs on past a full turn, so this can exceed 360, while the fallback below
    // stays within -180 to 180 outside a canvas.
    if (impl) return impl->body->GetAngle() * kRadToDeg;
    return OwnerOrNull() ? Pose2DOf(Owner()).angle * kRadToDeg : 0.f;
}

}  // namespace patrol
