/*
 * Fills a bar by frame time and wins the mission once it is full. Enabling the object empties the
 * bar; OnFrame then adds to `fill` until it reaches 1, freezes the player's body and calls
 * CheckForComplete. That marks the win in Manager, swaps the cameras and schedules
 * CallLevelComplete, which hands the result to PoliceGamePlay. `once` keeps the sequence from
 * running twice.
 */
#include "gameplay/ParkingBar.h"

#include "core/Manager.h"
#include "gameplay/LevelCatalogue.h"
#include "gameplay/PoliceGamePlay.h"
#include "platform/Engine.h"
#include "platform/Physics.h"
#include "platform/SceneObject.h"
#include "platform/Ui.h"

namespace patrol {

PATROL_DEFINE_COMPONENT(ParkingBar, Component) {
    b.Op("CallLevelComplete", &ParkingBar::CallLevelComplete)
        .Invokes("CallLevelComplete")
        .Field("speed", &ParkingBar::speed)
        .Field("fill", &ParkingBar::fill)
        .Field("once", &ParkingBar::once);
}

void ParkingBar::OnEnabled() {
    fill = 0.f;
    if (inner) inner->transform().SetLocalScale({0.f, 1.f, 1.f});
}

void ParkingBar::OnFirstFrame() {
    once = false;
}

void ParkingBar::OnFrame() {
    if (once) return;
    // Tested before the growth, so a full bar is acted on one frame later: at speed 0.5 and a 0.1
    // s frame, 0.98 grows to 1.03, and the next frame clamps it to 1 and completes.
    if (fill >= 1.f) {
        // A mission already lost stays lost: the bar may be full, it completes nothing.
        if (Manager::Instance().gameOver) return;
        fill = 1.f;
        if (inner) inner->transform().SetLocalScale(Vector3::One());
        once = true;
        if (PoliceGamePlay* c = PoliceGamePlay::gamePlayScript.Get(); c && c->mainPlayer)
            if (auto* body = c->mainPlayer->GetComponent<Rigidbody>()) body->SetKinematic(true);
        CheckForComplete();
        return;
    }
    fill += speed * Time::deltaTime();
    if (inner) inner->transform().SetLocalScale({fill, 1.f, 1.f});
}

SceneObject* ParkingBar::CompletionCameraOwner(int level, int mode) {
    PoliceGamePlay* c = PoliceGamePlay::gamePlayScript.Get();
    if (!c) return nullptr;
    const LevelCatalogue::Mission* row = LevelCatalogue::Find(mode, level);
    switch (row ? row->camera : LevelCatalogue::CompletionCamera::Player) {
        case LevelCatalogue::CompletionCamera::Player:
            return c->mainPlayer.Get();
        case LevelCatalogue::CompletionCamera::CarrierTruck:
            return c->dummyTruck.Get();
        case LevelCatalogue::CompletionCamera::ParkedHelicopter:
            return c->dummyHeli.Get();
    }
    return c->mainPlayer.Get();
}

void ParkingBar::CheckForComplete() {
    // Set now and not 6 s later: Pause, Respawn and ShowControlles already refuse to act while the
    // orbiting camera runs.
    Manager::Instance().levelComplete = true;
    PoliceGamePlay* c = PoliceGamePlay::gamePlayScript.Get();
    if (!c) return;
    if (c->mCam) c->mCam->SetActive(false);
    if (SceneObject* owner = CompletionCameraOwner(c->currentLevel, c->mission.mode))
        if (SceneObject* cam = owner->FindChild("RotateCam")) cam->SetActive(true);
    Invoke("CallLevelComplete", 6.f);
    c->HideControlles();
    // Only the images are switched off; the bar's object stays active while the delayed call is
    // pending.
    if (auto* frame = Owner().GetComponent<Image>()) frame->SetEnabled(false);
    Transform& t = Owner().transform();
    if (t.ChildCount() > 0 && t.Child(0)->ChildCount() > 0)
        if (auto* image = t.Child(0)->Child(0)->Owner().GetComponent<Image>())
            image->SetEnabled(false);
}

void ParkingBar::CallLevelComplete() {
    if (PoliceGamePlay* c = PoliceGamePlay::gamePlayScript.Get()) c->LevelComplete();
}

}  // namespace patrol
