#include "app/desktop/Renderer.h"

#include <SDL_ttf.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "platform/Math.h"
#include "platform/Render.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/Texture.h"
#include "platform/Ui.h"

namespace patrol {

namespace {

using Mat4 = std::array<float, 16>;  // column-major, as GL wants it

Mat4 Multiply(const Mat4& a, const Mat4& b) {
    Mat4 r{};
    for (std::size_t c = 0; c < 4; ++c)
        for (std::size_t row = 0; row < 4; ++row) {
            float sum = 0.f;
            for (std::size_t k = 0; k < 4; ++k) sum += a[k * 4 + row] * b[c * 4 + k];
            r[c * 4 + row] = sum;
        }
    return r;
}

Mat4 Perspective(float fovYDegrees, float aspect, float nearZ, float farZ) {
    const float f = 1.f / std::tan(fovYDegrees * Quaternion::kDegToRad * 0.5f);
    Mat4 m{};
    m[0] = f / aspect;
    m[5] = f;
    m[10] = (farZ + nearZ) / (nearZ - farZ);
    m[11] = -1.f;
    m[14] = 2.f * farZ * nearZ / (nearZ - farZ);
    return m;
}

Mat4 Ortho(float width, float height) {
    Mat4 m{};
    m[0] = 2.f / width;
    m[5] = 2.f / height;
    m[10] = -1.f;
    m[12] = -1.f;
    m[13] = -1.f;
    m[15] = 1.f;
    return m;
}

// World from the object's frame, with an extra local size (the mesh is a unit shape).
Mat4 ModelMatrix(const Transform& t, Vector3 size) {
    const Quaternion q = t.rotation();
    const Vector3 s = t.lossyScale().Scaled(size);
    const Vector3 x = q.Rotate({1.f, 0.f, 0.f}) * s.x;
    const Vector3 y = q.Rotate({0.f, 1.f, 0.f}) * s.y;
    const Vector3 z = q.Rotate({0.f, 0.f, 1.f}) * s.z;
    const Vector3 p = t.position();
    return {x.x, x.y, x.z, 0.f, y.x, y.y, y.z, 0.f, z.x, z.y, z.z, 0.f, p.x, p.y, p.z, 1.f};
}

// The camera looks along its +Z; GL's eye space looks along -Z.
Mat4 ViewMatrix(const Transform& t) {
    const Quaternion q = t.rotation();
    const Vector3 r = q.Rotate({1.f, 0.f, 0.f});
    const Vector3 u = q.Rotate({0.f, 1.f, 0.f});
    const Vector3 f = q.Rotate({0.f, 0.f, 1.f});
    const Vector3 p = t.position();
    return {r.x, u.x, -f.x, 0.f, r.y,       u.y,       -f.y,     0.f,
            r.z, u.z, -f.z, 0.f, -r.Dot(p), -u.Dot(p), f.Dot(p), 1.f};
}

GLuint Compile(GLenum kind, const char* source, std::string& error) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = log;
    }
    return s;
}

GLuint Link(const char* vs, const char* fs, std::string& error) {
    GLuint p = glCreateProgram();
    GLuint v = Compile(GL_VERTEX_SHADER, vs, error);
    GLuint f = Compile(GL_FRAGMENT_SHADER, fs, error);
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024];
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        error = log;
    }
    return p;
}

constexpr const char* kMeshVs = R"(#version 330 core
layout(location = 0) in vec3 pos;
layout(location = 1) in vec3 normal;
uniform mat4 mvp;
uniform mat4 model;
out vec3 worldNormal;
void main() {
    worldNormal = mat3(model) * normal;
    gl_Position = mvp * vec4(pos, 1.0);
})";
constexpr const char* kMeshFs = R"(#version 330 core
in vec3 worldNormal;
uniform vec4 color;
out vec4 frag;
void main() {
    vec3 n = normalize(worldNormal);
    float light = 0.45 + 0.55 * max(dot(n, normalize(vec3(0.4, 0.9, -0.3))), 0.0);
    frag = vec4(color.rgb * light, color.a);
})";
constexpr const char* kUiVs = R"(#version 330 core
layout(location = 0) in vec2 pos;
layout(location = 1) in vec2 uv;
uniform mat4 proj;
out vec2 texCoord;
void main() {
    texCoord = uv;
    gl_Position = proj * vec4(pos, 0.0, 1.0);
})";
constexpr const char* kUiFs = R"(#version 330 core
in vec2 texCoord;
uniform vec4 color;
uniform sampler2D tex;
uniform int textured;
out vec4 frag;
void main() {
    frag = textured == 1 ? texture(tex, texCoord) * color : color;
})";

