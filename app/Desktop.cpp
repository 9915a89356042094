#include "app/Desktop.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <stb/stb_image_write.h>

#include <cstdlib>
#include <iostream>
#include <memory>
#include <vector>

#include "app/desktop/AudioOut.h"
#include "app/desktop/Renderer.h"
#include "platform/Application.h"
#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Ui.h"

namespace patrol {

namespace {

// The keys the game reads, by the names it reads them with.
const char* KeyName(SDL_Keycode key) {
    switch (key) {
        case SDLK_w:
            return "W";
        case SDLK_a:
            return "A";
        case SDLK_s:
            return "S";
        case SDLK_d:
            return "D";
        case SDLK_UP:
            return "Up";
        case SDLK_DOWN:
            return "Down";
        case SDLK_LEFT:
            return "Left";
        case SDLK_RIGHT:
            return "Right";
        case SDLK_SPACE:
            return "Space";
        case SDLK_ESCAPE:
            return "Escape";
        case SDLK_RETURN:
            return "Return";
        default:
            return nullptr;
    }
}

// Window pixels to the canvas's reference pixels (origin bottom-left).
Vector2 ToCanvas(int x, int y, int width, int height) {
    return {
        static_cast<float>(x) * Canvas::kReferenceWidth / static_cast<float>(std::max(width, 1)),
        Canvas::kReferenceHeight - static_cast<float>(y) * Canvas::kReferenceHeight /
                                       static_cast<float>(std::max(height, 1))};
}

bool SaveScreenshot(const std::string& path, int width, int height) {
    std::vector<unsigned char> pixels(static_cast<std::size_t>(width * height * 4));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    stbi_flip_vertically_on_write(1);
    return stbi_write_png(path.c_str(), width, height, 4, pixels.data(), width * 4) != 0;
}

struct SdlWindow {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    ~SdlWindow() {
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
    }
};

}  // namespace

int RunDesktop(const GameOptions& options, const DesktopOptions& desktop) {
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if ((!display || !*display) && (!wayland || !*wayland) && (!driver || !*driver)) {
        std::cerr << "patrol-haul: no display found. Run the game without a window with\n"
                     "  patrol-haul --headless [--script FILE]\n";
        return 1;
    }
    SdlWindow sdl;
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
    sdl.window = SDL_CreateWindow("Patrol Haul", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  1280, 720, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE);
    if (!sdl.window || !(sdl.context = SDL_GL_CreateContext(sdl.window))) {
        std::cerr << "patrol-haul: cannot open an OpenGL 3.3 window: " << SDL_GetError()
                  << "\n  try: patrol-haul --headless\n";
        return 1;
    }
    SDL_GL_SetSwapInterval(1);  // may fail (virtual displays): the frame cap below still holds

    auto engine = StartGame(options);
    engine->GetLog().SetEcho(true);
    Renderer renderer;
    if (!renderer.Ready()) {
        std::cerr << "patrol-haul: renderer: " << renderer.Error() << '\n';
        return 1;
    }
    AudioOut audio;

    Uint64 last = SDL_GetPerformanceCounter();
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    double played = 0.0;
    int noticeSerial = 0;
    double noticeUntil = 0.0;  // s of play time
    bool running = true;
    while (running && !engine->App().QuitRequested()) {
        int width = 0, height = 0;
        SDL_GL_GetDrawableSize(sdl.window, &width, &height);
        int winW = 0, winH = 0;
        SDL_GetWindowSize(sdl.window, &winW, &winH);
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
                case SDL_QUIT:
                    running = false;
                    break;
                case SDL_MOUSEBUTTONDOWN:
                case SDL_MOUSEBUTTONUP:
                    if (e.button.button == SDL_BUTTON_LEFT)
                        engine->Ui().QueuePointer(e.type == SDL_MOUSEBUTTONDOWN
                                                      ? UiSystem::PointerAction::Down
                                                      : UiSystem::PointerAction::Up,
                                                  ToCanvas(e.button.x, e.button.y, winW, winH));
                    break;
                case SDL_MOUSEMOTION:
                    if (e.motion.state & SDL_BUTTON_LMASK)
                        engine->Ui().QueuePointer(UiSystem::PointerAction::Move,
                                                  ToCanvas(e.motion.x, e.motion.y, winW, winH));
                    break;
                case SDL_KEYDOWN:
                case SDL_KEYUP:
                    if (e.key.repeat) break;
                    if (const char* name = KeyName(e.key.keysym.sym))
                        engine->GetInput().SetKey(name, e.type == SDL_KEYDOWN);
                    break;
                default:
                    break;
            }
        }
        const Uint64 now = SDL_GetPerformanceCounter();
        // A long stall (window dragged, debugger) must not fast-forward the game.
        float dt = static_cast<float>(static_cast<double>(now - last) / frequency);
        last = now;
        dt = std::clamp(dt, 1.f / 240.f, 0.1f);
        engine->Frame(dt);
        played += dt;
        renderer.Draw(engine->Scenes().Active(), width, height);
        if (engine->App().NoticeSerial() != noticeSerial) {
            noticeSerial = engine->App().NoticeSerial();
            noticeUntil = played + Application::kNoticeSeconds;
        }
        if (played < noticeUntil) renderer.DrawNotice(engine->App().Notice(), width, height);
        audio.Mix(engine->Audio(), dt);
        if (desktop.quitAfter > 0.f && played >= desktop.quitAfter) {
            if (!desktop.screenshot.empty() && !SaveScreenshot(desktop.screenshot, width, height))
                std::cerr << "patrol-haul: could not write " << desktop.screenshot << '\n';
            running = false;
        }
        SDL_GL_SwapWindow(sdl.window);
        // Without vsync, keep to about 60 frames a second.
        const double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / frequency;
        if (spent < 1.0 / 60.0) SDL_Delay(static_cast<Uint32>((1.0 / 60.0 - spent) * 1000.0));
    }
    return 0;
}

}  // namespace patrol
