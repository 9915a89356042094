#include "app/Desktop.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/Autopilot.h"
#include "app/Console.h"
#include "app/desktop/AdOverlay.h"
#include "app/desktop/AudioOut.h"
#include "app/desktop/FocusNav.h"
#include "app/desktop/FullScreen.h"
#include "app/desktop/Gamepad.h"
#include "app/desktop/KeyBindings.h"
#include "app/desktop/NavEvents.h"
#include "app/desktop/Renderer.h"
#include "app/desktop/UiHover.h"
#include "app/desktop/XErrors.h"
#include "core/LevelProgress.h"
#include "core/RunRecords.h"
#include "core/StoredKeys.h"
#include "gameplay/PoliceGamePlay.h"
#include "gameplay/RunRecorder.h"
#include "platform/AdNetwork.h"
#include "platform/Application.h"
#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/PlayerOptions.h"
#include "platform/Render.h"
#include "platform/Settings.h"
#include "platform/Ui.h"
#include "services/ServicesInitial.h"

namespace patrol {

namespace {

// A software rasteriser (llvmpipe and its kin) has no time for the edge-smoothing pass: the
// "auto" setting leaves it off there. Said once in the log. Needs a current GL context.
bool SoftwareGl() {
    static const bool software = [] {
        const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        const std::string renderer = name ? name : "unknown";
        bool soft = false;
        for (const char* kind : {"llvmpipe", "softpipe", "swrast"})
            soft = soft || renderer.find(kind) != std::string::npos;
        Log::Info("renderer: " + renderer +
                  (soft ? " (software: edges smoothed only when asked for)"
                        : " (edges smoothed unless turned off)"));
        return soft;
    }();
    return software;
}

// Reads the pixels of the frame just drawn, so it has to run after a draw and before the swap,
// with the GL context current. Returns false when the PNG could not be written.
bool SaveScreenshot(const std::string& path, int width, int height) {
    std::vector<unsigned char> pixels(static_cast<std::size_t>(width) *
                                      static_cast<std::size_t>(height) * 4);
    // Rows are stored without padding, to match the `width * 4` stride given to the PNG writer:
    // 1280 pixels make 5120 bytes a row.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // The window is opaque; the alpha left by blended UI would make the file see-through.
    for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    // OpenGL returns the bottom row first while a PNG starts at the top. The flip is a global stb
    // setting and stays on for later writes.
    stbi_flip_vertically_on_write(1);
    return stbi_write_png(path.c_str(), width, height, 4, pixels.data(), width * 4) != 0;
}

// The pointing hand over a control that a click would press; the arrow elsewhere.
class Cursors {
public:
    // SDL's video part must be running by now. Either cursor may come back null, which the other
    // methods check for.
    Cursors()
        : arrow_(SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW)),
          hand_(SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND)) {}
    ~Cursors() {
        if (hand_) SDL_FreeCursor(hand_);
        if (arrow_) SDL_FreeCursor(arrow_);
    }
    Cursors(const Cursors&) = delete;
    Cursors& operator=(const Cursors&) = delete;
    // Called on each draw, so SDL is only bothered when the state changes. The initial false
    // matches the arrow that SDL shows by default.
    void Point(bool overControl) {
        if (overControl == overControl_) return;
        overControl_ = overControl;
        if (SDL_Cursor* c = overControl ? hand_ : arrow_) SDL_SetCursor(c);
    }

private:
    SDL_Cursor* arrow_;
    SDL_Cursor* hand_;
    bool overControl_ = false;
};

// Owns the window and its GL context. Teardown goes from context to window to SDL itself, since
// each needs the next one still alive. Null members are skipped, so an early return halfway
// through the setup cleans up correctly too.
struct SdlWindow {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    ~SdlWindow() {
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
    }
};

// The counters are unsigned, so `from` must not be later than `to`; otherwise the difference wraps
// to a huge value.
double Seconds(Uint64 from, Uint64 to) {
    return static_cast<double>(to - from) / static_cast<double>(SDL_GetPerformanceFrequency());
}

// The window, the engine and the front-end pieces; one frame at a time.
class DesktopGame {
public:
    DesktopGame(SdlWindow& sdl, Engine& engine, Renderer& renderer, AudioOut& audio,
                std::ofstream* stats)
        : sdl_(sdl),
          engine_(engine),
          renderer_(renderer),
          audio_(audio),
          stats_(stats),
          ads_(dynamic_cast<LocalAdNetwork*>(&engine.Ads())) {
        if (ads_) {
            adLayer_ = std::make_unique<AdLayer>(*ads_);
            renderer_.AddLayer(*adLayer_);
        }
    }

