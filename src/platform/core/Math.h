#pragma once
// Vector and rotation helpers on glm. The world is x right, y up, z forward; the ground is
// the x-z plane. Euler angles are in degrees and applied z, then x, then y.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace hw {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;
using Vec2i = glm::ivec2;

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    static constexpr Color FromBytes(int r, int g, int b, int a = 255) {
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
    Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    friend bool operator==(const Color&, const Color&) = default;
};

Color Lerp(const Color& a, const Color& b, float t);

// A half-line in world space: the camera's ray through a screen point, the ray a tap casts
// against building colliders. Shared by drawing and physics so both speak the same type.
struct Ray {
    Vec3 origin{0, 0, 0};
    Vec3 direction{0, 0, 1};
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

namespace math {
constexpr float kPi = 3.14159265358979323846f;
inline float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }

Quat Euler(float xDeg, float yDeg, float zDeg);
inline Quat Euler(const Vec3& deg) { return Euler(deg.x, deg.y, deg.z); }
Vec3 ToEuler(const Quat& q);  // degrees, each in [0, 360)
Quat AngleAxis(float deg, const Vec3& axis);
// Rotation whose forward (+z) is `forward` and whose up is as close to `up` as possible.
Quat LookRotation(const Vec3& forward, const Vec3& up = Vec3(0, 1, 0));
float Angle(const Quat& a, const Quat& b);  // degrees between two rotations
Quat RotateTowards(const Quat& from, const Quat& to, float maxDeg);
Quat Slerp(const Quat& a, const Quat& b, float t);
inline Quat Identity() { return Quat(1, 0, 0, 0); }
}  // namespace math

}  // namespace hw
