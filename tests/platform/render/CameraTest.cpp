/*
 * Checks the camera's conversions between world, viewport, screen and ray against each other and
 * against hand-computed values, on a 1280 × 720 screen. Most tests take a camera aimed at a known
 * target, project points with WorldToScreenPoint, and then come back by another route: the inverse
 * call, a ray cast onto the ground, or the raw matrices. The same checks run with the orthographic
 * and the perspective lens where both matter. The choice of main camera and changes of screen size
 * are covered as well.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "RenderFixture.h"
#include "platform/render/Camera.h"

using namespace hw;
using hw::test::RenderTest;

namespace {
void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

class CameraTest : public RenderTest {};

TEST_F(CameraTest, IsoCameraPutsItsTargetInTheMiddleAndLooksDownThirtyDegrees) {
    Camera* cam = IsoCamera({3, 0, -2}, 8, 40);
    Vec3 s = cam->WorldToScreenPoint({3, 0, -2});
    EXPECT_NEAR(s.x, 640, 1e-3);
    EXPECT_NEAR(s.y, 360, 1e-3);
    EXPECT_NEAR(s.z, 40, 1e-3);  // depth in world units in front of the camera

    Vec3 fwd = cam->transform().forward();
    // Forward has unit length, so the arcsine of its downward part is the pitch; atan2 of x over z
    // gives the yaw measured from +z towards +x.
    EXPECT_NEAR(std::asin(-fwd.y) * 180 / math::kPi, 30, 1e-3);
    EXPECT_NEAR(std::atan2(fwd.x, fwd.z) * 180 / math::kPi, 45, 1e-3);

    // World +x goes right and away (up the screen), +z left and away: the 45° turn.
    Vec3 px = cam->WorldToScreenPoint({4, 0, -2}), pz = cam->WorldToScreenPoint({3, 0, -1});
    EXPECT_GT(px.x, s.x);
    EXPECT_LT(px.y, s.y);
    EXPECT_LT(pz.x, s.x);
    EXPECT_LT(pz.y, s.y);
    // A point one unit up shows 45 pixels higher: orthographicSize is half the view height.
    Vec3 up = cam->WorldToScreenPoint({3, 1, -2});
    // The scale is 360 / 8 = 45 pixels per unit, and the 30° tilt shortens a vertical unit by cos
    // 30° to about 38.97 pixels.
    EXPECT_NEAR(s.y - up.y, 360.0f / 8.0f * std::cos(30 * math::kPi / 180), 1e-2);
    EXPECT_EQ(Camera::main(), cam);
}

TEST_F(CameraTest, ScreenAndWorldRoundTripForBothLenses) {
    for (bool ortho : {true, false}) {
        SCOPED_TRACE(ortho ? "orthographic" : "perspective");
        Camera* cam = IsoCamera({0, 0, 0}, 10, 30);
        cam->orthographic = ortho;
        cam->fieldOfView = 50;
        const Vec3 points[] = {{0, 0, 0}, {5, 0, -3}, {-7.5f, 2, 4}, {1, 6, 1}, {12, 0, 12}};
        for (const Vec3& p : points) {
            // The z of the result carries the depth, which the way back needs: a pixel alone
            // stands for a whole line of world points.
            Vec3 s = cam->WorldToScreenPoint(p);
            ExpectNear(cam->ScreenToWorldPoint(s), p);
            Vec3 vp = cam->WorldToViewportPoint(p);
            ExpectNear(cam->ViewportToWorldPoint(vp), p);
            // Viewport coordinates run from 0 to 1 with y upwards, while screen y runs downwards:
            // screen y 180 of 720 is viewport y 0.75.
            EXPECT_NEAR(vp.x, s.x / 1280.0f, 1e-5);
            EXPECT_NEAR(vp.y, 1 - s.y / 720.0f, 1e-5);
        }
        GameObject::DestroyImmediate(cam->gameObject());
    }
}

TEST_F(CameraTest, RayThroughAScreenPointHitsTheGroundPointShownThere) {
    for (bool ortho : {true, false}) {
        SCOPED_TRACE(ortho ? "orthographic" : "perspective");
        Camera* cam = IsoCamera({2, 0, 2}, 8, 30);
        cam->orthographic = ortho;
        const Vec3 ground[] = {{2, 0, 2}, {-6, 0, 9}, {10, 0, -4}, {0.25f, 0, 0.75f}};
        for (const Vec3& g : ground) {
            Vec3 s = cam->WorldToScreenPoint(g);
            // Vec2 drops the depth, so the ground point has to be recovered from the ray's meeting
            // with the plane y = 0.
            Ray ray = cam->ScreenPointToRay(Vec2(s));
            EXPECT_NEAR(glm::length(ray.direction), 1, 1e-5);
            float enter = -1;
            ASSERT_TRUE(Plane({0, 1, 0}, 0.0f).Raycast(ray, enter));
            ExpectNear(ray.GetPoint(enter), g);
            Vec3 hit;
            ASSERT_TRUE(cam->ScreenPointToGround(Vec2(s), hit));
            ExpectNear(hit, g);
        }
        // Orthographic rays all run along the view; perspective ones spread from the eye.
        Ray a = cam->ScreenPointToRay(Vec2(0, 0)), b = cam->ScreenPointToRay(Vec2(1280, 720));
        if (ortho)
            ExpectNear(a.direction, b.direction, 1e-5f);
        else
            EXPECT_GT(glm::length(a.direction - b.direction), 0.1f);
        GameObject::DestroyImmediate(cam->gameObject());
    }
}

TEST_F(CameraTest, PlaneRaycastMissesParallelAndBackwardRays) {
    Plane ground({0, 1, 0}, 0.0f);
    float enter = 0;
    EXPECT_FALSE(ground.Raycast(Ray{{0, 1, 0}, {1, 0, 0}}, enter));  // parallel
    EXPECT_FALSE(ground.Raycast(Ray{{0, 1, 0}, {0, 1, 0}}, enter));  // pointing away
    EXPECT_TRUE(ground.Raycast(Ray{{0, 3, 0}, {0, -1, 0}}, enter));
    EXPECT_FLOAT_EQ(enter, 3);
    // Built from a point on the plane instead of a number: from y = 3 down to y = 2 the ray
    // travels 1, against 3 to the ground.
    Plane raised({0, 1, 0}, Vec3(0, 2, 0));
    EXPECT_TRUE(raised.Raycast(Ray{{0, 3, 0}, {0, -1, 0}}, enter));
    EXPECT_FLOAT_EQ(enter, 1);
}

TEST_F(CameraTest, ZoomFollowsOrthographicSizeAndMatricesAgreeWithProjection) {
    Camera* cam = IsoCamera({0, 0, 0}, 4, 30);
    // This point lies straight away from the camera, so it shifts only vertically: √2 × sin 30° ≈
    // 0.707 units, or 63.6 pixels at size 4 and 31.8 at size 8.
    Vec3 near4 = cam->WorldToScreenPoint({1, 0, 1});
    cam->orthographicSize = 8;
    Vec3 near8 = cam->WorldToScreenPoint({1, 0, 1});
    // Twice the size shows twice as much: the same point is half as far from the centre.
    EXPECT_NEAR(near8.x - 640, (near4.x - 640) / 2, 1e-3);
    EXPECT_NEAR(near8.y - 360, (near4.y - 360) / 2, 1e-3);

    for (bool ortho : {true, false}) {
        cam->orthographic = ortho;
        Vec3 p(3, 1, -2);
        // Read right to left: world to camera space, then to clip space. The division by w brings
        // in perspective and changes nothing for the orthographic lens, where w is 1.
        Vec4 clip = cam->projectionMatrix() * cam->worldToCameraMatrix() * Vec4(p, 1);
        Vec3 ndc = Vec3(clip) / clip.w;
        Vec3 s = cam->WorldToScreenPoint(p);
        EXPECT_NEAR((ndc.x + 1) * 0.5f * 1280, s.x, 1e-2);
        EXPECT_NEAR((1 - ndc.y) * 0.5f * 720, s.y, 1e-2);
        EXPECT_GT(ndc.z, 0);
        EXPECT_LT(ndc.z, 1);
    }
}

TEST_F(CameraTest, MainCameraPrefersTheTaggedOneAndForgetsDisabledCameras) {
    EXPECT_EQ(Camera::main(), nullptr);
    auto* plain = GameObject::Create("Other")->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), plain);
    Camera* tagged = IsoCamera();
    EXPECT_EQ(Camera::main(), tagged);
    // Deactivating the object is enough to hand the role to the other camera, and reactivating it
    // takes the role back.
    tagged->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), plain);
    tagged->gameObject()->SetActive(true);
    EXPECT_EQ(Camera::main(), tagged);
    GameObject::Destroy(tagged->gameObject());
    engine_->Step(0.016f);
    EXPECT_EQ(Camera::main(), plain);
}

TEST_F(CameraTest, ScreenSizeChangesTheProjection) {
    Camera* cam = IsoCamera({0, 0, 0}, 8, 30);
    Screen::SetSize(800, 600);
    Vec3 s = cam->WorldToScreenPoint({0, 0, 0});
    EXPECT_NEAR(s.x, 400, 1e-3);
    EXPECT_NEAR(s.y, 300, 1e-3);
    // The size is shared static state, so it is put back for tests that count on 1280 × 720. The
    // checks above use EXPECT, which lets this line run even when one fails.
    Screen::SetSize(1280, 720);
}