    // Ends either when the window is closed or when the game itself asks to quit.
    bool Running() const { return running_ && !engine_.App().QuitRequested(); }
    // The sum of the engine steps, not wall time: a stall that is cut to 0.1 s adds just 0.1 s.
    double Played() const { return played_; }

    // One frame: input, the engine step of `fixedDt` s, drawing, sound, swap, and the frame cap
    // when `capped`. With `fixedDt` 0 the game keeps to the wall clock in whole frames of
    // 1/60 s, as many as the time passed holds (none, one or a few), so that a mission plays
    // the same whatever the display's rate and a recording of it replays exactly.
    void Frame(float fixedDt, bool capped) {
        const Uint64 start = SDL_GetPerformanceCounter();
        if (lastStart_ && stats_)
            *stats_ << lastBusyMs_ << ' ' << Seconds(lastStart_, start) * 1000.0 << '\n';
        PumpEvents();
        ApplyOptions();
        gamepad_.Apply(engine_);
        float dt = fixedDt;
        if (dt <= 0.f) {
            // A long stall (window dragged, debugger) must not fast-forward the game.
            dt = lastStart_ ? static_cast<float>(Seconds(lastStart_, start)) : 1.f / 60.f;
            dt = std::clamp(dt, 1.f / 240.f, 0.1f);
        }
        lastStart_ = start;
        NavigateByStick(focus_, stickSteps_, engine_, gamepad_.LeftStick(), dt, AdCovers());
        if (fixedDt > 0.f)
            engine_.Frame(dt);
        else
            GameFrames(dt);
        played_ += dt;
        if (engine_.App().NoticeSerial() != noticeSerial_) {
            noticeSerial_ = engine_.App().NoticeSerial();
            noticeUntil_ = played_ + Application::kNoticeSeconds;
        }
        const bool drawn = Draw();
        audio_.Mix(engine_.Audio(), dt);
        // Busy time ends when the GL work is done; the swap may wait for the display.
        if (stats_) glFinish();
        const Uint64 done = SDL_GetPerformanceCounter();
        lastBusyMs_ = Seconds(start, done) * 1000.0;
        CountFps(done);
        if (drawn) SDL_GL_SwapWindow(sdl_.window);
        if (capped) {
            // Without vsync, keep to about 60 frames a second.
            const double spent = Seconds(start, SDL_GetPerformanceCounter());
            if (spent < 1.0 / 60.0) SDL_Delay(static_cast<Uint32>((1.0 / 60.0 - spent) * 1000.0));
        }
    }

    // Draws the current state again and saves it; the game does not move on.
    bool Screenshot(const std::string& path) {
        renderer_.Invalidate();
        Draw();
        int width = 0, height = 0;
        SDL_GL_GetDrawableSize(sdl_.window, &width, &height);
        return SaveScreenshot(path, width, height);
    }

    // The replay viewer's line while a recorded run plays, else none.
    std::string ViewerLine() const {
        const RunRecorder* recorder = RunRecorder::Of(engine_);
        if (!recorder || !recorder->Replaying()) return {};
        static const char* const kViews[] = {"game camera", "chase", "high", "top"};
        std::string line = "REPLAY " + std::string(replayPaused_ ? "paused" : "") +
                           (replayPaused_ ? "" : std::to_string(replaySpeed_) + "x") + "  " +
                           kViews[view_] + "   Space pause  1 2 4 speed  C camera  Esc leave";
        return line;
    }

