#include "platform/core/Math.h"

#include <algorithm>
#include <cmath>

namespace hw {

Color Lerp(const Color& a, const Color& b, float t) {
    t = math::Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

namespace math {

Quat AngleAxis(float deg, const Vec3& axis) {
    return glm::angleAxis(glm::radians(deg), glm::normalize(axis));
}

Quat Euler(float xDeg, float yDeg, float zDeg) {
    return AngleAxis(yDeg, {0, 1, 0}) * AngleAxis(xDeg, {1, 0, 0}) * AngleAxis(zDeg, {0, 0, 1});
}

static float Wrap360(float deg) {
    float d = std::fmod(deg, 360.0f);
    if (d < 0) d += 360.0f;
    if (d >= 359.9995f) d = 0;
    return d;
}

Vec3 ToEuler(const Quat& qIn) {
    // Inverse of Euler(): R = Ry * Rx * Rz.
    Quat q = glm::normalize(qIn);
    glm::mat3 m = glm::mat3_cast(q);
    // m[col][row]; R(1,2) = -sin(x)
    float sx = std::clamp(-m[2][1], -1.0f, 1.0f);
    // cos(x) from the row it scales: asin alone loses precision near the pole, and folding z
    // into y is only exact when cos(x) really is zero.
    float cx = std::sqrt(m[0][1] * m[0][1] + m[1][1] * m[1][1]);
    float x = std::atan2(sx, cx);
    float y, z;
    if (cx > 1e-4f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: fold z into y.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

Quat LookRotation(const Vec3& forwardIn, const Vec3& upIn) {
    if (glm::length(forwardIn) < 1e-6f) return Identity();
    Vec3 f = glm::normalize(forwardIn);
    Vec3 r = glm::cross(upIn, f);
    if (glm::length(r) < 1e-6f) r = glm::cross(Vec3(1, 0, 0), f);
    if (glm::length(r) < 1e-6f) r = glm::cross(Vec3(0, 0, 1), f);
    r = glm::normalize(r);
    Vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);
    return glm::normalize(glm::quat_cast(m));
}

float Angle(const Quat& a, const Quat& b) {
    float d = std::fabs(glm::dot(glm::normalize(a), glm::normalize(b)));
    d = std::min(d, 1.0f);
    return glm::degrees(2.0f * std::acos(d));
}

Quat Slerp(const Quat& a, const Quat& b, float t) {
    return glm::slerp(a, b, Clamp01(t));
}

Quat RotateTowards(const Quat& from, const Quat& to, float maxDeg) {
    float angle = Angle(from, to);
    if (angle < 1e-4f) return to;
    return glm::slerp(from, to, std::min(1.0f, maxDeg / angle));
}

}  // namespace math
}  // namespace hw
