/*
 * Draws a scene into an offscreen colour texture with its own depth buffer, then copies it through
 * a smoothing shader into the framebuffer the caller had bound. Begin remembers that framebuffer,
 * has Fit make or reuse the attachments, and clears them; Finish reads the texture back with the
 * size and target kept since then. Finish is therefore only meaningful after a Begin that returned
 * true, and all of it, the destructor included, needs the GL context current.
 */
#include "app/desktop/EdgePass.h"

#include "app/desktop/GlUtil.h"

namespace patrol {

namespace {

// Makes its three corners from the vertex number, with no vertex buffer: (-1,-1), (3,-1) and
// (-1,3), one triangle that covers the whole screen without a diagonal seam.
constexpr const char* kEdgeVs = R"(#version 330 core
void main() {
    vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
    gl_Position = vec4(p, 0.0, 1.0);
})";
// Each corner's brightness is read as the mean of a 2x2 block (one filtered tap at the corner
// between four pixels). Where they differ, the edge runs across the steepest change: the pixel
// is replaced by the mean of taps along the edge, two near or four reaching further, whichever
// stays inside the brightness seen around it. Nine reads a pixel: on a software rasteriser
// this pass costs about as much as the rest of the world's shading.
constexpr const char* kEdgeFs = R"(#version 330 core
uniform sampler2D scene;
uniform vec2 texel;  // 1 / the picture's size
out vec4 frag;
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
void main() {
    vec2 uv = gl_FragCoord.xy * texel;
    vec3 m = texture(scene, uv).rgb;
    float nw = Luma(texture(scene, uv + vec2(-0.5, 0.5) * texel).rgb);
    float ne = Luma(texture(scene, uv + vec2(0.5, 0.5) * texel).rgb);
    float sw = Luma(texture(scene, uv + vec2(-0.5, -0.5) * texel).rgb);
    float se = Luma(texture(scene, uv + vec2(0.5, -0.5) * texel).rgb);
    float lm = Luma(m);
    float lo = min(lm, min(min(nw, ne), min(sw, se)));
    float hi = max(lm, max(max(nw, ne), max(sw, se)));
    vec2 dir = vec2((sw + se) - (nw + ne), (nw + sw) - (ne + se));
    float reduce = max((nw + ne + sw + se) * (0.25 / 8.0), 1.0 / 128.0);
    dir = clamp(dir / (min(abs(dir.x), abs(dir.y)) + reduce), -8.0, 8.0) * texel;
    vec3 a = 0.5 * (texture(scene, uv - dir * (1.0 / 6.0)).rgb +
                    texture(scene, uv + dir * (1.0 / 6.0)).rgb);
    vec3 b = a * 0.5 + 0.25 * (texture(scene, uv - dir * 0.5).rgb +
                               texture(scene, uv + dir * 0.5).rgb);
    float lb = Luma(b);
    frag = vec4(lb < lo || lb > hi ? a : b, 1.0);
})";

}  // namespace

EdgePass::EdgePass(std::string& error) {
    program_ = gl::Program(kEdgeVs, kEdgeFs, error);
    texel_ = glGetUniformLocation(program_, "texel");
    scene_ = glGetUniformLocation(program_, "scene");
    // Holds no attributes, but the core profile refuses to draw without a vertex array bound.
    glGenVertexArrays(1, &vao_);
}

EdgePass::~EdgePass() {
    Release();
    glDeleteVertexArrays(1, &vao_);
    glDeleteProgram(program_);
}

void EdgePass::Release() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (colour_) glDeleteTextures(1, &colour_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    // Zeroed names make a second Release harmless and tell Fit that there is nothing to reuse.
    fbo_ = colour_ = depth_ = 0;
    width_ = height_ = 0;
}

bool EdgePass::Fit(int width, int height) {
    if (fbo_ && width == width_ && height == height_) return true;
    Release();
    glGenTextures(1, &colour_);
    glBindTexture(GL_TEXTURE_2D, colour_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    gl::SmoothClampedTexture();
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour_, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // The caller's framebuffer comes back before the result is known, so after a failure the draws
    // still land there.
    glBindFramebuffer(GL_FRAMEBUFFER, target_);
    if (!complete) {
        Release();
        return false;
    }
    width_ = width;
    height_ = height;
    return true;
}

bool EdgePass::Begin(int width, int height) {
    GLint target = 0;
    // Read before Fit runs, because Fit binds its own framebuffer and returns to target_
    // afterwards.
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
    target_ = static_cast<GLuint>(target);
    if (width <= 0 || height <= 0 || !Fit(width, height)) return false;
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(0, 0, width, height);
    // glClear obeys the depth mask: with it off, the last frame's depth would stay and hide parts
    // of this one.
    glDepthMask(GL_TRUE);
    glClearColor(0.08f, 0.1f, 0.14f, 1.f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return true;
}

void EdgePass::Finish() {
    glBindFramebuffer(GL_FRAMEBUFFER, target_);
    glViewport(0, 0, width_, height_);
    // These three states stay off after the pass; only the depth mask is turned back on, so later
    // draws must set what they need.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glUseProgram(program_);
    glUniform2f(texel_, 1.f / static_cast<float>(width_), 1.f / static_cast<float>(height_));
    glUniform1i(scene_, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, colour_);
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
}

}  // namespace patrol
