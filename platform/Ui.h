#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Render.h"

namespace patrol {

class SceneObject;
struct Sprite;

// The root of a UI tree. Canvases with a higher sorting order are drawn over (and hit before)
// lower ones. Canvas coordinates are pixels of a 1280x720 reference screen, origin at the
// bottom-left.
class Canvas : public Component {
    PATROL_COMPONENT(Canvas)
    int sortingOrder = 0;
    static constexpr float kReferenceWidth = 1280.f;
    static constexpr float kReferenceHeight = 720.f;

    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;

private:
    std::uint64_t serial_ = 0;  // creation order: later canvases draw over earlier equals
};

// The rectangle of a UI object: its centre is the transform's position (relative to the parent
// rectangle's centre; a canvas root sits at the screen centre), its size in pixels before the
// transform's scale.
class UiRect : public Component {
    PATROL_COMPONENT(UiRect)
    Vector2 size{100.f, 100.f};

    // Screen-space rectangle after composing positions and scales up to the canvas.
    struct Box {
        Vector2 min;
        Vector2 max;
        // Half-open, so a rectangle scaled to nothing takes no hits.
        bool Contains(Vector2 p) const {
            return p.x >= min.x && p.x < max.x && p.y >= min.y && p.y < max.y;
        }
    };
    Box ScreenBox() const;
};

// Anything drawn: an image or a text. `raycastTarget` makes it take pointer hits.
class Graphic : public Component {
    PATROL_COMPONENT(Graphic)
    Color color;
    bool raycastTarget = true;
};

class Image : public Graphic {
    PATROL_COMPONENT(Image)
    enum class Kind { Simple, Filled };
    std::string sprite;  // sprite name; empty = plain colour
    Kind kind = Kind::Simple;
    std::shared_ptr<Material> material;  // per-image material (shine effects)
    // A sprite made at run time (loaded pictures); shown instead of `sprite` when set.
    std::shared_ptr<const Sprite> picture;

    float fillAmount() const { return fillAmount_; }
    // Clamped to [0, 1], as the bar images expect.
    void SetFillAmount(float v);

private:
    float fillAmount_ = 1.f;
};

class Text : public Graphic {
    PATROL_COMPONENT(Text)
    std::string text;
    int fontSize = 28;
    bool alignTop = false;  // drawn from the top of its box down, not centred in it
};

// One scene-set binding of a control: the named operation of a component class on an object,
// optionally with the int the scene sets on the control.
struct Binding {
    Ref<SceneObject> target;
    std::string component;
    std::string operation;
    std::optional<int> argument;
};

// Resolves and calls a binding; false (and an error line in the log) when it does not resolve.
bool CallBinding(const Binding& binding);
// Why a binding does not resolve, or nullopt when it does.
std::optional<std::string> CheckBinding(const Binding& binding);

class Button : public Component {
    PATROL_COMPONENT(Button)
    bool interactable = true;
    std::vector<Binding> onClick;                  // scene-set bindings, in order
    std::vector<std::function<void()>> listeners;  // code-set handlers, after the bindings

    void AddBinding(SceneObject& target, std::string component, std::string operation,
                    std::optional<int> argument = std::nullopt);
    // Binds to `operation` of `component`, its class taken from the component. An operation the
    // class does not register, or one taking an int bound without `argument`, is refused with
    // an error naming class and operation; returns whether the binding was added.
    bool Bind(Component& component, std::string operation,
              std::optional<int> argument = std::nullopt);
    // What a click does: the bindings, then the listeners (nothing when not interactable).
    void Click();

    bool HandlesPointer() const override { return true; }
    void OnPointerClick(const PointerEvent& e) override;
};

// A control that is "held": pressed while a pointer is down on it (driving pedals, sticks).
class HoldButton : public Component {
    PATROL_COMPONENT(HoldButton)
    bool pressed = false;
    Vector2 lastPosition;  // where the pointer is, while pressed

    bool HandlesPointer() const override { return true; }
    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnDisabled() override { pressed = false; }
};

// A finger pressed on the slider's rectangle sets the value where it lies along the track, and
// the value follows it while it drags (anywhere on the screen, held within the track).
class Slider : public Component {
    PATROL_COMPONENT(Slider)
    enum class Direction { LeftToRight, BottomToTop };
    float minValue = 0.f;
    float maxValue = 1.f;
    float value = 0.f;
    Direction direction = Direction::LeftToRight;
    std::vector<std::function<void(float)>> onValueChanged;
    void SetValue(float v);

    // The value at a screen point, and the screen point of a value (on the track's centre line);
    // a slider without a rectangle answers its current value and (0, 0).
    float ValueAt(Vector2 screenPosition) const;
    Vector2 PointOf(float v) const;

    bool HandlesPointer() const override { return true; }
    void OnPointerDown(const PointerEvent& e) override { SetValue(ValueAt(e.position)); }
    void OnDrag(const PointerEvent& e) override { SetValue(ValueAt(e.position)); }
};

class Scrollbar : public Component {
    PATROL_COMPONENT(Scrollbar)
    float value = 0.f;  // 0 to 1
    float size = 0.2f;  // handle size, 0 to 1
    int numberOfSteps = 0;
    void SetValue(float v);
};

// Pointer events in, hit testing, and delivery to the pointer hooks.
class UiSystem {
public:
    enum class PointerAction { Down, Move, Up };
    struct Queued {
        PointerAction action;
        Vector2 position;
        int pointerId;
        bool operator==(const Queued&) const = default;
    };

    void QueuePointer(PointerAction action, Vector2 screenPosition, int pointerId = 0);
    // The events queued for the next frame's step 4; a replay puts its own in their place.
    const std::vector<Queued>& Queue() const { return queue_; }
    void ReplaceQueue(std::vector<Queued> events) { queue_ = std::move(events); }
    // Step 4 of the frame: delivers the queued events.
    void Dispatch();

    // Topmost raycast-target graphic under a screen point: canvases by sorting order (high
    // first), then later siblings (drawn over earlier ones) before earlier ones.
    SceneObject* HitTest(Vector2 screenPosition) const;
    // The object that receives pointer hooks for a hit: the nearest one upwards that has a
    // component answering HandlesPointer().
    static SceneObject* Receiver(SceneObject* hit);

    // The console's `press`: down, up and click on this object, whatever lies on top.
    void Press(SceneObject& object);
    // What reached the UI so far, in order, for a recording: a Press of the object at `path`
    // (from the root, as Scene::Find takes it back) or a dispatched pointer event. Taking
    // empties it; only the first kLogLimit are kept between two takes.
    struct Delivered {
        std::string path;  // a press; empty for a pointer event
        Queued pointer{};
    };
    std::vector<Delivered> TakeDelivered() { return std::exchange(delivered_, {}); }
    static constexpr std::size_t kLogLimit = 1024;
    // Pointers (fingers, mouse buttons) currently held down on the screen.
    int PointersDown() const { return static_cast<int>(pressedOn_.size()); }
    // Whether a pointer went down on this object and is still held (a button drawn pressed).
    bool Held(const SceneObject& object) const;
    // What takes a pointer at `p`: the UI's receiver, else the topmost enabled 2D touch area.
    SceneObject* PointerReceiver(Vector2 p) const;

private:
    void Deliver(const Queued& q);
    std::vector<Queued> queue_;
    std::vector<Delivered> delivered_;
    std::map<int, Ref<SceneObject>> pressedOn_;
    std::map<int, Vector2> lastPosition_;
};

}  // namespace patrol