// Unit shapes centred on the origin (a ramp rises from -Z to +Z), as position + normal.
std::vector<float> BoxVertices() {
    std::vector<float> v;
    const float faces[6][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const auto& n : faces) {
        Vector3 normal{n[0], n[1], n[2]};
        Vector3 a = std::abs(normal.y) > 0.5f ? Vector3{1, 0, 0} : Vector3{0, 1, 0};
        Vector3 b = normal.Cross(a);
        Vector3 c = normal * 0.5f;
        Vector3 corners[4] = {c + (a + b) * 0.5f, c + (a - b) * 0.5f, c + (-a - b) * 0.5f,
                              c + (-a + b) * 0.5f};
        for (int i : {0, 1, 2, 0, 2, 3})
            v.insert(v.end(),
                     {corners[i].x, corners[i].y, corners[i].z, normal.x, normal.y, normal.z});
    }
    return v;
}

std::vector<float> RampVertices() {
    std::vector<float> v;
    auto tri = [&](Vector3 a, Vector3 b, Vector3 c) {
        Vector3 n = (b - a).Cross(c - a).Normalized();
        for (Vector3 p : {a, b, c}) v.insert(v.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
    };
    const Vector3 bl{-0.5f, -0.5f, -0.5f}, br{0.5f, -0.5f, -0.5f}, fl{-0.5f, -0.5f, 0.5f},
        fr{0.5f, -0.5f, 0.5f}, tl{-0.5f, 0.5f, 0.5f}, tr{0.5f, 0.5f, 0.5f};
    tri(bl, tl, tr);  // slope
    tri(bl, tr, br);
    tri(fl, fr, tr);  // high end
    tri(fl, tr, tl);
    tri(bl, br, fr);  // bottom
    tri(bl, fr, fl);
    tri(bl, fl, tl);  // sides
    tri(br, tr, fr);
    return v;
}

struct TextKey {
    std::string text;
    int size;
    int wrapWidth;  // px; 0 = one line
    bool operator<(const TextKey& o) const {
        return std::tie(size, wrapWidth, text) < std::tie(o.size, o.wrapWidth, o.text);
    }
};
struct TextTexture {
    GLuint id = 0;
    int width = 0;
    int height = 0;
    int lastUsed = 0;
};

}  // namespace

struct Renderer::Impl {
    std::string error;
    GLuint meshProgram = 0, uiProgram = 0;
    GLuint boxVao = 0, boxVbo = 0, rampVao = 0, rampVbo = 0, quadVao = 0, quadVbo = 0;
    GLsizei boxCount = 0, rampCount = 0;
    std::map<int, TTF_Font*> fonts;
    std::map<TextKey, TextTexture> texts;
    std::map<const void*, GLuint> pictures;
    std::vector<std::shared_ptr<const Texture>> pictureOwners;
    int frame = 0;
    std::string overlay;
    float scroll = 0.f;

