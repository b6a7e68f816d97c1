#pragma once
// The view into the world. The game's camera looks down 30° and is turned 45° (its object's
// rotation math::Euler(30, 45, 0), looking along its local +z) and is orthographic by default:
// `orthographicSize` is half the view height in world units. Screen points are window pixels,
// origin top-left, y down (as Input reports them); world x is right, y up, z forward.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace hw {

// The horizontal ground and any other plane: points p with dot(normal, p) + distance = 0.
struct Plane {
    Vec3 normal{0, 1, 0};
    float distance = 0;
    Plane() = default;
    Plane(const Vec3& n, float d) : normal(glm::normalize(n)), distance(d) {}
    Plane(const Vec3& n, const Vec3& point)
        : normal(glm::normalize(n)), distance(-glm::dot(glm::normalize(n), point)) {}
    // Distance along the ray to the plane; false when the ray runs parallel to it or away.
    bool Raycast(const Ray& ray, float& enter) const;
    float GetDistanceToPoint(const Vec3& p) const { return glm::dot(normal, p) + distance; }
};

// Everything needed to project world points for one frame: the camera's place, axes and lens
// with the screen size they are shown at.
struct CameraView {
    Vec3 position{0, 0, 0};
    Vec3 right{1, 0, 0}, up{0, 1, 0}, forward{0, 0, 1};
    bool orthographic = true;
    float orthographicSize = 5;
    float focal = 1;  // perspective: pixels per unit of x/z at unit depth
    float nearClip = 0.3f, farClip = 1000;
    Vec2 screen{1280, 720};

    // Screen x, y (pixels) and depth along the view (world units in front of the camera).
    Vec3 Project(const Vec3& world) const;
    // Pixels per world unit at a depth (the same everywhere for orthographic views).
    float PixelsPerUnit(float depth) const;
    float Depth(const Vec3& world) const { return glm::dot(world - position, forward); }
    Ray ScreenRay(Vec2 screenPoint) const;
    // The world point at screen x, y and the given depth.
    Vec3 Unproject(const Vec3& screenPointAndDepth) const;
};

class Camera : public Component {
    HW_COMPONENT(Camera)
  public:
    bool orthographic = true;
    float orthographicSize = 8;
    float fieldOfView = 60;  // vertical, degrees (perspective)
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    Color backgroundColor = Color::FromBytes(44, 76, 40);
    // Bit n set: objects on render layer n are drawn.
    unsigned cullingMask = 0xffffffffu;

    // The first enabled camera tagged "MainCamera", else the first enabled camera; none if
    // there is no camera.
    static Camera* main();
    static const std::vector<Camera*>& allCameras();

    CameraView view() const;  // for the current hw::Screen size
    CameraView view(Vec2 screenSize) const;

    Ray ScreenPointToRay(Vec2 screen) const;
    Ray ScreenPointToRay(const Vec3& screen) const { return ScreenPointToRay(Vec2(screen)); }
    // (x, y) in screen pixels and z = depth in front of the camera in world units.
    Vec3 WorldToScreenPoint(const Vec3& world) const;
    // Screen (x, y) pixels and z = depth in world units → world point.
    Vec3 ScreenToWorldPoint(const Vec3& screen) const;
    // Viewport: (0, 0) bottom-left to (1, 1) top-right, z = depth.
    Vec3 WorldToViewportPoint(const Vec3& world) const;
    Vec3 ViewportToWorldPoint(const Vec3& viewport) const;
    Ray ViewportPointToRay(Vec2 viewport) const;
    // Where the ray through a screen point meets the ground (y = 0); false when it misses.
    bool ScreenPointToGround(Vec2 screen, Vec3& hit) const;

    float aspect() const;
    // World → camera space (x right, y up, z forward) and camera space → clip space
    // (x, y in −1…1 with y up; z 0 at the near plane, 1 at the far plane).
    Mat4 worldToCameraMatrix() const;
    Mat4 projectionMatrix() const;

    void Configure(const Fields& f) override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace hw
