#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Ui.h"

namespace patrol {

class Scene;
class SceneObject;

// The selection screens' top row: "Back" bound to `controller`.GotoMenu and the pulsing reward
// button "Spin" bound to `controller`.GotoSpin, at the same places on every selection screen.
void AddSelectionNavigation(Scene& scene, SceneObject& canvas, Component& controller);

// The screen's music: a loop of 32 beats in the key of `rootHz`, playing from the start; a
// shorter loop is a quicker tune (17.14 s is 112 beats a minute).
void AddScreenMusic(Scene& scene, float rootHz, float loopSeconds = 17.14f);

// Small pieces of scene content that the game's components do not provide themselves.

// Runs a named operation of a component on the same object each time the object is shown, so
// that a panel loads its content when it opens rather than when its scene starts.
class CallWhenShown : public Component {
    PATROL_COMPONENT(CallWhenShown)

    std::string component;  // class name of the component on this object
    std::string operation;  // its operation without argument

    void OnEnabled() override;
};

// Activates its targets on the scene's first frame. The ad facade initialises on its own first
// frame and hides the banner then, so screen placements whose banner must stay are shown by
// this, from an object created after the facade's.
class ActivateOnFirstFrame : public Component {
    PATROL_COMPONENT(ActivateOnFirstFrame)

    std::vector<Ref<SceneObject>> targets;  // inactive until then; scene reference

    void OnFirstFrame() override;
};

// Gives the image on its object the colour listed for its current sprite name, fading there,
// so a sprite swap shows even where the named sprite has no picture to draw.
class SpriteTint : public Component {
    PATROL_COMPONENT(SpriteTint)

    std::map<std::string, Color> colours;  // by sprite name; other sprites keep their colour
    float fadeSeconds = 0.6f;              // s of scaled time for a whole change

    void OnFirstFrame() override;
    void OnFrame() override;

private:
    void Step(float seconds);
};

// A 2D touch area: a tap on its object runs `onTap`, unless one of the object's 2D colliders is
// switched off (a locked touch area takes no taps, also when pressed by the console).
class TouchArea : public Component {
    PATROL_COMPONENT(TouchArea)

    Binding onTap;

    bool HandlesPointer() const override { return true; }
    void OnPointerClick(const PointerEvent& e) override;
};

}  // namespace patrol
