/*
 * Reads the helicopter's rigid body each frame to place the ground ring and write the height,
 * attitude and advice texts; a missing ring or text is skipped, but without a body nothing
 * updates. The advice rests on the pad's box, looked up afresh for each query, and on whether the
 * helicopter has flown since play began. After a win the physics step clears the controls, caps
 * the engine and levels the body.
 */
#include "gameplay/FlightAid.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/Manager.h"
#include "gameplay/HelicopterController.h"
#include "gameplay/PoliceGamePlay.h"
#include "platform/Physics.h"
#include "platform/Render.h"
#include "platform/SceneObject.h"
#include "platform/Ui.h"

namespace patrol {

PATROL_DEFINE_COMPONENT(FlightAid, Component) {}

namespace {
constexpr float kRingAboveGround = 0.06f;  // m, clear of the paint on roads and pads

// The pad's box in the world: its centre and half size (the volume is never turned).
struct PadBox {
    Vector3 centre;
    Vector3 half;
};
// Fails, leaving `out` untouched, when the pad is gone, inactive or has no box collider; callers
// treat that as having no pad.
bool PadOf(const Ref<SceneObject>& pad, PadBox& out) {
    const SceneObject* p = pad.Get();
    if (!p || !p->ActiveInHierarchy()) return false;
    const auto* box = p->GetComponent<BoxCollider>();
    if (!box) return false;
    // Neither rotation nor scale of the pad object enters here, only its position.
    out = {p->transform().position() + box->center, box->size * 0.5f};
    return true;
}
}  // namespace

bool FlightAid::OverPad(Vector3 at) const {
    PadBox b;
    if (!PadOf(pad, b)) return false;
    return std::abs(at.x - b.centre.x) <= b.half.x && std::abs(at.z - b.centre.z) <= b.half.z;
}

// Without a pad this gives 0, the same as standing level with its top, so ask OverPad() first, as
// Advice() does.
float FlightAid::AbovePad(Vector3 at) const {
    PadBox b;
    if (!PadOf(pad, b)) return 0.f;
    return at.y - (b.centre.y + b.half.y);
}

std::string FlightAid::LandedBeside(float metres) {
    char line[64];
    std::snprintf(line, sizeof line, "%.0f m off the pad: land on the green square",
                  static_cast<double>(metres));
    return line;
}

std::string FlightAid::Attitude(Quaternion rotation) {
    constexpr float kToDegrees = 1.f / Quaternion::kDegToRad;
    // The height of the turned forward axis is the sine of the pitch: 0.5 means 30 degrees up. The
    // clamp matters because rounding just past 1 would make asin return NaN.
    const float nose = std::asin(std::clamp(rotation.Rotate(Vector3::Forward()).y, -1.f, 1.f));
    // Positive when the right side is raised, which is a bank to the left.
    const float bank = std::asin(std::clamp(rotation.Rotate(Vector3::Right()).y, -1.f, 1.f));
    const int n = static_cast<int>(std::lround(nose * kToDegrees));
    const int b = static_cast<int>(std::lround(bank * kToDegrees));
    char line[64];
    std::snprintf(line, sizeof line, "Nose %d\u00b0%s  Bank %d\u00b0%s", std::abs(n),
                  n > 0 ? " up" : (n < 0 ? " down" : ""), std::abs(b),
                  b > 0 ? " left" : (b < 0 ? " right" : ""));
    return line;
}

std::string FlightAid::Advice(Vector3 at, bool grounded) const {
    // Distance to the nearest of the four edges, negative once outside, so the warning stays on
    // beyond the edge. The y of the corner vectors holds world z.
    const float edge =
        std::min({at.x - worldMin.x, worldMax.x - at.x, at.z - worldMin.y, worldMax.y - at.z});
    if (edge < kEdgeWarning) return kEdge;
    PadBox b;
    if (!PadOf(pad, b)) return "";
    if (OverPad(at)) return AbovePad(at) <= kLowEnough ? kOverPadLow : kOverPadHigh;
    // A helicopter still waiting for its first take-off gets no landing advice, because flown_ is
    // not set yet.
    if (grounded && flown_) return LandedBeside(std::hypot(at.x - b.centre.x, at.z - b.centre.z));
    return "";
}

void FlightAid::OnEnabled() {
    if (SceneObject* r = ring.Get()) r->SetActive(true);
}

void FlightAid::OnDisabled() {
    if (SceneObject* r = ring.Get()) r->SetActive(false);
}

void FlightAid::OnFrame() {
    const HelicopterController* f = flight.Get();
    const Rigidbody* body = f ? f->HelicopterModel.Get() : nullptr;
    if (!body) return;
    const Vector3 at = body->GetTransform().position();
    if (SceneObject* r = ring.Get()) {
        r->transform().SetPosition({at.x, groundY + kRingAboveGround, at.z});
        if (auto* drawn = r->GetComponent<MeshRenderer>(); drawn && drawn->material)
            drawn->material->color = OverPad(at) ? ringOverPad : ringElsewhere;
    }
    if (Text* t = heightText.Get()) {
        char line[64];
        const float climb = body->velocity().y;
        // A tiny sink such as -0.04 would print as "-0.0"; replacing it with zero keeps the sign
        // steady at "+0.0".
        std::snprintf(line, sizeof line, "Height %.0f m  %+.1f m/s",
                      static_cast<double>(std::max(at.y - groundY, 0.f)),
                      std::abs(climb) < 0.05f ? 0.0 : static_cast<double>(climb));
        t->text = line;
    }
    if (Text* t = attitudeText.Get()) t->text = Attitude(body->GetTransform().rotation());
    if (Text* t = adviceText.Get()) {
        const PoliceGamePlay* c = PoliceGamePlay::gamePlayScript.Get();
        const bool playing = c && c->levelStarted && !Manager::Instance().levelComplete;
        if (playing && !f->IsOnGround) flown_ = true;
        t->text = playing ? Advice(at, f->IsOnGround) : "";
    }
}

void FlightAid::OnPhysicsStep() {
    // Won: the controls are gone, so nothing would level it but the slow fade of the tilt.
    HelicopterController* f = flight.Get();
    const PoliceGamePlay* c = PoliceGamePlay::gamePlayScript.Get();
    if (!f || !c || c->mainPlayer.Get() != &Owner() || !Manager::Instance().levelComplete) return;
    Rigidbody* body = f->HelicopterModel.Get();
    if (!body) return;
    f->hMove = {};
    f->hTilt = {};
    f->hTurn = 0.f;
    // Only ever lowers the force; an engine already below the cap is left as it is.
    if (f->EngineForce() > kSettledIdle) f->SetEngineForce(kSettledIdle);
    Transform& t = body->GetTransform();
    // Keeps the heading and drops pitch and roll; the spin is cleared too, or it would turn the
    // body on from this pose.
    t.SetRotation(Quaternion::AngleAxis(t.rotation().Yaw(), Vector3::Up()));
    body->SetAngularVelocity({});
}

}  // namespace patrol
