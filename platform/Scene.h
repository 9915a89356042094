#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/SceneObject.h"

namespace patrol {

class PhysicsWorld;
class PhysicsWorld2D;

// One loaded scene: the objects a builder created, in creation order. Hooks visit objects in
// that order, and the components of an object in the order they were added.
class Scene {
public:
    Scene(std::string name, int buildIndex);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // Unloads: OnDisabled of every enabled component, then OnDestroyed of every created one,
    // then the objects and the physics worlds go. The scene stays the active one meanwhile, so
    // requests made by those hooks still see its build index. Runs once.
    void TearDown();

    const std::string& Name() const { return name_; }
    int BuildIndex() const { return buildIndex_; }

    SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);

    // First object active in hierarchy with this name, or with this path of names "a/b/c"
    // (any ancestors above a; "/a/b/c" when a must be a root); null when none.
    SceneObject* Find(std::string_view nameOrPath) const;
    // Like Find, inactive objects included.
    SceneObject* FindIncludingInactive(std::string_view nameOrPath) const;
    std::vector<SceneObject*> FindAllWithTag(std::string_view tag) const;

    template <class T>
    T* FindFirst(bool includeInactive = false) const {
        for (const auto& o : objects_) {
            if (o->DestroyQueued() || (!includeInactive && !o->ActiveInHierarchy())) continue;
            if (T* t = o->template GetComponent<T>()) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindAll(bool includeInactive = false) const {
        std::vector<T*> out;
        for (const auto& o : objects_) {
            if (o->DestroyQueued() || (!includeInactive && !o->ActiveInHierarchy())) continue;
            for (T* t : o->template GetComponents<T>()) out.push_back(t);
        }
        return out;
    }
    const std::vector<std::unique_ptr<SceneObject>>& Objects() const { return objects_; }

    // Live: OnCreated has run for the builder's objects; later additions run hooks at once.
    bool Live() const { return live_; }
    void GoLive();
    // True while the scene unloads: hooks run for the last time and nothing should react.
    bool TearingDown() const { return tearingDown_; }

    PhysicsWorld* Physics() const { return physics_.get(); }
    PhysicsWorld2D* Physics2D() const { return physics2D_.get(); }
    void SetPhysics(std::unique_ptr<PhysicsWorld> world);
    void SetPhysics2D(std::unique_ptr<PhysicsWorld2D> world);

    // Traversal guard: destruction requested while > 0 is queued and flushed afterwards.
    void BeginTraversal() { ++traversal_; }
    // Inline: the frame ends about ten traversals, and almost none has anything to flush.
    void EndTraversal() {
        if (--traversal_ == 0 && (!pendingComponents_.empty() || !pendingObjects_.empty()))
            FlushDestroyed();
    }
    void FlushDestroyed();

    // Visits every live component (skipping queued destructions) in hook order. The list
    // may grow during the visit; new components are visited too.
    void ForEachComponent(const std::function<void(Component&)>& fn);

    // The per-frame hook lists, in hook order: only the components whose class overrides the
    // hook. Rebuilt after components are created or destroyed; valid for one traversal.
    struct HookLists {
        std::vector<Component*> unstarted;  // created, no first frame yet
        std::vector<Component*> frame;
        std::vector<Component*> physicsStep;
        std::vector<Component*> afterFrame;
    };
    // Inline: each frame asks about four times, and the lists are rarely stale.
    const HookLists& Hooks() { return hooksDirty_ ? RebuildHooks() : hooks_; }
    void MarkHooksDirty() { hooksDirty_ = true; }

private:
    friend class SceneObject;
    friend class Component;
    friend void Destroy(Component& component);
    void QueueDestroy(SceneObject& object);
    void QueueDestroy(Component& component);
    void DestroyNow(SceneObject& object);
    const HookLists& RebuildHooks();

    std::string name_;
    int buildIndex_;
    bool live_ = false;
    bool tearingDown_ = false;
    int traversal_ = 0;
    bool hooksDirty_ = true;
    HookLists hooks_;
    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::vector<SceneObject*> pendingObjects_;
    std::vector<Component*> pendingComponents_;
    std::unique_ptr<PhysicsWorld> physics_;
    std::unique_ptr<PhysicsWorld2D> physics2D_;
};

// Destroys an object (with its children) or a single component: handles read empty at once,
// the hooks run and the memory goes at the end of the current traversal.
void Destroy(SceneObject& object);
void Destroy(Component& component);

}  // namespace patrol
