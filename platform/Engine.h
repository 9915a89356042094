#pragma once

#include <cassert>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Ref.h"
#include "platform/Scene.h"

namespace patrol {

class Component;
class Engine;
class TweenSystem;
class UiSystem;
class Input;
class AudioSystem;
class RenderRegistry;
class Settings;
class Log;
class Random;
class Application;
class AdNetwork;
class AnalyticsSink;
class PushService;

// Frame time, fixed step and game time. The scaled clock is the only source of game time.
class Clock {
public:
    static constexpr float kFixedStep = 0.02f;  // s, physics step

    float deltaTime = 0.f;          // s, scaled duration of the current frame
    float unscaledDeltaTime = 0.f;  // s
    float timeScale = 1.f;          // global multiplier, >= 0
    double time = 0.0;              // s, scaled time since start (end of the current frame)
    double unscaledTime = 0.0;      // s
    double fixedTime = 0.0;         // s, scaled time of the last physics step
    std::uint64_t frameCount = 0;   // frames started so far
    bool inFixedStep = false;       // true while physics-step hooks run
    double accumulator = 0.0;       // s of scaled time not yet consumed by physics steps
};

// Static access to the running engine's clock, for game code.
namespace Time {
inline float deltaTime();  // inline, below Engine: movers ask every frame
float unscaledDeltaTime();
// Inline: physics hooks ask on every step, and it never changes.
inline float fixedDeltaTime() {
    return Clock::kFixedStep;
}
float timeScale();
void SetTimeScale(float scale);
double time();
double unscaledTime();
std::uint64_t frameCount();
}  // namespace Time

// Handle of a background scene load.
struct AsyncLoad {
    float progress = 0.f;  // 0 to 1; 0.9 while ready and waiting for activation
    bool isDone = false;   // the new scene is active
    bool allowSceneActivation = true;
    int buildIndex = -1;
    int framesLeft = 0;  // simulated loading work still to do
};

class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;
    static constexpr int kBackgroundLoadFrames = 6;

    void Register(int buildIndex, std::string name, Builder builder);
    std::optional<int> IndexOf(std::string_view name) const;
    std::optional<std::string> NameOf(int buildIndex) const;
    int SceneCount() const { return static_cast<int>(registered_.size()); }

    // Replace the current scene at the start of the next frame. An unknown scene is logged
    // as an error and ignored.
    void LoadScene(std::string_view name);
    void LoadScene(int buildIndex);
    // Load in the background; the scene replaces the current one when ready (a few frames),
    // unless activation is held back.
    std::shared_ptr<AsyncLoad> LoadSceneAsync(std::string_view name);
    std::shared_ptr<AsyncLoad> LoadSceneAsync(int buildIndex);

    Scene* Active() const { return active_.get(); }
    int ActiveBuildIndex() const { return active_ ? active_->BuildIndex() : -1; }
    bool LoadPending() const { return pending_.has_value(); }
    // Scenes made active so far; a change tells a new scene (even one with the same name).
    std::uint64_t Loads() const { return loads_; }

    // Objects and components across the loaded scenes (one scene is loaded at a time).
    SceneObject* Find(std::string_view nameOrPath) const;
    template <class T>
    T* FindFirst(bool includeInactive = false) const {
        return active_ ? active_->FindFirst<T>(includeInactive) : nullptr;
    }

    // Applies a due scene change; returns true when a new scene became active. Inline: every
    // frame asks, and almost every frame has no change coming.
    bool ApplyPending() { return (pending_ || async_) && ApplyDue(); }
    void Unload();

private:
    struct Entry {
        std::string name;
        Builder builder;
    };
    std::map<int, Entry> registered_;
    bool ApplyDue();

    std::optional<int> pending_;
    std::shared_ptr<AsyncLoad> async_;
    std::unique_ptr<Scene> active_;
    std::uint64_t loads_ = 0;
};

// Sees every frame from outside the game: a recording of the player's input, or a replay that
// puts recorded input in place of the live one. BeforeFrame runs ahead of step 0 of the frame,
// AfterFrame after step 10.
class FrameTap {
public:
    virtual ~FrameTap() = default;
    virtual void BeforeFrame(Engine& engine, float unscaledSeconds) = 0;
    virtual void AfterFrame(Engine& engine) = 0;
};

struct EngineOptions {
    std::filesystem::path dataDir;    // settings, log and analytics files; created if missing
    std::filesystem::path assetsDir;  // shipped assets
    std::optional<std::uint64_t> seed;
    bool headless = true;
    bool persistLog = true;  // also append the log to dataDir/patrol-haul.log
};

// The runtime: one per process. Owns the clock, the loaded scene and every subsystem the
// game reaches through the static facades (Time, Settings, Log, ...).
class Engine {
public:
    explicit Engine(EngineOptions options);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Inline: game code reaches the clock and the subsystems through it many times a frame.
    static Engine& Get() {
        assert(current_ && "no Engine is running: construct one first (tests: EngineFixture)");
        return *current_;
    }
    static Engine* TryGet() { return current_; }

