#pragma once

#include <epoxy/gl.h>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/desktop/GlUtil.h"
#include "app/desktop/Renderer.h"
#include "app/desktop/TextFit.h"
#include "platform/Math.h"
#include "platform/Ui.h"

// SDL_ttf's own declaration, repeated so this header needs no SDL include.
typedef struct _TTF_Font TTF_Font;  // NOLINT(bugprone-reserved-identifier)

namespace patrol {

class SceneObject;
class Canvas;
class Text;
class Texture;
class LocalAdNetwork;
struct Sprite;

// How a recorded UI frame differs from the one before it (UiPainter::End).
struct UiDamage {
    struct Box {
        GLint x, y, width, height;  // window px, origin bottom-left
    };
    bool same = false;       // nothing to draw again
    bool whole = true;       // draw everything; else only inside the boxes
    std::vector<Box> boxes;  // apart from each other
};

// Draws the UI model in canvas pixels (1280x720, origin bottom-left), fitted to the window:
// rounded panels, button states, sliders and knobs, wrapped text that never drops below the
// readable size (long texts scroll instead), pictures, fill bars and the ad overlays. The 2D
// primitives are public so other drawn UI (the reward wheels) can use them between Begin and
// End.
class UiPainter {
public:
    static constexpr float kMinTextPx = 14.f;  // canvas px: readable at 720 lines
    // Longer texts are never drawn smaller to fit their box: they scroll.
    static constexpr std::size_t kShrinkableChars = 1000;

    UiPainter();
    ~UiPainter();
    UiPainter(const UiPainter&) = delete;
    UiPainter& operator=(const UiPainter&) = delete;

    const std::string& Error() const { return error_; }

    // A frame of UI is recorded between Begin and End, then drawn by Execute. End says
    // whether it is the very frame drawn last time (the same draws, the same pictures), so
    // a still screen need not be shaded again, and where it differs from it.
    using Damage = UiDamage;
    void Begin(const UiFit& fit, int windowWidth, int windowHeight);
    Damage End();
    // Draws the frame recorded; with a partial `damage`, only the pixels inside its box.
    void Execute(const Damage& damage = Damage());

    void DrawCanvas(Canvas& canvas);
    // `pageOver`: a full-screen page lies over the screen; only a full-screen ad is drawn.
    void DrawAds(const LocalAdNetwork& ads, bool pageOver = false);
    void DrawOverlay(const std::string& text);
    // A message in a dark band across the top; empty draws nothing.
    void DrawNotice(const std::string& text);
    void Scroll(float notches) { pendingScroll_ += notches; }
    // The player's text size: every UI text drawn this much larger, as far as its box allows.
    void SetTextScale(float scale) { textScale_ = scale; }
    // The colour-blind palette for the map's marks and the pointer to the zone.
    void SetSafePalette(bool on) { safePalette_ = on; }
    bool SafePalette() const { return safePalette_; }
    // The control under the mouse, drawn lit this frame (from HoverTarget); null = none.
    // `adClose`: the mouse is on a full-screen ad's close mark.
    void SetHovered(const SceneObject* control, bool adClose) {
        hovered_ = control;
        adCloseLit_ = adClose;
    }

    // The button keyboard or controller focus is on, ringed this frame (FocusNav); null = none.
    void SetFocused(const SceneObject* control) { focused_ = control; }
    // Where an image that names a sprite but holds no picture finds one (a texture, top row
    // first; 0: none, the image is drawn in its colour).
    void SetPictures(std::function<GLuint(const std::string& sprite)> pictures) {
        namedPictures_ = std::move(pictures);
    }

