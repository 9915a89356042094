/*
 * Records the UI as vertices and draw commands in canvas pixels, then replays them with OpenGL,
 * whole or just where they changed. The calls go Begin, the drawing methods, End, Execute: Begin
 * sets the last recording aside, the drawing methods append through Draw, End compares both
 * recordings and returns the boxes that differ, and Execute draws in recorded order. The shared
 * brush_ carries colour, shape and scissor into each command. Texts, pictures, fonts and layouts
 * are cached across frames, and making a new texture has End report the whole picture as changed.
 */
#include "app/desktop/UiPainter.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <tuple>

#include "app/desktop/AdOverlay.h"
#include "app/desktop/MinimapDraw.h"
#include "app/desktop/UiShapes.h"
#include "platform/AdNetwork.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/Texture.h"
#include "platform/Ui.h"

namespace patrol {

namespace {

// Has no #version line because the constructor puts one in front, together with the TEXTURED and
// ROUNDED defines; GLSL wants it before everything else.
constexpr const char* kVs = R"(
layout(location = 0) in vec2 pos;
layout(location = 1) in vec2 uv;
uniform mat4 proj;
out vec2 texCoord;
void main() {
    texCoord = uv;
    gl_Position = proj * vec4(pos, 0.0, 1.0);
})";

// Rounded rectangles are a signed distance from the box, smoothed over one window pixel. Built
// once for each mix of TEXTURED and ROUNDED: a software rasteriser runs every branch of a
// shader for every pixel, so a flat panel does not pay for a picture's fetch.
constexpr const char* kFs = R"(
in vec2 texCoord;
uniform vec4 color;
uniform sampler2D tex;
uniform vec2 size;     // canvas px
uniform float radius;  // canvas px
uniform float shade;
uniform float pixel;   // canvas px per window px
out vec4 frag;
void main() {
#if TEXTURED
    vec4 c = texture(tex, texCoord) * color;
#else
    vec4 c = color;
#endif
#if ROUNDED
    vec2 p = (texCoord - 0.5) * size;
    vec2 q = abs(p) - (size * 0.5 - vec2(radius));
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
    c.a *= clamp(0.5 - d / pixel, 0.0, 1.0);
#endif
    c.rgb *= 1.0 + shade * (0.5 - texCoord.y) * 2.0;
    frag = c;
})";

constexpr Color kShadow{0.f, 0.f, 0.f, 0.35f};

// Alpha is kept and nothing is clamped, so a factor above 1 brightens: 0.15 times 1.8 is 0.27.
Color Scaled(Color c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}

// Part of the way to white.
Color Lighter(Color c, float k) {
    // Closes the share k of the gap to 1, so it cannot pass white: 0.5 with k = 0.8 becomes 0.9.
    return {c.r + (1.f - c.r) * k, c.g + (1.f - c.g) * k, c.b + (1.f - c.b) * k, c.a};
}

Color Greyed(Color c) {
    // The weights add up to 1, so white stays at 1 here and comes out as 0.8 grey with 0.7 of its
    // alpha.
    const float grey = c.r * 0.3f + c.g * 0.59f + c.b * 0.11f;
    return {grey * 0.8f, grey * 0.8f, grey * 0.8f, c.a * 0.7f};
}

bool TakesPointer(const SceneObject& o) {
    // One enabled component that handles the pointer is enough; a disabled one does not make the
    // object a control.
    for (const auto& c : o.Components())
        if (c->IsActiveAndEnabled() && c->HandlesPointer()) return true;
    return false;
}

}  // namespace

// The numbers come before the text, so strings are compared just when both sizes match. The same
// holds for FitKey below.
bool UiPainter::TextKey::operator<(const TextKey& o) const {
    return std::tie(size, wrapWidth, text) < std::tie(o.size, o.wrapWidth, o.text);
}

bool UiPainter::FitKey::operator<(const FitKey& o) const {
    return std::tie(px, boxWidth, boxHeight, text) <
           std::tie(o.px, o.boxWidth, o.boxHeight, o.text);
}

UiPainter::UiPainter() {
    if (TTF_Init() != 0) error_ = TTF_GetError();
    // Bit 0 of the index is TEXTURED and bit 1 is ROUNDED, so index 2 is a rounded flat box.
    // Execute computes the same index from the brush; the two must agree.
    for (std::size_t i = 0; i < programs_.size(); ++i) {
        const std::string head = "#version 330 core\n#define TEXTURED " + std::to_string(i & 1u) +
                                 "\n#define ROUNDED " + std::to_string(i >> 1u) + "\n";
        Program& p = programs_[i];
        p.id = gl::Program((head + kVs).c_str(), (head + kFs).c_str(), error_);
        // A uniform that a variant does not use has location -1, and glUniform calls on it are
        // silently ignored, so Execute can set the full list for each program.
        auto at = [&](const char* name) { return glGetUniformLocation(p.id, name); };
        p.proj = at("proj");
        p.color = at("color");
        p.size = at("size");
        p.radius = at("radius");
        p.shade = at("shade");
        p.pixel = at("pixel");
        p.tex = at("tex");
    }
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, 4096 * sizeof(float), nullptr, GL_DYNAMIC_DRAW);
    glEnableVertexAttribArray(0);
    // Four floats a vertex: x and y in canvas pixels, then the two texture coordinates. Draw,
    // cover and Execute all count on this layout.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float),
                          gl::BufferOffset(2 * sizeof(float)));
    // Opening one size is the test for whether a font exists at all. An earlier error is kept,
    // since it is the likelier cause.
    if (!Font(24) && error_.empty()) error_ = "no DejaVu font found (package fonts-dejavu-core)";
}