    // Writes the line of the last frame, which no later frame would write. Zeroing `lastStart_`
    // keeps a second call from repeating it.
    void FlushStats() {
        if (lastStart_ && stats_)
            *stats_ << lastBusyMs_ << ' '
                    << Seconds(lastStart_, SDL_GetPerformanceCounter()) * 1000.0 << '\n';
        lastStart_ = 0;
    }

private:
    // Whole game frames for `wallSeconds` of the wall clock; a replay runs 2 or 4 of them for
    // each, or none while paused.
    void GameFrames(float wallSeconds) {
        RunRecorder* recorder = RunRecorder::Of(engine_);
        const bool replaying = recorder && recorder->Replaying();
        const float speed =
            replaying ? (replayPaused_ ? 0.f : static_cast<float>(replaySpeed_)) : 1.f;
        carry_ += static_cast<double>(wallSeconds * speed);
        const int most = 6 * std::max(1, replaySpeed_);  // a long stall does not fast-forward
        for (int n = 0; n < most; ++n) {
            const float next = recorder ? recorder->NextFrameSeconds() : 1.f / 60.f;
            if (carry_ + 1e-6 < static_cast<double>(next)) break;
            carry_ -= static_cast<double>(next);
            engine_.Frame(next);
        }
        if (carry_ > 0.1) carry_ = 0.0;
        if (replaying) PlaceViewer();
    }

    // The viewer's camera behind, above or over the replayed vehicle; view 0 is the game's own.
    void PlaceViewer() {
        Scene* scene = engine_.Scenes().Active();
        PoliceGamePlay* mission = PoliceGamePlay::gamePlayScript.Get();
        if (!scene || !mission || !mission->mainPlayer) return;
        if (!viewer_) {
            SceneObject& o = scene->CreateObject("ReplayViewerCamera");
            o.AddComponent<Camera>().depth = 1000;
            viewer_ = o;
        }
        viewer_->SetActive(view_ != 0);
        if (view_ == 0) return;
        const Transform& t = mission->mainPlayer->transform();
        const Vector3 at = t.position();
        const float yaw = t.rotation().Yaw();
        const Quaternion heading = Quaternion::Euler(0.f, yaw, 0.f);
        Vector3 eye;
        if (view_ == 1) eye = at + heading.Rotate({0.f, 3.5f, -9.f});
        if (view_ == 2) eye = at + heading.Rotate({6.f, 14.f, -16.f});
        if (view_ == 3) eye = at + Vector3{0.f, 40.f, -0.5f};
        viewer_->transform().SetPositionAndRotation(eye, Quaternion::LookRotation(at - eye));
    }

    // The viewer's keys while a replay plays; true when the key was one of them.
    bool ViewerKey(SDL_Keycode key) {
        RunRecorder* recorder = RunRecorder::Of(engine_);
        if (!recorder || !recorder->Replaying()) return false;
        switch (key) {
            case SDLK_SPACE:
            case SDLK_p:
                replayPaused_ = !replayPaused_;
                return true;
            case SDLK_1:
            case SDLK_2:
            case SDLK_4:
                replaySpeed_ = key == SDLK_1 ? 1 : key == SDLK_2 ? 2 : 4;
                replayPaused_ = false;
                return true;
            case SDLK_c:
                view_ = (view_ + 1) % 4;
                return true;
            case SDLK_ESCAPE:
                recorder->StopReplay();
                engine_.Scenes().LoadScene("PoliceLevelSelection");
                return true;
            case SDLK_F3:
            case SDLK_F11:
                return false;
            default:
                return true;  // the run's own input drives the game meanwhile
        }
    }

    // The controller's buttons while a replay plays; true when one was taken.
    bool ViewerPad(std::optional<PadAction> action) {
        RunRecorder* recorder = RunRecorder::Of(engine_);
        if (!recorder || !recorder->Replaying()) return false;
        if (action == PadAction::Pause) replayPaused_ = !replayPaused_;
        if (action == PadAction::Back) {
            recorder->StopReplay();
            engine_.Scenes().LoadScene("PoliceLevelSelection");
        }
        return true;
    }

    // True when a new picture was drawn (to be swapped in).
    bool Draw() {
        int width = 0, height = 0;
        SDL_GL_GetDrawableSize(sdl_.window, &width, &height);
        const std::string viewer = ViewerLine();
        if (viewer.empty() && view_ != 0) view_ = 0;
        renderer_.SetOverlay(PlayerOptions::Current().fpsCounter ? fpsText_ : std::string());
        if (adLayer_) adLayer_->SetCovered(PageUp());
        if (!viewer.empty())
            renderer_.SetNotice(viewer);
        else
            renderer_.SetNotice(played_ < noticeUntil_ ? engine_.App().Notice() : std::string());
        const SceneObject* hovered = nullptr;
        bool onAdClose = false;
        if (mouse_) {
            const Vector2 at = ToCanvas(mouse_->first, mouse_->second);
            if (AdCovers())
                onAdClose = AdOverlay::kClose.Contains(at);
            else
                hovered = HoverTarget(engine_.Ui(), at);
        }
        focus_.Check(engine_);
        if (AdCovers()) focus_.Rest();  // back on its button once the ad is gone
        // One highlight at a time: the keys took over from the resting mouse.
        if (focus_.Focused()) hovered = nullptr;
        renderer_.SetHovered(hovered, onAdClose);
        renderer_.SetFocused(focus_.Focused());
        cursors_.Point(hovered != nullptr || onAdClose);
        return renderer_.Draw(engine_.Scenes().Active(), width, height);
    }

