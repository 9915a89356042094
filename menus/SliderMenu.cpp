/*
 * Moves a scrollbar value between evenly spaced slide positions and scales the slides to match.
 * Two positions are kept: the bar's own value, which decides the centred slide, and the target k,
 * which the buttons move. ButtonClicked links them: while it is set the bar follows k, and a drag
 * clears it and makes k follow the bar. The first frame must set ScrollSteps before any ownership
 * test means anything.
 */
#include "menus/SliderMenu.h"

#include <algorithm>

#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/Ui.h"

namespace patrol {

PATROL_DEFINE_COMPONENT(SliderMenu, Component) {
    b.Field("Enable_Show_ScrollBar", &SliderMenu::Enable_Show_ScrollBar);
    b.Field("k", &SliderMenu::k);
    b.Field("ButtonClicked", &SliderMenu::ButtonClicked);
    b.Field("Element_Width", &SliderMenu::Element_Width);
    b.Field("Element_Height", &SliderMenu::Element_Height);
    b.Field("Element_Scale", &SliderMenu::Element_Scale);
    b.Field("Transition_In", &SliderMenu::Transition_In);
    b.Field("Transition_Out", &SliderMenu::Transition_Out);
    b.Field("DesktopPlatform", &SliderMenu::DesktopPlatform);
    b.Field("ScrollSteps", &SliderMenu::ScrollSteps);
    b.Op("NextButton", &SliderMenu::NextButton);
    b.Op("PreviousButton", &SliderMenu::PreviousButton);
    b.Op("ContentDrag", &SliderMenu::ContentDrag);
}

namespace {
float Glide(float from, float to) {
    return from + (to - from) * SliderMenu::kGlide;
}
float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}
}  // namespace

bool SliderMenu::Owns(int j, float p, float steps) {
    const float fj = static_cast<float>(j);
    // Open below and closed above, so neighbours never share a border. With 5 slides the step is
    // 0.25: slide 1 owns positions above 0.125 up to 0.375, and 0.125 itself belongs to slide 0.
    // The clamp ends the last slide's range at 1.
    return steps * (fj - 0.5f) < p && p <= std::clamp(steps * (fj + 0.5f), 0.f, 1.f);
}

int SliderMenu::OwnerOf(float p) const {
    for (int j = 0; j < static_cast<int>(LevelThumbnails.size()); ++j)
        if (Owns(j, p, ScrollSteps)) return j;
    return -1;
}

void SliderMenu::OnFirstFrame() {
    for (const auto& slide : LevelThumbnails)
        if (slide)
            if (auto* rect = slide->GetComponent<UiRect>())
                rect->size = {Element_Width, Element_Height};
    if (LevelThumbnails.size() < 2) {
        // One slide has no steps to divide; with a zero step nothing owns any position.
        Log::Error("SliderMenu on " + Owner().Name() + " needs at least two slides");
        ScrollSteps = 0.f;
        return;
    }
    // The divisor is the number of gaps, so the last slide lands on 1: 5 slides give 4 steps of
    // 0.25.
    ScrollSteps = 1.f / static_cast<float>(LevelThumbnails.size() - 1);
}

void SliderMenu::NextButton() {
    Step(ScrollSteps);
}
void SliderMenu::PreviousButton() {
    Step(-ScrollSteps);
}

void SliderMenu::Step(float delta) {
    if (auto* source = Owner().GetComponent<AudioSource>()) source->PlayOneShot(buttonSound);
    // Moves the target, not the bar, so quick presses add up: two from 0 with a step of 0.25 aim
    // at 0.5. The clamp stops at the end slides without wrapping round.
    k = std::clamp(k + delta, 0.f, 1.f);
    ButtonClicked = true;
}

void SliderMenu::ContentDrag() {
    // Cleared so that OnFrame stops pulling the bar towards k against the finger; k then takes the
    // bar's value, so the next press starts from where the drag ended.
    ButtonClicked = false;
    k = std::clamp(HorizontalScrollBar ? HorizontalScrollBar->value : 0.f, 0.f, 1.f);
}

void SliderMenu::OnFrame() {
    Scrollbar* bar = HorizontalScrollBar.Get();
    if (!bar) return;
    bar->Owner().SetActive(Enable_Show_ScrollBar);
    const float s = ScrollSteps;
    const int count = static_cast<int>(LevelThumbnails.size());

    // A finger on the screen owns the position; the bar snaps only once it is lifted.
    if (!DesktopPlatform && Engine::Get().Ui().PointersDown() == 0)
        for (int j = 0; j < count; ++j)
            if (Owns(j, bar->value, s)) bar->SetValue(Glide(bar->value, s * static_cast<float>(j)));

    // Draws the target towards its slide's exact position, which matters after a drag: with a step
    // of 0.25, k = 0.3 becomes 0.295 on the first frame.
    for (int j = 0; j < count; ++j)
        if (Owns(j, k, s)) k = Glide(k, s * static_cast<float>(j));

    // Stays -1 when the step is 0, and then every slide shrinks towards 1.
    const int centred = OwnerOf(bar->value);
    for (int j = 0; j < count; ++j) {
        SceneObject* slide = LevelThumbnails[static_cast<std::size_t>(j)].Get();
        if (!slide) continue;
        Transform& t = slide->transform();
        const Vector3 now = t.localScale();
        const bool grow = j == centred;
        const float target = grow ? Element_Scale : 1.f;
        // The factor applies to the remaining distance: growing from 1 to 1.2 at 0.1 gives 1.02,
        // then 1.038.
        const float factor = grow ? Transition_In : Transition_Out;
        // Written as a flat 2D scale: z becomes 0.
        t.SetLocalScale({Lerp(now.x, target, factor), Lerp(now.y, target, factor), 0.f});
        // LevelThumbnails keeps its order, so the change of siblings does not affect which slide
        // owns a position.
        if (grow) t.SetAsLastSibling();
    }

    // With no finger down, the snap above pulls back towards the old slide while this pulls
    // towards k. At equal shares of 0.1 they would balance at about 0.526 of a step, just past the
    // border at 0.5, so the bar gets over to the next slide. A stronger snap could hold it back.
    if (ButtonClicked) bar->SetValue(Glide(bar->value, k));
}

}  // namespace patrol
