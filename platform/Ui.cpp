/*
 * Places UI rectangles on the screen, routes pointer events to the components that handle them,
 * and runs what buttons and sliders trigger. Queued events are delivered by Dispatch: a press is
 * hit-tested through the canvases, front to back, and its receiver is remembered per pointer id,
 * so later moves and the release go to that same object. Press sends the same down, up and click
 * sequence straight to an object, without queue or hit test. Drawing boxes and hit tests share one
 * frame calculation, so they agree on where an object is.
 */
#include "platform/Ui.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/SceneObject.h"

namespace patrol {

PATROL_DEFINE_COMPONENT(Canvas, Component) {
    b.Field("sortingOrder", &Canvas::sortingOrder);
}
PATROL_DEFINE_COMPONENT(UiRect, Component) {}

void Canvas::OnCreated() {
    // Taken once per canvas and handed over again at each enable, so switching a canvas off and on
    // does not give it a new serial.
    serial_ = Engine::Get().Render().NextSerial();
}
void Canvas::OnEnabled() {
    Engine::Get().Render().Add(*this, serial_);
}
void Canvas::OnDisabled() {
    Engine::Get().Render().Remove(*this);
}
PATROL_DEFINE_COMPONENT(Graphic, Component) {
    b.Field("raycastTarget", &Graphic::raycastTarget);
}
PATROL_DEFINE_COMPONENT(Image, Graphic) {
    b.Field("sprite", &Image::sprite);
}
PATROL_DEFINE_COMPONENT(Text, Graphic) {
    b.Field("text", &Text::text);
    b.Field("fontSize", &Text::fontSize);
}
PATROL_DEFINE_COMPONENT(Button, Component) {
    b.Field("interactable", &Button::interactable);
    b.Op("Click", &Button::Click);
}
PATROL_DEFINE_COMPONENT(HoldButton, Component) {
    b.Field("pressed", &HoldButton::pressed);
}
PATROL_DEFINE_COMPONENT(Slider, Component) {
    // Writing this field through the type table stores the number directly, without the clamping
    // and callbacks of SetValue.
    b.Field("value", &Slider::value);
    b.Field("minValue", &Slider::minValue);
    b.Field("maxValue", &Slider::maxValue);
}
PATROL_DEFINE_COMPONENT(Scrollbar, Component) {
    b.Field("value", &Scrollbar::value);
    b.Field("size", &Scrollbar::size);
}

namespace {
// Where a UI object's rectangle sits: its centre is its parent's plus its position under every
// scale above it; a canvas starts again from the screen centre.
struct ScreenFrame {
    Vector2 centre{Canvas::kReferenceWidth / 2.f, Canvas::kReferenceHeight / 2.f};
    Vector2 scale{1.f, 1.f};
};

// The offset uses the scale from above, not the object's own: under a scale of 2, a local x of 10
// moves the centre by 20. A canvas ignores its own position but still applies its own scale to
// what lies below it.
ScreenFrame Under(const ScreenFrame& above, const SceneObject& o, bool canvas) {
    const Transform& t = o.transform();
    ScreenFrame f = canvas ? ScreenFrame{} : above;
    if (!canvas)
        f.centre =
            f.centre + Vector2{t.localPosition().x * f.scale.x, t.localPosition().y * f.scale.y};
    f.scale = {f.scale.x * t.localScale().x, f.scale.y * t.localScale().y};
    return f;
}

bool IsCanvas(const SceneObject& o) {
    return o.GetComponent<Canvas>() != nullptr;
}

// Climbs recursively and stops at the nearest canvas or at the root, then applies the local
// transforms on the way back down.
ScreenFrame FrameOf(const SceneObject& o) {
    const bool canvas = IsCanvas(o);
    const SceneObject* parent = o.Parent();
    return Under(canvas || !parent ? ScreenFrame{} : FrameOf(*parent), o, canvas);
}

// The absolute scale keeps min below max when an object is mirrored by a negative scale; otherwise
// no point could fall inside the box.
UiRect::Box BoxIn(const ScreenFrame& f, Vector2 size) {
    const Vector2 half{size.x * 0.5f * std::abs(f.scale.x), size.y * 0.5f * std::abs(f.scale.y)};
    return {f.centre - half, f.centre + half};
}
}  // namespace

UiRect::Box UiRect::ScreenBox() const {
    return BoxIn(FrameOf(Owner()), size);
}

void Image::SetFillAmount(float v) {
    fillAmount_ = std::clamp(v, 0.f, 1.f);
}

// Resolves the binding by name in the order object, component, operation, and returns the first
// obstacle, or nothing when it can be called. An argument given to an operation that takes none is
// not an error.
std::optional<std::string> CheckBinding(const Binding& binding) {
    SceneObject* target = binding.target.Get();
    if (!target) return "target object is missing";
    Component* c = target->GetComponentByTypeName(binding.component);
    if (!c) return "no " + binding.component + " on " + target->Name();
    const OperationInfo* op = c->GetType().FindOperation(binding.operation);
    if (!op) return binding.component + " has no operation " + binding.operation;
    if (op->takesInt && !binding.argument)
        return binding.component + "." + binding.operation + " needs an int argument";
    return std::nullopt;
}

bool CallBinding(const Binding& binding) {
    if (auto problem = CheckBinding(binding)) {
        Log::Error("button binding " + binding.component + "." + binding.operation +
                   " does not resolve: " + *problem);
        return false;
    }
    // The check above has just found this target and component, so neither lookup needs a null
    // test here.
    Component* c = binding.target->GetComponentByTypeName(binding.component);
    c->CallOperation(binding.operation, binding.argument);
    return true;
}

void Button::AddBinding(SceneObject& target, std::string component, std::string operation,
                        std::optional<int> argument) {
    onClick.push_back(
        {Ref<SceneObject>(target), std::move(component), std::move(operation), argument});
}

// Checks the operation while the component is at hand, so a mistake is logged at setup and not at
// the first click. What gets stored is the object and the type name; the component is looked up
// again on each click.
bool Button::Bind(Component& component, std::string operation, std::optional<int> argument) {
    const std::string& type = component.GetType().Name();
    const OperationInfo* op = component.GetType().FindOperation(operation);
    const char* problem = !op                         ? "is not a registered operation"
                          : op->takesInt && !argument ? "needs an int argument"
                          : !component.OwnerOrNull()  ? "has no object to call it on"
                                                      : nullptr;
    if (problem) {
        Log::Error("button binding " + type + "." + operation + " " + problem);
        return false;
    }
    AddBinding(component.Owner(), type, std::move(operation), argument);
    return true;
}

void Button::Click() {
    if (!interactable || !IsActiveAndEnabled()) return;
    // Copies: a handler may load a scene or rebuild this button's bindings.
    auto bindings = onClick;
    auto handlers = listeners;
    // Named bindings run before the listeners. A binding that fails to resolve is logged and the
    // rest still run.
    for (const auto& b : bindings) CallBinding(b);
    for (const auto& h : handlers) h();
}

void Button::OnPointerClick(const PointerEvent&) {
    Click();
}

void HoldButton::OnPointerDown(const PointerEvent& e) {
    pressed = true;
    lastPosition = e.position;
}
void HoldButton::OnPointerUp(const PointerEvent& e) {
    pressed = false;
    lastPosition = e.position;
}
void HoldButton::OnDrag(const PointerEvent& e) {
    lastPosition = e.position;
}

void Slider::SetValue(float v) {
    // The limits are sorted first because std::clamp needs low <= high; a slider with minValue 10
    // and maxValue 0 still works.
    float clamped = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
    // Setting the value it already has calls no handlers, which also ends a loop of handlers that
    // set each other's sliders to the same value.
    if (clamped == value) return;
    value = clamped;
    for (auto& f : onValueChanged) f(value);
}

float Slider::ValueAt(Vector2 p) const {
    const auto* rect = Owner().GetComponent<UiRect>();
    if (!rect) return value;
    const UiRect::Box box = rect->ScreenBox();
    const bool vertical = direction == Direction::BottomToTop;
    const float from = vertical ? box.min.y : box.min.x;
    const float to = vertical ? box.max.y : box.max.x;
    if (to <= from) return value;
    // The share of the way along the box is clamped, so a drag past the end stays at the limit.
    // With a box from 100 to 300 and values 0 to 10, a point at 150 gives 0.25 and so 2.5.
    const float t = std::clamp(((vertical ? p.y : p.x) - from) / (to - from), 0.f, 1.f);
    return minValue + (maxValue - minValue) * t;
}

Vector2 Slider::PointOf(float v) const {
    const auto* rect = Owner().GetComponent<UiRect>();
    if (!rect) return {};
    const UiRect::Box box = rect->ScreenBox();
    const float span = maxValue - minValue;
    // The inverse of ValueAt, on the centre line of the box. Equal limits would divide by zero, so
    // they map to the start of the track.
    const float t = span != 0.f ? std::clamp((v - minValue) / span, 0.f, 1.f) : 0.f;
    const Vector2 centre = (box.min + box.max) * 0.5f;
    if (direction == Direction::BottomToTop)
        return {centre.x, box.min.y + (box.max.y - box.min.y) * t};
    return {box.min.x + (box.max.x - box.min.x) * t, centre.y};
}

void Scrollbar::SetValue(float v) {
    v = std::clamp(v, 0.f, 1.f);
    if (numberOfSteps > 1) {
        // N steps leave N - 1 gaps: with 5 steps, 0.6 becomes 2.4 gaps, rounds to 2 and ends at
        // 0.5.
        float steps = static_cast<float>(numberOfSteps - 1);
        v = std::round(v * steps) / steps;
    }
    value = v;
}

// ---------------- UiSystem ----------------

void UiSystem::QueuePointer(PointerAction action, Vector2 screenPosition, int pointerId) {
    queue_.push_back({action, screenPosition, pointerId});
}

void UiSystem::Dispatch() {
    // The queue is emptied before delivery, so an event queued by a handler waits for the next
    // Dispatch and cannot disturb this loop.
    auto events = std::move(queue_);
    queue_.clear();
    for (const auto& q : events) {
        if (delivered_.size() < kLogLimit) delivered_.push_back({{}, q});
        Deliver(q);
    }
}

namespace {
struct HitCandidate {
    int sortingOrder;
    int canvasOrder;  // creation order of the canvas, breaks ties
    const SceneObject* canvas;
};

// Depth first, the last child first; each rectangle is placed from its parent's frame on the
// way down, so no object walks up to its canvas again.
SceneObject* HitInTree(SceneObject& o, Vector2 p, const ScreenFrame& above) {
    // An inactive object hides its whole subtree. A disabled graphic, tested further down, only
    // hides itself, since its children have been tried by then.
    if (o.DestroyQueued() || !o.ActiveSelf()) return nullptr;
    const ScreenFrame frame = Under(above, o, IsCanvas(o));
    const auto& children = o.transform().Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (SceneObject* hit = HitInTree((*it)->Owner(), p, frame)) return hit;
    auto* graphic = o.GetComponent<Graphic>();
    if (!graphic || !graphic->Enabled() || !graphic->raycastTarget) return nullptr;
    auto* rect = o.GetComponent<UiRect>();
    return rect && BoxIn(frame, rect->size).Contains(p) ? &o : nullptr;
}
}  // namespace

SceneObject* UiSystem::HitTest(Vector2 p) const {
    Scene* scene = Engine::Get().Scenes().Active();
    if (!scene) return nullptr;
    std::vector<std::pair<Canvas*, int>> canvases;
    int order = 0;
    for (Canvas* c : Engine::Get().Render().Canvases()) canvases.push_back({c, order++});
    // Sorted front to back, so the first hit is the topmost one and the search can stop there.
    std::stable_sort(canvases.begin(), canvases.end(), [](const auto& a, const auto& b) {
        if (a.first->sortingOrder != b.first->sortingOrder)
            return a.first->sortingOrder > b.first->sortingOrder;
        return a.second > b.second;  // later canvases draw over earlier ones at equal order
    });
    for (auto& [canvas, index] : canvases) {
        if (!canvas->Enabled()) continue;
        SceneObject& root = canvas->Owner();
        if (!root.ActiveInHierarchy()) continue;
        const SceneObject* parent = root.Parent();
        if (SceneObject* hit = HitInTree(root, p, parent ? FrameOf(*parent) : ScreenFrame{}))
            return hit;
    }
    return nullptr;
}

bool UiSystem::Held(const SceneObject& object) const {
    for (const auto& [id, on] : pressedOn_)
        if (on.Get() == &object) return true;
    return false;
}

// Climbs from the hit object to the nearest ancestor with an active pointer handler, so a press on
// a button's label reaches the button. Objects drawn behind the hit are not considered.
SceneObject* UiSystem::Receiver(SceneObject* hit) {
    for (SceneObject* o = hit; o; o = o->Parent())
        for (const auto& c : o->Components())
            if (c->IsActiveAndEnabled() && c->HandlesPointer()) return o;
    return nullptr;
}

namespace {
template <class Fn>
void ForPointerHandlers(SceneObject& o, Fn fn) {
    Ref<SceneObject> self(o);
    // The index and size are read afresh each round because a handler may add components, which
    // could invalidate an iterator.
    for (std::size_t i = 0; i < o.Components().size() && self; ++i) {
        Component& c = *o.Components()[i];
        if (c.IsActiveAndEnabled() && c.HandlesPointer()) fn(c);
    }
}
}  // namespace

SceneObject* UiSystem::PointerReceiver(Vector2 p) const {
    // The UI goes first. A graphic with no handler on it or above it also lets the press through
    // to the world.
    if (SceneObject* receiver = Receiver(HitTest(p))) return receiver;
    // Nothing of the UI there: 2D touch areas of the world get their chance.
    if (Scene* s = Engine::Get().Scenes().Active(); s && s->Physics2D())
        if (Collider2D* c = s->Physics2D()->HitTest(p)) return c->OwnerOrNull();
    return nullptr;
}

void UiSystem::Deliver(const Queued& q) {
    PointerEvent e;
    e.position = q.position;
    e.pointerId = q.pointerId;
    auto last = lastPosition_.find(q.pointerId);
    // The first event of a pointer has no earlier position, so its delta is zero.
    e.delta = last != lastPosition_.end() ? q.position - last->second : Vector2{};
    lastPosition_[q.pointerId] = q.position;

    switch (q.action) {
        case PointerAction::Down: {
            SceneObject* receiver = PointerReceiver(q.position);
            // A miss is stored too, as an empty entry, so moves and the release after it reach
            // nobody.
            pressedOn_[q.pointerId] = receiver;
            if (receiver) ForPointerHandlers(*receiver, [&](Component& c) { c.OnPointerDown(e); });
            break;
        }
        case PointerAction::Move: {
            auto it = pressedOn_.find(q.pointerId);
            // Drags follow the press and not the position, so a slider keeps getting them after
            // the finger has left it.
            if (it != pressedOn_.end())
                if (SceneObject* o = it->second.Get())
                    ForPointerHandlers(*o, [&](Component& c) { c.OnDrag(e); });
            break;
        }
        case PointerAction::Up: {
            auto it = pressedOn_.find(q.pointerId);
            SceneObject* pressed = it != pressedOn_.end() ? it->second.Get() : nullptr;
            // Forgotten before the handlers run, so Held no longer counts this pointer during
            // OnPointerUp, and the next press starts with a zero delta.
            if (it != pressedOn_.end()) pressedOn_.erase(it);
            lastPosition_.erase(q.pointerId);
            if (!pressed) break;
            Ref<SceneObject> keep(pressed);
            ForPointerHandlers(*pressed, [&](Component& c) { c.OnPointerUp(e); });
            // A click needs the release over the object that took the press.
            if (keep && PointerReceiver(q.position) == pressed)
                ForPointerHandlers(*pressed, [&](Component& c) { c.OnPointerClick(e); });
            break;
        }
    }
}

// Reaches an object even when another one covers it, and leaves the pointer records alone, so Held
// does not report it. Nothing is sent when neither the object nor an ancestor handles pointers.
void UiSystem::Press(SceneObject& object) {
    // The path from the root, which Scene::Find takes back ("/Canvas/PausePanel/Home").
    std::string path;
    for (const Transform* t = &object.transform(); t; t = t->Parent())
        path.insert(0, "/" + t->Owner().Name());
    if (delivered_.size() < kLogLimit) delivered_.push_back({std::move(path), {}});
    PointerEvent e;
    if (auto* rect = object.GetComponent<UiRect>()) {
        auto box = rect->ScreenBox();
        e.position = (box.min + box.max) * 0.5f;
    }
    SceneObject* receiver = Receiver(&object);
    if (!receiver) return;
    Ref<SceneObject> keep(receiver);
    ForPointerHandlers(*receiver, [&](Component& c) { c.OnPointerDown(e); });
    if (keep) ForPointerHandlers(*receiver, [&](Component& c) { c.OnPointerUp(e); });
    if (keep) ForPointerHandlers(*receiver, [&](Component& c) { c.OnPointerClick(e); });
}

}  // namespace patrol