    // Primitives, in canvas pixels. `radius` rounds the corners; `shade` > 0 lightens the top
    // and darkens the bottom (raised), < 0 the reverse (pressed).
    void Rect(float x0, float y0, float x1, float y1, Color color, float radius = 0.f,
              float shade = 0.f);
    void Picture(float x0, float y0, float x1, float y1, GLuint texture, Color tint);
    // A filled convex or star-shaped polygon around its first point (a triangle fan).
    void Polygon(const std::vector<Vector2>& points, Color color);
    // A line of text centred at (cx, cy); returns its width in canvas px.
    float Label(const std::string& text, float cx, float cy, float sizePx, Color color);
    // A text centred at (cx, cy), fitted to a box of canvas px as a UI text is fitted to its
    // rectangle (shrunk or wrapped, never below the readable size).
    void FittedLabel(const std::string& text, float cx, float cy, float sizePx, Vector2 box,
                     Color color);

private:
    struct TextTexture {
        GLuint id = 0;
        int width = 0;   // window px
        int height = 0;  // window px
        int lastUsed = 0;
    };
    struct TextKey {
        std::string text;
        int size;
        int wrapWidth;
        bool operator<(const TextKey& o) const;
    };

    void DrawTree(SceneObject& o);
    void DrawFocusRing(const SceneObject& o, const UiRect::Box& box);
    void DrawImage(SceneObject& o, float x0, float y0, float x1, float y1);
    void DrawText(Text& text, float x0, float y0, float x1, float y1, float rectScale);
    TTF_Font* Font(int pixelSize);
    const TextTexture* Render(const std::string& text, int pixelSize, int wrapWidth);
    // How a text of `sizePx` canvas px is drawn in a box of canvas px (FitText), remembered.
    TextLayout Layout(const std::string& text, float sizePx, float boxWidth, float boxHeight);
    GLuint PictureTexture(const std::shared_ptr<const Sprite>& sprite);
    void Draw(const float* vertices, int count, GLenum mode);
    void Evict();

    // The uniforms of one recorded draw.
    struct Brush {
        Color color;
        int textured = 0;
        float sizeX = 0.f, sizeY = 0.f;  // canvas px
        float radius = 0.f, shade = 0.f;
        GLuint texture = 0;
        bool scissor = false;
        GLint scissorBox[4] = {0, 0, 0, 0};  // window px
        bool operator==(const Brush& o) const;
    };
    struct Command {
        Brush brush;
        GLenum mode;
        GLint first;
        GLsizei count;
        bool operator==(const Command& o) const {
            return mode == o.mode && first == o.first && count == o.count && brush == o.brush;
        }
    };
    std::function<GLuint(const std::string&)> namedPictures_;
    Brush brush_;
    std::vector<float> vertices_, lastVertices_;
    std::vector<Command> commands_, lastCommands_;
    int textureSerial_ = 0, lastTextureSerial_ = -1;  // bumped with every texture made
    UiFit lastFit_;
    int lastWidth_ = -1, lastHeight_ = -1;

    std::string error_;
    // By what a brush needs: 1 a picture, 2 rounded corners.
    struct Program {
        GLuint id = 0;
        GLint proj = -1, color = -1, size = -1, radius = -1, shade = -1, pixel = -1, tex = -1;
    };
    std::array<Program, 4> programs_;
    GLuint vao_ = 0, vbo_ = 0;
    UiFit fit_;
    int windowWidth_ = 0, windowHeight_ = 0;
    int frame_ = 0;
    std::map<int, TTF_Font*> fonts_;
    std::map<TextKey, TextTexture> texts_;
    struct FitKey {
        std::string text;
        int px, boxWidth, boxHeight;  // window px
        bool operator<(const FitKey& o) const;
    };
    std::map<FitKey, TextLayout> layouts_;
    // A picture's texture lives while the scene keeps its sprite and it was drawn lately; the
    // weak owner tells a texture that is gone (its address may be taken by a new one) from one
    // that is still shown.
    struct PictureEntry {
        GLuint id = 0;
        std::weak_ptr<const Texture> owner;
        int lastUsed = 0;  // frame
    };
    std::map<const Texture*, PictureEntry> pictures_;
    // Scroll offsets (canvas px) of texts taller than their box, by text component.
    std::map<const Text*, float> scrolls_;
    std::vector<const Text*> overflowing_;
    float pendingScroll_ = 0.f;
    float textScale_ = 1.f;
    bool safePalette_ = false;
    const SceneObject* hovered_ = nullptr;
    const SceneObject* focused_ = nullptr;
    bool adCloseLit_ = false;
};

}  // namespace patrol