// Needs the GL context still current. Fonts are closed before TTF_Quit, because SDL_ttf must still
// be running to close them; a size that failed to open is held as null and skipped.
UiPainter::~UiPainter() {
    for (auto& [key, t] : texts_) glDeleteTextures(1, &t.id);
    for (auto& [key, picture] : pictures_) glDeleteTextures(1, &picture.id);
    for (auto& [size, f] : fonts_)
        if (f) TTF_CloseFont(f);
    glDeleteBuffers(1, &vbo_);
    glDeleteVertexArrays(1, &vao_);
    for (const Program& p : programs_) glDeleteProgram(p.id);
    TTF_Quit();
}

// Floats are compared exactly, so the smallest change of colour or size counts as a difference and
// gets redrawn.
bool UiPainter::Brush::operator==(const Brush& o) const {
    return color.r == o.color.r && color.g == o.color.g && color.b == o.color.b &&
           color.a == o.color.a && textured == o.textured && sizeX == o.sizeX && sizeY == o.sizeY &&
           radius == o.radius && shade == o.shade && texture == o.texture && scissor == o.scissor &&
           std::equal(scissorBox, scissorBox + 4, o.scissorBox);
}

// Starts a new recording. The vectors are swapped rather than copied, so the last frame stays
// available to End and both keep their capacity.
void UiPainter::Begin(const UiFit& fit, int windowWidth, int windowHeight) {
    ++frame_;
    fit_ = fit;
    windowWidth_ = windowWidth;
    windowHeight_ = windowHeight;
    // Scroll what overflowed last frame; the offsets are clamped when drawn.
    if (pendingScroll_ != 0.f)
        for (const Text* t : overflowing_) scrolls_[t] -= pendingScroll_ * 40.f;
    pendingScroll_ = 0.f;
    overflowing_.clear();
    std::swap(vertices_, lastVertices_);
    std::swap(commands_, lastCommands_);
    vertices_.clear();
    commands_.clear();
    // Starting from a default brush makes equal frames record equal brushes; values left from the
    // last frame's final draw would otherwise show up as differences.
    brush_ = {};
}

// Finds what changed by pairing the commands of both recordings by index. Must run after the last
// drawing call and before Execute.
UiPainter::Damage UiPainter::End() {
    // Runs before Execute, which works because a texture recorded in this frame has lastUsed equal
    // to frame_ and so is not old.
    if (frame_ % 60 == 0) Evict();
    Damage d;
    // The vertices are in canvas pixels and stay equal when the window is resized, so size and fit
    // are compared on their own. A changed texture serial matters because GL may give a deleted
    // texture's id to a new one, and equal brushes could then show different pictures.
    const bool sameFrame = textureSerial_ == lastTextureSerial_ && windowWidth_ == lastWidth_ &&
                           windowHeight_ == lastHeight_ && fit_.scale == lastFit_.scale &&
                           fit_.offsetX == lastFit_.offsetX && fit_.offsetY == lastFit_.offsetY;
    lastTextureSerial_ = textureSerial_;
    lastWidth_ = windowWidth_;
    lastHeight_ = windowHeight_;
    lastFit_ = fit_;
    // With another number of commands the pairing by index means nothing. The result goes back as
    // constructed, before whole is lowered further down.
    if (!sameFrame || commands_.size() != lastCommands_.size()) return d;
    // The boxes round the draws that differ, as they were and as they are now, in window px
    // with a margin for the smoothed edges; boxes that touch are merged.
    auto add = [&](float x0, float y0, float x1, float y1) {
        // Rounded outwards and widened by 3 px on each side: at scale 1 with no offset, a draw
        // from x 10 to 20 gives x = 7 and width 16, which reaches 23.
        UiDamage::Box box{static_cast<GLint>(std::floor(fit_.offsetX + x0 * fit_.scale)) - 3,
                          static_cast<GLint>(std::floor(fit_.offsetY + y0 * fit_.scale)) - 3, 0, 0};
        box.width = static_cast<GLint>(std::ceil(fit_.offsetX + x1 * fit_.scale)) + 3 - box.x;
        box.height = static_cast<GLint>(std::ceil(fit_.offsetY + y1 * fit_.scale)) + 3 - box.y;
        // Starts over after each merge, as the grown box may now touch one it missed before. In
        // the end no two boxes overlap, and Execute relies on that: it replays the commands once a
        // box, and see-through draws would blend twice where two boxes met.
        for (bool merged = true; merged;) {
            merged = false;
            for (auto it = d.boxes.begin(); it != d.boxes.end(); ++it) {
                if (it->x > box.x + box.width || box.x > it->x + it->width ||
                    it->y > box.y + box.height || box.y > it->y + it->height)
                    continue;
                const GLint x0i = std::min(it->x, box.x), y0i = std::min(it->y, box.y);
                box.width = std::max(it->x + it->width, box.x + box.width) - x0i;
                box.height = std::max(it->y + it->height, box.y + box.height) - y0i;
                box.x = x0i, box.y = y0i;
                // Erasing invalidates the iterator, hence the break and a fresh search.
                d.boxes.erase(it);
                merged = true;
                break;
            }
        }
        d.boxes.push_back(box);
    };
    // Adds the bounding box of one command's vertices. With no vertices x1 stays below x0 and
    // nothing is added.
    auto cover = [&](const std::vector<float>& v, const Command& c) {
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (GLint i = c.first; i < c.first + c.count; ++i) {
            const auto at = static_cast<std::size_t>(i) * 4;
            if (at + 1 >= v.size()) break;
            x0 = std::min(x0, v[at]), x1 = std::max(x1, v[at]);
            y0 = std::min(y0, v[at + 1]), y1 = std::max(y1, v[at + 1]);
        }
        if (x1 >= x0) add(x0, y0, x1, y1);
    };
    for (std::size_t i = 0; i < commands_.size(); ++i) {
        const Command& now = commands_[i];
        const Command& was = lastCommands_[i];
        const auto from = static_cast<std::ptrdiff_t>(now.first) * 4;
        const auto to = from + static_cast<std::ptrdiff_t>(now.count) * 4;
        const auto old = static_cast<std::ptrdiff_t>(was.first) * 4;
        // A rectangle that moves without changing size keeps its brush, so the positions have to
        // be compared as well.
        const bool same = now == was && std::equal(vertices_.begin() + from, vertices_.begin() + to,
                                                   lastVertices_.begin() + old);
        if (same) continue;
        // Both places count: the new one to show the draw, the old one to bring back what lay
        // under it.
        cover(vertices_, now);
        cover(lastVertices_, was);
    }
    d.whole = false;
    d.same = d.boxes.empty();
    // The boxes do not overlap, so their areas can simply be added. In a 1280x720 window the limit
    // is 0.6 of 921600, or 552960 px.
    float area = 0.f;
    for (const auto& box : d.boxes)
        area += static_cast<float>(box.width) * static_cast<float>(box.height);
    // Most of the screen, or many pieces: drawing it all costs no more.
    if (d.boxes.size() > 6 ||
        area > 0.6f * static_cast<float>(windowWidth_) * static_cast<float>(windowHeight_))
        d.whole = true;
    return d;
}