    // One frame of `unscaledSeconds` wall time. This is the frame order; the other notes about
    // it point here, and tests/platform/LifecycleTest.cpp pins it.
    //
    //  0. the clock: frame count, unscaled and scaled frame time, game time
    //  1. scene load, when one is pending (or a background load is ready and allowed to
    //     activate): the old scene, still the active one, gives OnDisabled to its enabled
    //     components, then OnDestroyed to all of them, and goes; tweens are cleared; the new
    //     scene is built, then OnCreated runs for all its components and OnEnabled for the
    //     enabled ones on active objects
    //  2. OnFirstFrame of every active, enabled component that has not had it
    //  3. physics, while the accumulated scaled time holds a fixed step (0.02 s): OnPhysicsStep
    //     hooks, then the 3D and 2D world steps, which deliver the trigger and collision reports
    //  4. pointer and key events queued since the last frame (pointer down/up, clicks)
    //  5. OnFrame hooks
    //  6. due delayed calls (by due time, then by order of scheduling); the ad network's due
    //     callbacks; the push service (continuations, tokens, inbox); then the routines
    //     waiting on Wait, WaitRealtime or NextFrame
    //  7. tweens
    //  8. OnAfterFrame hooks
    //  9. routines waiting on EndOfFrame
    // 10. audio advances; the input forgets this frame's key-down and key-up edges; the
    //     settings store reports what its writing thread did (log lines, notices)
    //
    // Destruction. Destroy() marks the object or component gone at once: its handles read
    // empty and lookups skip it. Each of steps 1 to 9 runs inside a traversal of the scene
    // (Scene::BeginTraversal/EndTraversal); a destroy inside one is queued, and the
    // EndTraversal that closes the step flushes it (OnDisabled, then OnDestroyed). So an
    // object destroyed by an OnFrame hook is gone before step 6, not at the end of the frame.
    // Outside every traversal (between frames, from the console) it is destroyed at once.
    // Deactivating an object or disabling a component calls OnDisabled at once and ends its
    // routines. A component added to an object of a running scene gets OnCreated and
    // OnEnabled at once.
    void Frame(float unscaledSeconds);
    void RunFrames(int frames, float unscaledSeconds = 1.f / 60.f);

    const EngineOptions& Options() const { return options_; }
    // The subsystems, each named for what it is; where that is also its class's name, the
    // class is written qualified inside Engine (`patrol::Log`).
    patrol::Clock& Clock() { return clock_; }
    SceneManager& Scenes() { return scenes_; }
    TweenSystem& Tweens() { return *tweens_; }
    UiSystem& Ui() { return *ui_; }
    patrol::Input& Input() { return *input_; }
    AudioSystem& Audio() { return *audio_; }
    RenderRegistry& Render() { return *render_; }
    patrol::Settings& Settings() { return *settings_; }
    patrol::Log& Log() { return *log_; }
    patrol::Random& Random() { return *random_; }
    Application& App() { return *app_; }
    AdNetwork& Ads() { return *ads_; }
    AnalyticsSink& Analytics() { return *analytics_; }
    PushService& Push() { return *push_; }
    void SetAdNetwork(std::unique_ptr<AdNetwork> network);
    // At most one; the engine owns it. Null takes it away.
    void SetFrameTap(std::unique_ptr<FrameTap> tap) { tap_ = std::move(tap); }
    FrameTap* Tap() const { return tap_.get(); }

    // Factories for the physics worlds of each new scene (set by the physics module).
    using PhysicsFactory = std::function<std::unique_ptr<PhysicsWorld>()>;
    using Physics2DFactory = std::function<std::unique_ptr<PhysicsWorld2D>()>;
    static void SetPhysicsFactories(PhysicsFactory world3D, Physics2DFactory world2D);

    // Delayed calls (Component::Invoke). An operation the target's class does not register is
    // refused at once with an error naming class and operation.
    void ScheduleCall(Component& target, std::string_view operation, float seconds,
                      float repeatSeconds);
    void CancelCalls(const Component& target, std::optional<std::string_view> operation);
    bool HasCall(const Component& target, std::string_view operation) const;
    std::size_t PendingCallCount() const { return calls_.size(); }

    // Components with live routines, resumed in steps 6 and 9.
    void ListRoutineOwner(Component& owner);

    // Hook hit on a scene switch; the physics module and services may reset per-scene state.
    void PrepareScene(Scene& scene);

private:
    struct DelayedCall {
        Ref<Component> target;
        std::string operation;
        double due = 0.0;    // scaled time
        float repeat = 0.f;  // s; 0 = once
        std::uint64_t order = 0;
        bool cancelled = false;
    };
    void RunDelayedCalls();
    void ResumeRoutines(bool endOfFrame);
    // The hook is a template argument so the call compiles to a plain virtual call.
    template <void (Component::*Hook)()>
    void RunHook(std::vector<Component*> Scene::HookLists::*list);

    inline static Engine* current_ = nullptr;
    EngineOptions options_;
    patrol::Clock clock_;
    SceneManager scenes_;
    std::unique_ptr<patrol::Log> log_;
    std::unique_ptr<patrol::Settings> settings_;
    std::unique_ptr<patrol::Random> random_;
    std::unique_ptr<TweenSystem> tweens_;
    std::unique_ptr<UiSystem> ui_;
    std::unique_ptr<patrol::Input> input_;
    std::unique_ptr<AudioSystem> audio_;
    std::unique_ptr<RenderRegistry> render_;
    std::unique_ptr<Application> app_;
    std::unique_ptr<AdNetwork> ads_;
    std::unique_ptr<AnalyticsSink> analytics_;
    std::unique_ptr<PushService> push_;
    std::vector<DelayedCall> calls_;
    std::uint64_t callOrder_ = 0;
    std::vector<Ref<Component>> routineOwners_;
    std::unique_ptr<FrameTap> tap_;
};

inline float Time::deltaTime() {
    return Engine::Get().Clock().deltaTime;
}

}  // namespace patrol
