/*
 * Owns a scene's objects and drives their component hooks from going live, through the per-frame
 * lists, to teardown. Objects sit in one vector in creation order, which lookups, hook passes and
 * list rebuilding follow. Destruction has two phases: QueueDestroy marks things dead at once, and
 * FlushDestroyed runs the last hooks and frees the memory once no traversal is open. A hook can
 * therefore ask for a destruction in the middle of a walk without pulling objects from under it.
 */
#include "platform/Scene.h"

#include <algorithm>

#include "platform/Physics.h"

namespace patrol {

Scene::Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}

Scene::~Scene() {
    TearDown();
}

void Scene::TearDown() {
    // Unload: every enabled component is disabled, then every created one destroyed, in hook
    // order; the physics world goes after the components that reference its bodies.
    if (tearingDown_) return;
    tearingDown_ = true;
    // Raised and not lowered again, so a traversal that a hook opens and closes cannot reach zero
    // and flush earlier requests while these loops hold iterators.
    ++traversal_;
    for (auto& o : objects_)
        for (auto& c : o->components_)
            if (c->wasEnabled_) {
                c->wasEnabled_ = false;
                c->OnDisabled();
            }
    for (auto& o : objects_)
        for (auto& c : o->components_) {
            c->StopAllRoutines();
            if (c->created_) c->OnDestroyed();
        }
    // All are marked dead before the first is freed, so destructors run by clear() find no live
    // handle to an object already gone.
    for (auto& o : objects_) {
        for (auto& c : o->components_) c->MarkDead();
        o->MarkDead();
    }
    objects_.clear();
    physics2D_.reset();
    physics_.reset();
}

SceneObject& Scene::CreateObject(std::string name, SceneObject* parent) {
    objects_.push_back(std::make_unique<SceneObject>(*this, std::move(name)));
    // The reference survives growth of objects_, because the vector holds pointers; it ends when
    // the object is flushed or the scene torn down.
    SceneObject& o = *objects_.back();
    if (parent) o.transform().SetParent(&parent->transform());
    return o;
}

namespace {
// "a/b/c" names c, whose parent is b, whose parent is a; a has any parent unless the path starts
// with '/', which anchors it at a root object.
bool MatchesPath(const SceneObject& o, std::string_view path) {
    const bool anchored = !path.empty() && path.front() == '/';
    if (anchored) path.remove_prefix(1);
    const SceneObject* at = &o;
    // Matches from the last name upwards. For "/a/b" the anchor is stripped, "b" must be this
    // object's name and "a" its parent's; with no slash left, the anchor then demands that a has
    // no parent.
    while (true) {
        auto slash = path.rfind('/');
        std::string_view last = slash == std::string_view::npos ? path : path.substr(slash + 1);
        if (!at || at->Name() != last) return false;
        if (slash == std::string_view::npos) return !anchored || at->Parent() == nullptr;
        path = path.substr(0, slash);
        at = at->Parent();
    }
}
}  // namespace

SceneObject* Scene::Find(std::string_view nameOrPath) const {
    // Any slash switches to path matching, so an object whose own name contains one cannot be
    // found by that name.
    const bool isPath = nameOrPath.find('/') != std::string_view::npos;
    for (const auto& o : objects_) {
        if (o->DestroyQueued() || !o->ActiveInHierarchy()) continue;
        if (isPath ? MatchesPath(*o, nameOrPath) : o->Name() == nameOrPath) return o.get();
    }
    return nullptr;
}

SceneObject* Scene::FindIncludingInactive(std::string_view nameOrPath) const {
    const bool isPath = nameOrPath.find('/') != std::string_view::npos;
    for (const auto& o : objects_) {
        if (o->DestroyQueued()) continue;
        if (isPath ? MatchesPath(*o, nameOrPath) : o->Name() == nameOrPath) return o.get();
    }
    return nullptr;
}

std::vector<SceneObject*> Scene::FindAllWithTag(std::string_view tag) const {
    std::vector<SceneObject*> out;
    for (const auto& o : objects_)
        if (!o->DestroyQueued() && o->ActiveInHierarchy() && o->CompareTag(tag))
            out.push_back(o.get());
    return out;
}

void Scene::GoLive() {
    if (live_) return;
    // Set before the hooks run: a component that one of them attaches to an active object gets its
    // hooks at once in Attach, and the created_ and wasEnabled_ checks below keep it from getting
    // them twice.
    live_ = true;
    BeginTraversal();
    // Every OnCreated before any OnEnabled, so builder-wired references are all published.
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        SceneObject& o = *objects_[i];
        if (o.DestroyQueued() || !o.ActiveInHierarchy()) continue;
        for (std::size_t j = 0; j < o.components_.size(); ++j) {
            Component& c = *o.components_[j];
            if (c.created_ || c.destroyQueued_) continue;
            c.created_ = true;
            hooksDirty_ = true;
            c.OnCreated();
        }
    }
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        SceneObject& o = *objects_[i];
        if (o.DestroyQueued() || !o.ActiveInHierarchy()) continue;
        for (std::size_t j = 0; j < o.components_.size(); ++j) {
            Component& c = *o.components_[j];
            // State is read afresh here, since an OnCreated above may have disabled, deactivated
            // or destroyed this component.
            if (!c.created_ || c.wasEnabled_ || !c.enabled_ || c.destroyQueued_) continue;
            c.wasEnabled_ = true;
            c.OnEnabled();
        }
    }
    EndTraversal();
}

