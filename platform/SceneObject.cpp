/*
 * Implements the transform tree and the objects that carry components: parenting, lookups,
 * conversion between spaces and the spread of activity through a subtree. SetParent and SetActive
 * compare the activity before and after the change. If it differs, the cached flags of the whole
 * subtree are refreshed first, and then, in a live scene, PropagateActive runs the hooks, which
 * thus see a consistent state. Hooks run inside the scene's traversal guard, so what they destroy
 * stays in memory until the outermost traversal ends.
 */
#include "platform/SceneObject.h"

#include <algorithm>
#include <cassert>

#include "platform/Log.h"
#include "platform/Scene.h"

namespace patrol {

// ---------------- Transform ----------------

int Transform::SiblingIndex() const {
    // Roots have no sibling list, so the index counts the parentless objects created earlier: with
    // root A, its child C and root B created in that order, B gets 1.
    if (!parent_) {
        int i = 0;
        for (const auto& o : owner_.GetScene().Objects()) {
            if (&o->transform() == this) return i;
            if (!o->transform().Parent()) ++i;
        }
        return i;
    }
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<int>(it - parent_->children_.begin());
}

void Transform::SetParent(Transform* parent) {
    if (parent == parent_) return;
    for (Transform* p = parent; p; p = p->parent_)
        assert(p != this && "SetParent would make the object its own ancestor");
    const bool wasActive = owner_.ActiveInHierarchy();
    // The watched subtree moves with this transform: its count leaves the old ancestors.
    if (parent_ && watchers_) parent_->AdjustWatchers(-watchers_);
    if (parent_) std::erase(parent_->children_, this);
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (parent_ && watchers_) parent_->AdjustWatchers(watchers_);
    Bump();
    NoteStructureChange();
    const bool nowActive = owner_.ActiveInHierarchy();
    // The cache follows in any scene, but hooks run only in a live one; before that, GoLive will
    // run them.
    if (wasActive != nowActive) owner_.RefreshActiveCache();
    if (wasActive != nowActive && owner_.GetScene().Live()) owner_.PropagateActive(nowActive);
}

void Transform::SetAsLastSibling() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    std::erase(siblings, this);
    siblings.push_back(this);
}

Transform* Transform::Find(std::string_view nameOrPath) const {
    // Descends one name per step and commits to the first matching child: if two children are
    // called a and only the second has a b, "a/b" gives null. Inactive children count, and an
    // empty name gives null.
    const Transform* at = this;
    while (!nameOrPath.empty()) {
        auto slash = nameOrPath.find('/');
        std::string_view part = nameOrPath.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : at->children_)
            if (!c->owner_.DestroyQueued() && c->owner_.Name() == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        at = next;
        if (slash == std::string_view::npos) break;
        nameOrPath.remove_prefix(slash + 1);
    }
    return at == this ? nullptr : const_cast<Transform*>(at);
}

Vector3 Transform::lossyScale() const {
    // Multiplies axis by axis and ignores rotation, so below a rotated parent with uneven scale
    // the result is only an approximation.
    return parent_ ? parent_->lossyScale().Scaled(localScale_) : localScale_;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    // Scale, then rotate, then move: unrotated, with scale 2 and position x = 5, a local x of 1
    // becomes 7.
    Vector3 p = localRotation_.Rotate(local.Scaled(localScale_)) + localPosition_;
    return parent_ ? parent_->TransformPoint(p) : p;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    Vector3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
    // Undoes the steps in reverse order, so 7 becomes 2 here and 1 after the division. The
    // conjugate is the inverse only while the rotation has unit length.
    p = localRotation_.Conjugate().Rotate(p - localPosition_);
    if (localScale_ == Vector3::One()) return p;  // x / 1 is x: most transforms skip the divisions
    // An axis scaled to zero cannot be inverted; it yields 0 instead of an infinity or NaN.
    auto div = [](float a, float b) { return b != 0.f ? a / b : 0.f; };
    return {div(p.x, localScale_.x), div(p.y, localScale_.y), div(p.z, localScale_.z)};
}

