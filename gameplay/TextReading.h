#pragma once

#include <array>
#include <string>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Routine.h"

namespace patrol {

class Text;

// Types the mission's briefing sentence into the briefing label, one character every 0.07 s
// after a 0.5 s pause, with the typing sound running while it types.
class TextReading : public Component {
    PATROL_COMPONENT(TextReading)

    Ref<Text> thisText;  // the briefing label

    TextReading();
    void OnFirstFrame() override;

    // The briefing of (mode 1 to 5, level 1 to 10); empty outside those ranges.
    static std::string Briefing(int mode, int level);

private:
    Routine ReadIt(std::string t);

    using Texts = std::array<std::string, 10>;
    Texts text1, text2, text3, text4, text5;  // briefings of modes 1 to 5, entry = level - 1
    int n = 0;                                // entry picked on the first frame
};

}  // namespace patrol
