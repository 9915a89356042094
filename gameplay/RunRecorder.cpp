#include "gameplay/RunRecorder.h"

#include <cstdio>
#include <utility>

#include "core/LevelProgress.h"
#include "core/RunRecords.h"
#include "gameplay/Ghost.h"
#include "gameplay/PoliceGamePlay.h"
#include "gameplay/RunScore.h"
#include "gameplay/Timer.h"
#include "platform/Application.h"
#include "platform/AtomicFile.h"
#include "platform/Log.h"
#include "platform/PlayerOptions.h"
#include "platform/Random.h"
#include "platform/SceneObject.h"
#include "platform/Settings.h"
#include "platform/Ui.h"

namespace patrol {

namespace {

constexpr float kFrameSeconds = 1.f / 60.f;

ClockState Save(const Clock& c) {
    return {c.time, c.unscaledTime, c.fixedTime, c.accumulator, c.frameCount, c.timeScale};
}

void Restore(Clock& c, const ClockState& s) {
    c.time = s.time;
    c.unscaledTime = s.unscaledTime;
    c.fixedTime = s.fixedTime;
    c.accumulator = s.accumulator;
    c.frameCount = s.frameCount;
    c.timeScale = s.timeScale;
}

PoliceGamePlay* Mission(Engine& engine) {
    PoliceGamePlay* c = PoliceGamePlay::gamePlayScript.Get();
    const Scene* scene = engine.Scenes().Active();
    if (!c || !scene || scene->Name() != "PoliceGamePlay") return nullptr;
    return c;
}

void SetText(SceneObject* panel, std::string_view child, const std::string& text) {
    SceneObject* o = panel ? panel->FindChild(child) : nullptr;
    if (Text* t = o ? o->GetComponent<Text>() : nullptr) t->text = text;
}

}  // namespace

FileWriter::FileWriter() : thread_([this] { Run(); }) {}

FileWriter::~FileWriter() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void FileWriter::Write(std::filesystem::path path, std::string bytes) {
    {
        std::lock_guard lock(mutex_);
        queue_.emplace_back(std::move(path), std::move(bytes));
    }
    wake_.notify_one();
}

void FileWriter::Flush() {
    std::unique_lock lock(mutex_);
    done_.wait(lock, [this] { return queue_.empty() && !busy_; });
}

void FileWriter::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
        if (queue_.empty()) return;  // stopping, and everything is written
        auto [path, bytes] = std::move(queue_.front());
        queue_.pop_front();
        busy_ = true;
        lock.unlock();
        std::string error;
        // The log belongs to the frame thread: a failure goes to standard error.
        if (!WriteFileAtomically(path, bytes, error))
            std::fprintf(stderr, "patrol-haul: cannot write %s: %s\n", path.c_str(), error.c_str());
        lock.lock();
        busy_ = false;
        if (queue_.empty()) done_.notify_all();
    }
}

RunRecorder::RunRecorder(std::filesystem::path dataDir) : dataDir_(std::move(dataDir)) {
    // A run being written when the game was killed leaves its temporary file; it was never
    // renamed into place, so nothing refers to it.
    if (dataDir_.empty()) return;
    std::error_code ec;
    const std::filesystem::path runs = RunRecords::LastRunPath(dataDir_).parent_path();
    for (const auto& entry : std::filesystem::directory_iterator(runs, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(".") && name.find(".replay.") != std::string::npos &&
            entry.is_regular_file(ec))
            std::filesystem::remove(entry.path(), ec);
    }
}

RunRecorder* RunRecorder::Of(Engine& engine) {
    return dynamic_cast<RunRecorder*>(engine.Tap());
}

void RunRecorder::Replay(RunFile run) {
    std::string error;
    auto frames = TapeReader::Decode(run.tape, run.frames, error);
    if (!frames) {
        Log::Error("RunRecorder: the replay cannot be played: " + error);
        return;
    }
    if (state_ == State::Recording) state_ = State::Idle;  // the mission being left is dropped
    frames_ = std::move(*frames);
    replay_ = std::move(run);
    nextFrame_ = 0;
    overrunFrames_ = 0;
    replayProgress_ = Progress();
    replayOver_ = false;
    replayLine_.clear();
    state_ = State::Armed;
}

