/*
 * Draws rain as line segments recomputed each frame from the drop's index and the time, so no drop
 * state is stored. Draw hashes the index into a world position and phase, RainWrap brings it into
 * the box around the camera, and the segments are uploaded and drawn in one call.
 */
#include "app/desktop/RainPass.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "app/desktop/FrameView.h"
#include "app/desktop/GlUtil.h"
#include "platform/Render.h"

namespace patrol {

namespace {

constexpr const char* kRainVs = R"(#version 330 core
layout(location = 0) in vec3 pos;
uniform mat4 viewProj;
void main() { gl_Position = viewProj * vec4(pos, 1.0); })";
constexpr const char* kRainFs = R"(#version 330 core
uniform vec4 color;
out vec4 frag;
void main() { frag = color; })";

}  // namespace

float RainWrap(float anchor, float start, float size) {
    // fmod keeps the sign of its first argument, hence the correction below. Anchor 5, start 20,
    // size 36: -15 becomes 21, giving 41, which is 5 + 36.
    float into = std::fmod(anchor - start, size);
    if (into < 0.f) into += size;
    // A float just under a whole size can round up to the far side.
    const float at = start + into;
    return at < start + size ? at : start;
}

RainPass::RainPass(std::string& error) {
    program_ = gl::Program(kRainVs, kRainFs, error);
    viewProj_ = glGetUniformLocation(program_, "viewProj");
    color_ = glGetUniformLocation(program_, "color");
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 3 * sizeof(float), nullptr);
}

RainPass::~RainPass() {
    glDeleteBuffers(1, &vbo_);
    glDeleteVertexArrays(1, &vao_);
    glDeleteProgram(program_);
}

void RainPass::Draw(const FrameView& view, const RainFall& rain, float density, float time) {
    const int drops = static_cast<int>(static_cast<float>(std::clamp(rain.drops, 0, 5000)) *
                                       std::clamp(density, 0.f, 1.f));
    if (drops == 0) return;
    lines_.clear();
    constexpr float kBox = 36.f, kHeight = 24.f;
    const Vector3 eye = view.eye;
    // With a level view the box reaches 3.6 m behind the eye and 32.4 m ahead.
    const Vector3 centre = eye + Vector3{view.forward.x, 0.f, view.forward.z} * (kBox * 0.4f);
    for (int i = 0; i < drops; ++i) {
        // The same index gives the same drop every frame; the multiplication wraps at 32 bits by
        // design of unsigned arithmetic.
        const auto u = static_cast<std::uint32_t>(i) * 2654435761u;
        const float fx = static_cast<float>(u & 0xffffu) / 65535.f;
        const float fz = static_cast<float>((u >> 16) & 0xffffu) / 65535.f;
        const float phase = static_cast<float>((u >> 7) % 1000u) / 1000.f;
        const float px = RainWrap(fx * kBox, centre.x - kBox * 0.5f, kBox);
        const float pz = RainWrap(fz * kBox, centre.z - kBox * 0.5f, kBox);
        // With phase 0.5, speed 10 and time 2, 12 + 20 wraps to 8, so the drop is 4 m above the
        // eye.
        const float fall = std::fmod(phase * kHeight + time * rain.fallSpeed, kHeight);
        const float py = eye.y + kHeight * 0.5f - fall;
        lines_.insert(lines_.end(), {px, py, pz, px + 0.08f, py - 0.7f, pz + 0.04f});
    }
    glUseProgram(program_);
    glUniformMatrix4fv(viewProj_, 1, GL_FALSE, view.viewProj.data());
    // The alpha shows only if the caller has blending enabled.
    glUniform4f(color_, 0.75f, 0.8f, 0.9f, 0.45f);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(lines_.size() * sizeof(float)),
                 lines_.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(lines_.size() / 3));
}

}  // namespace patrol
