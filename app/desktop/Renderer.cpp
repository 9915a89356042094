#include "app/desktop/Renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/desktop/EdgePass.h"
#include "app/desktop/Effects.h"
#include "app/desktop/FrameView.h"
#include "app/desktop/MeshBatches.h"
#include "app/desktop/MeshPass.h"
#include "app/desktop/Postcards.h"
#include "app/desktop/RainPass.h"
#include "app/desktop/ShadowPass.h"
#include "app/desktop/SkyPass.h"
#include "app/desktop/UiLayer.h"
#include "app/desktop/UiPainter.h"
#include "platform/Engine.h"
#include "platform/Render.h"
#include "platform/Scene.h"
#include "platform/Ui.h"

namespace patrol {

// The passes, each with its own GL objects and cached uniform locations, in the order a frame
// runs them.
struct Renderer::Impl {
    std::string error;
    ShadowPass shadow{error};
    MeshPass meshes{error};
    SkyPass sky{error};
    RainPass rain{error};
    EdgePass edges{error};
    ShapeSet shapes;
    Postcards postcards{shapes, meshes, sky, shadow};
    MeshBatches batches;  // per frame, kept for their capacity
    Effects effects;
    std::unique_ptr<UiPainter> ui;
    std::vector<UiLayer*> layers;
    RenderKnobs knobs;
    std::string overlay;
    std::string notice;
    float time = 0.f;            // s, for the water, the glow and the rain
    float lastWorldTime = -1.f;  // s, when the world was last drawn

    bool shown = false;  // a drawn frame is on the screen, and nothing since asks for another
    // The last screen without a world, kept whole: a partly changed one is drawn over it.
    struct Screen {
        GLuint fbo = 0, colour = 0;
        int width = 0, height = 0;  // px
        bool valid = false;         // holds the frame the UI recorded last
        // False when it had to be made anew for this size.
        bool Fit(int w, int h) {
            if (fbo && w == width && h == height) return true;
            Release();
            glGenFramebuffers(1, &fbo);
            glGenRenderbuffers(1, &colour);
            glBindRenderbuffer(GL_RENDERBUFFER, colour);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
            glBindFramebuffer(GL_FRAMEBUFFER, fbo);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                      colour);
            width = w;
            height = h;
            valid = false;
            return false;
        }
        void Release() {
            if (fbo) glDeleteFramebuffers(1, &fbo);
            if (colour) glDeleteRenderbuffers(1, &colour);
            fbo = colour = 0;
        }
        ~Screen() { Release(); }
    } screen;

    void DrawWorld(const RenderRegistry& registry, const Camera& camera, int width, int height);
    // Records the UI; says how it differs from the frame recorded last time.
    UiPainter::Damage RecordUi(const RenderRegistry& registry, int width, int height);
};

// The smaller ratio wins and the spare space is split evenly. A 1920 x 1200 window gives min(1.5,
// 1.67) = 1.5, so the canvas is 1920 x 1080 with 60 pixels left below and above.
UiFit UiFit::For(int windowWidth, int windowHeight) {
    UiFit f;
    // A minimized window can report zero; at least one pixel keeps the scale above zero, as
    // ToCanvas divides by it.
    const float w = static_cast<float>(std::max(windowWidth, 1));
    const float h = static_cast<float>(std::max(windowHeight, 1));
    f.scale = std::min(w / Canvas::kReferenceWidth, h / Canvas::kReferenceHeight);
    f.offsetX = (w - Canvas::kReferenceWidth * f.scale) * 0.5f;
    f.offsetY = (h - Canvas::kReferenceHeight * f.scale) * 0.5f;
    f.windowHeight = windowHeight;
    return f;
}

// The inverse of the fit, after turning y over. In a 1920 x 1200 window the point (960, 600)
// becomes (640, 360), the canvas centre. Points in the side bars are not clamped: y = 0 there
// gives 760, above the canvas's 720.
Vector2 UiFit::ToCanvas(float x, float y) const {
    const float fromBottom = static_cast<float>(windowHeight) - y;
    return {(x - offsetX) / scale, (fromBottom - offsetY) / scale};
}

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {
    Impl& r = *impl_;
    r.ui = std::make_unique<UiPainter>();
    r.ui->SetPictures([&r](const std::string& sprite) { return r.postcards.Picture(sprite); });
    if (r.error.empty()) r.error = r.ui->Error();
}

Renderer::~Renderer() = default;

bool Renderer::Ready() const {
    return impl_->error.empty();
}
const char* Renderer::Error() const {
    // Points into the renderer's own string, so it must not be used after the renderer is gone.
    return impl_->error.c_str();
}

RenderKnobs& Renderer::Knobs() {
    return impl_->knobs;
}

void Renderer::AddLayer(UiLayer& layer) {
    impl_->layers.push_back(&layer);
}

// Kept and drawn every frame until replaced.
void Renderer::SetOverlay(std::string text) {
    impl_->overlay = std::move(text);
}

