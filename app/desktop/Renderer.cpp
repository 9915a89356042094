/*
 * Draws a frame in fixed passes: sun depth map, solid meshes, sky, see-through meshes, rain, then
 * the UI on top. Draw walks the registry, culls each mesh against the camera's view and the sun's
 * square, and sorts what is left into per-shape instance lists that DrawInstances uploads through
 * one shared buffer. The constructor builds the GL objects that Draw reuses and the destructor
 * frees, so a GL context must be current for all three. The setters only store or forward what the
 * UI pass shows. Each pass sets the blend, depth and culling state it needs, so moving a pass
 * means moving its state too.
 */
#include "app/desktop/Renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "app/desktop/GlUtil.h"
#include "app/desktop/UiPainter.h"
#include "platform/AdNetwork.h"
#include "platform/Engine.h"
#include "platform/Math.h"
#include "platform/Render.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/Ui.h"

namespace patrol {

namespace {

using gl::Mat4;

// The camera looks along its +Z; GL's eye space looks along -Z.
Mat4 ViewMatrix(Vector3 r, Vector3 u, Vector3 f, Vector3 p) {
    // Column by column, as GL reads it: the third row holds -f, so a point 5 m ahead of the eye
    // gets -f.Dot(p + 5f) + f.Dot(p) = -5. The last column moves the eye to the origin. The axes
    // must be unit length and perpendicular, because the rotation is inverted by transposing it.
    return {r.x, u.x, -f.x, 0.f, r.y,       u.y,       -f.y,     0.f,
            r.z, u.z, -f.z, 0.f, -r.Dot(p), -u.Dot(p), f.Dot(p), 1.f};
}

// Every mesh is one instance of a unit shape: a model matrix, a colour and the material's
// look (glow, water, shine, blob shadow), so a frame is a handful of draws whatever the count.
constexpr const char* kMeshVs = R"(#version 330 core
layout(location = 0) in vec3 pos;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec4 m0;
layout(location = 3) in vec4 m1;
layout(location = 4) in vec4 m2;
layout(location = 5) in vec4 m3;
layout(location = 6) in vec4 color;
layout(location = 7) in vec4 params;
uniform mat4 viewProj;
uniform mat4 lightViewProj;
out vec3 worldPos;
out vec3 worldNormal;
out vec3 localPos;
out vec4 vColor;
out vec4 vParams;
out vec3 sunPos;  // in the shadow map: 0-1 across, depth
void main() {
    mat4 model = mat4(m0, m1, m2, m3);
    vec4 w = model * vec4(pos, 1.0);
    // Inverse transpose of rotation * scale: the rotation over the squared scale.
    vec3 s2 = vec3(dot(m0.xyz, m0.xyz), dot(m1.xyz, m1.xyz), dot(m2.xyz, m2.xyz));
    worldNormal = mat3(model) * (normal / max(s2, vec3(1e-8)));
    worldPos = w.xyz;
    // Pushed off the surface along its normal, so a face does not shadow itself. The sun's
    // view is orthographic: what it maps stays linear across the triangle.
    vec4 sun = lightViewProj * vec4(w.xyz + normalize(worldNormal) * 0.06, 1.0);
    sunPos = sun.xyz * 0.5 + 0.5;
    localPos = pos;
    vColor = color;
    vParams = params;
    gl_Position = viewProj * w;
})";

// Params choose the branch. A blob shadow returns early with only a soft black disc: full strength
// to 0.3 of the way out, gone 0.5 from the shape's centre. Water swaps the mesh normal for moving
// waves before the lighting reads it, and is at least 0.85 opaque before the glow. Fog comes last
// so that it covers highlight and glow as well, thickening as 1 - exp(-density * distance).
constexpr const char* kMeshFs = R"(#version 330 core
in vec3 worldPos;
in vec3 worldNormal;
in vec3 localPos;
in vec4 vColor;
in vec4 vParams;  // glow, water, shine, blob shadow
uniform vec3 sunDir;     // the way the light travels
uniform vec3 sunColor;
uniform vec3 ambient;
uniform vec3 skyColor;
uniform vec3 fogColor;
uniform float fogDensity;
uniform vec3 camPos;
uniform float time;
uniform sampler2DShadow shadowMap;
in vec3 sunPos;
out vec4 frag;
// How much of the sun reaches this point: one filtered tap of the map (the hardware compares a
// 2x2 texel block), fading out towards the map's edge, where the blob shadows take over.
float Sunlit() {
    vec2 edge = abs(sunPos.xy - 0.5) * 2.0;
    float reach = max(edge.x, edge.y);
    float s = texture(shadowMap, vec3(clamp(sunPos.xy, 0.0, 1.0), min(sunPos.z - 0.0004, 1.0)));
    return mix(s, 1.0, smoothstep(0.8, 1.0, reach));
}
void main() {
    if (vParams.w > 0.5) {
        float d = length(localPos.xz * 2.0);
        frag = vec4(0.0, 0.0, 0.0, (1.0 - smoothstep(0.3, 1.0, d)) * vColor.a);
        return;
    }
    vec3 n = normalize(worldNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 v = normalize(camPos - worldPos);
    vec3 l = -sunDir;
    vec3 base = vColor.rgb;
    float alpha = vColor.a;
    float shine = vParams.z;
    float power = 24.0;
    if (vParams.y > 0.5) {
        vec2 p = worldPos.xz;
        n = normalize(vec3(0.07 * sin(p.x * 0.35 + time * 1.7) + 0.05 * sin(p.y * 0.9 - time * 2.3),
                           1.0,
                           0.07 * cos(p.y * 0.3 + time * 1.1) + 0.05 * cos(p.x * 0.8 + time * 2.0)));
        shine = 1.2;
        power = 90.0;
    }
    float diffuse = max(dot(n, l), 0.0);
    diffuse *= Sunlit();
    float hemi = 0.6 + 0.4 * n.y;
    vec3 lit = base * (ambient * hemi + sunColor * diffuse);
    vec3 h = normalize(l + v);
    vec3 highlight = sunColor * shine * pow(max(dot(n, h), 0.0), power) * step(0.0, diffuse);
    vec3 colour = lit + highlight;
    if (vParams.y > 0.5) {
        float fresnel = pow(1.0 - max(dot(n, v), 0.0), 3.0);
        colour = mix(colour, skyColor, 0.25 + 0.6 * fresnel) + highlight;
        alpha = max(alpha, 0.85);
    }
    if (vParams.x > 0.0) {
        float pulse = 0.6 + 0.4 * sin(time * 4.0);
        colour = mix(colour, base * 1.3 + 0.15, vParams.x * pulse);
        alpha = mix(alpha, min(alpha + 0.25, 1.0), vParams.x * pulse);
    }
    float fog = 1.0 - exp(-fogDensity * length(camPos - worldPos));
    frag = vec4(mix(colour, fogColor, fog), alpha);
})";

// The shadow map's depth pass: the same instances seen from the sun.
constexpr const char* kDepthVs = R"(#version 330 core
layout(location = 0) in vec3 pos;
layout(location = 2) in vec4 m0;
layout(location = 3) in vec4 m1;
layout(location = 4) in vec4 m2;
layout(location = 5) in vec4 m3;
uniform mat4 lightViewProj;
void main() { gl_Position = lightViewProj * (mat4(m0, m1, m2, m3) * vec4(pos, 1.0)); })";
// No colour output: the shadow framebuffer has only a depth attachment, and depth is written
// without the shader's help.
constexpr const char* kDepthFs = R"(#version 330 core
void main() {})";