float RunRecorder::NextFrameSeconds() const {
    if (state_ == State::Replaying && nextFrame_ < frames_.size())
        return frames_[nextFrame_].seconds;
    return kFrameSeconds;
}

void RunRecorder::StopReplay() {
    if (!Replaying()) return;
    state_ = State::Idle;
    replayOver_ = true;
    if (replayLine_.empty() && replay_)
        replayLine_ = MissionLine(replay_->mode, replay_->level, "timedout",
                                  replayProgress_.Seconds(), replayProgress_.countdown);
    if (Engine* e = Engine::TryGet()) e->Input().Clear();
}

bool RunRecorder::Advance(Progress& p, PoliceGamePlay& mission) {
    if (p.decided) return false;
    if (!p.started) {
        if (!mission.levelStarted) return false;
        p.started = true;
        p.countdown = mission.timerScript ? mission.timerScript->time : 0.f;
        return false;
    }
    const std::string phase = mission.Phase();
    // The clock of the run stops with the first frame that is no longer play: the bar full,
    // the water, the traffic or the countdown.
    if (!p.stopped) {
        ++p.frames;
        if (phase == "playing") ++p.playFrames;
        if (phase == "playing" || phase == "paused") return false;
        p.stopped = true;
        p.timeLeft = mission.timerScript ? mission.timerScript->time : 0.f;
    }
    // A completion waits for its panel (a crash meanwhile still loses).
    if (phase != "won" && phase != "lost" && phase != "timedout") return false;
    p.outcome = phase;
    p.decided = true;
    return true;
}

void RunRecorder::CallBeforeNextFrame(std::string operation) {
    if (!Replaying()) calls_.push_back(std::move(operation));
}

namespace {
// Calls that are what reached the UI between frames: a press of the object at a path, and a
// pointer event delivered at once (the console's fingers); floats in hexadecimal, exactly.
constexpr std::string_view kPress = "press ";
constexpr std::string_view kPointer = "pointer ";

std::string AsCall(const UiSystem::Delivered& d) {
    if (!d.path.empty()) return std::string(kPress) + d.path;
    char text[96];
    std::snprintf(text, sizeof text, "%d %a %a %d", static_cast<int>(d.pointer.action),
                  static_cast<double>(d.pointer.position.x),
                  static_cast<double>(d.pointer.position.y), d.pointer.pointerId);
    return std::string(kPointer) + text;
}

void Deliver(Engine& engine, Scene& scene, const std::string& call) {
    scene.BeginTraversal();
    if (call.starts_with(kPress)) {
        if (SceneObject* o = scene.Find(call.substr(kPress.size()))) engine.Ui().Press(*o);
    } else {
        int action = 0, id = 0;
        double x = 0.0, y = 0.0;
        if (std::sscanf(call.c_str() + kPointer.size(), "%d %la %la %d", &action, &x, &y, &id) ==
                4 &&
            action >= 0 && action <= 2) {
            engine.Ui().QueuePointer(static_cast<UiSystem::PointerAction>(action),
                                     {static_cast<float>(x), static_cast<float>(y)}, id);
            engine.Ui().Dispatch();
        }
    }
    scene.EndTraversal();
}

// What happened between frames, once more: the controller's operations, the presses and the
// pointer events.
void Call(Engine& engine, const std::vector<std::string>& calls) {
    PoliceGamePlay* mission = Mission(engine);
    Scene* scene = engine.Scenes().Active();
    for (const std::string& call : calls) {
        if (call.starts_with(kPress) || call.starts_with(kPointer)) {
            if (scene) Deliver(engine, *scene, call);
        } else if (mission) {
            mission->Owner().SendMessage(call);
        }
    }
}
}  // namespace

