/*
 * The renderer's GL and geometry helpers: matrices, shader programs, vertex buffers, unit shapes
 * and visibility tests. The shape functions return six floats per vertex, the layout Mesh::Upload
 * expects. A projection multiplied by a LookAlong view gives the matrix that FrustumPlanes takes
 * apart, and SphereVisible then tests bounding spheres against those planes. Program and the Mesh
 * methods need a current GL context; the rest is plain arithmetic.
 */
#include "app/desktop/GlUtil.h"

#include <cmath>
#include <initializer_list>

namespace patrol::gl {

// The product applies `b` first and `a` second, so a view-projection is Multiply(projection,
// view).
Mat4 Multiply(const Mat4& a, const Mat4& b) {
    Mat4 r{};
    for (std::size_t c = 0; c < 4; ++c)
        for (std::size_t row = 0; row < 4; ++row) {
            float sum = 0.f;
            // Column-major: the element at column c, row r sits at c * 4 + r, so this is a row of
            // `a` times a column of `b`.
            for (std::size_t k = 0; k < 4; ++k) sum += a[k * 4 + row] * b[c * 4 + k];
            r[c * 4 + row] = sum;
        }
    return r;
}

// The angle is the vertical one: 90 degrees gives f = 1, and an aspect of 2 then halves x. Depth
// -nearZ lands on -1 and -farZ on +1: with 1 and 3, m[10] is -2 and m[14] is -3, so z = -3 gives
// (6 - 3) / 3 = 1. The two distances must differ and the aspect must not be 0.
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

// Maps 0..width and 0..height to -1..1 with the origin at the bottom left: at a width of 800, x =
// 400 lands on 0.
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

// The rows are right, up and minus forward, and the last column moves the eye to the origin: a
// point 2 ahead of the eye becomes (0, 0, -2). The axes must be unit length and at right angles.
Mat4 LookAlong(Vector3 r, Vector3 u, Vector3 f, Vector3 p) {
    return {r.x, u.x, -f.x, 0.f, r.y,       u.y,       -f.y,     0.f,
            r.z, u.z, -f.z, 0.f, -r.Dot(p), -u.Dot(p), f.Dot(p), 1.f};
}

namespace {
// Returns the shader's id even when compiling failed; the log goes to `error` unless an earlier
// message is there.
GLuint Compile(GLenum kind, const char* source, std::string& error) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok && error.empty()) {
        char log[1024];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = log;
    }
    return s;
}
}  // namespace

// The program's id is returned even on failure, which shows only in `error`. Pass that in empty,
// or an old message keeps the new log out.
GLuint Program(const char* vertexSource, const char* fragmentSource, std::string& error) {
    GLuint p = glCreateProgram();
    GLuint v = Compile(GL_VERTEX_SHADER, vertexSource, error);
    GLuint f = Compile(GL_FRAGMENT_SHADER, fragmentSource, error);
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // GL only marks an attached shader for deletion; it goes when the program does.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    // A shader that did not compile makes the link fail too, but its own log, which tells more, is
    // already in `error` and stays.
    if (!ok && error.empty()) {
        char log[1024];
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        error = log;
    }
    return p;
}

namespace {
struct Attribute {
    GLuint location;
    GLint floats;
};

// One interleaved buffer of float attributes, in the order given.
void UploadInterleaved(Mesh& mesh, const std::vector<float>& data,
                       std::initializer_list<Attribute> layout) {
    // Counted in floats: 6 for a plain shape, 12 for a model (48 bytes a vertex).
    GLint stride = 0;
    for (const Attribute& a : layout) stride += a.floats;
    // New names are made on each call, so a mesh that already holds data must be released first.
    glGenVertexArrays(1, &mesh.vao);
    glGenBuffers(1, &mesh.vbo);
    // The vertex array is bound before the attributes are set because it is what records them,
    // together with the buffer bound at that time.
    glBindVertexArray(mesh.vao);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                 GL_STATIC_DRAW);
    // Also in floats: a model's attributes start at 0, 3, 6 and 10, that is at bytes 0, 12, 24 and
    // 40.
    std::size_t offset = 0;
    for (const Attribute& a : layout) {
        glEnableVertexAttribArray(a.location);
        glVertexAttribPointer(a.location, a.floats, GL_FLOAT, GL_FALSE,
                              static_cast<GLsizei>(stride * static_cast<GLint>(sizeof(float))),
                              BufferOffset(offset * sizeof(float)));
        offset += static_cast<std::size_t>(a.floats);
    }
    mesh.vertices = static_cast<GLsizei>(data.size() / static_cast<std::size_t>(stride));
}
}  // namespace

void Mesh::Upload(const std::vector<float>& data) {
    UploadInterleaved(*this, data, {{0, 3}, {1, 3}});
}

void Mesh::UploadModel(const std::vector<float>& data) {
    // Attributes 2 to 7 are left out because the mesh batches put their per-instance data there.
    UploadInterleaved(*this, data, {{0, 3}, {1, 3}, {8, 4}, {9, 2}});
}

// Nothing calls this on destruction, so the owner must. The ids go back to 0, which makes a second
// call harmless.
void Mesh::Release() {
    if (vbo) glDeleteBuffers(1, &vbo);
    if (vao) glDeleteVertexArrays(1, &vao);
    vao = vbo = 0;
}

