#include "app/desktop/SkyPass.h"

#include "app/desktop/FrameView.h"
#include "app/desktop/GlUtil.h"

namespace patrol {

namespace {

constexpr const char* kSkyVs = R"(#version 330 core
out vec2 ndc;
void main() {
    vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
    ndc = p;
    gl_Position = vec4(p, 0.9999, 1.0);
})";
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

void Uniform(GLint at, Vector3 v) {
    glUniform3f(at, v.x, v.y, v.z);
}

}  // namespace

SkyPass::SkyPass(std::string& error) {
    program_ = gl::Program(kSkyVs, kSkyFs, error);
    auto at = [&](const char* name) { return glGetUniformLocation(program_, name); };
    loc_ = {at("right"),   at("up"),     at("forward"), at("tanHalf"), at("zenith"),
            at("horizon"), at("ground"), at("sunDir"),  at("sunColor")};
    glGenVertexArrays(1, &vao_);
}

SkyPass::~SkyPass() {
    glDeleteVertexArrays(1, &vao_);
    glDeleteProgram(program_);
}

void SkyPass::Draw(const FrameView& view, const FrameLight& light) {
    glDepthMask(GL_FALSE);
    glUseProgram(program_);
    Uniform(loc_.right, view.right);
    Uniform(loc_.up, view.up);
    Uniform(loc_.forward, view.forward);
    glUniform2f(loc_.tanHalf, view.tanHalfY * view.aspect, view.tanHalfY);
    Uniform(loc_.zenith, light.zenith);
    Uniform(loc_.horizon, light.horizon);
    Uniform(loc_.ground, light.ground);
    Uniform(loc_.sunDir, light.sunDir);
    Uniform(loc_.sunColor, light.rain ? Vector3{} : light.sunColor);
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

}  // namespace patrol