void RunRecorder::BeforeFrame(Engine& engine, float unscaledSeconds) {
    // A "Watch best" pressed between frames (the console's press) is taken here, before the
    // load it asked for; one pressed inside a frame is taken when that frame ends.
    if (auto watch = RunRecords::TakeWatchRequest()) Replay(std::move(*watch));
    if (state_ == State::Armed && engine.Scenes().LoadPending()) {
        // The replay starts where its recording started: the same clock and random rolls.
        Restore(engine.Clock(), replay_->clock);
        engine.Random().SetState(replay_->random);
        state_ = State::Replaying;
        sceneLoads_ = engine.Scenes().Loads() + 1;
    }
    if (state_ == State::Replaying) {
        if (nextFrame_ < frames_.size()) {
            const TapeFrame& frame = frames_[nextFrame_++];
            TapeReader::Apply(engine, frame);
            Call(engine, frame.calls);
        } else {
            // Past the tape: nothing is held, nothing pressed.
            engine.Input().Restore({});
            engine.Ui().ReplaceQueue({});
            ++overrunFrames_;
        }
        return;
    }
    clockBefore_ = Save(engine.Clock());
    randomBefore_ = engine.Random().GetState();
    // Copied only when it changed: most frames hold the keys of the frame before.
    frameBefore_.seconds = unscaledSeconds;
    if (engine.Input().Differs(frameBefore_.input)) frameBefore_.input = engine.Input().Snapshot();
    frameBefore_.pointers = engine.Ui().Queue();
    // A press made between frames (the console's, a game controller's) goes on the tape as a
    // call; those made inside a frame follow from the input and are dropped when it ends.
    frameBefore_.calls.clear();
    for (const UiSystem::Delivered& d : engine.Ui().TakeDelivered())
        frameBefore_.calls.push_back(AsCall(d));
    Call(engine, calls_);
    frameBefore_.calls.insert(frameBefore_.calls.end(), calls_.begin(), calls_.end());
    calls_.clear();
}

void RunRecorder::StartRecording(Engine& engine, PoliceGamePlay& mission) {
    tape_ = TapeWriter();
    run_ = RunFile();
    run_.gameVersion = RunRecords::GameVersion();
    run_.mode = mission.BuiltMode();
    run_.level = mission.currentLevel;
    run_.clock = clockBefore_;
    run_.random = randomBefore_;
    progress_ = Progress();
    sceneLoads_ = engine.Scenes().Loads();
    state_ = State::Recording;
    StartGhost(engine, mission);
}

void RunRecorder::StartGhost(Engine& engine, PoliceGamePlay& mission) const {
    if (!PlayerOptions::Current().ghost || dataDir_.empty() || !mission.mainPlayer) return;
    if (!RunRecords::HasBestRun(run_.mode, run_.level)) return;
    std::string error;
    std::optional<RunFile> best = RunRecords::LoadBestRun(run_.mode, run_.level, error);
    if (!best) {
        Log::Error("RunRecorder: no ghost: the best run cannot be read: " + error);
        return;
    }
    Scene* scene = engine.Scenes().Active();
    SceneObject* label = scene ? scene->Find("GhostSplit") : nullptr;
    Ghost::Spawn(*scene, *mission.mainPlayer, std::move(best->track),
                 label ? Ref<Text>(label->GetComponent<Text>()) : Ref<Text>());
}

void RunRecorder::Sample(PoliceGamePlay& mission) {
    // On the countdown's time: a pause adds nothing to the track, so a ghost and its splits
    // keep to the time the player is racing.
    if (!progress_.started || progress_.stopped || progress_.lastSampled == progress_.playFrames ||
        progress_.playFrames % RunTrack::kEveryFrames != 0)
        return;
    progress_.lastSampled = progress_.playFrames;
    if (!mission.mainPlayer) return;
    const Transform& t = mission.mainPlayer->transform();
    run_.track.Add({t.position(), t.rotation()});
}

