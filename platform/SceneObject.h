#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace patrol {

class Scene;
class SceneObject;

// Position, rotation and scale relative to the parent, and the parent/children links. World
// values compose up the parent chain on demand (hierarchies here are a few levels deep).
class Transform {
public:
    explicit Transform(SceneObject& owner) : owner_(owner) {}

    SceneObject& Owner() const { return owner_; }
    Transform* Parent() const { return parent_; }
    const std::vector<Transform*>& Children() const { return children_; }
    int ChildCount() const { return static_cast<int>(children_.size()); }
    Transform* Child(int index) const { return children_.at(static_cast<std::size_t>(index)); }
    int SiblingIndex() const;

    // Keeps the local values (the object moves with its new parent).
    void SetParent(Transform* parent);
    // Moves this object to the end of its parent's children, so it is drawn over its siblings.
    void SetAsLastSibling();

    // Direct child by name, or a path "a/b/c" of child names; null when absent. Inactive
    // children are found too.
    Transform* Find(std::string_view nameOrPath) const;

    Vector3 localPosition() const { return localPosition_; }
    Quaternion localRotation() const { return localRotation_; }
    Vector3 localScale() const { return localScale_; }
    void SetLocalPosition(Vector3 p) {
        localPosition_ = p;
        Bump();
    }
    void SetLocalRotation(Quaternion q) {
        localRotation_ = q;
        Bump();
    }
    void SetLocalScale(Vector3 s) {
        localScale_ = s;
        ++scaleVersion_;
    }

    // Inline: most bodies and movers sit at the top of their hierarchy, where these are the
    // local values.
    Vector3 position() const {
        return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
    }
    Quaternion rotation() const {
        return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
    }
    Vector3 lossyScale() const;
    void SetPosition(Vector3 world) {
        SetLocalPosition(parent_ ? parent_->InverseTransformPoint(world) : world);
    }
    void SetRotation(Quaternion world) {
        SetLocalRotation(parent_ ? parent_->rotation().Conjugate() * world : world);
    }
    void SetPositionAndRotation(Vector3 world, Quaternion rot) {
        SetPosition(world);
        SetRotation(rot);
    }

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    // A world offset in local units: rotation and scale only, no translation.
    Vector3 InverseTransformVector(Vector3 world) const;
    // Moves by a world offset: one walk up the parents instead of a read and a write of the
    // world position.
    void Translate(Vector3 worldOffset) {
        SetLocalPosition(localPosition_ +
                         (parent_ ? parent_->InverseTransformVector(worldOffset) : worldOffset));
    }
    Vector3 Forward() const { return rotation().Rotate(Vector3::Forward()); }
    Vector3 Right() const { return rotation().Rotate(Vector3::Right()); }
    Vector3 Up() const { return rotation().Rotate(Vector3::Up()); }

    // Bumped by every position/rotation write; physics uses it to notice teleports.
    unsigned PoseVersion() const { return poseVersion_; }
    // Bumped by every scale write (not a pose write: bodies are not re-placed for it).
    unsigned ScaleVersion() const { return scaleVersion_; }
    // Moves on whenever a parent link changes or a component is added or destroyed, in any
    // scene: unchanged, whatever a walk up an object's parents found is still there.
    static std::uint64_t StructureRevision() { return structureRevision_; }
    // Pose writes of the transforms physics watches (those with a body or collider at or below
    // them) across the process: unchanged means nothing physics cares about moved. Cameras and
    // UI move every frame without counting here.
    static unsigned long long PoseWrites() { return poseWrites_; }
    // Physics registers each body and collider here; counts run up the parent chain.
    void AddWatcher() { AdjustWatchers(1); }
    void RemoveWatcher() { AdjustWatchers(-1); }
    int Watchers() const { return watchers_; }

private:
    friend class SceneObject;
    friend class Scene;
    SceneObject& owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_ = Vector3::One();
    unsigned poseVersion_ = 0;
    unsigned scaleVersion_ = 0;
    int watchers_ = 0;  // physics items on this transform and its descendants
    inline static unsigned long long poseWrites_ = 0;
    inline static std::uint64_t structureRevision_ = 0;
    static void NoteStructureChange() { ++structureRevision_; }
    void Bump() {
        ++poseVersion_;
        if (watchers_ > 0) ++poseWrites_;
    }
    void AdjustWatchers(int delta) {
        for (Transform* t = this; t; t = t->parent_) t->watchers_ += delta;
    }
};

// An object of a scene: name, tag, own active flag, transform and components. Owned by its
// scene; components are owned by their object.
class SceneObject : public Object {
public:
    SceneObject(Scene& scene, std::string name);
    ~SceneObject() override;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int Layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    Scene& GetScene() const { return scene_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    SceneObject* Parent() const {
        return transform_.Parent() ? &transform_.Parent()->Owner() : nullptr;
    }

    bool ActiveSelf() const { return activeSelf_; }
    // Hot: every hook call checks it, so it lives in the header.
    bool ActiveInHierarchy() const {
        if (destroyQueued_) return false;
        for (const SceneObject* o = this; o; o = o->Parent())
            if (!o->activeSelf_) return false;
        return true;
    }
    // Runs OnEnabled/OnDisabled of the affected components at once (and ends their routines
    // when deactivating).
    void SetActive(bool active);

    // On an object of a running scene the hooks run at once. A component that destroys its own
    // object there (a second singleton) is gone when this returns: hold a Ref if that can be.
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "components derive from Component");
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        owned->hooks_ = Component::HookMaskOf<T>();
        T& ref = *owned;
        Attach(std::move(owned));
        return ref;
    }

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (!c->destroyQueued_)
                if (auto* t = ComponentAs<T>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (!c->destroyQueued_)
                if (auto* t = ComponentAs<T>(c.get())) out.push_back(t);
        return out;
    }
    // Depth first, this object included; inactive objects only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (includeInactive || ActiveInHierarchy())
            if (T* t = GetComponent<T>()) return t;
        for (Transform* child : transform_.Children())
            if (T* t = child->Owner().GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
    // First component whose class (or a base) has this registered name.
    Component* GetComponentByTypeName(std::string_view typeName) const;

    // A child (or path of children) by name, inactive ones included; null when absent.
    SceneObject* FindChild(std::string_view nameOrPath) const;

    // Calls the named operation on every component of this object that has it. Returns true
    // when at least one component received it.
    bool SendMessage(std::string_view operation, std::optional<int> argument = std::nullopt);

    // Destroys this object, its children and their components (deferred while traversing).
    void Destroy();
    bool DestroyQueued() const { return destroyQueued_; }

private:
    friend class Scene;
    friend class Component;
    friend class Transform;

    void Attach(std::unique_ptr<Component> component);
    void PropagateActive(bool becameActive);
    // Copies this subtree's activity into its components (read by every hook call).
    void RefreshActiveCache();
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (includeInactive || ActiveInHierarchy())
            for (T* t : GetComponents<T>()) out.push_back(t);
        for (Transform* child : transform_.Children())
            child->Owner().CollectInChildren<T>(out, includeInactive);
    }

    Scene& scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool destroyQueued_ = false;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
};

// Switches an object the scene may have left empty on or off; an empty one is passed over.
inline void SetActive(SceneObject* object, bool active) {
    if (object) object->SetActive(active);
}
inline void SetActive(const Ref<SceneObject>& object, bool active) {
    SetActive(object.Get(), active);
}

}  // namespace patrol