// The sky: a gradient from the horizon to the zenith around the view direction, with the sun.
constexpr const char* kSkyVs = R"(#version 330 core
out vec2 ndc;
void main() {
    vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
    ndc = p;
    gl_Position = vec4(p, 0.9999, 1.0);
})";
// The view ray is rebuilt from the screen position, so the sky needs no geometry or matrix. Below
// the horizon the ground tone is reached at d.y = -1/6, because -d.y * 6 is capped at 1. Power 600
// gives the small sun disc, power 12 the wide halo around it.
constexpr const char* kSkyFs = R"(#version 330 core
in vec2 ndc;
uniform vec3 right;
uniform vec3 up;
uniform vec3 forward;
uniform vec2 tanHalf;
uniform vec3 zenith;
uniform vec3 horizon;
uniform vec3 ground;
uniform vec3 sunDir;
uniform vec3 sunColor;
out vec4 frag;
void main() {
    vec3 d = normalize(forward + ndc.x * tanHalf.x * right + ndc.y * tanHalf.y * up);
    vec3 c = d.y > 0.0 ? mix(horizon, zenith, pow(d.y, 0.6)) : mix(horizon, ground, min(-d.y * 6.0, 1.0));
    float s = max(dot(d, -sunDir), 0.0);
    c += sunColor * (pow(s, 600.0) * 1.5 + pow(s, 12.0) * 0.18);
    frag = vec4(c, 1.0);
})";

// Drop positions arrive already in world space, so there is no model matrix.
constexpr const char* kRainVs = R"(#version 330 core
layout(location = 0) in vec3 pos;
uniform mat4 viewProj;
void main() { gl_Position = viewProj * vec4(pos, 1.0); })";
constexpr const char* kRainFs = R"(#version 330 core
uniform vec4 color;
out vec4 frag;
void main() { frag = color; })";

// The values index the per-shape arrays, and kShapeCount sizes them. kBox has to stay first: Draw
// handles boxes with culling on and then loops from kBox + 1 for the rest.
enum ShapeIndex { kBox, kSphere, kCylinder, kPlane, kRamp, kShapeCount };

// Ties the public shape to its slot in the arrays. A value outside the enum falls through the
// switch and is drawn as a box, so the index stays in range.
int IndexOf(MeshRenderer::Shape s) {
    switch (s) {
        case MeshRenderer::Shape::Box:
            return kBox;
        case MeshRenderer::Shape::Sphere:
            return kSphere;
        case MeshRenderer::Shape::Cylinder:
            return kCylinder;
        case MeshRenderer::Shape::Plane:
            return kPlane;
        case MeshRenderer::Shape::Ramp:
            return kRamp;
    }
    return kBox;
}

// Copied byte for byte into the instance buffer and read there as six vec4s, at shader locations 2
// to 7. Reordering or adding a member means changing DrawInstances and the vertex shaders too.
struct Instance {
    std::array<float, 16> model;
    Color color;
    std::array<float, 4> params;  // glow, water, shine, blob shadow
};
// 16 + 4 + 4 floats with no padding; anything else would shift the attribute offsets, which are
// counted in steps of four floats.
static_assert(sizeof(Instance) == 24 * sizeof(float));

