#include "platform/Engine.h"

#include <algorithm>
#include <cassert>

#include "platform/AdNetwork.h"
#include "platform/AnalyticsSink.h"
#include "platform/Application.h"
#include "platform/Audio.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/PushService.h"
#include "platform/Random.h"
#include "platform/Render.h"
#include "platform/Settings.h"
#include "platform/Tween.h"
#include "platform/Ui.h"

namespace patrol {

namespace {
// A function-local static is built on first use, so a factory can be set before main and before
// any Engine exists. It also outlives each Engine, and the next one uses it again.
Engine::PhysicsFactory& World3DFactory() {
    static Engine::PhysicsFactory f;
    return f;
}
Engine::Physics2DFactory& World2DFactory() {
    static Engine::Physics2DFactory f;
    return f;
}
}  // namespace

// ---------------- Time ----------------

float Time::unscaledDeltaTime() {
    return Engine::Get().Clock().unscaledDeltaTime;
}
float Time::timeScale() {
    return Engine::Get().Clock().timeScale;
}
void Time::SetTimeScale(float scale) {
    Engine::Get().Clock().timeScale = std::max(scale, 0.f);
}
double Time::time() {
    return Engine::Get().Clock().time;
}
double Time::unscaledTime() {
    return Engine::Get().Clock().unscaledTime;
}
std::uint64_t Time::frameCount() {
    return Engine::Get().Clock().frameCount;
}

// ---------------- SceneManager ----------------

void SceneManager::Register(int buildIndex, std::string name, Builder builder) {
    // Registering a build index again replaces its name and builder.
    registered_[buildIndex] = {std::move(name), std::move(builder)};
}

// A linear search in ascending build index, so if two scenes share a name the lowest index wins.
std::optional<int> SceneManager::IndexOf(std::string_view name) const {
    for (const auto& [index, entry] : registered_)
        if (entry.name == name) return index;
    return std::nullopt;
}

std::optional<std::string> SceneManager::NameOf(int buildIndex) const {
    auto it = registered_.find(buildIndex);
    if (it == registered_.end()) return std::nullopt;
    return it->second.name;
}

void SceneManager::LoadScene(std::string_view name) {
    if (auto index = IndexOf(name)) return LoadScene(*index);
    Log::Error("Scene '" + std::string(name) + "' couldn't be loaded because it is not registered");
}

void SceneManager::LoadScene(int buildIndex) {
    if (!registered_.count(buildIndex)) {
        Log::Error("Scene with build index " + std::to_string(buildIndex) +
                   " couldn't be loaded because it is not registered");
        return;
    }
    // The latest request wins: a background load still under way is dropped, and its handle, if
    // the caller kept it, never reaches isDone.
    async_.reset();
    pending_ = buildIndex;
}

std::shared_ptr<AsyncLoad> SceneManager::LoadSceneAsync(std::string_view name) {
    if (auto index = IndexOf(name)) return LoadSceneAsync(*index);
    Log::Error("Scene '" + std::string(name) + "' couldn't be loaded because it is not registered");
    return nullptr;
}

std::shared_ptr<AsyncLoad> SceneManager::LoadSceneAsync(int buildIndex) {
    if (!registered_.count(buildIndex)) {
        Log::Error("Scene with build index " + std::to_string(buildIndex) +
                   " couldn't be loaded because it is not registered");
        return nullptr;
    }
    // Replaces an earlier background load and an immediate one not yet applied. The handle is
    // shared with the caller, so the load goes on even if the caller drops it.
    async_ = std::make_shared<AsyncLoad>();
    async_->buildIndex = buildIndex;
    async_->framesLeft = kBackgroundLoadFrames;
    pending_.reset();
    return async_;
}

SceneObject* SceneManager::Find(std::string_view nameOrPath) const {
    return active_ ? active_->Find(nameOrPath) : nullptr;
}

bool SceneManager::ApplyDue() {
    if (async_ && !pending_) {
        if (async_->framesLeft > 0) {
            --async_->framesLeft;
            async_->progress = 0.9f *
                               static_cast<float>(kBackgroundLoadFrames - async_->framesLeft) /
                               static_cast<float>(kBackgroundLoadFrames);
        }
        if (async_->framesLeft == 0 && async_->allowSceneActivation) pending_ = async_->buildIndex;
    }
    if (!pending_) return false;
    const int index = *pending_;
    pending_.reset();
    auto finished = std::move(async_);
    async_.reset();

    // The old scene goes first, still active while its hooks run: they must not see the new
    // scene, and what they ask of the active scene is answered by the old one.
    if (active_) active_->TearDown();
    active_.reset();
    Engine& engine = Engine::Get();
    engine.Tweens().Clear();
    auto& entry = registered_.at(index);
    active_ = std::make_unique<Scene>(entry.name, index);
    ++loads_;
    engine.PrepareScene(*active_);
    entry.builder(*active_);
    active_->GoLive();
    if (finished) {
        finished->progress = 1.f;
        finished->isDone = true;
    }
    return true;
}

void SceneManager::Unload() {
    // Pending loads are dropped after the teardown, which also discards any load that a teardown
    // hook asks for.
    if (active_) active_->TearDown();
    active_.reset();
    pending_.reset();
    async_.reset();
}

// ---------------- Engine ----------------

Engine::Engine(EngineOptions options) : options_(std::move(options)) {
    assert(!current_ && "one Engine per process: destroy the previous one first");
    current_ = this;
    const bool onDisk = !options_.dataDir.empty();
    if (onDisk) {
        std::error_code ec;
        std::filesystem::create_directories(options_.dataDir, ec);
    }
    log_ = std::make_unique<patrol::Log>(onDisk && options_.persistLog
                                             ? options_.dataDir / "patrol-haul.log"
                                             : std::filesystem::path{});
    // Before the settings: a store that cannot be saved to shows a notice at open.
    app_ = std::make_unique<Application>(options_.assetsDir, options_.headless);
    settings_ = std::make_unique<patrol::Settings>(options_.dataDir);
    random_ = std::make_unique<patrol::Random>(options_.seed.value_or(0x5eedULL));
    tweens_ = std::make_unique<TweenSystem>();
    ui_ = std::make_unique<UiSystem>();
    input_ = std::make_unique<patrol::Input>();
    audio_ = std::make_unique<AudioSystem>();
    render_ = std::make_unique<RenderRegistry>();
    ads_ = std::make_unique<LocalAdNetwork>();
    analytics_ = std::make_unique<AnalyticsSink>(onDisk ? options_.dataDir / "analytics.jsonl"
                                                        : std::filesystem::path{});
    push_ = std::make_unique<PushService>(onDisk ? options_.dataDir / "inbox"
                                                 : std::filesystem::path{});
}

Engine::~Engine() {
    // Scene hooks may still reach the subsystems; unload while they exist.
    scenes_.Unload();
    calls_.clear();
    routineOwners_.clear();
    // Every write on disk while the log and the screen can still be told how it went.
    settings_->Flush();
    current_ = nullptr;
}

// Destroys the previous network, so references obtained from Ads() dangle, and a call from within
// that network's own Advance would destroy it while it runs. The new network must not be null,
// since Frame calls it without a check.
void Engine::SetAdNetwork(std::unique_ptr<AdNetwork> network) {
    ads_ = std::move(network);
}

// Only scenes prepared afterwards use the new factories; the active scene keeps its worlds. An
// empty factory leaves new scenes without that world, which Frame allows for.
void Engine::SetPhysicsFactories(PhysicsFactory world3D, Physics2DFactory world2D) {
    World3DFactory() = std::move(world3D);
    World2DFactory() = std::move(world2D);
}

void Engine::PrepareScene(Scene& scene) {
    // A new scene's worlds start stepping on its first frame: time the old scene left unstepped
    // would set the new one's steps off by up to a step against its frames, so the same play
    // would end differently depending on what ran before.
    clock_.accumulator = 0.0;
    if (World3DFactory()) scene.SetPhysics(World3DFactory()());
    if (World2DFactory()) scene.SetPhysics2D(World2DFactory()());
}

template <void (Component::*Hook)()>
void Engine::RunHook(std::vector<Component*> Scene::HookLists::*list) {
    Scene* scene = scenes_.Active();
    if (!scene) return;
    const std::vector<Component*>& components = scene->Hooks().*list;
    if (components.empty()) return;
    scene->BeginTraversal();
    // The list stays valid for this traversal: destruction is deferred until it ends, and
    // components created meanwhile join the next pass.
    // Only Hooks() rebuilds the list, and nothing calls it during the pass.
    for (Component *const *it = components.data(), *const *end = it + components.size(); it != end;
         ++it) {
        Component& c = **it;
        if (c.started_ && c.enabled_ && c.hierarchyActive_ && !c.destroyQueued_) (c.*Hook)();
    }
    scene->EndTraversal();
}

// The numbered steps are those of the frame order at Engine::Frame in Engine.h; change both.
void Engine::Frame(float unscaledSeconds) {
    if (tap_) tap_->BeforeFrame(*this, unscaledSeconds);
    // 0. clock
    clock_.frameCount += 1;
    clock_.unscaledDeltaTime = unscaledSeconds;
    clock_.deltaTime = unscaledSeconds * clock_.timeScale;
    clock_.unscaledTime += unscaledSeconds;
    clock_.time += clock_.deltaTime;

    // 1. scene load
    scenes_.ApplyPending();
    Scene* scene = scenes_.Active();

    // 2. first frames
    if (scene && !scene->Hooks().unstarted.empty()) {
        scene->BeginTraversal();
        bool startedAny = false;
        // The list itself, by index and up to its length now, not a copy: a disabled component
        // stays in it frame after frame. Components created by these hooks only mark the lists
        // stale (they start next frame), and nothing rebuilds the lists during the pass.
        const std::vector<Component*>& unstarted = scene->Hooks().unstarted;
        for (std::size_t i = 0, n = unstarted.size(); i < n; ++i) {
            Component* c = unstarted[i];
            if (c->started_ || c->destroyQueued_ || !c->IsActiveAndEnabled()) continue;
            c->started_ = true;
            startedAny = true;
            c->OnFirstFrame();
        }
        if (startedAny) scene->MarkHooksDirty();
        scene->EndTraversal();
    }

    // 3. physics at the fixed step, from the accumulated scaled time
    clock_.accumulator += clock_.deltaTime;
    while (clock_.accumulator + 1e-9 >= Clock::kFixedStep) {
        clock_.accumulator -= Clock::kFixedStep;
        clock_.fixedTime += Clock::kFixedStep;
        clock_.inFixedStep = true;
        if (scene) {
            RunHook<&Component::OnPhysicsStep>(&Scene::HookLists::physicsStep);
            scene->BeginTraversal();
            if (PhysicsWorld* w = scene->Physics()) w->Step(Clock::kFixedStep);
            if (PhysicsWorld2D* w = scene->Physics2D()) w->Step(Clock::kFixedStep);
            scene->EndTraversal();
        }
        clock_.inFixedStep = false;
    }

    // 4. pointer and key events
    if (scene && !ui_->Queue().empty()) {
        scene->BeginTraversal();
        ui_->Dispatch();
        scene->EndTraversal();
    }

    // 5. frame hooks
    RunHook<&Component::OnFrame>(&Scene::HookLists::frame);

    // 6. delayed calls, ad callbacks, push messages, then routines
    // (Each list is asked inline first: nearly every frame has none of them.)
    if (scene) scene->BeginTraversal();
    if (!calls_.empty()) RunDelayedCalls();
    ads_->Advance(clock_.deltaTime);
    push_->Advance();
    if (!routineOwners_.empty()) ResumeRoutines(false);
    if (scene) scene->EndTraversal();

    // 7. tweens
    if (tweens_->Count() > 0) {
        if (scene) scene->BeginTraversal();
        tweens_->Advance(clock_.deltaTime);
        if (scene) scene->EndTraversal();
    }

    // 8. after-frame hooks
    RunHook<&Component::OnAfterFrame>(&Scene::HookLists::afterFrame);

    // 9. end-of-frame routines
    if (!routineOwners_.empty()) {
        if (scene) scene->BeginTraversal();
        ResumeRoutines(true);
        if (scene) scene->EndTraversal();
    }

    // 10. audio, input edges (each step's EndTraversal has flushed its destructions), what
    // the settings store's writing thread has to say
    if (!audio_->Sources().empty()) audio_->Advance(unscaledSeconds);
    input_->EndFrame();
    settings_->DeliverReports();
    if (tap_) tap_->AfterFrame(*this);
}

void Engine::RunFrames(int frames, float unscaledSeconds) {
    for (int i = 0; i < frames; ++i) Frame(unscaledSeconds);
}

void Engine::ScheduleCall(Component& target, std::string_view operation, float seconds,
                          float repeatSeconds) {
    // A name the class does not register can never run: refused now, where the caller is.
    if (!target.GetType().FindOperation(operation)) {
        Log::Error("Trying to Invoke method: " + target.GetType().Name() + "." +
                   std::string(operation) + " couldn't be called.");
        return;
    }
    DelayedCall call;
    call.target = target;
    call.operation = std::string(operation);
    // A negative delay counts as 0. A call scheduled with 0 from an OnFrame hook runs in step 6 of
    // the same frame; scheduled from another delayed call or a later step, it waits for the next
    // frame.
    call.due = clock_.time + std::max(0.0, static_cast<double>(seconds));
    call.repeat = std::max(repeatSeconds, 0.f);
    call.order = ++callOrder_;
    calls_.push_back(std::move(call));
}

// Only marks the entries, because RunDelayedCalls may be holding indices into the vector. They
// still count in PendingCallCount until its next sweep. Without an operation, all calls of the
// target are cancelled.
void Engine::CancelCalls(const Component& target, std::optional<std::string_view> operation) {
    for (auto& c : calls_)
        if (c.target.Get() == &target && (!operation || c.operation == *operation))
            c.cancelled = true;
}

bool Engine::HasCall(const Component& target, std::string_view operation) const {
    return std::any_of(calls_.begin(), calls_.end(), [&](const DelayedCall& c) {
        return !c.cancelled && c.target.Get() == &target && c.operation == operation;
    });
}

void Engine::RunDelayedCalls() {
    if (calls_.empty()) return;
    const double now = clock_.time;
    std::vector<std::size_t> due;
    for (std::size_t i = 0; i < calls_.size(); ++i)
        if (!calls_[i].cancelled && calls_[i].due <= now + 1e-9) due.push_back(i);
    // Equal due times fall back to the scheduling order, which std::sort alone would not preserve.
    std::sort(due.begin(), due.end(), [&](std::size_t a, std::size_t b) {
        if (calls_[a].due != calls_[b].due) return calls_[a].due < calls_[b].due;
        return calls_[a].order < calls_[b].order;
    });
    // Copy what each call needs first: a call may schedule more (the vector reallocates).
    struct Ready {
        std::size_t index;
        Ref<Component> target;
        std::string operation;
    };
    std::vector<Ready> ready;
    ready.reserve(due.size());
    for (std::size_t i : due) ready.push_back({i, calls_[i].target, calls_[i].operation});
    for (const Ready& r : ready) {
        // Looked up afresh for each call and not used after CallOperation, which may grow the
        // vector and leave this reference dangling. The index itself stays good, since entries are
        // erased only after the loop.
        DelayedCall& call = calls_[r.index];
        if (call.cancelled) continue;  // cancelled by an earlier call this frame
        // Settled before the operation runs, so a one-shot call no longer shows in HasCall and can
        // schedule itself again. A repeat counts from the due time, not from now: due at 1.5 with
        // a repeat of 2 gives 3.5, then 5.5, however late the frames fall. Each entry runs at most
        // once per frame.
        if (call.repeat > 0.f)
            call.due += call.repeat;
        else
            call.cancelled = true;
        Component* c = r.target.Get();
        if (!c) continue;
        if (!c->CallOperation(r.operation))
            Log::Error("Trying to Invoke method: " + c->GetType().Name() + "." + r.operation +
                       " couldn't be called.");
    }
    std::erase_if(calls_, [](const DelayedCall& c) { return c.cancelled || !c.target; });
}

void Engine::ListRoutineOwner(Component& owner) {
    // Does not look for duplicates: an owner listed twice would be resumed twice per pass, so the
    // caller lists it only when it is not listed yet.
    routineOwners_.push_back(owner);
}

void Engine::ResumeRoutines(bool endOfFrame) {
    // Owners listed during this pass wait for the next one (their routines already ran once).
    const std::size_t count = routineOwners_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = routineOwners_[i].Get();
        if (!c) continue;
        // An owner with no routines left is blanked, not erased, so the remaining indices hold.
        // The sweep below removes it together with owners that have been destroyed.
        if (!c->ResumeRoutines(endOfFrame)) routineOwners_[i] = nullptr;
    }
    std::erase_if(routineOwners_, [](const Ref<Component>& r) { return !r; });
}

}  // namespace patrol