Vector3 Transform::InverseTransformVector(Vector3 world) const {
    Vector3 v = parent_ ? parent_->InverseTransformVector(world) : world;
    // Positions are left out: a vector has direction and length but no place.
    v = localRotation_.Conjugate().Rotate(v);
    if (localScale_ == Vector3::One()) return v;
    auto div = [](float a, float b) { return b != 0.f ? a / b : 0.f; };
    return {div(v.x, localScale_.x), div(v.y, localScale_.y), div(v.z, localScale_.z)};
}

// ---------------- SceneObject ----------------

SceneObject::SceneObject(Scene& scene, std::string name)
    : scene_(scene), name_(std::move(name)), transform_(*this) {}

SceneObject::~SceneObject() = default;

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    const bool was = ActiveInHierarchy();
    // Under an inactive parent both readings are false, so only this flag changes and no hook runs
    // until the parent becomes active.
    activeSelf_ = active;
    const bool now = ActiveInHierarchy();
    if (was != now) RefreshActiveCache();
    if (was != now && scene_.Live()) PropagateActive(now);
}

void SceneObject::RefreshActiveCache() {
    const bool active = ActiveInHierarchy();
    for (auto& c : components_) c->hierarchyActive_ = active;
    for (Transform* child : transform_.Children()) child->Owner().RefreshActiveCache();
}

void SceneObject::PropagateActive(bool becameActive) {
    scene_.BeginTraversal();
    // Index loops: hooks may add components or children.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        if (c.destroyQueued_) continue;
        if (becameActive) {
            if (!c.created_) {
                c.created_ = true;
                scene_.MarkHooksDirty();
                c.OnCreated();
            }
            // Activity is checked again because OnCreated, or the hook of an earlier component,
            // may have switched the object off.
            if (c.enabled_ && !c.wasEnabled_ && ActiveInHierarchy()) {
                c.wasEnabled_ = true;
                c.OnEnabled();
            }
        } else {
            if (c.wasEnabled_) {
                c.wasEnabled_ = false;
                c.OnDisabled();
            }
            // Outside the check above, so a disabled component loses its routines too.
            c.StopAllRoutines();
        }
    }
    for (std::size_t i = 0; i < transform_.children_.size(); ++i) {
        SceneObject& child = transform_.children_[i]->Owner();
        // A child switched off by its own flag was inactive before and stays so, along with
        // everything below it.
        if (child.activeSelf_ && !child.destroyQueued_) child.PropagateActive(becameActive);
    }
    scene_.EndTraversal();
}

void SceneObject::Attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.owner_ = this;
    c.hierarchyActive_ = ActiveInHierarchy();
    components_.push_back(std::move(component));
    Transform::NoteStructureChange();
    // Otherwise the hooks wait for GoLive or for PropagateActive, whichever first finds the object
    // active in a live scene.
    if (!scene_.Live() || !ActiveInHierarchy()) return;
    // A hook may destroy this very object (a second singleton does): keep it alive until both
    // hooks have been decided.
    scene_.BeginTraversal();
    c.created_ = true;
    scene_.MarkHooksDirty();
    c.OnCreated();
    if (c.enabled_ && !c.destroyQueued_ && ActiveInHierarchy()) {
        c.wasEnabled_ = true;
        c.OnEnabled();
    }
    scene_.EndTraversal();
}

Component* SceneObject::GetComponentByTypeName(std::string_view typeName) const {
    for (const auto& c : components_)
        if (!c->destroyQueued_ && c->GetType().IsA(typeName)) return c.get();
    return nullptr;
}

SceneObject* SceneObject::FindChild(std::string_view nameOrPath) const {
    Transform* t = transform_.Find(nameOrPath);
    return t ? &t->Owner() : nullptr;
}

bool SceneObject::SendMessage(std::string_view operation, std::optional<int> argument) {
    bool received = false;
    Ref<SceneObject> self(this);
    for (std::size_t i = 0; i < components_.size() && self; ++i) {
        Component& c = *components_[i];
        if (c.destroyQueued_) continue;
        // Does not stop at the first taker: later components get the call too, and one acceptance
        // is enough for true.
        if (c.CallOperation(operation, argument)) received = true;
    }
    return received;
}

void SceneObject::Destroy() {
    scene_.QueueDestroy(*this);
}

}  // namespace patrol
