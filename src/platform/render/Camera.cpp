/*
 * Turns a camera's transform and lens settings into mappings between world points, screen pixels
 * and rays. Camera::view() takes a snapshot, a CameraView, and the point and ray methods do their
 * work on a fresh one. Screen pixels count from the top left with y down, while viewport
 * coordinates run from 0 to 1 with y up. Enabled cameras are kept in a shared list, in the order
 * they were enabled, from which main() picks.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"

namespace hw {
namespace {
std::vector<Camera*>& Registry() {
    static std::vector<Camera*> cameras;
    return cameras;
}
}  // namespace

// Solves dot(normal, p) + distance = 0 along the ray. From height 10 with direction y -0.5, the
// plane y = 0 gives enter = 20. A parallel ray returns false with 0, a plane behind the origin
// false with a negative enter.
bool Plane::Raycast(const Ray& ray, float& enter) const {
    float denom = glm::dot(normal, ray.direction);
    if (std::fabs(denom) < 1e-7f) {
        enter = 0;
        return false;
    }
    enter = -(glm::dot(normal, ray.origin) + distance) / denom;
    return enter >= 0;
}

Vec3 CameraView::Project(const Vec3& world) const {
    Vec3 d = world - position;
    float x = glm::dot(d, right), y = glm::dot(d, up), z = glm::dot(d, forward);
    float sx, sy;
    if (orthographic) {
        float ppu = PixelsPerUnit(z);
        sx = x * ppu;
        sy = y * ppu;
    } else {
        // Depth is clamped, so a point behind the camera still gets finite but meaningless x and
        // y; callers must check the returned z.
        float inv = z > 1e-6f ? focal / z : focal / 1e-6f;
        sx = x * inv;
        sy = y * inv;
    }
    return {screen.x * 0.5f + sx, screen.y * 0.5f - sy, z};
}

float CameraView::PixelsPerUnit(float depth) const {
    // The orthographic size is half the view's height: 600 pixels at size 5 give 60 pixels per
    // unit at any depth.
    if (orthographic) return orthographicSize > 1e-6f ? screen.y * 0.5f / orthographicSize : 1.0f;
    return depth > 1e-6f ? focal / depth : focal / 1e-6f;
}

Ray CameraView::ScreenRay(Vec2 p) const {
    float dx = p.x - screen.x * 0.5f;
    float dy = screen.y * 0.5f - p.y;
    Ray r;
    if (orthographic) {
        float ppu = PixelsPerUnit(0);
        // From the near plane, straight along the view.
        r.origin = position + right * (dx / ppu) + up * (dy / ppu) + forward * nearClip;
        r.direction = forward;
    } else {
        r.origin = position;
        r.direction = glm::normalize(forward + right * (dx / focal) + up * (dy / focal));
        // Dividing by the cosine to the view axis starts the ray on the near plane, not at a fixed
        // distance: 60 degrees off axis, a near clip of 0.3 means moving 0.6.
        r.origin += r.direction * (nearClip / std::max(1e-6f, glm::dot(r.direction, forward)));
    }
    return r;
}

// Undoes Project for depths above 1e-6; s.z is depth along forward, not distance. In perspective,
// depth 0 gives practically the camera's own position.
Vec3 CameraView::Unproject(const Vec3& s) const {
    float dx = s.x - screen.x * 0.5f;
    float dy = screen.y * 0.5f - s.y;
    float ppu = PixelsPerUnit(s.z);
    return position + right * (dx / ppu) + up * (dy / ppu) + forward * s.z;
}

Camera* Camera::main() {
    auto& cams = Registry();
    // The earliest enabled camera with the tag wins; without one, the earliest enabled of all.
    for (Camera* c : cams)
        if (c->gameObject() && c->gameObject()->CompareTag("MainCamera")) return c;
    return cams.empty() ? nullptr : cams.front();
}

// This is the live list, so enabling or disabling a camera while looping over it invalidates the
// iterators.
const std::vector<Camera*>& Camera::allCameras() {
    return Registry();
}

void Camera::OnEnable() {
    auto& cams = Registry();
    if (std::find(cams.begin(), cams.end(), this) == cams.end()) cams.push_back(this);
}

void Camera::OnDisable() {
    auto& cams = Registry();
    cams.erase(std::remove(cams.begin(), cams.end(), this), cams.end());
}

CameraView Camera::view() const {
    return view({static_cast<float>(Screen::width()), static_cast<float>(Screen::height())});
}

CameraView Camera::view(Vec2 screenSize) const {
    CameraView v;
    const Transform& t = transform();
    Quat q = t.rotation();
    v.position = t.position();
    v.right = q * Vec3(1, 0, 0);
    v.up = q * Vec3(0, 1, 0);
    v.forward = q * Vec3(0, 0, 1);
    v.orthographic = orthographic;
    v.orthographicSize = orthographicSize;
    // The clamp keeps the tangent finite and above zero. The angle is vertical and focal is in
    // pixels: 600 pixels high at 60 degrees gives about 520.
    float fov = std::clamp(fieldOfView, 1.0f, 179.0f);
    // At least one pixel each way, since the viewport methods divide by it.
    v.screen = glm::max(screenSize, Vec2(1, 1));
    v.focal = v.screen.y * 0.5f / std::tan(fov * 0.5f * math::kPi / 180.0f);
    v.nearClip = nearClipPlane;
    v.farClip = farClipPlane;
    return v;
}

Ray Camera::ScreenPointToRay(Vec2 screen) const {
    return view().ScreenRay(screen);
}
Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
    return view().Project(world);
}
Vec3 Camera::ScreenToWorldPoint(const Vec3& screen) const {
    return view().Unproject(screen);
}

Vec3 Camera::WorldToViewportPoint(const Vec3& world) const {
    CameraView v = view();
    Vec3 s = v.Project(world);
    return {s.x / v.screen.x, 1.0f - s.y / v.screen.y, s.z};
}

Vec3 Camera::ViewportToWorldPoint(const Vec3& vp) const {
    CameraView v = view();
    return v.Unproject({vp.x * v.screen.x, (1.0f - vp.y) * v.screen.y, vp.z});
}

Ray Camera::ViewportPointToRay(Vec2 vp) const {
    CameraView v = view();
    return v.ScreenRay({vp.x * v.screen.x, (1.0f - vp.y) * v.screen.y});
}

bool Camera::ScreenPointToGround(Vec2 screen, Vec3& hit) const {
    Ray r = ScreenPointToRay(screen);
    float enter = 0;
    // On failure hit is left untouched.
    if (!Plane({0, 1, 0}, 0.0f).Raycast(r, enter)) return false;
    hit = r.GetPoint(enter);
    return true;
}

float Camera::aspect() const {
    return static_cast<float>(Screen::width()) / static_cast<float>(std::max(1, Screen::height()));
}

Mat4 Camera::worldToCameraMatrix() const {
    CameraView v = view();
    // Rows are the camera axes: camera space keeps z pointing forward.
    Mat4 m(1.0f);
    // glm indexes by column first, so m[i][0] fills row 0 with the right axis.
    for (int i = 0; i < 3; ++i) {
        m[i][0] = v.right[i];
        m[i][1] = v.up[i];
        m[i][2] = v.forward[i];
    }
    m[3][0] = -glm::dot(v.right, v.position);
    m[3][1] = -glm::dot(v.up, v.position);
    m[3][2] = -glm::dot(v.forward, v.position);
    return m;
}

Mat4 Camera::projectionMatrix() const {
    float n = nearClipPlane, f = farClipPlane;
    // Avoids dividing by zero when the two planes coincide.
    float range = (f - n) != 0 ? (f - n) : 1.0f;
    Mat4 m(0.0f);
    if (orthographic) {
        float h = std::max(1e-6f, orthographicSize), w = h * aspect();
        m[0][0] = 1.0f / w;
        m[1][1] = 1.0f / h;
        m[2][2] = 1.0f / range;
        m[3][2] = -n / range;
        m[3][3] = 1.0f;
    } else {
        float t = std::tan(std::clamp(fieldOfView, 1.0f, 179.0f) * 0.5f * math::kPi / 180.0f);
        m[0][0] = 1.0f / (t * aspect());
        m[1][1] = 1.0f / t;
        m[2][2] = f / range;
        // Copies depth into w, so after the divide the near plane lands at 0 and the far plane at
        // 1.
        m[2][3] = 1.0f;
        m[3][2] = -n * f / range;
    }
    return m;
}

void Camera::Configure(const Fields& f) {
    f.Get("orthographic", orthographic);
    f.Get("orthographicSize", orthographicSize);
    f.Get("fieldOfView", fieldOfView);
    f.Get("nearClipPlane", nearClipPlane);
    f.Get("farClipPlane", farClipPlane);
    f.Get("backgroundColor", backgroundColor);
    int mask = 0;
    // Converting from int wraps, so -1 turns into a mask with every bit set.
    if (f.Get("cullingMask", mask)) cullingMask = static_cast<unsigned>(mask);
}

}  // namespace hw
