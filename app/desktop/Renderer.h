#pragma once

#include <memory>
#include <string>

#include "app/desktop/RenderKnobs.h"
#include "platform/Math.h"

namespace patrol {

class Scene;
class SceneObject;
class UiLayer;

// Where the 1280x720 reference canvas sits in a window: scaled to fit with its aspect kept,
// centred (the 3D view fills the whole window behind it).
struct UiFit {
    float scale = 1.f;     // window pixels per canvas pixel
    float offsetX = 0.f;   // window pixels from the left to the canvas's left edge
    float offsetY = 0.f;   // window pixels from the bottom to the canvas's bottom edge
    int windowHeight = 0;  // window pixels

    static UiFit For(int windowWidth, int windowHeight);
    // A window point (origin top-left, as the mouse reports it) in canvas pixels (origin
    // bottom-left).
    Vector2 ToCanvas(float x, float y) const;
};

// Draws the active scene with OpenGL 3.3 core: the 3D objects through the drawn camera, then
// the UI canvases in sorting order. Needs a current GL context.
class Renderer {
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // False when the shaders or the font could not be set up; Error() says why.
    bool Ready() const;
    const char* Error() const;

    // The frame: the world through the drawn camera (shadow map, solid meshes, sky, blob
    // shadows and see-through meshes, rain), then the UI canvases and the layers. False when
    // nothing was drawn because the picture on show is still the right one (a screen without
    // a world whose UI did not change): the caller then keeps it up and does not swap.
    bool Draw(Scene* scene, int windowWidth, int windowHeight);
    // The next Draw draws even an unchanged picture (the window was uncovered, a screenshot).
    void Invalidate();
    // Read at the start of every Draw; change them at any time.
    RenderKnobs& Knobs();
    // Painted over the canvases every frame, in the order added; must outlive the renderer's
    // last Draw.
    void AddLayer(UiLayer& layer);
    // A line drawn over everything in the top-left corner (frames per second); empty = none.
    void SetOverlay(std::string text);
    // A one-line message in a dark band across the top of the picture; empty = none.
    void SetNotice(std::string text);
    // The control under the mouse pointer, drawn lit (HoverTarget); null = none. `adClose`:
    // the pointer is on a full-screen ad's close mark.
    void SetHovered(const SceneObject* control, bool adClose = false);
    // The button keyboard or controller focus is on, drawn ringed (FocusNav); null = none.
    void SetFocused(const SceneObject* control);
    // Mouse wheel notches (up positive): scrolls a long text that does not fit its box.
    void Scroll(float notches);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace patrol