    // Averages over at least half a second and then starts again: 30 frames in 0.5 s give "60
    // fps".
    void CountFps(Uint64 now) {
        ++fpsFrames_;
        if (!fpsSince_) fpsSince_ = now;
        const double span = Seconds(fpsSince_, now);
        if (span >= 0.5) {
            char text[32];
            std::snprintf(text, sizeof text, "%.0f fps", static_cast<double>(fpsFrames_) / span);
            fpsText_ = text;
            fpsFrames_ = 0;
            fpsSince_ = now;
        }
    }

    LocalAdNetwork* Ads() const { return ads_; }
    // One of the pages over the whole screen is up (options, controls).
    bool PageUp() const {
        Scene* scene = engine_.Scenes().Active();
        if (!scene) return false;
        for (const char* name : {"OptionsPanel", "ControlsPanel", "InfoPanel"})
            if (SceneObject* page = scene->Find(name); page && page->ActiveInHierarchy())
                return true;
        return false;
    }
    bool AdCovers() const {
        const LocalAdNetwork* ads = Ads();
        return ads && AdOverlay::Covers(*ads);
    }

    // A left button down or up: the full-screen ad takes what lands on it, the game the rest.
    void Pointer(bool down, Vector2 at) {
        // Down and up are both offered to the overlay first; whatever it does not take is queued
        // for the game's UI.
        if (LocalAdNetwork* ads = Ads()) {
            const bool taken =
                down ? adOverlay_.PointerDown(*ads, at) : adOverlay_.PointerUp(*ads, at);
            if (taken) return;
        }
        engine_.Ui().QueuePointer(
            down ? UiSystem::PointerAction::Down : UiSystem::PointerAction::Up, at);
    }

    // Goes from window units to drawable pixels, then to canvas units. In a 1280-wide window with
    // a 2560-wide drawable, x = 640 becomes pixel 1280 before the fit is applied. The `max` avoids
    // dividing by zero.
    Vector2 ToCanvas(int x, int y) const {
        int winW = 0, winH = 0, drawW = 0, drawH = 0;
        SDL_GetWindowSize(sdl_.window, &winW, &winH);
        SDL_GL_GetDrawableSize(sdl_.window, &drawW, &drawH);
        // Mouse positions are in window units; the drawable may be denser (high DPI).
        const float sx = static_cast<float>(drawW) / static_cast<float>(std::max(winW, 1));
        const float sy = static_cast<float>(drawH) / static_cast<float>(std::max(winH, 1));
        return UiFit::For(drawW, drawH)
            .ToCanvas(static_cast<float>(x) * sx, static_cast<float>(y) * sy);
    }

    void Key(const SDL_Event& e) {
        // A CHANGE of the options screen takes the next key, arrows and Enter included.
        if (BindingCapture::Current().Waiting()) {
            keys_.Handle(e.key, engine_);
            return;
        }
        if (!AdCovers() && NavigateEvent(focus_, engine_, e)) return;
        // A full-screen ad covers the game: Escape closes it, other presses wait. Releases
        // still reach the game, so no key stays held.
        if (e.type == SDL_KEYDOWN && AdCovers()) {
            if (!e.key.repeat &&
                PlayerOptions::Current().ActionOfKey(e.key.keysym.scancode) == KeyAction::Escape)
                AdOverlay::Escape(*Ads());
            return;
        }
        const auto own = keys_.Handle(e.key, engine_);
        PlayerOptions& options = PlayerOptions::Current();
        if (own == KeyAction::Fullscreen) options.fullscreen = !options.fullscreen;
        if (own == KeyAction::Fps) options.fpsCounter = !options.fpsCounter;
        if (own) SaveCurrentOptions();
    }

