/*
 * Fills the pixels no solid mesh covered with a sky computed in the fragment shader. The
 * constructor builds the program, looks up its uniforms and makes an empty vertex array; Draw
 * uploads the camera axes and the light's colours, then draws one triangle with no vertex buffer.
 * It counts on the depth test being on and on solid meshes having been drawn already. Depth writes
 * are off when it returns, and Renderer's DrawWorld turns them on again at the end of the frame.
 */
#include "app/desktop/SkyPass.h"

#include "app/desktop/FrameView.h"
#include "app/desktop/GlUtil.h"

namespace patrol {

namespace {

// Vertex ids 0, 1 and 2 give (-1,-1), (3,-1) and (-1,3), one triangle that covers the whole
// screen. Its depth of 0.9999 lies just inside the far plane, so it passes against a cleared
// buffer and fails behind nearer meshes.
constexpr const char* kSkyVs = R"(#version 330 core
out vec2 ndc;
void main() {
    vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
    ndc = p;
    gl_Position = vec4(p, 0.9999, 1.0);
})";
// Cheap on a software rasteriser: one square root for the gradient; the sun's glow by
// squaring and its disc only near it; clouds as two folded wave layers over the view's
// ground plane, each wave a parabola rather than a sine. Rain draws a plain grey lid: no sun, no
// clouds.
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
uniform float clear;  // 1 dry, 0 raining
uniform float time;
out vec4 frag;
// Close to sin(x) (within 0.06), at a few multiplies instead of a polynomial series.
float Wave(float x) {
    float y = fract(x * 0.15915494 + 0.5) * 2.0 - 1.0;
    return 4.0 * y * (1.0 - abs(y));
}
vec3 ToneMap(vec3 c) {
    vec3 over = max(c - 0.7, 0.0);
    return min(c, 0.7) + over / (1.0 + over * 1.6);
}
void main() {
    vec3 d = normalize(forward + ndc.x * tanHalf.x * right + ndc.y * tanHalf.y * up);
    vec3 c = d.y > 0.0 ? mix(horizon, zenith, sqrt(d.y)) : mix(horizon, ground, min(-d.y * 6.0, 1.0));
    if (clear > 0.5) {
        float s = max(dot(d, -sunDir), 0.0);
        float s2 = s * s, s4 = s2 * s2, s8 = s4 * s4;
        c += sunColor * (s8 * s4 * 0.18);
        if (s > 0.998) c += sunColor * 1.5 * smoothstep(0.998, 0.9994, s);
        if (d.y > 0.02) {
            vec2 p = d.xz / d.y * 0.9 + vec2(time * 0.004, time * 0.002);
            float n = Wave(p.x * 1.7 + Wave(p.y * 1.3) * 1.4) * Wave(p.y * 2.1 + Wave(p.x * 0.9 + 1.7));
            n += 0.5 * Wave(p.x * 4.3 - p.y * 3.1 + n);
            float cover = smoothstep(0.25, 0.9, n) * smoothstep(0.02, 0.25, d.y);
            c = mix(c, vec3(1.0, 0.99, 0.97) * (0.75 + 0.35 * s) + zenith * 0.1, cover * 0.85);
        }
    }
    frag = vec4(ToneMap(c), 1.0);
})";

void Uniform(GLint at, Vector3 v) {
    glUniform3f(at, v.x, v.y, v.z);
}

}  // namespace

SkyPass::SkyPass(std::string& error) {
    program_ = gl::Program(kSkyVs, kSkyFs, error);
    auto at = [&](const char* name) { return glGetUniformLocation(program_, name); };
    // Filled by position: the names must stay in the order of the fields in loc_, or values go to
    // the wrong uniforms.
    loc_ = {at("right"),  at("up"),     at("forward"),  at("tanHalf"), at("zenith"), at("horizon"),
            at("ground"), at("sunDir"), at("sunColor"), at("clear"),   at("time")};
    // The core profile refuses to draw without a vertex array bound, even when the shader reads no
    // attributes.
    glGenVertexArrays(1, &vao_);
}

SkyPass::~SkyPass() {
    glDeleteVertexArrays(1, &vao_);
    glDeleteProgram(program_);
}

void SkyPass::Draw(const FrameView& view, const FrameLight& light, float time) {
    glDepthMask(GL_FALSE);
    glUseProgram(program_);
    Uniform(loc_.right, view.right);
    Uniform(loc_.up, view.up);
    Uniform(loc_.forward, view.forward);
    // Half extents of the view at distance 1: a tanHalfY of 0.5 at an aspect of 1.6 gives 0.8
    // across.
    glUniform2f(loc_.tanHalf, view.tanHalfY * view.aspect, view.tanHalfY);
    Uniform(loc_.zenith, light.zenith);
    Uniform(loc_.horizon, light.horizon);
    Uniform(loc_.ground, light.ground);
    Uniform(loc_.sunDir, light.sunDir);
    Uniform(loc_.sunColor, light.sunColor);
    glUniform1f(loc_.clear, light.rain ? 0.f : 1.f);
    glUniform1f(loc_.time, time);
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

}  // namespace patrol
