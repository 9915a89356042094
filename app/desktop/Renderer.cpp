#include "app/desktop/Renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/desktop/FrameView.h"
#include "app/desktop/MeshBatches.h"
#include "app/desktop/MeshPass.h"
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
    ShapeSet shapes;
    MeshBatches batches;  // per frame, kept for their capacity
    std::unique_ptr<UiPainter> ui;
    std::vector<UiLayer*> layers;
    RenderKnobs knobs;
    std::string overlay;
    std::string notice;
    float time = 0.f;  // s, for the water, the glow and the rain

    bool shown = false;  // a drawn frame is on the screen, and nothing since asks for another

    void DrawWorld(const RenderRegistry& registry, const Camera& camera, int width, int height);
    // Records the UI; true when it is the frame recorded last time.
    bool RecordUi(const RenderRegistry& registry, int width, int height);
};

UiFit UiFit::For(int windowWidth, int windowHeight) {
    UiFit f;
    const float w = static_cast<float>(std::max(windowWidth, 1));
    const float h = static_cast<float>(std::max(windowHeight, 1));
    f.scale = std::min(w / Canvas::kReferenceWidth, h / Canvas::kReferenceHeight);
    f.offsetX = (w - Canvas::kReferenceWidth * f.scale) * 0.5f;
    f.offsetY = (h - Canvas::kReferenceHeight * f.scale) * 0.5f;
    f.windowHeight = windowHeight;
    return f;
}

Vector2 UiFit::ToCanvas(float x, float y) const {
    const float fromBottom = static_cast<float>(windowHeight) - y;
    return {(x - offsetX) / scale, (fromBottom - offsetY) / scale};
}

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {
    Impl& r = *impl_;
    r.ui = std::make_unique<UiPainter>();
    if (r.error.empty()) r.error = r.ui->Error();
}

Renderer::~Renderer() = default;

bool Renderer::Ready() const {
    return impl_->error.empty();
}
const char* Renderer::Error() const {
    return impl_->error.c_str();
}

RenderKnobs& Renderer::Knobs() {
    return impl_->knobs;
}

void Renderer::AddLayer(UiLayer& layer) {
    impl_->layers.push_back(&layer);
}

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
    // A screen without a world whose UI is the very one on show is left as it is.
    const bool sameUi = scene && engine && r.RecordUi(engine->Render(), width, height);
    if (!camera && sameUi && r.shown) return false;
    glViewport(0, 0, width, height);
    glDepthMask(GL_TRUE);
    glClearColor(0.08f, 0.1f, 0.14f, 1.f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    r.shown = true;
    if (!scene || !engine) return true;
    if (camera) r.DrawWorld(engine->Render(), *camera, width, height);
    r.ui->Execute();
    return true;
}

void Renderer::Impl::DrawWorld(const RenderRegistry& registry, const Camera& camera, int width,
                               int height) {
    const FrameView view = FrameView::For(camera, width, height);
    const FrameLight light = FrameLight::From(registry);
    const SunView sun = SunView::For(light.sunDir, view);
    batches.Gather(registry, shapes, view, knobs.shadowMap ? &sun : nullptr,
                   knobs.colourBlindPalette);
    if (knobs.shadowMap)
        shadow.Draw(shapes, batches.casters, sun, width, height);
    else
        shadow.Clear(width, height);
    meshes.DrawOpaque(shapes, batches, view, light, sun, shadow.Texture(), time);
    sky.Draw(view, light);
    meshes.DrawBlended(shapes, batches);
    if (light.rain) rain.Draw(view, *light.rain, knobs.rainDensity, time);
    glDepthMask(GL_TRUE);
}

// Canvases from the lowest sorting order up (creation order among equals), each tree in
// sibling order; then the layers (the ads), the notice and the frame-rate line.
bool Renderer::Impl::RecordUi(const RenderRegistry& registry, int width, int height) {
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