    void WindowEvent(Uint8 event, int width, int height) {
        // What the window showed may be gone: draw it again.
        if (event == SDL_WINDOWEVENT_EXPOSED || event == SDL_WINDOWEVENT_SIZE_CHANGED)
            renderer_.Invalidate();
        switch (event) {
            case SDL_WINDOWEVENT_LEAVE:
                mouse_.reset();
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                // A desktop game stops when the player turns away: a mission in play pauses,
                // and nothing sounds until the window has the keyboard again.
                focused_ = false;
                keys_.ReleaseAll(engine_);
                engine_.Input().Clear();
                // A replay stops where it is instead; a mission's pause goes on its recording.
                if (RunRecorder* recorder = RunRecorder::Of(engine_);
                    recorder && recorder->Replaying()) {
                    replayPaused_ = true;
                } else if (PoliceGamePlay* mission = PoliceGamePlay::gamePlayScript.Get();
                           mission && mission->levelStarted) {
                    if (recorder)
                        recorder->CallBeforeNextFrame("Pause");
                    else
                        mission->Pause();
                }
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                focused_ = true;
                break;
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                // The windowed size is what the next start opens with.
                if (!fullscreen_ && !PlayerOptions::Current().fullscreen && width > 0 &&
                    height > 0) {
                    PlayerOptions::Current().windowWidth = width;
                    PlayerOptions::Current().windowHeight = height;
                }
                break;
            default:
                break;
        }
    }

    // What the options screen changed shows and sounds at once.
    void ApplyOptions() {
        const PlayerOptions& o = PlayerOptions::Current();
        if (o.fullscreen != fullscreen_) {
            fullscreen_ = o.fullscreen;
            SetFullScreen(sdl_.window, fullscreen_, o.windowWidth, o.windowHeight);
        }
        const float master = o.mute || !focused_ ? 0.f : static_cast<float>(o.masterVolume) / 100.f;
        audio_.SetVolumes(master * static_cast<float>(o.musicVolume) / 100.f,
                          master * static_cast<float>(o.effectsVolume) / 100.f);
        RenderKnobs& knobs = renderer_.Knobs();
        knobs.shadowMap = o.shadows;
        using Smooth = PlayerOptions::SmoothEdges;
        knobs.antiAlias =
            o.smoothEdges == Smooth::On || (o.smoothEdges == Smooth::Auto && !SoftwareGl());
        knobs.rainDensity = static_cast<float>(o.rainDensity) / 100.f;
        knobs.colourBlindPalette = o.colourBlind;
        knobs.textScale = static_cast<float>(o.uiScale) / 100.f;
        keys_.Update(engine_);
    }

