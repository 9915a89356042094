#pragma once

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/RunFile.h"
#include "platform/Engine.h"
#include "platform/InputTape.h"

namespace patrol {

class PoliceGamePlay;

// Writes files in the order given, each atomically, on a thread of its own, so that no frame
// waits for a disk. Whatever is queued is on disk when the writer is destroyed.
class FileWriter {
public:
    FileWriter();
    ~FileWriter();
    FileWriter(const FileWriter&) = delete;
    FileWriter& operator=(const FileWriter&) = delete;
    void Write(std::filesystem::path path, std::string bytes);
    // Waits until everything queued so far is written.
    void Flush();

private:
    void Run();
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::deque<std::pair<std::filesystem::path, std::string>> queue_;
    bool busy_ = false;
    bool stop_ = false;
    std::thread thread_;  // last: started once the rest is ready
};

// Records every mission as it is played, and plays a recorded one back.
//
// Recording: from the frame that loads the gameplay scene, each frame's input goes on a tape
// (TapeWriter), with the clock and the random state the mission started from and the player's
// track for a ghost. When the mission is decided (won, lost, timed out) the run is scored, kept
// as the data folder's last run (and as the mission's best when it is the fastest win), and
// written to the file RecordTo named, if any. A mission left undecided is dropped.
//
// Replaying: Replay() arms a run; the next gameplay scene load starts from its clock and random
// state, and its frames' input replaces the live input until the tape ends. The run is then
// decided again and its line compared with the recorded one. Nothing is recorded or scored
// meanwhile.
class RunRecorder : public FrameTap {
public:
    // `dataDir` empty: runs are kept nowhere but RecordTo's file.
    explicit RunRecorder(std::filesystem::path dataDir);

    // The recorder of the running engine; null when none is installed.
    static RunRecorder* Of(Engine& engine);

    const std::filesystem::path& DataDir() const { return dataDir_; }
    // Each run that ends is also written to `file` (empty: no such file).
    void RecordTo(std::filesystem::path file) { recordTo_ = std::move(file); }
    // Waits until the runs kept so far are on disk.
    void Flush() { writer_.Flush(); }

    // Calls the mission controller's `operation` just ahead of the next frame, and puts the call
    // on the tape, so that a replay makes it at the same moment. For what a front-end does to a
    // mission outside the controls (the window's focus lost: "Pause"). Ignored while replaying.
    void CallBeforeNextFrame(std::string operation);

    // Plays `run` from the next load of the gameplay scene on. Its mission must be stored (as
    // the level selection stores it) and the scene loaded by the caller.
    void Replay(RunFile run);
    bool Replaying() const { return state_ == State::Armed || state_ == State::Replaying; }
    // True once the armed replay's mission is decided or its tape is over and a few seconds more
    // have passed without a decision.
    bool ReplayOver() const { return replayOver_; }
    // The line the replayed run ended with ("mission 1:2 won 40.3 120"; its outcome "timedout"
    // when it never came to a decision); empty until ReplayOver.
    const std::string& ReplayLine() const { return replayLine_; }
    const std::optional<RunFile>& ReplayRun() const { return replay_; }
    // Ends a replay at once (the viewer left it).
    void StopReplay();
    // Frame length the next frame should run with: the tape's while replaying, else 1/60 s.
    float NextFrameSeconds() const;

    // The last run recorded and decided, with its score.
    const std::optional<RunFile>& LastRun() const { return last_; }
    // Whether the last decided win was the fastest so far.
    bool LastWasNewBest() const { return lastNewBest_; }

    void BeforeFrame(Engine& engine, float unscaledSeconds) override;
    void AfterFrame(Engine& engine) override;

    static constexpr float kOverrunSeconds = 10.f;  // after the tape, waiting for a decision

private:
    enum class State { Idle, Recording, Armed, Replaying };

    // What a mission is up to, shared by recording and replaying so both decide alike.
    struct Progress {
        bool started = false;  // the briefing was dismissed
        bool stopped = false;  // no longer in play: the run's time is fixed
        bool decided = false;  // won, lost or timed out
        int frames = 0;        // from the frame that started it to the one that stopped it
        int playFrames = 0;    // of those, the ones in play (not paused)
        int lastSampled = -1;  // playFrames at the track's last sample
        float countdown = 0.f;
        float timeLeft = 0.f;
        std::string outcome;
        float Seconds() const { return static_cast<float>(frames) * (1.f / 60.f); }
    };
    // Steps `p` after a frame; true when it became decided in this frame.
    static bool Advance(Progress& p, PoliceGamePlay& mission);
    void StartRecording(Engine& engine, PoliceGamePlay& mission);
    void FinishRecording(PoliceGamePlay& mission);
    void Sample(PoliceGamePlay& mission);
    void EndReplay(Engine& engine, PoliceGamePlay* mission);
    void ShowResults(PoliceGamePlay& mission, const RunFile& run, bool newBest) const;
    // The best run's ghost beside the player, when the options want one and a best run is kept.
    void StartGhost(Engine& engine, PoliceGamePlay& mission) const;

    std::filesystem::path dataDir_;
    std::filesystem::path recordTo_;
    State state_ = State::Idle;
    std::uint64_t sceneLoads_ = 0;  // the engine's count when the current mission's scene came

    // Captured ahead of every frame, taken when the frame turns out to start a mission.
    ClockState clockBefore_;
    Random::State randomBefore_{};
    TapeFrame frameBefore_;
    std::vector<std::string> calls_;  // for the next frame

    // The mission being recorded.
    TapeWriter tape_;
    RunFile run_;
    Progress progress_;

    // The run being replayed.
    std::optional<RunFile> replay_;
    std::vector<TapeFrame> frames_;
    std::size_t nextFrame_ = 0;
    int overrunFrames_ = 0;
    Progress replayProgress_;
    bool replayOver_ = false;
    std::string replayLine_;

    std::optional<RunFile> last_;
    bool lastNewBest_ = false;
    FileWriter writer_;
};

}  // namespace patrol
