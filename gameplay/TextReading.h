#pragma once

#include <array>
#include <string>

#include "core/LevelProgress.h"
#include "core/MissionIdentity.h"
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Routine.h"

namespace patrol {

class Text;

// Types the mission's briefing sentence into the briefing label, one character every 0.07 s
// after a 0.5 s pause, with the typing sound running while it types.
class TextReading : public Component {
    PATROL_COMPONENT(TextReading)

    Ref<Text> thisText;       // the briefing label
    MissionIdentity mission;  // whose briefing is typed; handed in by the scene builder

    TextReading();
    void OnFirstFrame() override;

    // The briefing of (mode, level) from the mission table; empty outside it.
    static std::string Briefing(int mode, int level);

private:
    Routine ReadIt(std::string t);

    using Texts = std::array<std::string, LevelProgress::kLevelsPerMode>;
    Texts text1, text2, text3, text4, text5;  // briefings of modes 1 to 5, entry = level - 1
    int n = 0;                                // entry picked on the first frame
};

}  // namespace patrol
