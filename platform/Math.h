#pragma once

#include <cmath>
#include <limits>

namespace patrol {

// Small value types shared by every layer; only the physics and render adapters convert them.
struct Vector2 {
    float x = 0.f;
    float y = 0.f;

    constexpr Vector2() = default;
    constexpr Vector2(float xIn, float yIn) : x(xIn), y(yIn) {}
    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr bool operator==(const Vector2&) const = default;
    float Length() const { return std::sqrt(x * x + y * y); }
};

struct Vector3 {
    float x = 0.f;
    float y = 0.f;
    float z = 0.f;

    constexpr Vector3() = default;
    constexpr Vector3(float xIn, float yIn, float zIn) : x(xIn), y(yIn), z(zIn) {}
    static constexpr Vector3 Zero() { return {0.f, 0.f, 0.f}; }
    static constexpr Vector3 One() { return {1.f, 1.f, 1.f}; }
    static constexpr Vector3 Up() { return {0.f, 1.f, 0.f}; }
    static constexpr Vector3 Forward() { return {0.f, 0.f, 1.f}; }
    static constexpr Vector3 Right() { return {1.f, 0.f, 0.f}; }

    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vector3& operator+=(Vector3 o) { return *this = *this + o; }
    constexpr Vector3& operator-=(Vector3 o) { return *this = *this - o; }
    constexpr bool operator==(const Vector3&) const = default;

    // Component-wise product, used for scale composition.
    constexpr Vector3 Scaled(Vector3 o) const { return {x * o.x, y * o.y, z * o.z}; }
    constexpr float Dot(Vector3 o) const { return x * o.x + y * o.y + z * o.z; }
    constexpr Vector3 Cross(Vector3 o) const {
        return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x};
    }
    float Length() const { return std::sqrt(Dot(*this)); }
    Vector3 Normalized() const {
        float len = Length();
        return len > 1e-6f ? *this / len : Zero();
    }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).Length(); }
    static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
    // Lerp without clamping, so overshooting eases (back, elastic) can leave the [a, b] segment.
    static constexpr Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) {
        return a + (b - a) * t;
    }
};

struct Quaternion {
    float x = 0.f;
    float y = 0.f;
    float z = 0.f;
    float w = 1.f;

    constexpr Quaternion() = default;
    constexpr Quaternion(float xIn, float yIn, float zIn, float wIn)
        : x(xIn), y(yIn), z(zIn), w(wIn) {}
    static constexpr Quaternion Identity() { return {}; }
    constexpr bool operator==(const Quaternion&) const = default;

    constexpr Quaternion operator*(Quaternion q) const {
        return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y - x * q.z + y * q.w + z * q.x,
                w * q.z + x * q.y - y * q.x + z * q.w, w * q.w - x * q.x - y * q.y - z * q.z};
    }
    constexpr Quaternion Conjugate() const { return {-x, -y, -z, w}; }
    constexpr Vector3 Rotate(Vector3 v) const {
        Vector3 u{x, y, z};
        Vector3 t = u.Cross(v) * 2.f;
        return v + t * w + u.Cross(t);
    }
    static Quaternion AngleAxis(float degrees, Vector3 axis) {
        float half = degrees * 0.5f * kDegToRad;
        Vector3 n = axis.Normalized();
        float s = std::sin(half);
        return {n.x * s, n.y * s, n.z * s, std::cos(half)};
    }
    // Rotation about Z, then X, then Y (yaw last), angles in degrees.
    static Quaternion Euler(float xDeg, float yDeg, float zDeg) {
        return AngleAxis(yDeg, Vector3::Up()) * AngleAxis(xDeg, Vector3::Right()) *
               AngleAxis(zDeg, Vector3::Forward());
    }
    // The angles Euler() takes back, in degrees: x in [-90, 90], y and z in (-180, 180]. Looking
    // straight up or down the roll folds into the yaw (z = 0).
    Vector3 EulerAngles() const {
        const float r02 = 2.f * (x * z + y * w);
        const float r22 = 1.f - 2.f * (x * x + y * y);
        const float r10 = 2.f * (x * y + z * w);
        const float r11 = 1.f - 2.f * (x * x + z * z);
        const float r12 = 2.f * (y * z - x * w);
        const float sx = -r12 > 1.f ? 1.f : (-r12 < -1.f ? -1.f : -r12);
        const float pitch = std::asin(sx);
        if (std::abs(sx) > 0.99999f) {
            const float r00 = 1.f - 2.f * (y * y + z * z);
            const float r20 = 2.f * (x * z - y * w);
            return Vector3{pitch, std::atan2(-r20, r00), 0.f} / kDegToRad;
        }
        return Vector3{pitch, std::atan2(r02, r22), std::atan2(r10, r11)} / kDegToRad;
    }
    // Heading about the vertical axis in degrees, from +Z towards +X.
    float Yaw() const {
        Vector3 f = Rotate(Vector3::Forward());
        return std::atan2(f.x, f.z) / kDegToRad;
    }
    // The rotation whose +Z is `forward`, rolled so its +Y is as close to `up` as possible;
    // identity for a zero direction.
    static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::Up()) {
        const Vector3 f = forward.Normalized();
        if (f == Vector3::Zero()) return Identity();
        Vector3 r = up.Cross(f).Normalized();
        if (r == Vector3::Zero()) r = Vector3::Right();  // looking straight along `up`
        const Vector3 u = f.Cross(r);
        // The rotation matrix with columns r, u, f, as a quaternion.
        const float trace = r.x + u.y + f.z;
        if (trace > 0.f) {
            const float s = std::sqrt(trace + 1.f) * 2.f;
            return {(u.z - f.y) / s, (f.x - r.z) / s, (r.y - u.x) / s, 0.25f * s};
        }
        if (r.x > u.y && r.x > f.z) {
            const float s = std::sqrt(1.f + r.x - u.y - f.z) * 2.f;
            return {0.25f * s, (u.x + r.y) / s, (f.x + r.z) / s, (u.z - f.y) / s};
        }
        if (u.y > f.z) {
            const float s = std::sqrt(1.f + u.y - r.x - f.z) * 2.f;
            return {(u.x + r.y) / s, 0.25f * s, (f.y + u.z) / s, (f.x - r.z) / s};
        }
        const float s = std::sqrt(1.f + f.z - r.x - u.y) * 2.f;
        return {(f.x + r.z) / s, (f.y + u.z) / s, 0.25f * s, (r.y - u.x) / s};
    }

    static constexpr float kDegToRad = 3.14159265358979f / 180.f;
};

struct Color {
    float r = 1.f;
    float g = 1.f;
    float b = 1.f;
    float a = 1.f;
    constexpr bool operator==(const Color&) const = default;
    static constexpr Color White() { return {1.f, 1.f, 1.f, 1.f}; }
    static constexpr Color Black() { return {0.f, 0.f, 0.f, 1.f}; }
    static constexpr Color Red() { return {1.f, 0.f, 0.f, 1.f}; }
    static constexpr Color Clear() { return {0.f, 0.f, 0.f, 0.f}; }
};

// a + b held to the int range: stored numbers may be anything an edited file holds.
constexpr int AddSaturated(int a, int b) {
    const long long sum = static_cast<long long>(a) + b;
    if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(sum);
}

}  // namespace patrol