// The squared size of an instance: the sum of its scaled axes' squared lengths.
float Extent(const Instance& in) {
    // Used only to order the opaque lists, so the square root is spared.
    const auto& m = in.model;
    float sum = 0.f;
    // Stops at m[10], the end of the third axis: the position in m[12] to m[14] must not count as
    // size. The zeros at 3 and 7 add nothing. A 2 x 3 x 1 box gives 4 + 9 + 1 = 14.
    for (std::size_t i = 0; i < 11; ++i) sum += m[i] * m[i];
    return sum;
}

// The sun's shadow map: a square of kShadowReach metres each way around the ground the camera
// looks at, kShadowSize texels across. Larger things than kShadowCasterRadius are the ground
// and road slabs: they only receive.
constexpr int kShadowSize = 512;
// Spread over 512 texels, the 60 m side gives about 0.12 m per texel. A larger reach shadows more
// ground with coarser edges.
constexpr float kShadowReach = 30.f;         // m, half the square's side
// SunViewProj covers twice this, 160 m along the rays, with the square's centre in the middle.
constexpr float kShadowDepth = 80.f;         // m, from the sun's eye to the square's centre
constexpr float kShadowCasterRadius = 60.f;  // m
// 0.6 * 30 m puts the centre at most 18 m ahead over the ground, so most of the map lies in front
// of the camera rather than behind it.
constexpr float kShadowAhead = 0.6f;         // of the reach: the square's centre ahead of the eye

// Light space: columns right, up, along the sun's rays, for a square centred on `centre`.
struct SunView {
    // Unit vectors at right angles to each other; Offset gives metres only because of that.
    Vector3 right, up, along, centre;
    // Metres right and up of the square's centre.
    Vector2 Offset(Vector3 p) const {
        const Vector3 d = p - centre;
        return {d.Dot(right), d.Dot(up)};
    }
};

// Expects sunDir at unit length, since `along` takes it as it is and `up` is built from it without
// normalizing.
SunView SunViewFor(Vector3 sunDir, Vector3 eye, Vector3 forward) {
    SunView v;
    v.along = sunDir;
    // With the sun almost straight overhead, Up would be nearly parallel to the rays and the cross
    // product close to zero, so Z stands in.
    const Vector3 side = std::abs(sunDir.y) > 0.99f ? Vector3{0.f, 0.f, 1.f} : Vector3::Up();
    v.right = side.Cross(sunDir).Normalized();
    v.up = sunDir.Cross(v.right);
    // The ground the camera looks at: where its view meets the ground, at most a reach away;
    // a camera looking up or level gets the ground ahead of it.
    Vector3 flat{forward.x, 0.f, forward.z};
    // Looking straight up or down leaves no heading on the ground; Z is taken instead of
    // normalizing a zero vector.
    flat = flat.Length() > 1e-3f ? flat.Normalized() : Vector3{0.f, 0.f, 1.f};
    const float reach = kShadowReach * kShadowAhead;
    Vector3 c = eye + flat * reach;
    if (forward.y < -1e-3f) {
        // The nearer of two distances along the view: to the ground at y = 0, and to 18 m out as
        // measured over the ground. From 5 m up with forward.y = -0.5, that is min(5 / 0.5, 18 /
        // 0.87) = 10 m, about 8.7 m ahead. The 0.1 floor keeps a steep view from dividing by
        // almost zero.
        const float t = std::min(eye.y / -forward.y, reach / std::max(flat.Dot(forward), 0.1f));
        // An eye below the ground makes the distance negative; it is held at zero so that the
        // centre does not land behind the camera.
        c = eye + forward * std::max(t, 0.f);
    }
    // A level or upward view leaves the centre at eye height; it is brought down to the ground.
    c.y = std::min(c.y, 0.f);
    // Snapped to whole texels across the sun's view, so the shadows' edges do not crawl as the
    // camera moves.
    const float texel = 2.f * kShadowReach / static_cast<float>(kShadowSize);
    // With a texel of 0.117 m, a centre 1.0 m to the right becomes 9 texels, or 1.055 m. The map
    // then moves in whole texels and a still object covers the same ones from frame to frame.
    const float a = std::round(c.Dot(v.right) / texel) * texel;
    const float b = std::round(c.Dot(v.up) / texel) * texel;
    // Not snapped: a shift along the rays changes the stored depth but not which texel a point
    // falls in.
    const float depth = c.Dot(v.along);
    v.centre = v.right * a + v.up * b + v.along * depth;
    return v;
}

// The eye stands kShadowDepth back along the rays from the centre. A point at the eye maps to
// depth -1, the centre at 80 m to 0, and 160 m to +1; whatever lies outside that range is clipped
// from the map.
Mat4 SunViewProj(const SunView& v) {
    const Vector3 eye = v.centre - v.along * kShadowDepth;
    const float k = 1.f / kShadowReach;
    const float range = 2.f * kShadowDepth;
    // Orthographic over +-reach across and 0 to twice the depth along the rays.
    const Mat4 ortho{k,   0.f, 0.f,          0.f, 0.f, k,   0.f,  0.f,
                     0.f, 0.f, -2.f / range, 0.f, 0.f, 0.f, -1.f, 1.f};
    return gl::Multiply(ortho, ViewMatrix(v.right, v.up, v.along, eye));
}