    void PumpEvents() {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
                case SDL_QUIT:
                    running_ = false;
                    break;
                case SDL_MOUSEBUTTONDOWN:
                case SDL_MOUSEBUTTONUP:
                    mouse_ = {e.button.x, e.button.y};
                    focus_.Drop();
                    if (e.button.button == SDL_BUTTON_LEFT)
                        Pointer(e.type == SDL_MOUSEBUTTONDOWN, ToCanvas(e.button.x, e.button.y));
                    break;
                case SDL_MOUSEMOTION:
                    mouse_ = {e.motion.x, e.motion.y};
                    if (e.motion.xrel != 0 || e.motion.yrel != 0) focus_.Drop();
                    if ((e.motion.state & SDL_BUTTON_LMASK) && !adOverlay_.HasPointer())
                        engine_.Ui().QueuePointer(UiSystem::PointerAction::Move,
                                                  ToCanvas(e.motion.x, e.motion.y));
                    break;
                case SDL_WINDOWEVENT:
                    WindowEvent(e.window.event, e.window.data1, e.window.data2);
                    break;
                case SDL_MOUSEWHEEL:
                    renderer_.Scroll(static_cast<float>(e.wheel.y));
                    break;
                case SDL_KEYDOWN:
                case SDL_KEYUP:
                    if (e.type == SDL_KEYDOWN && !e.key.repeat && ViewerKey(e.key.keysym.sym))
                        break;
                    Key(e);
                    break;
                case SDL_CONTROLLERBUTTONDOWN: {
                    // While a run replays its own presses drive the game: the controller's
                    // pause button pauses the replay, its back button leaves it.
                    if (ViewerPad(PlayerOptions::Current().ActionOfPad(e.cbutton.button))) break;
                    // A CHANGE of the options screen waits for this button.
                    if (BindingCapture::Current().pad) {
                        gamepad_.HandleEvent(e, engine_);
                        break;
                    }
                    // Over a full-screen ad, the back buttons close it as Escape does; the
                    // other buttons wait for the game.
                    if (AdCovers()) {
                        const auto action = PlayerOptions::Current().ActionOfPad(e.cbutton.button);
                        if (action == PadAction::Back || action == PadAction::Pause)
                            AdOverlay::Escape(*Ads());
                        break;
                    }
                    if (NavigateEvent(focus_, engine_, e)) break;
                    gamepad_.HandleEvent(e, engine_);
                    break;
                }
                default:
                    gamepad_.HandleEvent(e, engine_);
                    break;
            }
        }
    }

    SdlWindow& sdl_;
    Engine& engine_;
    Renderer& renderer_;
    AudioOut& audio_;
    std::ofstream* stats_;
    // The engine's own network, the same for the whole run; null when it is not the local one
    // (nothing of it is drawn then).
    LocalAdNetwork* ads_;
    std::unique_ptr<AdLayer> adLayer_;
    Gamepad gamepad_;
    AdOverlay adOverlay_;
    FocusNav focus_;
    StickRepeat stickSteps_;
    Cursors cursors_;
    std::optional<std::pair<int, int>> mouse_;  // window units; none while outside the window
    bool running_ = true;
    KeyBindings keys_;
    bool fullscreen_ = false;  // as the window is now
    bool focused_ = true;      // the window has the keyboard
    double played_ = 0.0;
    int noticeSerial_ = 0;
    double noticeUntil_ = 0.0;  // s of play time
    Uint64 lastStart_ = 0;
    double lastBusyMs_ = 0.0;
    Uint64 fpsSince_ = 0;
    int fpsFrames_ = 0;
    std::string fpsText_ = "-- fps";
    double carry_ = 0.0;  // s of wall time not yet played as a whole game frame
    int replaySpeed_ = 1;
    bool replayPaused_ = false;
    int view_ = 0;  // the replay viewer's camera: 0 the game's, then chase, high, top
    Ref<SceneObject> viewer_;
};

// Runs the script with the console's fixed step, drawing and playing each frame but without the 60
// fps delay. The handlers capture locals by reference, which holds because the console is
// destroyed before this function returns.
int RunScript(DesktopGame& game, Engine& engine, const std::string& script) {
    Console console(engine, std::cout);
    AddGameCommands(console);
    console.SetFrameRunner([&] { game.Frame(Console::kFrameSeconds, false); });
    console.AddCommand("screenshot", [&](Console& c, std::string_view args) {
        if (args.empty()) return c.Error("screenshot needs <file.png>");
        // The whole argument text is the path, so it may contain spaces.
        const std::string path(args);
        if (!game.Screenshot(path)) return c.Error("could not write " + path);
        c.Print("ok");
    });
    // The start scene is up (and has had its first frame) before the first command.
    console.RunFrames(1);
    // The callback reports whether the game is still running, so closing the window is visible to
    // the script feed.
    const int code = FeedScript(console, script, [&] { return game.Running(); });
    game.FlushStats();
    return code;
}

}  // namespace

void ShowStartProblem(const std::string& message) {
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((!display || !*display) && (!wayland || !*wayland)) return;
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, "Patrol Haul", message.c_str(), nullptr);
}

