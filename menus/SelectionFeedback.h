#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"

namespace patrol {

class SceneObject;
class Text;

// What the selection screens tell the player about progress, read from the stored lock keys
// alone (nothing is written): whether a mode is open yet, which levels are won, and what opens
// a locked one. A mode is open once its own lock is set or, for modes after the first, once
// the previous mode's lock reached the last level.
namespace SelectionFeedback {
bool ModeOpen(int mode);
int Lock(int mode);  // the mode's stored lock key (0 outside modes 1 to 5)
// "Win level 9 of mode 1 to open mode 2", "Win level 3 to open level 4"; empty when open.
std::string WhatOpensMode(int mode);
std::string WhatOpensLevel(int mode, int level);
}  // namespace SelectionFeedback

// On a mode card: the object is shown while the mode is still locked, its text saying what
// opens it. Pressing the card still opens the mode's level selection, which explains again.
class ModeLockBadge : public Component {
    PATROL_COMPONENT(ModeLockBadge)

    int mode = 0;
    Ref<Text> reason;  // filled with what opens the mode

    void OnFirstFrame() override;
};

// On the level selection: names the mode in `title`, marks the won levels (`wonMarks`, one per
// level in order: shown for the levels below the lock), and, for a locked mode or a press on a
// locked level, shows in `message` what opens it, for kMessageSeconds.
class LevelScreenFeedback : public Component {
    PATROL_COMPONENT(LevelScreenFeedback)

    Ref<Text> title;
    Ref<Text> message;
    std::vector<Ref<SceneObject>> wonMarks;
    static constexpr float kMessageSeconds = 2.5f;

    // A level button was pressed: says what opens it when it is locked.
    void Pressed(int level);

    void OnFrame() override;

private:
    // Shows what the store says; OnFrame calls it once and then only after a write.
    void ShowProgress();

    float messageLeft_ = 0.f;  // s the pressed-level message stays up
    std::string pressedMessage_;
    std::string modeMessage_;  // what opens the stored mode, as last read
    std::uint64_t shownRevision_ = 0;
    bool shown_ = false;  // the store has been read at least once
};

}  // namespace patrol
