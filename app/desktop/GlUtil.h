#pragma once

#include <epoxy/gl.h>

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "platform/Math.h"

namespace patrol::gl {

using Mat4 = std::array<float, 16>;  // column-major, as GL wants it

// GL takes an offset into the bound vertex buffer in a pointer's clothing.
inline const void* BufferOffset(std::size_t bytes) {
    return reinterpret_cast<const void*>(bytes);  // NOLINT(performance-no-int-to-ptr)
}

Mat4 Multiply(const Mat4& a, const Mat4& b);
Mat4 Perspective(float fovYDegrees, float aspect, float nearZ, float farZ);
Mat4 Ortho(float width, float height);
// The view from `eye` with the given axes. Our cameras look along their +Z; GL's eye space
// looks along -Z.
Mat4 LookAlong(Vector3 right, Vector3 up, Vector3 forward, Vector3 eye);

// The bound 2D texture is sampled smoothly and its edges are not repeated: every picture, text
// and target we draw from wants this.
inline void SmoothClampedTexture() {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

// Compiles and links a program; on failure `error` gets the driver's log (the first one kept).
GLuint Program(const char* vertexSource, const char* fragmentSource, std::string& error);

// A vertex array over interleaved position + normal floats, attributes 0 and 1.
struct Mesh {
    GLuint vao = 0;
    GLuint vbo = 0;
    GLsizei vertices = 0;
    void Upload(const std::vector<float>& positionNormal);
    // A model's vertices: position, normal, then attribute 8 (rgb, fixed) and 9 (emit, shine).
    void UploadModel(const std::vector<float>& vertices);
    void Release();
};

// Unit shapes centred on the origin, as position + normal triangles: a box, a sphere, a
// cylinder along Y, a plane facing +Y, and a ramp rising from -Z to +Z.
std::vector<float> BoxVertices();
std::vector<float> SphereVertices(int slices, int stacks);
std::vector<float> CylinderVertices(int slices);
std::vector<float> PlaneVertices();
std::vector<float> RampVertices();

// The six planes (a, b, c, d; inside when a*x + b*y + c*z + d >= 0) of a view-projection.
std::array<std::array<float, 4>, 6> FrustumPlanes(const Mat4& viewProj);
bool SphereVisible(const std::array<std::array<float, 4>, 6>& planes, Vector3 centre, float radius);

}  // namespace patrol::gl