int RunDesktop(const GameOptions& options, const DesktopOptions& desktop) {
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if ((!display || !*display) && (!wayland || !*wayland) && (!driver || !*driver)) {
        const std::string what = desktop.autopilot.empty() ? "all" : desktop.autopilot;
        std::cerr << "patrol-haul: no display found; the autopilot plays --autopilot " << what
                  << " headless instead (patrol-haul --headless for the game itself)\n";
        GameOptions headless = options;
        headless.headless = true;
        return RunAutopilot(headless, what);
    }
    if (!desktop.autopilot.empty() && !ValidAutopilotTarget(desktop.autopilot))
        return BadAutopilotTarget();
    std::ofstream stats;
    if (!desktop.frameStats.empty()) {
        stats.open(desktop.frameStats);
        if (!stats) {
            std::cerr << "patrol-haul: cannot write frame stats to " << desktop.frameStats << '\n';
            return 2;
        }
    }
    SdlWindow sdl;
    CatchXErrors();
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::cerr << "patrol-haul: cannot start the display: " << SDL_GetError()
                  << "\n  try: patrol-haul --headless\n";
        return 1;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // The player's options: the window as it was left, unless the command line says otherwise.
    const std::filesystem::path optionsFile = DefaultOptionsPath();
    PlayerOptions& playerOptions = PlayerOptions::Current();
    std::string optionsProblem;  // logged once the game's log is open
    playerOptions = LoadOptions(optionsFile, &optionsProblem);
    SetOptionsFile(optionsFile);
    if (desktop.fullscreen) playerOptions.fullscreen = *desktop.fullscreen;
    const PlayerOptions startOptions = playerOptions;
    // Opened as a window; the first frame goes full screen when the options say so.
    const Uint32 windowFlags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE;
    sdl.window =
        SDL_CreateWindow("Patrol Haul", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         playerOptions.windowWidth, playerOptions.windowHeight, windowFlags);
    if (sdl.window) sdl.context = SDL_GL_CreateContext(sdl.window);
    if (!sdl.context || !XErrorSeen().empty()) {
        const std::string why = !XErrorSeen().empty()
                                    ? "the display refused OpenGL (" + XErrorSeen() + ")"
                                    : std::string(SDL_GetError());
        std::cerr << "patrol-haul: cannot open an OpenGL 3.3 window: " << why
                  << "\n  try: patrol-haul --headless\n";
        return 1;
    }
    SDL_SetWindowMinimumSize(sdl.window, 480, 270);
    KeyBindings::UseLayoutNames();
    SDL_GL_SetSwapInterval(1);  // may fail (virtual displays): the frame cap still holds

    auto engine = StartGame(options);
    // The terminal shows what a player needs: real errors, not the informational lines nor
    // the service events the log records at error level.
    engine->Log().SetEcho(true);
    engine->Log().SetEchoFilter([](Log::Level level, std::string_view text) {
        return level == Log::Level::Error && !ServicesInitial::IsServiceEvent(text);
    });
    if (!optionsProblem.empty()) Log::Error(optionsProblem);
    Renderer renderer;
    if (!renderer.Ready()) {
        std::cerr << "patrol-haul: renderer: " << renderer.Error() << '\n';
        return 1;
    }
    AudioOut audio;
    DesktopGame game(sdl, *engine, renderer, audio, stats.is_open() ? &stats : nullptr);
    if (!desktop.script.empty()) return RunScript(game, *engine, desktop.script);
    if (!desktop.replay.empty()) {
        std::string error;
        std::optional<RunFile> run = RunRecords::LoadRun(desktop.replay, error);
        if (!run) {
            std::cerr << "patrol-haul: cannot replay " << desktop.replay << ": " << error << '\n';
            return 2;
        }
        // Watched as the level selection would start it: the mission's keys, then its scene.
        Settings::SetInt(StoredKey::kMode, run->mode);
        Settings::SetInt(LevelProgress::KeysFor(run->mode)->currentLevelKey, run->level);
        RunRecorder::Of(*engine)->Replay(std::move(*run));
        engine->Scenes().LoadScene("PoliceGamePlay");
    }
    if (!desktop.autopilot.empty()) {
        // At the frame rate of a played game, so that a person can watch it.
        Autopilot* playing = nullptr;
        Autopilot pilot(*engine, [&] {
            if (!game.Running()) return playing->Stop();
            game.Frame(Console::kFrameSeconds, true);
        });
        playing = &pilot;
        game.Frame(Console::kFrameSeconds, true);
        const int code = PlayAutopilot(pilot, desktop.autopilot);
        // The last result stays up a moment before the window closes.
        for (int i = 0; i < 180 && game.Running(); ++i) game.Frame(Console::kFrameSeconds, true);
        game.FlushStats();
        return code;
    }

    while (game.Running()) {
        game.Frame(0.f, true);
        if (desktop.quitAfter > 0.f && game.Played() >= desktop.quitAfter) {
            if (!desktop.screenshot.empty() && !game.Screenshot(desktop.screenshot)) {
                std::cerr << "patrol-haul: could not write " << desktop.screenshot << '\n';
                game.FlushStats();
                return 1;
            }
            break;
        }
    }
    game.FlushStats();
    // The window's last size; a player who changed nothing gets no file.
    if (PlayerOptions::Current() != startOptions) SaveCurrentOptions();
    return 0;
}

}  // namespace patrol