// Replays the recording into the bound framebuffer and sets the GL state it needs, so it does not
// matter what the passes before it left. For partial damage the caller must have cleared the boxes
// first, since the draws blend over what is there. An unchanged frame has no boxes and draws
// nothing.
void UiPainter::Execute(const Damage& damage) {
    const UiFit& fit = fit_;
    // The viewport is the canvas's place in the window, so the projection can work in canvas
    // pixels alone. Scissor boxes ignore the viewport and stay in window pixels.
    glViewport(static_cast<GLint>(std::lround(fit.offsetX)),
               static_cast<GLint>(std::lround(fit.offsetY)),
               static_cast<GLsizei>(std::lround(Canvas::kReferenceWidth * fit.scale)),
               static_cast<GLsizei>(std::lround(Canvas::kReferenceHeight * fit.scale)));
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that an opaque target stays opaque: 0.5 over 1 gives 0.5 + 1 x
    // 0.5 = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glActiveTexture(GL_TEXTURE0);
    const gl::Mat4 ortho = gl::Ortho(Canvas::kReferenceWidth, Canvas::kReferenceHeight);
    for (const Program& p : programs_) {
        glUseProgram(p.id);
        glUniform1i(p.tex, 0);
        glUniformMatrix4fv(p.proj, 1, GL_FALSE, ortho.data());
        // The width of the smoothed edge: at scale 2 one window pixel is half a canvas pixel. The
        // lower bound avoids dividing by zero.
        glUniform1f(p.pixel, 1.f / std::max(fit.scale, 0.01f));
    }
    const Program* bound = nullptr;
    // Uploaded once for all passes; each command finds its part through first and count.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(float)),
                 vertices_.data(), GL_STREAM_DRAW);
    // Whole: once without a box; else once in each box.
    const std::size_t passes = damage.whole ? 1 : damage.boxes.size();
    for (std::size_t pass = 0; pass < passes; ++pass)
        for (const Command& c : commands_) {
            const Brush& b = c.brush;
            const Program& p = programs_[(b.textured ? 1u : 0u) + (b.radius > 0.f ? 2u : 0u)];
            if (&p != bound) glUseProgram(p.id);
            bound = &p;
            glUniform4f(p.color, b.color.r, b.color.g, b.color.b, b.color.a);
            glUniform2f(p.size, b.sizeX, b.sizeY);
            glUniform1f(p.radius, b.radius);
            glUniform1f(p.shade, b.shade);
            if (b.textured) glBindTexture(GL_TEXTURE_2D, b.texture);
            // Starts as the whole window, narrows to the command's own scissor, then to the damage
            // box. A command left with no area in this box is skipped.
            GLint box[4] = {0, 0, windowWidth_, windowHeight_};
            if (b.scissor) std::copy(b.scissorBox, b.scissorBox + 4, box);
            if (!damage.whole) {
                const UiDamage::Box& d = damage.boxes[pass];
                const GLint x0 = std::max(box[0], d.x), y0 = std::max(box[1], d.y);
                const GLint x1 = std::min(box[0] + box[2], d.x + d.width);
                const GLint y1 = std::min(box[1] + box[3], d.y + d.height);
                if (x1 <= x0 || y1 <= y0) continue;
                box[0] = x0, box[1] = y0, box[2] = x1 - x0, box[3] = y1 - y0;
            }
            if (b.scissor || !damage.whole) {
                glEnable(GL_SCISSOR_TEST);
                glScissor(box[0], box[1], box[2], box[3]);
            } else {
                glDisable(GL_SCISSOR_TEST);
            }
            glDrawArrays(c.mode, c.first, c.count);
        }
    // The scissor test also limits glClear, so leaving it on would cut the next frame's clear down
    // to the last box.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, windowWidth_, windowHeight_);
}

// Appends vertices and a copy of the current brush; nothing reaches GL before Execute. first
// counts vertices, not floats: after two rectangles of 6 vertices, 48 floats are stored and the
// next command starts at 12.
void UiPainter::Draw(const float* vertices, int count, GLenum mode) {
    const auto first = static_cast<GLint>(vertices_.size() / 4);
    vertices_.insert(vertices_.end(), vertices, vertices + static_cast<std::ptrdiff_t>(count) * 4);
    commands_.push_back({brush_, mode, first, count});
}

// shade lights the top and darkens the bottom by the same share: 0.22 multiplies the colour by
// 1.22 at the top edge and 0.78 at the bottom.
void UiPainter::Rect(float x0, float y0, float x1, float y1, Color c, float radius, float shade) {
    if (x1 <= x0 || y1 <= y0 || c.a <= 0.f) return;
    // The second texture coordinate is 0 at the top edge (y1) and 1 at the bottom, because
    // pictures are uploaded with their top row first. The shading reads it the same way.
    const float v[] = {x0, y0, 0, 1, x1, y0, 1, 1, x1, y1, 1, 0,
                       x0, y0, 0, 1, x1, y1, 1, 0, x0, y1, 0, 0};
    brush_.color = c;
    brush_.textured = 0;
    brush_.sizeX = x1 - x0;
    brush_.sizeY = y1 - y0;
    // Held to half the shorter side, where the ends become half circles and a square becomes a
    // disc. A radius of 0 selects the program without rounding.
    brush_.radius = std::min({radius, (x1 - x0) * 0.5f, (y1 - y0) * 0.5f});
    brush_.shade = shade;
    // A flat draw binds no texture, but the brush is compared between frames, and a leftover id
    // would tie this draw to whichever picture came before it.
    brush_.texture = 0;
    Draw(v, 6, GL_TRIANGLES);
}

