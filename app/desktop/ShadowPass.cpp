/*
 * Renders a depth map from the sun, which the mesh pass then samples to find what is in shadow.
 * The constructor builds the program, the depth texture and a framebuffer around it. Each frame
 * takes either Draw, which fills the map with casters, or Clear, which leaves it empty; both start
 * with Begin and end by rebinding the framebuffer Begin found and setting the viewport to the size
 * given.
 */
#include "app/desktop/ShadowPass.h"

#include "app/desktop/FrameView.h"
#include "app/desktop/GlUtil.h"

namespace patrol {

namespace {

// The same instances as the mesh pass, seen from the sun.
constexpr const char* kDepthVs = R"(#version 330 core
layout(location = 0) in vec3 pos;
layout(location = 2) in vec4 m0;
layout(location = 3) in vec4 m1;
layout(location = 4) in vec4 m2;
layout(location = 5) in vec4 m3;
uniform mat4 lightViewProj;
void main() { gl_Position = lightViewProj * (mat4(m0, m1, m2, m3) * vec4(pos, 1.0)); })";
// Empty because the map holds depth alone, which the rasteriser writes without a colour output.
constexpr const char* kDepthFs = R"(#version 330 core
void main() {})";

}  // namespace

ShadowPass::ShadowPass(std::string& error) {
    program_ = gl::Program(kDepthVs, kDepthFs, error);
    lightViewProj_ = glGetUniformLocation(program_, "lightViewProj");
    constexpr int kSize = SunView::kTexels;
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, kSize, kSize, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_SHORT, nullptr);
    gl::SmoothClampedTexture();
    // With compare mode on, a shadow sampler returns the result of reference <= stored depth, not
    // the depth itself.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
    // The framebuffer has no colour attachment, so its draw and read buffers are set to none;
    // OpenGL 3.3 would otherwise report it incomplete.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE && error.empty())
        error = "the shadow map's framebuffer is incomplete";
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

ShadowPass::~ShadowPass() {
    glDeleteProgram(program_);
    glDeleteFramebuffers(1, &fbo_);
    glDeleteTextures(1, &texture_);
}

GLuint ShadowPass::Begin() {
    GLint target = 0;  // the window's framebuffer, or whatever the caller draws into
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(0, 0, SunView::kTexels, SunView::kTexels);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // The depth mask also gates glClear, so it must be on before the clear.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    return static_cast<GLuint>(target);
}

void ShadowPass::Draw(ShapeSet& shapes, const ShapeLists& casters, const SunView& sun, int width,
                      int height) {
    const GLuint target = Begin();
    glUseProgram(program_);
    glUniformMatrix4fv(lightViewProj_, 1, GL_FALSE, sun.viewProj.data());
    glDisable(GL_CULL_FACE);
    // Nudged back, so lit faces do not shade themselves.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.f);
    shapes.DrawAll(casters);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(0, 0, width, height);
}

void ShadowPass::Clear(int width, int height) {
    // The argument runs first: Begin binds and clears the map, then its return value is bound
    // again.
    glBindFramebuffer(GL_FRAMEBUFFER, Begin());
    glViewport(0, 0, width, height);
}

}  // namespace patrol