// Not clamped: t = 0 gives a, t = 1 gives b, and values outside run past the ends.
Vector3 Mix(Vector3 a, Vector3 b, float t) {
    return a + (b - a) * t;
}
Vector3 Rgb(Color c) {
    return {c.r, c.g, c.b};
}

}  // namespace

// GL names start at 0, which the glDelete calls ignore. The instance lists live here rather than
// in Draw so that clearing them keeps their memory for the next frame.
struct Renderer::Impl {
    // Empty means ready: Ready() tests nothing else.
    std::string error;
    GLuint meshProgram = 0, skyProgram = 0, rainProgram = 0, depthProgram = 0;
    GLuint shadowFbo = 0, shadowTexture = 0;
    std::array<gl::Mesh, kShapeCount> shapes;
    // Shared by all instanced draws; DrawInstances replaces its contents on each call that has
    // something to draw.
    GLuint instanceVbo = 0;
    // Has no attributes, since the sky's triangle comes from gl_VertexID, but the core profile
    // still wants a vertex array bound to draw.
    GLuint skyVao = 0;
    GLuint rainVao = 0, rainVbo = 0;
    std::unique_ptr<UiPainter> ui;
    std::string overlay;
    std::string notice;
    // Per frame: the visible instances per shape, opaque first, then see-through.
    std::array<std::vector<Instance>, kShapeCount> opaque, blended;
    // Blob shadows, kept apart from the other see-through instances because they are drawn first
    // and with a depth offset.
    std::vector<Instance> shadows;
    // The opaque instances inside the shadow map's square, per shape.
    std::array<std::vector<Instance>, kShapeCount> casters;
    std::vector<float> rainLines;
    float time = 0.f;  // s, for the water, the glow and the rain

    // Leaves meshProgram in use, which Draw relies on to set the shadow map's sampler and matrix
    // right after. The values stay in the program, so the see-through pass does not send them
    // again.
    void Uniforms3D(const Mat4& viewProj, Vector3 sunDir, Vector3 sunColor, Vector3 ambient,
                    Vector3 sky, Vector3 fog, float fogDensity, Vector3 camPos) const {
        // Must come first: glUniform writes to whichever program is in use.
        glUseProgram(meshProgram);
        auto loc = [&](const char* n) { return glGetUniformLocation(meshProgram, n); };
        glUniformMatrix4fv(loc("viewProj"), 1, GL_FALSE, viewProj.data());
        glUniform3f(loc("sunDir"), sunDir.x, sunDir.y, sunDir.z);
        glUniform3f(loc("sunColor"), sunColor.x, sunColor.y, sunColor.z);
        glUniform3f(loc("ambient"), ambient.x, ambient.y, ambient.z);
        glUniform3f(loc("skyColor"), sky.x, sky.y, sky.z);
        glUniform3f(loc("fogColor"), fog.x, fog.y, fog.z);
        glUniform1f(loc("fogDensity"), fogDensity);
        glUniform3f(loc("camPos"), camPos.x, camPos.y, camPos.z);
        glUniform1f(loc("time"), time);
    }

    // Draws with the program and state the caller has set, so the depth pass and the colour passes
    // share it. The depth shader simply does not read the normal, colour and params.
    void DrawInstances(int shape, const std::vector<Instance>& list) {
        if (list.empty()) return;
        glBindVertexArray(shapes[static_cast<std::size_t>(shape)].vao);
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
        // Fresh storage on each call, so a draw still waiting on the GPU keeps its own data while
        // the next list is uploaded.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.size() * sizeof(Instance)),
                     list.data(), GL_STREAM_DRAW);
        // The pointers take the buffer bound at this moment, so instanceVbo has to be bound before
        // the loop. Attribute i starts at byte i * 16: four for the matrix columns, then colour,
        // then params.
        for (GLuint i = 0; i < 6; ++i) {
            glEnableVertexAttribArray(2 + i);
            glVertexAttribPointer(
                2 + i, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                gl::BufferOffset(static_cast<std::size_t>(i) * 4 * sizeof(float)));
            // Advances once per instance; without it each vertex would read the next instance's
            // data.
            glVertexAttribDivisor(2 + i, 1);
        }
        glDrawArraysInstanced(GL_TRIANGLES, 0, shapes[static_cast<std::size_t>(shape)].vertices,
                              static_cast<GLsizei>(list.size()));
    }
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