void UiPainter::Picture(float x0, float y0, float x1, float y1, GLuint texture, Color tint) {
    if (x1 <= x0 || y1 <= y0) return;
    const float v[] = {x0, y0, 0, 1, x1, y0, 1, 1, x1, y1, 1, 0,
                       x0, y0, 0, 1, x1, y1, 1, 0, x0, y1, 0, 0};
    brush_.color = tint;
    brush_.textured = 1;
    brush_.radius = 0.f;
    brush_.shade = 0.f;
    brush_.texture = texture;
    Draw(v, 6, GL_TRIANGLES);
}

// Drawn as a fan from the first point, so the outline should be convex. Fewer than 3 points draw
// nothing, and points past the first 1000 are left out.
void UiPainter::Polygon(const std::vector<Vector2>& points, Color c) {
    if (points.size() < 3) return;
    std::vector<float> v;
    const std::size_t count = std::min<std::size_t>(points.size(), 1000);
    v.reserve(count * 4);
    for (std::size_t i = 0; i < count; ++i) v.insert(v.end(), {points[i].x, points[i].y, 0, 0});
    brush_.color = c;
    brush_.textured = 0;
    brush_.radius = 0.f;
    brush_.shade = 0.f;
    brush_.texture = 0;
    Draw(v.data(), static_cast<int>(count), GL_TRIANGLE_FAN);
}

// Bold is tried first, then the regular face. A failure is cached as null too, so a missing font
// does not send each text back to the disk.
TTF_Font* UiPainter::Font(int size) {
    auto it = fonts_.find(size);
    if (it != fonts_.end()) return it->second;
    TTF_Font* f = nullptr;
    for (const char* path : {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                             "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"})
        if ((f = TTF_OpenFont(path, size))) break;
    fonts_[size] = f;
    return f;
}

// Returns the cached texture for this text, size and wrap width, or makes it; null for an empty
// text, a missing font or a failed render. The cache keeps ownership, and the entry counts as used
// in this frame, which protects it from Evict.
const UiPainter::TextTexture* UiPainter::Render(const std::string& text, int size, int wrap) {
    if (text.empty()) return nullptr;
    TextKey key{text, size, wrap};
    if (auto it = texts_.find(key); it != texts_.end()) {
        it->second.lastUsed = frame_;
        return &it->second;
    }
    TTF_Font* font = Font(size);
    if (!font) return nullptr;
    // Drawn in white because the colour is applied as a tint when it is painted, so one texture
    // serves both the ink and its shadow.
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* s = wrap > 0 ? TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white,
                                                               static_cast<Uint32>(wrap))
                              : TTF_RenderUTF8_Blended(font, text.c_str(), white);
    if (!s) return nullptr;
    // On a little-endian machine this format lies in memory as R, G, B, A, the byte order
    // glTexImage2D is told to expect.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(s);
    if (!rgba) return nullptr;
    TextTexture t;
    t.width = rgba->w;
    t.height = rgba->h;
    t.lastUsed = frame_;
    glGenTextures(1, &t.id);
    ++textureSerial_;
    glBindTexture(GL_TEXTURE_2D, t.id);
    // SDL may pad its rows: the pitch is in bytes, and divided by 4 it gives the row length in
    // pixels. It is set back to 0 afterwards, so later uploads read tightly packed rows.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rgba->pitch / 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, rgba->w, rgba->h, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 rgba->pixels);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    gl::SmoothClampedTexture();
    SDL_FreeSurface(rgba);
    return &(texts_[key] = t);
}

TextLayout UiPainter::Layout(const std::string& text, float sizePx, float boxWidth,
                             float boxHeight) {
    const auto window = [&](float canvasPx) {
        return std::max(1, static_cast<int>(std::lround(canvasPx * fit_.scale)));
    };
    FitKey key{text, window(sizePx), window(boxWidth), window(boxHeight)};
    if (auto it = layouts_.find(key); it != layouts_.end()) return it->second;
    // Measured without textures: only the size chosen is drawn.
    const MeasureText measure = [&](int px, int wrap) {
        return MeasureWithFont(Font(px), text, wrap);
    };
    // Shrink a line that does not fit, but never below the readable size; past that it wraps.
    const TextSizes sizes{key.px, window(std::max(sizePx * 0.6f, kMinTextPx)), window(kMinTextPx)};
    // A long text (the privacy policy) keeps its size and scrolls.
    const TextLayout layout =
        FitText(measure, sizes, boxWidth * fit_.scale, boxHeight * fit_.scale,
                text.find('\n') == std::string::npos, text.size() <= kShrinkableChars);
    // Emptied as a whole rather than by age; an entry lost this way is just measured again.
    if (layouts_.size() > 1024) layouts_.clear();  // changing texts (a countdown) come and go
    return layouts_[std::move(key)] = layout;
}

// Centres one line on (cx, cy) without fitting it to a box, and returns its width in canvas
// pixels, or 0 when nothing was drawn.
float UiPainter::Label(const std::string& text, float cx, float cy, float sizePx, Color color) {
    const int px = std::max(1, static_cast<int>(std::lround(sizePx * fit_.scale)));
    const TextTexture* t = Render(text, px, 0);
    if (!t) return 0.f;
    const float w = static_cast<float>(t->width) / fit_.scale;
    const float h = static_cast<float>(t->height) / fit_.scale;
    Picture(cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2, t->id, color);
    return w;
}