void RunRecorder::AfterFrame(Engine& engine) {
    engine.Ui().TakeDelivered();
    if (auto watch = RunRecords::TakeWatchRequest()) Replay(std::move(*watch));
    PoliceGamePlay* mission = Mission(engine);
    if (state_ == State::Replaying) {
        if (!mission || engine.Scenes().Loads() != sceneLoads_) return StopReplay();
        const bool decided = Advance(replayProgress_, *mission);
        if (decided || overrunFrames_ > static_cast<int>(kOverrunSeconds * 60.f))
            EndReplay(engine, mission);
        return;
    }
    if (state_ == State::Armed) return;
    if (state_ == State::Recording && (!mission || engine.Scenes().Loads() != sceneLoads_))
        state_ = State::Idle;  // left undecided: dropped
    if (state_ == State::Idle) {
        if (!mission || engine.Scenes().Loads() == sceneLoads_ ||
            !LevelProgress::KeysFor(mission->BuiltMode()))
            return;
        StartRecording(engine, *mission);
    }
    tape_.Add(frameBefore_);
    const bool decided = Advance(progress_, *mission);
    Sample(*mission);
    if (decided) FinishRecording(*mission);
}

void RunRecorder::FinishRecording(PoliceGamePlay& mission) {
    state_ = State::Idle;
    run_.outcome = progress_.outcome;
    run_.seconds = progress_.Seconds();
    run_.countdown = progress_.countdown;
    run_.timeLeft = progress_.timeLeft;
    run_.hits = mission.hits;
    run_.frames = tape_.Frames();
    run_.tape = tape_.Finish();
    const bool won = run_.Won();
    if (won)
        run_.stars = RunScore::Stars(RunScore::KindOf(run_.mode, run_.level), run_.timeLeft,
                                     run_.countdown, run_.hits);
    std::string bytes = run_.Encode();
    lastNewBest_ = false;
    if (!dataDir_.empty()) {
        if (won) {
            // The record is in the store at once; the run file follows on the writer's thread,
            // so a kill in between can leave the older best run beside the newer record.
            lastNewBest_ =
                RunRecords::AddWin(run_.mode, run_.level, run_.stars, run_.ClockSeconds()).newBest;
            if (lastNewBest_)
                writer_.Write(RunRecords::BestRunPath(dataDir_, run_.mode, run_.level), bytes);
        }
        writer_.Write(RunRecords::LastRunPath(dataDir_), bytes);
    } else if (won) {
        lastNewBest_ = true;
    }
    // Written before anyone is told the mission's line: a script reading the line next finds
    // the file complete.
    std::string error;
    if (!recordTo_.empty() && !WriteFileAtomically(recordTo_, bytes, error))
        Log::Error("RunRecorder: cannot write " + recordTo_.string() + ": " + error);
    last_ = run_;
    if (won) ShowResults(mission, run_, lastNewBest_);
}

void RunRecorder::EndReplay(Engine& engine, PoliceGamePlay* mission) {
    Progress& p = replayProgress_;
    std::string outcome = p.outcome;
    if (!p.decided) outcome = mission ? mission->Phase() : "lost";
    if (outcome != "won" && outcome != "lost" && outcome != "timedout") outcome = "timedout";
    replayLine_ = MissionLine(replay_->mode, replay_->level, outcome, p.Seconds(), p.countdown);
    if (mission && outcome == "won") {
        RunFile shown = *replay_;
        ShowResults(*mission, shown, false);
    }
    state_ = State::Idle;
    replayOver_ = true;
    engine.Input().Clear();
}

void RunRecorder::ShowResults(PoliceGamePlay& mission, const RunFile& run, bool newBest) const {
    SceneObject* panel = mission.levelCompletePanel.Get();
    const RunRecords::Record record = RunRecords::Get(run.mode, run.level);
    SetText(panel, "Stars", RunScore::StarText(run.stars));
    SetText(panel, "RunTime",
            "Time " + RunRecords::ShownSeconds(RunRecords::Milliseconds(run.ClockSeconds())));
    SetText(panel, "BestTime",
            record.Won() ? "Best " + RunRecords::ShownSeconds(record.bestMs) : "");
    SetText(panel, "NewBest", newBest ? "New best!" : "");
    // A new best is still on the writer's queue here; Watch waits for it.
    if (SceneObject* watch = panel ? panel->FindChild("WatchBest") : nullptr)
        watch->SetActive((newBest && !dataDir_.empty()) ||
                         RunRecords::HasBestRun(run.mode, run.level));
}

}  // namespace patrol