    GLuint MakeMesh(const std::vector<float>& data, GLuint& vbo) {
        GLuint vao = 0;
        glGenVertexArrays(1, &vao);
        glGenBuffers(1, &vbo);
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)),
                     data.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                              reinterpret_cast<void*>(3 * sizeof(float)));
        return vao;
    }

    TTF_Font* Font(int size) {
        auto it = fonts.find(size);
        if (it != fonts.end()) return it->second;
        TTF_Font* f = nullptr;
        for (const char* path : {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                                 "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"})
            if ((f = TTF_OpenFont(path, size))) break;
        fonts[size] = f;
        return f;
    }

    const TextTexture* Text(const std::string& text, int size, int wrapWidth = 0) {
        if (text.empty()) return nullptr;
        TextKey key{text, size, wrapWidth};
        auto it = texts.find(key);
        if (it != texts.end()) {
            it->second.lastUsed = frame;
            return &it->second;
        }
        TTF_Font* font = Font(size);
        if (!font) return nullptr;
        const SDL_Color white{255, 255, 255, 255};
        SDL_Surface* s = wrapWidth > 0
                             ? TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white,
                                                              static_cast<Uint32>(wrapWidth))
                             : TTF_RenderUTF8_Blended(font, text.c_str(), white);
        if (!s) return nullptr;
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0);
        SDL_FreeSurface(s);
        if (!rgba) return nullptr;
        TextTexture t;
        t.width = rgba->w;
        t.height = rgba->h;
        t.lastUsed = frame;
        glGenTextures(1, &t.id);
        glBindTexture(GL_TEXTURE_2D, t.id);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, rgba->pitch / 4);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, rgba->w, rgba->h, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     rgba->pixels);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        SDL_FreeSurface(rgba);
        return &(texts[key] = t);
    }

    void Quad(float x0, float y0, float x1, float y1, Color c, GLuint texture = 0) {
        const float v[] = {x0, y0, 0, 1, x1, y0, 1, 1, x1, y1, 1, 0,
                           x0, y0, 0, 1, x1, y1, 1, 0, x0, y1, 0, 0};
        glBindBuffer(GL_ARRAY_BUFFER, quadVbo);
        glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof v, v);
        glUniform4f(glGetUniformLocation(uiProgram, "color"), c.r, c.g, c.b, c.a);
        glUniform1i(glGetUniformLocation(uiProgram, "textured"), texture ? 1 : 0);
        if (texture) glBindTexture(GL_TEXTURE_2D, texture);
        glDrawArrays(GL_TRIANGLES, 0, 6);
    }

    void DrawUiTree(SceneObject& o) {
        if (!o.ActiveInHierarchy()) return;
        if (auto* rect = o.GetComponent<UiRect>()) {
            auto box = rect->ScreenBox();
            if (auto* img = o.GetComponent<Image>(); img && img->Enabled()) {
                float x1 = box.max.x;
                if (img->kind == Image::Kind::Filled)
                    x1 = box.min.x + (box.max.x - box.min.x) * img->fillAmount();
                if (x1 > box.min.x && box.max.y > box.min.y)
                    Quad(box.min.x, box.min.y, x1, box.max.y, img->color, Picture(img->picture));
            }
            if (auto* text = o.GetComponent<patrol::Text>(); text && text->Enabled()) {
                const float scale = (box.max.y - box.min.y) / std::max(rect->size.y, 1.f);
                const int size = std::clamp(
                    static_cast<int>(std::lround(static_cast<float>(text->fontSize) * scale)), 6,
                    120);
                const float avail = box.max.x - box.min.x;
                const TextTexture* t = Text(text->text, size);
                // Too long for one line: wrap it to the box, in canvas pixels.
                if (t && static_cast<float>(t->width) > avail && avail > 8.f)
                    t = Text(text->text, size, static_cast<int>(avail));
                if (t) {
                    // Centred; shrunk to fit the box when it still does not.
                    float w = static_cast<float>(t->width), h = static_cast<float>(t->height);
                    const float boxH = box.max.y - box.min.y;
                    float fit = 1.f;
                    if (w > avail && w > 0.f) fit = avail / w;
                    if (h * fit > boxH && h > 0.f) fit = boxH / h;
                    w *= fit;
                    h *= fit;
                    const float cx = (box.min.x + box.max.x) * 0.5f,
                                cy = (box.min.y + box.max.y) * 0.5f;
                    Quad(cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2, text->color, t->id);
                }
            }
        }
        for (Transform* child : o.transform().Children()) DrawUiTree(child->Owner());
    }

    GLuint Picture(const std::shared_ptr<const Sprite>& sprite) {
        if (!sprite || !sprite->texture || sprite->texture->Pixels().empty()) return 0;
        const Texture* tex = sprite->texture.get();
        auto it = pictures.find(tex);
        if (it != pictures.end()) return it->second;
        GLuint id = 0;
        glGenTextures(1, &id);
        glBindTexture(GL_TEXTURE_2D, id);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, tex->width(), tex->height(), 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, tex->Pixels().data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        pictureOwners.push_back(sprite->texture);  // keeps the key alive while cached
        return pictures[tex] = id;
    }

    void EvictTexts() {
        for (auto it = texts.begin(); it != texts.end();) {
            if (frame - it->second.lastUsed > 120) {
                glDeleteTextures(1, &it->second.id);
                it = texts.erase(it);
            } else {
                ++it;
            }
        }
    }
};

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {
    Impl& r = *impl_;
    if (TTF_Init() != 0) r.error = TTF_GetError();
    r.meshProgram = Link(kMeshVs, kMeshFs, r.error);
    r.uiProgram = Link(kUiVs, kUiFs, r.error);
    auto box = BoxVertices();
    auto ramp = RampVertices();
    r.boxVao = r.MakeMesh(box, r.boxVbo);
    r.boxCount = static_cast<GLsizei>(box.size() / 6);
    r.rampVao = r.MakeMesh(ramp, r.rampVbo);
    r.rampCount = static_cast<GLsizei>(ramp.size() / 6);
    glGenVertexArrays(1, &r.quadVao);
    glGenBuffers(1, &r.quadVbo);
    glBindVertexArray(r.quadVao);
    glBindBuffer(GL_ARRAY_BUFFER, r.quadVbo);
    glBufferData(GL_ARRAY_BUFFER, 24 * sizeof(float), nullptr, GL_DYNAMIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float),
                          reinterpret_cast<void*>(2 * sizeof(float)));
    if (!r.Font(24) && r.error.empty())
        r.error = "no DejaVu font found (package fonts-dejavu-core)";
}