void UiPainter::FittedLabel(const std::string& text, float cx, float cy, float sizePx, Vector2 box,
                            Color color) {
    if (text.empty() || box.x <= 1.f || box.y <= 1.f) return;
    const TextLayout layout = Layout(text, std::max(sizePx, kMinTextPx), box.x, box.y);
    const TextTexture* t = Render(text, layout.px, layout.wrap);
    if (!t) return;
    const float w = static_cast<float>(t->width) / fit_.scale;
    const float h = static_cast<float>(t->height) / fit_.scale;
    Picture(cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2, t->id, color);
}

// Returns 0 when there is no picture to show, which DrawImage takes as a sign to try the next
// look. The cache is keyed by the texture's address and holds it weakly, so it does not keep a
// texture alive.
GLuint UiPainter::PictureTexture(const std::shared_ptr<const Sprite>& sprite) {
    if (!sprite || !sprite->texture || sprite->texture->Pixels().empty()) return 0;
    const Texture* tex = sprite->texture.get();
    if (auto it = pictures_.find(tex); it != pictures_.end()) {
        // An address alone proves nothing once its texture is freed, so the entry counts just
        // while its owner is alive and is this very object.
        if (it->second.owner.lock().get() == tex) {
            it->second.lastUsed = frame_;
            return it->second.id;
        }
        glDeleteTextures(1, &it->second.id);  // a new picture at a freed one's address
        pictures_.erase(it);
    }
    GLuint id = 0;
    glGenTextures(1, &id);
    ++textureSerial_;
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, tex->width(), tex->height(), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, tex->Pixels().data());
    gl::SmoothClampedTexture();
    pictures_[tex] = PictureEntry{id, sprite->texture, frame_};
    return id;
}

void UiPainter::DrawCanvas(Canvas& canvas) {
    DrawTree(canvas.Owner());
}

// Draws parents before children, so children lie on top. An inactive object hides its whole
// subtree. When DrawUiShapes returns true, the image, map overlays and text of this object are
// skipped, but its children are still visited.
void UiPainter::DrawTree(SceneObject& o) {
    if (!o.ActiveInHierarchy()) return;
    if (auto* rect = o.GetComponent<UiRect>(); rect && !DrawUiShapes(*this, o)) {
        const UiRect::Box box = rect->ScreenBox();
        DrawImage(o, box.min.x, box.min.y, box.max.x, box.max.y);
        DrawMapOverlays(*this, o, box);
        if (auto* text = o.GetComponent<patrol::Text>(); text && text->Enabled()) {
            // Font sizes are in the rect's own units: a rect 50 high shown 75 high gives 1.5, and
            // a font size of 20 then becomes 30.
            const float rectScale = (box.max.y - box.min.y) / std::max(rect->size.y, 1.f);
            DrawText(*text, box.min.x, box.min.y, box.max.x, box.max.y, rectScale);
        }
    }
    for (Transform* child : o.transform().Children()) DrawTree(child->Owner());
    // After the caption, so the ring stays whole over it.
    if (&o == focused_)
        if (auto* rect = o.GetComponent<UiRect>()) DrawFocusRing(o, rect->ScreenBox());
}

namespace {

// The outline of a rounded box grown by `grow`, counter-clockwise from the bottom-left corner.
std::vector<Vector2> RoundedOutline(const UiRect::Box& box, float radius, float grow) {
    constexpr int kSteps = 10;  // per quarter turn
    constexpr float kQuarter = 1.5707964f;
    // Growing the radius while the corner centres stay put keeps the outlines concentric, so a
    // band between two of them is equally wide all round.
    const float r = radius + grow;
    const Vector2 corners[] = {{box.min.x + radius, box.min.y + radius},
                               {box.max.x - radius, box.min.y + radius},
                               {box.max.x - radius, box.max.y - radius},
                               {box.min.x + radius, box.max.y - radius}};
    std::vector<Vector2> out;
    for (int c = 0; c < 4; ++c)
        for (int i = 0; i <= kSteps; ++i) {
            // Corner 0 begins two quarter turns in, at the left, and turns down to three quarters;
            // each later corner carries on where the last one ended. That gives 4 x 11 = 44
            // points.
            const float a = kQuarter * (static_cast<float>(c + 2) +
                                        static_cast<float>(i) / static_cast<float>(kSteps));
            out.push_back(corners[c] + Vector2{std::cos(a), std::sin(a)} * r);
        }
    return out;
}

}  // namespace

void UiPainter::DrawFocusRing(const SceneObject& o, const UiRect::Box& box) {
    // A bright band with a dark rim, a little outside the button and following its corners:
    // unlike the hover's glow, it reads on light and dark buttons alike.
    constexpr Color kRing{1.f, 0.8f, 0.1f, 1.f};
    constexpr Color kRim{0.05f, 0.05f, 0.1f, 0.85f};
    const float w = box.max.x - box.min.x, h = box.max.y - box.min.y;
    // Round as the button is drawn; a see-through button (a box in a picture) keeps corners.
    const auto* img = o.GetComponent<Image>();
    const bool round = img && img->color.a > 0.01f && std::abs(w - h) < 2.f;
    const float radius = round ? w * 0.5f : std::min(16.f, std::min(w, h) * 0.3f);
    const auto band = [&](float from, float to, Color color) {
        const std::vector<Vector2> inner = RoundedOutline(box, radius, from);
        const std::vector<Vector2> outer = RoundedOutline(box, radius, to);
        std::vector<float> v;
        v.reserve((inner.size() + 1) * 8);
        // One step past the end, with the modulo, repeats the first pair and closes the strip: 44
        // points give 45 pairs, or 90 vertices. Both outlines have the same number of points, so
        // equal indices lie on the same ray from a corner.
        for (std::size_t i = 0; i <= inner.size(); ++i) {
            const Vector2 a = inner[i % inner.size()], b = outer[i % outer.size()];
            v.insert(v.end(), {a.x, a.y, 0.f, 0.f, b.x, b.y, 0.f, 0.f});
        }
        brush_.color = color;
        brush_.textured = 0;
        brush_.radius = 0.f;
        brush_.shade = 0.f;
        brush_.texture = 0;
        Draw(v.data(), static_cast<int>(v.size() / 4), GL_TRIANGLE_STRIP);
    };
    band(3.f, 8.f, kRing);
    band(8.f, 10.f, kRim);
}