// Failures are noted in `error` and construction carries on, so the caller must ask Ready()
// afterwards.
Renderer::Renderer() : impl_(std::make_unique<Impl>()) {
    Impl& r = *impl_;
    r.meshProgram = gl::Program(kMeshVs, kMeshFs, r.error);
    r.skyProgram = gl::Program(kSkyVs, kSkyFs, r.error);
    r.rainProgram = gl::Program(kRainVs, kRainFs, r.error);
    r.depthProgram = gl::Program(kDepthVs, kDepthFs, r.error);
    glGenTextures(1, &r.shadowTexture);
    glBindTexture(GL_TEXTURE_2D, r.shadowTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, kShadowSize, kShadowSize, 0,
                 GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, nullptr);
    // Linear filtering together with the compare mode below makes one lookup blend four depth
    // comparisons, which softens the shadows' edges.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Needed for sampler2DShadow: a lookup returns how far the reference depth passes the test (1
    // is lit, 0 shaded) and not the stored depth.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &r.shadowFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, r.shadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, r.shadowTexture, 0);
    // Both belong to the framebuffer bound now. With no colour attachment, colour drawing and
    // reading are switched off before completeness is checked.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    // An earlier shader error is kept, as it is the more useful one to report.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE && r.error.empty())
        r.error = "the shadow map's framebuffer is incomplete";
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    r.shapes[kBox].Upload(gl::BoxVertices());
    r.shapes[kSphere].Upload(gl::SphereVertices(16, 10));
    r.shapes[kCylinder].Upload(gl::CylinderVertices(18));
    r.shapes[kPlane].Upload(gl::PlaneVertices());
    r.shapes[kRamp].Upload(gl::RampVertices());
    glGenBuffers(1, &r.instanceVbo);
    glGenVertexArrays(1, &r.skyVao);
    glGenVertexArrays(1, &r.rainVao);
    glGenBuffers(1, &r.rainVbo);
    // The vertex array records the buffer and its layout here once; Draw later only refills the
    // buffer and binds the array.
    glBindVertexArray(r.rainVao);
    glBindBuffer(GL_ARRAY_BUFFER, r.rainVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 3 * sizeof(float), nullptr);
    r.ui = std::make_unique<UiPainter>();
    if (r.error.empty()) r.error = r.ui->Error();
}

// Defined here, where Impl is complete, because unique_ptr needs the full type to delete it. The
// GL names are plain integers that nothing else frees, so they go before impl_ does.
Renderer::~Renderer() {
    Impl& r = *impl_;
    r.ui.reset();
    for (auto& m : r.shapes) m.Release();
    glDeleteBuffers(1, &r.instanceVbo);
    glDeleteBuffers(1, &r.rainVbo);
    GLuint vaos[] = {r.skyVao, r.rainVao};
    glDeleteVertexArrays(2, vaos);
    glDeleteProgram(r.meshProgram);
    glDeleteProgram(r.skyProgram);
    glDeleteProgram(r.rainProgram);
    glDeleteProgram(r.depthProgram);
    glDeleteFramebuffers(1, &r.shadowFbo);
    glDeleteTextures(1, &r.shadowTexture);
}