Renderer::~Renderer() {
    Impl& r = *impl_;
    for (auto& [key, t] : r.texts) glDeleteTextures(1, &t.id);
    for (auto& [key, id] : r.pictures) glDeleteTextures(1, &id);
    for (auto& [size, f] : r.fonts)
        if (f) TTF_CloseFont(f);
    GLuint vaos[] = {r.boxVao, r.rampVao, r.quadVao};
    GLuint vbos[] = {r.boxVbo, r.rampVbo, r.quadVbo};
    glDeleteVertexArrays(3, vaos);
    glDeleteBuffers(3, vbos);
    glDeleteProgram(r.meshProgram);
    glDeleteProgram(r.uiProgram);
    TTF_Quit();
}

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

void Renderer::SetOverlay(std::string text) {
    impl_->overlay = std::move(text);
}

void Renderer::Scroll(float notches) {
    impl_->scroll += notches;
}

bool Renderer::Ready() const {
    return impl_->error.empty();
}
const char* Renderer::Error() const {
    return impl_->error.c_str();
}

void Renderer::Draw(Scene* scene, int width, int height) {
    Impl& r = *impl_;
    ++r.frame;
    Color sky{0.45f, 0.62f, 0.82f, 1.f};
    if (auto s = RenderSettings::skybox()) sky = s->color;
    glViewport(0, 0, width, height);
    glClearColor(sky.r, sky.g, sky.b, 1.f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!scene) return;

    // 3D: through the active camera with the highest depth.
    Camera* camera = Camera::Drawn(*scene);
    if (camera) {
        glEnable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glDisable(GL_BLEND);
        glUseProgram(r.meshProgram);
        const Mat4 proj = Perspective(
            camera->fieldOfView,
            static_cast<float>(width) / static_cast<float>(std::max(height, 1)), 0.3f, 1500.f);
        const Mat4 viewProj = Multiply(proj, ViewMatrix(camera->Owner().transform()));
        const GLint mvpLoc = glGetUniformLocation(r.meshProgram, "mvp");
        const GLint modelLoc = glGetUniformLocation(r.meshProgram, "model");
        const GLint colorLoc = glGetUniformLocation(r.meshProgram, "color");
        for (MeshRenderer* m : scene->FindAll<MeshRenderer>()) {
            if (!m->Enabled()) continue;
            const Mat4 model = ModelMatrix(m->Owner().transform(), m->size);
            const Mat4 mvp = Multiply(viewProj, model);
            glUniformMatrix4fv(mvpLoc, 1, GL_FALSE, mvp.data());
            glUniformMatrix4fv(modelLoc, 1, GL_FALSE, model.data());
            const Color c = m->material ? m->material->color : Color::White();
            glUniform4f(colorLoc, c.r, c.g, c.b, c.a);
            if (m->shape == MeshRenderer::Shape::Ramp) {
                glBindVertexArray(r.rampVao);
                glDrawArrays(GL_TRIANGLES, 0, r.rampCount);
            } else {
                glBindVertexArray(r.boxVao);
                glDrawArrays(GL_TRIANGLES, 0, r.boxCount);
            }
        }
    }

    // UI: canvases from the lowest sorting order up, each tree in sibling order.
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(r.uiProgram);
    glBindVertexArray(r.quadVao);
    glActiveTexture(GL_TEXTURE0);
    glUniform1i(glGetUniformLocation(r.uiProgram, "tex"), 0);
    const Mat4 ortho = Ortho(Canvas::kReferenceWidth, Canvas::kReferenceHeight);
    glUniformMatrix4fv(glGetUniformLocation(r.uiProgram, "proj"), 1, GL_FALSE, ortho.data());
    std::vector<Canvas*> canvases = scene->FindAll<Canvas>();
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    for (Canvas* c : canvases)
        if (c->Enabled()) r.DrawUiTree(c->Owner());
    if (r.frame % 60 == 0) r.EvictTexts();
}

void Renderer::DrawNotice(const std::string& text, int width, int height) {
    Impl& r = *impl_;
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(r.uiProgram);
    glBindVertexArray(r.quadVao);
    glActiveTexture(GL_TEXTURE0);
    glUniform1i(glGetUniformLocation(r.uiProgram, "tex"), 0);
    const Mat4 ortho = Ortho(Canvas::kReferenceWidth, Canvas::kReferenceHeight);
    glUniformMatrix4fv(glGetUniformLocation(r.uiProgram, "proj"), 1, GL_FALSE, ortho.data());
    const float w = Canvas::kReferenceWidth, h = Canvas::kReferenceHeight;
    const float band = 64.f;
    r.Quad(0.f, h - band, w, h, Color{0.1f, 0.1f, 0.12f, 0.85f});
    if (const TextTexture* t = r.Text(text, 32)) {
        const float tw = static_cast<float>(t->width), th = static_cast<float>(t->height);
        const float cy = h - band / 2;
        r.Quad(w / 2 - tw / 2, cy - th / 2, w / 2 + tw / 2, cy + th / 2,
               Color{1.f, 0.85f, 0.3f, 1.f}, t->id);
    }
}

}  // namespace patrol
