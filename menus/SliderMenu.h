#pragma once

#include <memory>
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"

namespace patrol {

class SceneObject;
class Scrollbar;
struct AudioClip;

// A horizontal carousel of slides driven by a scrollbar (0 = first slide centred, 1 = last):
// previous/next buttons move a target by one slide and the bar glides there, a drag hands the
// position to the finger, and on release both snap to the nearest slide. The centred slide
// grows and is drawn over the others.
class SliderMenu : public Component {
    PATROL_COMPONENT(SliderMenu)

    static constexpr float kGlide = 0.1f;  // share of the remaining distance covered per frame

    std::shared_ptr<AudioClip> buttonSound;         // played once per previous/next press
    bool Enable_Show_ScrollBar = false;             // whether the scrollbar's object is shown
    Ref<Scrollbar> HorizontalScrollBar;             // its value is the carousel position
    float k = 0.f;                                  // target position, 0 to 1
    bool ButtonClicked = false;                     // after previous/next, until the next drag
    std::vector<Ref<SceneObject>> LevelThumbnails;  // the slides, in order; two or more
    float Element_Width = 200.f;                    // px, given to every slide on the first frame
    float Element_Height = 200.f;                   // px
    float Element_Scale = 1.2f;                     // scale the centred slide grows to
    float Transition_In = 0.1f;                     // per-frame factor, growing the centred slide
    float Transition_Out = 0.1f;                    // per-frame factor, shrinking the others to 1
    bool DesktopPlatform = false;                   // never snap the scrollbar automatically
    float ScrollSteps = 0.f;                        // 1 / (slides - 1), set on the first frame

    void NextButton();
    void PreviousButton();
    void ContentDrag();

    // Whether slide j owns position p: s(j - 0.5) < p <= clamp(s(j + 0.5), 0, 1).
    static bool Owns(int j, float p, float steps);
    // The slide that owns p, or -1.
    int OwnerOf(float p) const;

    void OnFirstFrame() override;
    void OnFrame() override;

private:
    void Step(float delta);
};

}  // namespace patrol