// Picks one look, the first that applies: the image's own picture, a named picture, a slider, a
// scroll bar, a filled bar, a raised button, and last a plain panel. The order matters, as all but
// the last return at once.
void UiPainter::DrawImage(SceneObject& o, float x0, float y0, float x1, float y1) {
    auto* img = o.GetComponent<Image>();
    if (!img || !img->Enabled()) return;
    const float w = x1 - x0, h = y1 - y0;
    if (w <= 0.f || h <= 0.f) return;
    const auto* button = o.GetComponent<Button>();
    const bool control = TakesPointer(o);
    const bool held = control && Engine::Get().Ui().Held(o);
    // Held and lit exclude each other, and a disabled button does not light up.
    const bool lit = control && !held && &o == hovered_ && !(button && !button->interactable);
    if (GLuint picture = PictureTexture(img->picture)) {
        float fx1 = img->kind == Image::Kind::Filled ? x0 + w * img->fillAmount() : x1;
        Picture(x0, y0, fx1, y1, picture, img->color);
        if (lit) Rect(x0, y0, x1, y1, {1.f, 1.f, 1.f, 0.16f});
        return;
    }
    // Buttons are left out, so they keep their raised look even when they name a sprite. When the
    // callback returns 0, the flat looks below are used.
    if (namedPictures_ && !img->sprite.empty() && !o.GetComponent<Button>())
        if (GLuint shown = namedPictures_(img->sprite)) {
            // The image's colour only tints the picture.
            Picture(x0, y0, x1, y1, shown, Lighter(img->color, 0.8f));
            return;
        }
    Color c = img->color;
    const bool fullScreen =
        w >= Canvas::kReferenceWidth - 2.f && h >= Canvas::kReferenceHeight - 2.f;
    const bool round = control && std::abs(w - h) < 2.f;  // sticks and round buttons
    const float radius = fullScreen ? 0.f
                         : round    ? w * 0.5f
                                    : std::min(16.f, std::min(w, h) * 0.3f);
    if (button && !button->interactable) c = Greyed(c);

    if (auto* slider = o.GetComponent<Slider>()) {
        // Track, fill up to the value and a knob, along the longer side.
        const float span = slider->maxValue - slider->minValue;
        // A slider whose limits are equal counts as empty, which avoids a division by zero.
        const float t =
            span != 0.f ? std::clamp((slider->value - slider->minValue) / span, 0.f, 1.f) : 0.f;
        Rect(x0, y0, x1, y1, c, std::min(w, h) * 0.5f);
        const Color fill{0.25f, 0.7f, 1.f, 0.9f};
        const float knob = std::min(w, h) * 0.9f;
        if (h > w) {
            const float ky = y0 + knob * 0.5f + (h - knob) * t;
            Rect(x0 + w * 0.3f, y0, x1 - w * 0.3f, ky, fill, w * 0.2f);
            Rect(x0 + (w - knob) / 2 + 2, ky - knob / 2 - 3, x0 + (w + knob) / 2 + 2,
                 ky + knob / 2 - 3, kShadow, knob / 2);
            Rect(x0 + (w - knob) / 2, ky - knob / 2, x0 + (w + knob) / 2, ky + knob / 2,
                 Color::White(), knob / 2, 0.25f);
        } else {
            // The knob's centre stays half a knob inside both ends. For a 200x40 slider the knob
            // is 36 wide, and at t = 0.4 its centre is 18 + 164 x 0.4 = 83.6 from the left.
            const float kx = x0 + knob * 0.5f + (w - knob) * t;
            Rect(x0, y0 + h * 0.3f, kx, y1 - h * 0.3f, fill, h * 0.2f);
            Rect(kx - knob / 2, y0 + (h - knob) / 2, kx + knob / 2, y0 + (h + knob) / 2,
                 Color::White(), knob / 2, 0.25f);
        }
        return;
    }
    if (auto* bar = o.GetComponent<Scrollbar>()) {
        Rect(x0, y0, x1, y1, c, std::min(w, h) * 0.5f);
        const float size = std::clamp(bar->size, 0.05f, 1.f);
        // The handle travels over the part it does not fill: on a 200 px track with size 0.25 and
        // value 1 it starts at 150 and ends exactly at the right edge.
        const float hx0 = x0 + (w - w * size) * std::clamp(bar->value, 0.f, 1.f);
        Rect(hx0, y0, hx0 + w * size, y1, {0.9f, 0.92f, 1.f, 0.9f}, std::min(w, h) * 0.5f);
        return;
    }
    if (img->kind == Image::Kind::Filled) {
        // A fill of 0 leaves no width, and Rect then records nothing.
        const float fx1 = x0 + w * img->fillAmount();
        Rect(x0, y0, fx1, y1, c, std::min(radius, h * 0.5f), 0.2f);
        return;
    }
    // Nearly invisible controls and ones that fill the screen are left to the flat case below,
    // without a shadow or a sinking face.
    if (control && !fullScreen && c.a > 0.05f) {
        // A raised button: a drop shadow, a lit top; pressed, it sinks and the light flips.
        // Under the mouse it glows at its rim and its face brightens.
        const float sink = held ? 3.f : 0.f;
        // Drawn before the face, so of the glow an opaque button leaves just the 4 px rim in view.
        if (lit)
            Rect(x0 - 4.f, y0 - 4.f, x1 + 4.f, y1 + 4.f, {1.f, 0.9f, 0.45f, 0.75f}, radius + 4.f);
        if (!held) Rect(x0 + 2.f, y0 - 4.f, x1 + 2.f, y1 - 4.f, kShadow, radius);
        const Color face = held ? Scaled(c, 0.8f) : lit ? Lighter(c, 0.22f) : c;
        Rect(x0, y0 - sink, x1, y1 - sink, face, radius, held ? -0.15f : 0.22f);
        if (!round)
            Rect(x0 + 3.f, y1 - sink - std::min(h * 0.45f, 18.f), x1 - 3.f, y1 - sink - 2.f,
                 {1.f, 1.f, 1.f, held ? 0.04f : 0.12f}, std::max(radius - 3.f, 0.f));
        return;
    }
    Rect(x0, y0, x1, y1, c, radius, fullScreen ? 0.f : 0.06f);
    // A see-through control over a picture (the consent tick box) lights its area.
    if (lit && !fullScreen) Rect(x0, y0, x1, y1, {1.f, 0.8f, 0.2f, 0.3f}, radius);
}