void Renderer::SetNotice(std::string text) {
    impl_->notice = std::move(text);
}

void Renderer::SetHovered(const SceneObject* control, bool adClose) {
    impl_->ui->SetHovered(control, adClose);
}

void Renderer::SetFocused(const SceneObject* control) {
    impl_->ui->SetFocused(control);
}

void Renderer::Scroll(float notches) {
    impl_->ui->Scroll(notches);
}

void Renderer::Invalidate() {
    impl_->shown = false;
}

bool Renderer::Draw(Scene* scene, int width, int height) {
    Impl& r = *impl_;
    Engine* engine = Engine::TryGet();
    if (engine) r.time = static_cast<float>(std::fmod(engine->Clock().unscaledTime, 3600.0));
    const Camera* camera = scene && engine ? Camera::Drawn(*scene) : nullptr;
    if (scene && engine && !camera) {
        // A screen without a world is kept whole offscreen: only what changed is shaded
        // again, and a still one not at all.
        UiPainter::Damage damage = r.RecordUi(engine->Render(), width, height);
        if (damage.same && r.shown && r.screen.valid) return false;
        GLint target = 0;
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
        if (!r.screen.Fit(width, height) || !r.screen.valid) damage.whole = true;
        if (!damage.same || damage.whole) {
            glBindFramebuffer(GL_FRAMEBUFFER, r.screen.fbo);
            glViewport(0, 0, width, height);
            glClearColor(0.08f, 0.1f, 0.14f, 1.f);
            if (damage.whole) {
                glClear(GL_COLOR_BUFFER_BIT);
            } else {
                glEnable(GL_SCISSOR_TEST);
                for (const UiDamage::Box& box : damage.boxes) {
                    glScissor(box.x, box.y, box.width, box.height);
                    glClear(GL_COLOR_BUFFER_BIT);
                }
                glDisable(GL_SCISSOR_TEST);
            }
            r.ui->Execute(damage);
        }
        glBindFramebuffer(GL_READ_FRAMEBUFFER, r.screen.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(target));
        glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
        r.screen.valid = true;
        r.shown = true;
        return true;
    }
    r.screen.valid = false;
    if (scene && engine) r.RecordUi(engine->Render(), width, height);
    glViewport(0, 0, width, height);
    glDepthMask(GL_TRUE);
    glClearColor(0.08f, 0.1f, 0.14f, 1.f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    r.shown = true;
    if (!scene || !engine) return true;
    if (camera) {
        // Smoothed into the window after; the UI is drawn over it crisp.
        const bool smooth = r.knobs.antiAlias && r.edges.Begin(width, height);
        r.DrawWorld(engine->Render(), *camera, width, height);
        if (smooth) r.edges.Finish();
    }
    r.ui->Execute();
    return true;
}

void Renderer::Impl::DrawWorld(const RenderRegistry& registry, const Camera& camera, int width,
                               int height) {
    const FrameLight light = FrameLight::From(registry);
    const float dt = lastWorldTime < 0.f ? 0.f : time - lastWorldTime;
    lastWorldTime = time;
    effects.Update(dt, camera.Owner().transform().position(), light.rain != nullptr);
    const FrameView view = FrameView::For(camera, width, height, effects.Shake());
    const SunView sun = SunView::For(light.sunDir, view);
    // Under rain's flat light the sun casts no shadow worth its pass: blob shadows only.
    const bool sunShadows = knobs.shadowMap && !light.rain;
    batches.Gather(registry, shapes, view, sunShadows ? &sun : nullptr, knobs.colourBlindPalette,
                   light.fogDensity);
    effects.AddTo(batches);
    if (sunShadows)
        shadow.Draw(shapes, batches.casters, sun, width, height);
    else
        shadow.Clear(width, height);
    meshes.DrawOpaque(shapes, batches, view, light, sun, sunShadows ? shadow.Texture() : 0, time);
    sky.Draw(view, light, time);
    meshes.DrawBlended(shapes, batches);
    if (light.rain) rain.Draw(view, *light.rain, knobs.rainDensity, time);
    glDepthMask(GL_TRUE);
}

// Canvases from the lowest sorting order up (creation order among equals), each tree in
// sibling order; then the layers (the ads), the notice and the frame-rate line.
UiPainter::Damage Renderer::Impl::RecordUi(const RenderRegistry& registry, int width, int height) {
    std::vector<Canvas*> canvases = registry.Canvases();
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    ui->SetTextScale(knobs.textScale);
    ui->SetSafePalette(knobs.colourBlindPalette);
    ui->Begin(UiFit::For(width, height), width, height);
    for (Canvas* c : canvases) ui->DrawCanvas(*c);
    for (UiLayer* layer : layers) layer->Paint(*ui);
    ui->DrawNotice(notice);
    ui->DrawOverlay(overlay);
    return ui->End();
}

}  // namespace patrol