const Scene::HookLists& Scene::RebuildHooks() {
    hooksDirty_ = false;
    // clear() keeps each vector's capacity, so a rebuild seldom needs to allocate.
    hooks_.unstarted.clear();
    hooks_.frame.clear();
    hooks_.physicsStep.clear();
    hooks_.afterFrame.clear();
    for (const auto& o : objects_) {
        if (o->DestroyQueued()) continue;
        for (const auto& c : o->components_) {
            // Disabled and inactive components are listed too; only creation and destruction
            // decide membership.
            if (c->destroyQueued_ || !c->created_) continue;
            if (!c->started_) hooks_.unstarted.push_back(c.get());
            if (c->hooks_ & kHookFrame) hooks_.frame.push_back(c.get());
            if (c->hooks_ & kHookPhysicsStep) hooks_.physicsStep.push_back(c.get());
            if (c->hooks_ & kHookAfterFrame) hooks_.afterFrame.push_back(c.get());
        }
    }
    return hooks_;
}

void Scene::SetPhysics(std::unique_ptr<PhysicsWorld> world) {
    physics_ = std::move(world);
}
void Scene::SetPhysics2D(std::unique_ptr<PhysicsWorld2D> world) {
    physics2D_ = std::move(world);
}

void Scene::ForEachComponent(const std::function<void(Component&)>& fn) {
    BeginTraversal();
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        SceneObject& o = *objects_[i];
        if (o.DestroyQueued()) continue;
        for (std::size_t j = 0; j < o.components_.size(); ++j) {
            Component& c = *o.components_[j];
            if (!c.destroyQueued_) fn(c);
        }
    }
    EndTraversal();
}

void Scene::QueueDestroy(SceneObject& object) {
    if (object.destroyQueued_ || tearingDown_) return;
    Transform::NoteStructureChange();
    // Mark the whole subtree at once so lookups and handles see it gone immediately.
    std::function<void(SceneObject&)> mark = [&](SceneObject& o) {
        o.destroyQueued_ = true;
        o.MarkDead();
        for (auto& c : o.components_) {
            c->MarkDead();
            // Only the cached activity is cleared. wasEnabled_ stays as it was, because
            // FlushDestroyed reads it to tell which components are still owed an OnDisabled.
            c->hierarchyActive_ = false;
        }
        for (Transform* child : o.transform().Children()) mark(child->Owner());
    };
    // Hooks need the pre-destruction activity, so record who was enabled before marking.
    pendingObjects_.push_back(&object);
    mark(object);
    // Outside any traversal the object is freed before this returns, so the caller's reference
    // must not be used afterwards. Inside one, it lasts until the outermost EndTraversal.
    if (traversal_ == 0) FlushDestroyed();
}

void Scene::QueueDestroy(Component& component) {
    if (component.destroyQueued_ || tearingDown_) return;
    Transform::NoteStructureChange();
    component.destroyQueued_ = true;
    component.MarkDead();
    pendingComponents_.push_back(&component);
    if (traversal_ == 0) FlushDestroyed();
}

void Scene::FlushDestroyed() {
    // The hooks below may queue further destructions; the loop repeats until a pass leaves both
    // lists empty.
    while (!pendingComponents_.empty() || !pendingObjects_.empty()) {
        hooksDirty_ = true;
        // Keeps a Destroy called from a hook from flushing recursively: it only adds to the
        // pending lists, which the next pass takes up.
        ++traversal_;
        auto components = std::move(pendingComponents_);
        pendingComponents_.clear();
        for (Component* c : components) {
            if (c->wasEnabled_) {
                c->wasEnabled_ = false;
                c->OnDisabled();
            }
            c->StopAllRoutines();
            if (c->created_) c->OnDestroyed();
        }
        // Taken after the component hooks, so objects those hooks queued already go in this pass.
        auto objectsToGo = std::move(pendingObjects_);
        pendingObjects_.clear();
        std::vector<SceneObject*> doomed;
        // Lists each object ahead of its children, so a parent's last hooks run before those of
        // its descendants.
        std::function<void(SceneObject&)> collect = [&](SceneObject& o) {
            doomed.push_back(&o);
            for (Transform* child : o.transform().Children()) collect(child->Owner());
        };
        for (SceneObject* o : objectsToGo) collect(*o);
        for (SceneObject* o : doomed)
            for (auto& c : o->components_) {
                if (c->wasEnabled_) {
                    c->wasEnabled_ = false;
                    c->OnDisabled();
                }
                c->StopAllRoutines();
                if (c->created_) c->OnDestroyed();
            }
        --traversal_;
        // Release memory: components first, then objects (children before their parents).
        for (Component* c : components) {
            auto& list = c->owner_->components_;
            std::erase_if(list, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
        }
        // Only the top of each destroyed subtree needs unlinking, from a parent that may live on;
        // the links below it vanish with the subtree.
        for (SceneObject* o : objectsToGo)
            if (Transform* parent = o->transform().Parent())
                std::erase(parent->children_, &o->transform());
        std::erase_if(objects_, [&](const std::unique_ptr<SceneObject>& p) {
            return std::find(doomed.begin(), doomed.end(), p.get()) != doomed.end();
        });
    }
}

void Destroy(SceneObject& object) {
    object.Destroy();
}
void Destroy(Component& component) {
    // A component that is not attached to an object has no scene to queue it and is left alone.
    if (SceneObject* o = component.OwnerOrNull()) o->GetScene().QueueDestroy(component);
}

}  // namespace patrol