// Draws a text at the size Layout picks: centred in its box, or from the top edge with alignTop. A
// text that overflows is cut at the box and remembered in overflowing_, which lets the next Begin
// apply the wheel to it.
void UiPainter::DrawText(Text& text, float x0, float y0, float x1, float y1, float rectScale) {
    if (text.text.empty()) return;
    const float boxW = x1 - x0, boxH = y1 - y0;
    if (boxW <= 1.f || boxH <= 1.f) return;
    const float sizePx =
        std::max(static_cast<float>(text.fontSize) * rectScale * textScale_, kMinTextPx);
    const TextLayout layout = Layout(text.text, sizePx, boxW, boxH);
    const TextTexture* t = Render(text.text, layout.px, layout.wrap);
    if (!t) return;
    const float w = static_cast<float>(t->width) / fit_.scale;
    const float h = static_cast<float>(t->height) / fit_.scale;
    const float cx = (x0 + x1) * 0.5f;
    const Color shadow{0.f, 0.f, 0.f, 0.35f * text.color.a};
    // The three channels must add up to more than 1.8: white has 3 and gets a shadow, dark ink
    // gets none.
    const bool lightInk = text.color.r + text.color.g + text.color.b > 1.8f;
    if (!Overflows(layout, {w, h}, boxW, boxH)) {
        const float cy = text.alignTop ? y1 - h * 0.5f : (y0 + y1) * 0.5f;
        if (lightInk)
            Picture(cx - w / 2 + 1.5f, cy - h / 2 - 1.5f, cx + w / 2 + 1.5f, cy + h / 2 - 1.5f,
                    t->id, shadow);
        Picture(cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2, t->id, text.color);
        return;
    }
    // Taller than its box: it scrolls (mouse wheel) inside the box, with a scroll bar.
    overflowing_.push_back(&text);
    float& offset = scrolls_[&text];
    offset = std::clamp(offset, 0.f, h - boxH);
    // Scissor boxes are in window pixels, so the canvas box is converted here. Draw copies the
    // brush into the command, which is why the flag is lowered again before the scroll bar is
    // recorded.
    brush_.scissor = true;
    brush_.scissorBox[0] = static_cast<GLint>(fit_.offsetX + x0 * fit_.scale);
    brush_.scissorBox[1] = static_cast<GLint>(fit_.offsetY + y0 * fit_.scale);
    brush_.scissorBox[2] = static_cast<GLsizei>(boxW * fit_.scale);
    brush_.scissorBox[3] = static_cast<GLsizei>(boxH * fit_.scale);
    // A larger offset lifts the texture, which brings later lines into the box; at 0 the first
    // line sits at the top edge.
    const float top = y1 + offset;
    Picture(cx - w / 2, top - h, cx + w / 2, top, t->id, text.color);
    brush_.scissor = false;
    // The handle shows the share of the text in view: a box 100 high over a text 400 high gives
    // 25. It is kept at 24 or more so that it stays visible for very long texts.
    const float track = boxH, handle = std::max(boxH * boxH / h, 24.f);
    const float handleTop = y1 - (track - handle) * (offset / std::max(h - boxH, 1.f));
    Rect(x1 - 6.f, y0, x1, y1, {0.f, 0.f, 0.f, 0.15f}, 3.f);
    Rect(x1 - 6.f, handleTop - handle, x1, handleTop, {0.2f, 0.3f, 0.5f, 0.7f}, 3.f);
}