namespace {
void Push(std::vector<float>& v, Vector3 p, Vector3 n) {
    v.insert(v.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
}
}  // namespace

std::vector<float> BoxVertices() {
    std::vector<float> v;
    const Vector3 faces[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const Vector3& normal : faces) {
        // Any axis not parallel to the normal will do; a parallel one would make the cross product
        // zero and flatten the face.
        Vector3 a = std::abs(normal.y) > 0.5f ? Vector3{1, 0, 0} : Vector3{0, 1, 0};
        Vector3 b = normal.Cross(a);
        Vector3 c = normal * 0.5f;
        Vector3 corners[4] = {c + (a + b) * 0.5f, c + (a - b) * 0.5f, c + (-a - b) * 0.5f,
                              c + (-a + b) * 0.5f};
        // The corners go round the face, so the two triangles share the diagonal from 0 to 2. Six
        // faces make 36 vertices.
        for (int i : {0, 1, 2, 0, 2, 3}) Push(v, corners[i], normal);
    }
    return v;
}

// `theta` runs from the top pole to the bottom one, `phi` around the Y axis. Each patch is two
// triangles, so 16 slices by 10 stacks make 960 vertices; at the poles one of the two shrinks to
// nothing.
std::vector<float> SphereVertices(int slices, int stacks) {
    std::vector<float> v;
    auto point = [&](int i, int j) {
        const float theta = static_cast<float>(j) / static_cast<float>(stacks) * 3.14159265f;
        const float phi = static_cast<float>(i) / static_cast<float>(slices) * 6.2831853f;
        return Vector3{std::sin(theta) * std::cos(phi), std::cos(theta),
                       std::sin(theta) * std::sin(phi)};
    };
    for (int j = 0; j < stacks; ++j)
        for (int i = 0; i < slices; ++i) {
            const Vector3 a = point(i, j), b = point(i + 1, j), c = point(i + 1, j + 1),
                          d = point(i, j + 1);
            // On a unit sphere a point is its own normal; halving it gives the position at radius
            // 0.5.
            for (Vector3 p : {a, c, b, a, d, c}) Push(v, p * 0.5f, p);
        }
    return v;
}

// Each slice adds 12 vertices: two triangles of the wall and one wedge for each cap. Rim points
// are repeated with the cap's normal, so the wall is shaded round and the edge stays sharp.
std::vector<float> CylinderVertices(int slices) {
    std::vector<float> v;
    for (int i = 0; i < slices; ++i) {
        const float a0 = static_cast<float>(i) / static_cast<float>(slices) * 6.2831853f;
        const float a1 = static_cast<float>(i + 1) / static_cast<float>(slices) * 6.2831853f;
        const Vector3 n0{std::cos(a0), 0.f, std::sin(a0)}, n1{std::cos(a1), 0.f, std::sin(a1)};
        const Vector3 b0 = n0 * 0.5f + Vector3{0, -0.5f, 0}, b1 = n1 * 0.5f + Vector3{0, -0.5f, 0};
        const Vector3 t0 = n0 * 0.5f + Vector3{0, 0.5f, 0}, t1 = n1 * 0.5f + Vector3{0, 0.5f, 0};
        Push(v, b0, n0), Push(v, t1, n1), Push(v, b1, n1);
        Push(v, b0, n0), Push(v, t0, n0), Push(v, t1, n1);
        Push(v, {0, 0.5f, 0}, Vector3::Up()), Push(v, t1, Vector3::Up()),
            Push(v, t0, Vector3::Up());
        Push(v, {0, -0.5f, 0}, {0, -1, 0}), Push(v, b0, {0, -1, 0}), Push(v, b1, {0, -1, 0});
    }
    return v;
}

std::vector<float> PlaneVertices() {
    std::vector<float> v;
    const Vector3 n = Vector3::Up();
    for (Vector3 p : {Vector3{-0.5f, 0, -0.5f}, Vector3{0.5f, 0, 0.5f}, Vector3{0.5f, 0, -0.5f},
                      Vector3{-0.5f, 0, -0.5f}, Vector3{-0.5f, 0, 0.5f}, Vector3{0.5f, 0, 0.5f}})
        Push(v, p, n);
    return v;
}

std::vector<float> RampVertices() {
    std::vector<float> v;
    auto tri = [&](Vector3 a, Vector3 b, Vector3 c) {
        // The normal comes from the order of the corners, so each triangle below must list them so
        // that it points outwards: the slope's is (0, 1, -1) before normalizing.
        Vector3 n = (b - a).Cross(c - a).Normalized();
        for (Vector3 p : {a, b, c}) Push(v, p, n);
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

// A point is in view when -w <= x, y, z <= w in clip space, so each plane is the matrix's last row
// plus or minus another: left, right, bottom, top, near, far.
std::array<std::array<float, 4>, 6> FrustumPlanes(const Mat4& m) {
    auto row = [&](std::size_t r) {
        return std::array<float, 4>{m[r], m[4 + r], m[8 + r], m[12 + r]};
    };
    const auto r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    std::array<std::array<float, 4>, 6> planes{};
    for (std::size_t i = 0; i < 4; ++i) {
        planes[0][i] = r3[i] + r0[i];
        planes[1][i] = r3[i] - r0[i];
        planes[2][i] = r3[i] + r1[i];
        planes[3][i] = r3[i] - r1[i];
        planes[4][i] = r3[i] + r2[i];
        planes[5][i] = r3[i] - r2[i];
    }
    for (auto& p : planes) {
        // With unit normals a plane's value is a distance in world units, which SphereVisible
        // needs to compare it with a radius.
        const float len = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
        if (len > 0.f)
            for (float& x : p) x /= len;
    }
    return planes;
}

// Rejects only a sphere wholly behind one plane: at distance -2, radius 1 is out and radius 3
// stays. One near a corner may pass though it is out of view, which costs a draw but loses
// nothing.
bool SphereVisible(const std::array<std::array<float, 4>, 6>& planes, Vector3 c, float radius) {
    for (const auto& p : planes)
        if (p[0] * c.x + p[1] * c.y + p[2] * c.z + p[3] < -radius) return false;
    return true;
}

}  // namespace patrol::gl
