#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"

namespace patrol {

class SceneObject;

// The HUD bar that fills while a road vehicle holds still in the parking zone. The collision
// rules switch its object on inside the zone and off on leaving, so every stay starts empty.
// When full it freezes the vehicle, hands over to the orbiting camera and completes the
// mission 6 s later.
class ParkingBar : public Component {
    PATROL_COMPONENT(ParkingBar)

    float speed = 0.f;       // bar widths per second of frame time; set by the scene
    float fill = 0.f;        // 0 = empty, 1 = full
    Ref<SceneObject> inner;  // fill graphic, scaled to (fill, 1, 1)
    bool once = false;       // completed; nothing more happens in this scene

    // The object whose "RotateCam" shows the win: the mission row's camera; the player's own
    // outside the missions.
    static SceneObject* CompletionCameraOwner(int level, int mode);

    void OnEnabled() override;
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    void CheckForComplete();
    void CallLevelComplete();
};

}  // namespace patrol