// Paints the ads in fixed canvas positions, apart from the icons, which follow their scene
// objects. pageOver hides banners, native ads and icons, but not the full-screen ad, which comes
// last and covers the rest.
void UiPainter::DrawAds(const LocalAdNetwork& ads, bool pageOver) {
    const Color card{0.97f, 0.97f, 0.99f, 1.f}, ink{0.15f, 0.17f, 0.22f, 1.f};
    const Color accent{0.95f, 0.6f, 0.1f, 1.f};
    auto adTag = [&](float x, float y) {
        Rect(x, y - 22.f, x + 38.f, y, accent, 5.f);
        Label("Ad", x + 19.f, y - 11.f, 14.f, Color::White());
    };
    if (ads.bannerPlacement >= 0 && !pageOver) {
        // The two big banners sit in the top corners; the smart banner is a strip at the bottom.
        float x0 = 276.f, y0 = 0.f, x1 = 1004.f, y1 = 90.f;
        if (ads.bannerPlacement == 0) x0 = 960.f, x1 = 1260.f, y0 = 450.f, y1 = 700.f;
        if (ads.bannerPlacement == 1) x0 = 20.f, x1 = 320.f, y0 = 450.f, y1 = 700.f;
        Rect(x0, y0, x1, y1, card, 8.f, 0.05f);
        // Tells the two shapes apart by height: the corner banners are 250 high, the strip 90.
        if (y1 - y0 > 150.f) {
            // A big banner: a picture above its title.
            Rect(x0 + 12.f, y0 + 60.f, x1 - 12.f, y1 - 34.f, accent, 10.f, 0.2f);
            Label("Patrol Haul Pro", (x0 + x1) * 0.5f, y0 + 32.f, 20.f, ink);
        } else {
            // A square with a 12 px margin: in the 90 px strip it is 66 wide.
            Rect(x0 + 12.f, y0 + 12.f, x0 + 12.f + (y1 - y0 - 24.f), y1 - 12.f, accent, 10.f);
            Label("Patrol Haul Pro", (x0 + x1) * 0.5f + 30.f, (y0 + y1) * 0.5f, 20.f, ink);
        }
        adTag(x1 - 44.f, y1 - 6.f);
    }
    for (const auto& [placement, showing] : ads.nativeShowing) {
        if (!showing || pageOver) continue;
        Rect(40.f, 110.f, 420.f, 250.f, card, 12.f, 0.05f);
        Rect(56.f, 126.f, 164.f, 234.f, {0.2f, 0.55f, 0.9f, 1.f}, 14.f);
        Label("Try our new game", 290.f, 200.f, 18.f, ink);
        Rect(200.f, 130.f, 380.f, 170.f, accent, 12.f, 0.2f);
        Label("Install", 290.f, 150.f, 16.f, Color::White());
        adTag(372.f, 244.f);
    }
    for (const auto& [icon, placement] : ads.icons) {
        SceneObject* o = icon.Get();
        UiRect* rect = o ? o->GetComponent<UiRect>() : nullptr;
        // An icon is skipped when its object is gone, has no rect or is inactive, so it disappears
        // together with its place in the scene.
        if (!rect || !o->ActiveInHierarchy() || pageOver) continue;
        const UiRect::Box b = rect->ScreenBox();
        Rect(b.min.x, b.min.y, b.max.x, b.max.y, {0.2f, 0.55f, 0.9f, 1.f}, 14.f, 0.2f);
        Label("Ad", (b.min.x + b.max.x) * 0.5f, (b.min.y + b.max.y) * 0.5f, 16.f, Color::White());
    }
    if (AdOverlay::Covers(ads)) {
        const AdOverlay::Box& ad = AdOverlay::kCard;
        const AdOverlay::Box& close = AdOverlay::kClose;
        Rect(0.f, 0.f, Canvas::kReferenceWidth, Canvas::kReferenceHeight,
             {0.02f, 0.03f, 0.06f, 0.92f});
        Rect(ad.x0, ad.y0, ad.x1, ad.y1, card, 18.f, 0.04f);
        Rect(ad.x0 + 30.f, ad.y0 + 150.f, ad.x1 - 30.f, ad.y1 - 30.f, {0.15f, 0.4f, 0.75f, 1.f},
             12.f, 0.3f);
        Label("Patrol Haul Pro", 640.f, 440.f, 44.f, Color::White());
        Label("More trucks, more cities", 640.f, 380.f, 24.f, {0.9f, 0.95f, 1.f, 1.f});
        adTag(ad.x0 + 30.f, ad.y1 - 10.f);
        if (ads.rewardedShowing) {
            // Rounded up, so 4.2 s left reads as 5, and 0 appears just when no time remains.
            const int left = static_cast<int>(std::ceil(ads.RewardedSecondsLeft()));
            Label("Reward in " + std::to_string(left) + " s", 640.f, 200.f, 28.f, ink);
            Label("Closing it now gives no reward", 640.f, 150.f, 16.f, Scaled(ink, 1.8f));
        } else {
            Label("Close the ad to go on", 640.f, 190.f, 24.f, ink);
        }
        const float cx = (close.x0 + close.x1) * 0.5f, cy = (close.y0 + close.y1) * 0.5f;
        const float round = (close.x1 - close.x0) * 0.5f;
        if (adCloseLit_)
            Rect(close.x0 - 4.f, close.y0 - 4.f, close.x1 + 4.f, close.y1 + 4.f,
                 {1.f, 0.9f, 0.45f, 0.75f}, round + 4.f);
        Rect(close.x0, close.y0, close.x1, close.y1,
             adCloseLit_ ? Color{0.85f, 0.2f, 0.2f, 1.f} : Color{0.2f, 0.2f, 0.25f, 0.85f}, round);
        Label("X", cx, cy, 20.f, Color::White());
    }
}

// The box has a fixed size of 120x32 and the label is not fitted to it, so the text has to be
// short.
void UiPainter::DrawOverlay(const std::string& text) {
    if (text.empty()) return;
    Rect(8.f, 680.f, 128.f, 712.f, {0.f, 0.f, 0.f, 0.55f}, 8.f);
    Label(text, 68.f, 696.f, 18.f, {0.6f, 1.f, 0.6f, 1.f});
}

void UiPainter::DrawNotice(const std::string& text) {
    if (text.empty()) return;
    // The band runs from y 656 to 720, behind the overlay's box at 680 to 712. RecordUi draws the
    // overlay after the notice, which keeps it readable on top.
    const float band = 64.f, top = Canvas::kReferenceHeight;
    Rect(0.f, top - band, Canvas::kReferenceWidth, top, {0.1f, 0.1f, 0.12f, 0.85f});
    Label(text, Canvas::kReferenceWidth * 0.5f, top - band * 0.5f, 28.f, {1.f, 0.85f, 0.3f, 1.f});
}

// Frees textures not used for more than 120 frames. End calls it every 60th frame, so an entry may
// outlive that limit by up to 59 frames.
void UiPainter::Evict() {
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (frame_ - it->second.lastUsed > 120) {
            glDeleteTextures(1, &it->second.id);
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = pictures_.begin(); it != pictures_.end();) {
        // A picture also goes when its source texture has been destroyed, since nothing can ask
        // for it again.
        if (it->second.owner.expired() || frame_ - it->second.lastUsed > 120) {
            glDeleteTextures(1, &it->second.id);
            it = pictures_.erase(it);
        } else {
            ++it;
        }
    }
    // Forgets the scroll offsets all at once; a text still on show then starts again from its top.
    if (scrolls_.size() > 64) scrolls_.clear();
}

}  // namespace patrol
