#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"

namespace patrol {

class SceneObject;
class Text;

// On the level selection: each level's stars (`stars`, one text per level in order) and a
// "Watch best" button for each level with a kept best run (`watch`, in order), which plays that
// run in the gameplay scene.
class LevelStars : public Component {
    PATROL_COMPONENT(LevelStars)

    std::vector<Ref<Text>> stars;
    std::vector<Ref<SceneObject>> watch;

    void OnFirstFrame() override;
    // Plays the best run of `level` of the stored mode; a run that cannot be played is said on
    // screen and nothing else happens.
    void WatchBest(int level);
};

// On the mode selection: each mode's stars together, "★ 12/30" (`totals`, one per mode).
class ModeStars : public Component {
    PATROL_COMPONENT(ModeStars)

    std::vector<Ref<Text>> totals;

    void OnFirstFrame() override;
};

// Plays the kept best run of (mode, level): stores the mission as picking it does and loads the
// gameplay scene, whose recorder plays the run. False, with the reason said on screen, when the
// run cannot be played.
bool WatchBestRun(int mode, int level);

}  // namespace patrol
