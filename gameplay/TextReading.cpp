#include "gameplay/TextReading.h"

#include "core/LevelProgress.h"
#include "gameplay/LevelCatalogue.h"
#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/Ui.h"

namespace patrol {

namespace {
using Texts = std::array<std::string, LevelCatalogue::kLevelsPerMode>;

Texts BriefingsOf(int mode) {
    Texts texts;
    for (int level = 1; level <= LevelCatalogue::kLevelsPerMode; ++level)
        texts[static_cast<std::size_t>(level - 1)] = TextReading::Briefing(mode, level);
    return texts;
}

AudioSource* TypingSound() {
    // Looked up anew at each use, so no pointer is held across a wait.
    Scene* scene = Engine::Get().Scenes().Active();
    SceneObject* o = scene ? scene->Find("TypingSound") : nullptr;
    return o ? o->GetComponent<AudioSource>() : nullptr;
}
}  // namespace

PATROL_DEFINE_COMPONENT(TextReading, Component) {}

TextReading::TextReading()
    : text1(BriefingsOf(1)),
      text2(BriefingsOf(2)),
      text3(BriefingsOf(3)),
      text4(BriefingsOf(4)),
      text5(BriefingsOf(5)) {}

std::string TextReading::Briefing(int mode, int level) {
    const LevelCatalogue::Mission* mission = LevelCatalogue::Find(mode, level);
    return mission ? std::string(mission->briefing) : std::string();
}

void TextReading::OnFirstFrame() {
    const int mode = mission.mode;
    if (!mission.Keys()) {
        if (thisText) thisText->text.clear();
        return;
    }
    const Texts* byMode[] = {&text1, &text2, &text3, &text4, &text5};
    static_assert(std::size(byMode) == LevelCatalogue::kModes, "one briefing list per mode");
    const Texts& texts = *byMode[static_cast<std::size_t>(mode - 1)];
    // A level outside the mode types nothing and leaves the label as the scene made it.
    const int level = mission.level;
    n = -1;
    if (level < 1 || level > static_cast<int>(texts.size())) return;
    const int index = level - 1;
    n = index;
    StartRoutine(ReadIt(texts[static_cast<std::size_t>(index)]));
    if (thisText) thisText->text.clear();
}

Routine TextReading::ReadIt(std::string t) {
    // Each character is due at a fixed time from the start, so whole-frame waits never add
    // up: a sentence of L characters is complete 0.5 + 0.07 L seconds after the first frame.
    const double start = Time::time();
    co_await Wait(0.5f);
    if (AudioSource* sound = TypingSound()) sound->Play();
    for (std::size_t i = 0; i < t.size(); ++i) {
        const double due = start + 0.5 + 0.07 * static_cast<double>(i + 1);
        // Waits only for what remains: the third character is due at 0.5 + 0.21 = 0.71 s, and
        // after a long frame the remainder can be zero or negative.
        co_await Wait(static_cast<float>(due - Time::time()));
        if (thisText) thisText->text += t[i];
    }
    if (AudioSource* sound = TypingSound()) sound->Stop();
}

}  // namespace patrol