bool Renderer::Ready() const {
    return impl_->error.empty();
}
const char* Renderer::Error() const {
    // Points into the renderer's own string, so it must not be used after the renderer is gone.
    return impl_->error.c_str();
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

// Without a scene or an engine the window is only cleared. Without a drawn camera the 3D part is
// skipped but the UI still appears.
void Renderer::Draw(Scene* scene, int width, int height) {
    Impl& r = *impl_;
    Engine* engine = Engine::TryGet();
    // Wrapped each hour before narrowing to float, since a large float time would lose the small
    // steps that the waves and rain need.
    if (engine) r.time = static_cast<float>(std::fmod(engine->Clock().unscaledTime, 3600.0));
    glViewport(0, 0, width, height);
    // glClear obeys the depth mask: with writes off, the old depth would survive the clear.
    glDepthMask(GL_TRUE);
    glClearColor(0.08f, 0.1f, 0.14f, 1.f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!scene || !engine) return;
    RenderRegistry& registry = engine->Render();

    if (Camera* camera = Camera::Drawn(*scene)) {
        const Transform& ct = camera->Owner().transform();
        const Quaternion q = ct.rotation();
        const Vector3 right = q.Rotate({1.f, 0.f, 0.f}), up = q.Rotate({0.f, 1.f, 0.f}),
                      forward = q.Rotate({0.f, 0.f, 1.f}), eye = ct.position();
        const float aspect = static_cast<float>(width) / static_cast<float>(std::max(height, 1));
        const Mat4 proj =
            gl::Perspective(camera->fieldOfView, aspect, camera->nearClip, camera->farClip);
        const Mat4 viewProj = gl::Multiply(proj, ViewMatrix(right, up, forward, eye));
        // Taken from the world-to-clip matrix, so positions and radii are tested in world space.
        const auto planes = gl::FrustumPlanes(viewProj);

        // Light: the first enabled sun, the ambient and the fog of the render settings. A
        // sun left level with the horizon would light nothing from above: it is tipped down.
        Vector3 sunDir{-0.35f, -0.85f, 0.4f};
        // Stands in when the registry has no light, together with the direction above.
        Vector3 sunColor{1.f, 0.96f, 0.88f};
        if (!registry.Lights().empty()) {
            const Light& light = *registry.Lights().front();
            // A light shines along its own +Z, so this is the way the rays travel; the shaders
            // negate it to point at the sun.
            sunDir = light.Owner().transform().rotation().Rotate({0.f, 0.f, 1.f});
            const Color c = light.color;
            sunColor = Vector3{c.r, c.g, c.b} * light.intensity;
        }
        // A sun at y = -0.1 is lowered to -0.45; one pointing up at 0.2 goes to -0.65, as far
        // below that limit as it was above level.
        if (sunDir.y > -0.45f)
            sunDir = Vector3{sunDir.x, -0.45f - std::max(sunDir.y, 0.f), sunDir.z};
        // After the tipping, which changes the length; SunViewFor and the lighting both need a
        // unit vector.
        sunDir = sunDir.Normalized();
        const bool raining = !registry.Rain().empty();
        Vector3 skyBase{0.55f, 0.75f, 0.95f};
        if (auto sky = RenderSettings::skybox()) skyBase = Rgb(sky->color);
        Vector3 zenith = Mix(skyBase, Vector3{0.12f, 0.25f, 0.55f}, 0.45f);
        Vector3 horizon = Mix(skyBase, Vector3{1.f, 1.f, 1.f}, 0.3f);
        float fogDensity = RenderSettings::fogDensity();
        Vector3 ambient = Rgb(RenderSettings::ambientLight());
        if (raining) {
            // Rain: a low grey lid, thick air and flat light.
            const RainFall& rain = *registry.Rain().front();
            // The larger of the two, so rain never thins fog the scene already has.
            fogDensity = std::max(fogDensity, rain.fogDensity);
            zenith = Mix(zenith, Vector3{0.28f, 0.3f, 0.34f}, 0.7f);
            horizon = Mix(horizon, Vector3{0.5f, 0.52f, 0.56f}, 0.6f);
            sunColor = sunColor * 0.6f;
            ambient = ambient * 0.85f;
        }
        const Vector3 groundTone = horizon * 0.55f;
        // Half the view's height at distance 1, for the sky's rays. At 60 degrees it is 0.577, and
        // times a 16:9 aspect gives 1.03 across.
        const float tanY = std::tan(camera->fieldOfView * Quaternion::kDegToRad * 0.5f);

        // Needed before the meshes are gathered, because its square decides which of them cast.
        const SunView sun = SunViewFor(sunDir, eye, forward);
        const Mat4 sunViewProj = SunViewProj(sun);

        // Gather the visible meshes into one instance list per shape, and the solid ones the
        // shadow map's square holds (seen or not: an unseen pole still shades the road).
        for (auto& l : r.opaque) l.clear();
        for (auto& l : r.blended) l.clear();
        for (auto& l : r.casters) l.clear();
        for (MeshRenderer* m : registry.Meshes()) {
            const Transform& t = m->Owner().transform();
            const Quaternion rot = t.rotation();
            const Vector3 s = t.lossyScale().Scaled(m->size);
            const Vector3 p = t.position();
            // Half the diagonal of the scaled box, so the sphere holds the shape at any rotation:
            // 2 x 1 x 2 gives 0.5 * 3 = 1.5.
            const float radius = 0.5f * std::sqrt(s.x * s.x + s.y * s.y + s.z * s.z);
            const bool visible = gl::SphereVisible(planes, p, radius);
            const Vector2 fromSun = sun.Offset(p);
            // The radius widens the square, so an object whose centre lies outside but which
            // reaches in still casts: radius 2 at 31 m passes, as 31 < 32.
            const bool casts = radius < kShadowCasterRadius &&
                               std::abs(fromSun.x) < kShadowReach + radius &&
                               std::abs(fromSun.y) < kShadowReach + radius;
            if (!visible && !casts) continue;
            // The rotated axes times their scale are the first three columns of the model matrix.
            const Vector3 x = rot.Rotate({1.f, 0.f, 0.f}) * s.x;
            const Vector3 y = rot.Rotate({0.f, 1.f, 0.f}) * s.y;
            const Vector3 z = rot.Rotate({0.f, 0.f, 1.f}) * s.z;
            Instance in{
                {x.x, x.y, x.z, 0.f, y.x, y.y, y.z, 0.f, z.x, z.y, z.z, 0.f, p.x, p.y, p.z, 1.f},
                Color::White(),
                {0.f, 0.f, 0.25f, 0.f}};
            // Without a material the mesh stays white with a shine of 0.25.
            if (const Material* mat = m->material.get()) {
                in.color = mat->color;
                in.params = {mat->GetFloat("_Glow"), mat->GetFloat("_Water"),
                             mat->GetFloat("_Shine", 0.25f), 0.f};
            }
            // Glow and water count even at full alpha, because the shader changes their alpha
            // itself. These meshes are blended without writing depth and leave no shadow in the
            // map.
            const bool seeThrough = in.color.a < 0.99f || in.params[0] > 0.f || in.params[1] > 0.f;
            const auto shape = static_cast<std::size_t>(IndexOf(m->shape));
            if (casts && !seeThrough) r.casters[shape].push_back(in);
            if (visible) (seeThrough ? r.blended : r.opaque)[shape].push_back(in);
        }
        r.shadows.clear();
        for (BlobShadow* b : registry.Shadows()) {
            const Transform& t = b->Owner().transform();
            const Vector3 p = t.position();
            const Vector3 f = t.rotation().Rotate({0.f, 0.f, 1.f});
            Vector3 along = Vector3{f.x, 0.f, f.z};
            // An object pointing straight up or down has no heading on the ground, so Z is used.
            along = along.Length() > 1e-3f ? along.Normalized() : Vector3{0.f, 0.f, 1.f};
            const Vector3 across{along.z, 0.f, -along.x};
            // Higher above the ground, the shadow spreads and fades.
            const float lift = std::clamp((p.y - b->groundY) * 0.08f, 0.f, 0.6f);
            const Vector3 c{p.x, b->groundY + 0.04f, p.z};
            // Inside the shadow map's square the object casts its own shadow.
            const Vector2 onMap = sun.Offset(c);
            // 24 m, where Sunlit() starts fading the map out (0.8 of the reach). Change one and
            // the other must follow, or shadows double up or go missing in between.
            if (std::max(std::abs(onMap.x), std::abs(onMap.y)) < kShadowReach * 0.8f) continue;
            const float w = b->size.x * (1.f + lift), l = b->size.y * (1.f + lift);
            // The larger side exceeds the blob's half diagonal, so none is dropped while a corner
            // still shows.
            if (!gl::SphereVisible(planes, c, std::max(w, l))) continue;
            const Vector3 ax = across * w, az = along * l;
            r.shadows.push_back({{ax.x, ax.y, ax.z, 0.f, 0.f, 1.f, 0.f, 0.f, az.x, az.y, az.z, 0.f,
                                  c.x, c.y, c.z, 1.f},
                                 {0.f, 0.f, 0.f, b->opacity * (1.f - lift)},
                                 {0.f, 0.f, 0.f, 1.f}});
        }

        // The shadow map: depth from the sun, nudged back so lit faces do not shade themselves.
        GLint target = 0;  // the window's framebuffer, or whatever the caller draws into
        // Read before the shadow framebuffer is bound, so the same target can be put back
        // afterwards.
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
        glBindFramebuffer(GL_FRAMEBUFFER, r.shadowFbo);
        glViewport(0, 0, kShadowSize, kShadowSize);
        glDisable(GL_BLEND);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glDepthMask(GL_TRUE);
        glClear(GL_DEPTH_BUFFER_BIT);
        glUseProgram(r.depthProgram);
        glUniformMatrix4fv(glGetUniformLocation(r.depthProgram, "lightViewProj"), 1, GL_FALSE,
                           sunViewProj.data());
        // Flat shapes may turn their back to the sun and must still cast.
        glDisable(GL_CULL_FACE);
        glEnable(GL_POLYGON_OFFSET_FILL);
        // The first number grows with the face's slope to the sun, the second is a constant step.
        // Too little gives striped lit faces, too much detaches shadows from their objects.
        glPolygonOffset(1.5f, 2.f);
        for (int i = 0; i < kShapeCount; ++i)
            r.DrawInstances(i, r.casters[static_cast<std::size_t>(i)]);
        glDisable(GL_POLYGON_OFFSET_FILL);
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
        // The viewport is not part of the framebuffer, so it has to be restored separately from
        // the 512-texel square.
        glViewport(0, 0, width, height);

        // Small things first: the large ground and road slabs they stand on come last and
        // skip the pixels already covered.
        for (auto& list : r.opaque)
            std::sort(list.begin(), list.end(),
                      [](const Instance& a, const Instance& b) { return Extent(a) < Extent(b); });
        glDisable(GL_BLEND);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_TRUE);
        r.Uniforms3D(viewProj, sunDir, sunColor, ambient, horizon, horizon, fogDensity, eye);
        // The map sits on unit 1, and unit 0 is made active again so that later texture binds do
        // not replace it.
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, r.shadowTexture);
        glActiveTexture(GL_TEXTURE0);
        // A sampler takes the unit's number, not the texture's name.
        glUniform1i(glGetUniformLocation(r.meshProgram, "shadowMap"), 1);
        glUniformMatrix4fv(glGetUniformLocation(r.meshProgram, "lightViewProj"), 1, GL_FALSE,
                           sunViewProj.data());
        glDisable(GL_CULL_FACE);
        // Boxes are closed: their far faces are skipped. The world is left-handed, so a face
        // wound clockwise from outside reaches the screen counter-clockwise.
        glEnable(GL_CULL_FACE);
        glFrontFace(GL_CCW);
        r.DrawInstances(kBox, r.opaque[kBox]);
        // The other shapes are drawn from both sides; the fragment shader turns the normal round
        // on back faces.
        glDisable(GL_CULL_FACE);
        for (int i = kBox + 1; i < kShapeCount; ++i)
            r.DrawInstances(i, r.opaque[static_cast<std::size_t>(i)]);
        // The sky goes behind everything drawn so far, so only its visible part is shaded.
        glDepthMask(GL_FALSE);
        // Before the see-through meshes, which must blend over the sky: they write no depth, so a
        // later sky would paint over them.
        glUseProgram(r.skyProgram);
        auto sloc = [&](const char* n) { return glGetUniformLocation(r.skyProgram, n); };
        glUniform3f(sloc("right"), right.x, right.y, right.z);
        glUniform3f(sloc("up"), up.x, up.y, up.z);
        glUniform3f(sloc("forward"), forward.x, forward.y, forward.z);
        glUniform2f(sloc("tanHalf"), tanY * aspect, tanY);
        glUniform3f(sloc("zenith"), zenith.x, zenith.y, zenith.z);
        glUniform3f(sloc("horizon"), horizon.x, horizon.y, horizon.z);
        glUniform3f(sloc("ground"), groundTone.x, groundTone.y, groundTone.z);
        glUniform3f(sloc("sunDir"), sunDir.x, sunDir.y, sunDir.z);
        // Rain clouds hide the disc and halo, while the meshes keep the dimmed sunlight.
        const Vector3 sunSeen = raining ? Vector3{} : sunColor;
        glUniform3f(sloc("sunColor"), sunSeen.x, sunSeen.y, sunSeen.z);
        glBindVertexArray(r.skyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glUseProgram(r.meshProgram);
        glEnable(GL_BLEND);
        // Alpha gets its own factors so the picture stays opaque: 0.5 over 1 gives 0.5 + 1 * 0.5 =
        // 1, where the colour factors would give 0.75.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // Still tested against the solid meshes but not written, so one see-through surface does
        // not cut out another behind it.
        glDepthMask(GL_FALSE);
        glEnable(GL_POLYGON_OFFSET_FILL);
        // Negative, towards the viewer: the blobs lie almost on the ground and would otherwise
        // flicker against it.
        glPolygonOffset(-1.f, -2.f);
        r.DrawInstances(kPlane, r.shadows);
        glDisable(GL_POLYGON_OFFSET_FILL);
        for (int i = 0; i < kShapeCount; ++i)
            r.DrawInstances(i, r.blended[static_cast<std::size_t>(i)]);

        if (raining) {
            // Streaks in a box that travels with the camera; each drop falls and wraps round.
            const RainFall& rain = *registry.Rain().front();
            // A negative count would break the loop's meaning and a huge one the frame time; 5000
            // drops come to 30000 floats.
            const int drops = std::clamp(rain.drops, 0, 5000);
            r.rainLines.clear();
            // Inside this block kBox is the rain box's width in metres and hides the shape index
            // of the same name.
            constexpr float kBox = 36.f, kHeight = 24.f;
            const Vector3 centre = eye + Vector3{forward.x, 0.f, forward.z} * (kBox * 0.4f);
            for (int i = 0; i < drops; ++i) {
                // Scatters the index over 32 bits, wrapping on overflow. A drop gets the same
                // place and phase every frame, so nothing has to be stored per drop.
                const auto u = static_cast<std::uint32_t>(i) * 2654435761u;
                const float fx = static_cast<float>(u & 0xffffu) / 65535.f;
                const float fz = static_cast<float>((u >> 16) & 0xffffu) / 65535.f;
                const float phase = static_cast<float>((u >> 7) % 1000u) / 1000.f;
                float px = centre.x + (fx - 0.5f) * kBox;
                float pz = centre.z + (fz - 0.5f) * kBox;
                // Snap the box to a grid so the drops stay put in the world as the camera moves.
                px = std::floor(px / kBox) * kBox + std::fmod(fx * kBox + 1000.f * kBox, kBox);
                // A drop rests at a fixed offset in 36 m cells, and the camera only picks the
                // cell. With the centre at 30 and a fraction of 0.1, the guess 15.6 falls in cell
                // 0, giving 3.6; that is below 12, so the next line but one or its x twin moves it
                // to 39.6.
                pz = std::floor(pz / kBox) * kBox + std::fmod(fz * kBox + 1000.f * kBox, kBox);
                if (px < centre.x - kBox * 0.5f) px += kBox;
                if (pz < centre.z - kBox * 0.5f) pz += kBox;
                // The phase spreads the drops over the height. Phase 0.5 at speed 12 after 1.5 s
                // gives 12 + 18 = 30, wrapped to 6, so the drop is 6 m above the eye.
                const float fall = std::fmod(phase * kHeight + r.time * rain.fallSpeed, kHeight);
                const float py = eye.y + kHeight * 0.5f - fall;
                // Two points per drop: a streak 0.7 m long with a slight slant.
                r.rainLines.insert(r.rainLines.end(),
                                   {px, py, pz, px + 0.08f, py - 0.7f, pz + 0.04f});
            }
            glUseProgram(r.rainProgram);
            glUniformMatrix4fv(glGetUniformLocation(r.rainProgram, "viewProj"), 1, GL_FALSE,
                               viewProj.data());
            glUniform4f(glGetUniformLocation(r.rainProgram, "color"), 0.75f, 0.8f, 0.9f, 0.45f);
            // Blending is still on and depth writes off from the pass before, so streaks are
            // translucent and solid meshes hide them.
            glBindVertexArray(r.rainVao);
            glBindBuffer(GL_ARRAY_BUFFER, r.rainVbo);
            glBufferData(GL_ARRAY_BUFFER,
                         static_cast<GLsizeiptr>(r.rainLines.size() * sizeof(float)),
                         r.rainLines.data(), GL_STREAM_DRAW);
            // Counts vertices, not drops: three floats each, two vertices to a line.
            glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(r.rainLines.size() / 3));
        }
        // Depth writes are handed back switched on, as they were at the start of the frame.
        glDepthMask(GL_TRUE);
    }

    // UI: canvases from the lowest sorting order up (creation order among equals), each tree
    // in sibling order; then the ad network's overlays and the frame-rate line.
    std::vector<Canvas*> canvases = registry.Canvases();
    // Sorts a copy, leaving the registry's own order alone. The sort must be stable, or canvases
    // with equal orders could swap places.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    // The calls up to End paint in order, later over earlier, so the overlay line stays on top of
    // everything.
    r.ui->Begin(UiFit::For(width, height), width, height);
    for (Canvas* c : canvases) r.ui->DrawCanvas(*c);
    // Another kind of ad network makes the cast null, and no ads are drawn here.
    if (const auto* ads = dynamic_cast<const LocalAdNetwork*>(&engine->Ads())) r.ui->DrawAds(*ads);
    r.ui->DrawNotice(r.notice);
    r.ui->DrawOverlay(r.overlay);
    r.ui->End();
}

}  // namespace patrol
