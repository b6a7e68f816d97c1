/*
 * Runs pan, glide, zoom, shake and gesture state from a single Update per frame. Update sets the
 * border from the zoom, applies shake and glide, and only then casts the pointer's ray, which the
 * press and wheel handlers share. Press, wheel and pinch each store an anchor when they begin, a
 * ground point relative to the root plus the root's position at that time, and place the root
 * afresh from it, so errors do not add up over frames. All three write the same vCamRootPosOld.
 * Without a camera found in Awake, Update does nothing.
 */
#include "camera/BECameraRTS.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/ui/UI.h"

namespace hw {

BECameraRTS* BECameraRTS::instance = nullptr;

BECameraRTSListner::~BECameraRTSListner() {
    // A controller that goes away stops being told about gestures.
    if (BECameraRTS::instance && BECameraRTS::instance->Listner == this)
        BECameraRTS::instance->Listner = nullptr;
}

namespace {

// Screen pixels the pointer must move from where it was pressed before the press counts as a drag;
// up to that distance it can still become a tap or a long press.
constexpr float kDragPixels = 5;

bool IsDown(const Touch& t) {
    return t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled;
}

// Leaves out touches that ended or were cancelled, so a lifted finger lowers the count in the very
// frame its end is reported and Update can close the pinch at once.
std::vector<Touch> TouchesDown() {
    std::vector<Touch> out;
    for (int i = 0; i < Input::touchCount(); ++i) {
        Touch t = Input::GetTouch(i);
        if (IsDown(t)) out.push_back(t);
    }
    return out;
}

// Degrees between two screen directions, 0..180.
float AngleBetween(Vec2 a, Vec2 b) {
    float la = glm::length(a), lb = glm::length(b);
    // A zero vector has no direction; answering 0 avoids a division by zero.
    if (la <= 0 || lb <= 0) return 0;
    // Rounding can push the cosine of parallel vectors just past 1, where acos gives NaN, hence
    // the clamp.
    float c = std::clamp(glm::dot(a, b) / (la * lb), -1.0f, 1.0f);
    return std::acos(c) * 180.0f / math::kPi;
}

}  // namespace

BECameraRTS* BECameraRTS::CreateRig(const Quat& rotation, float distance, float orthographicSize) {
    GameObject* root = GameObject::Create("CameraRoot");
    root->transform().setRotation(rotation);
    GameObject* camObject = GameObject::Create("Main Camera", root);
    camObject->setTag("MainCamera");
    camObject->transform().setLocalPosition(Vec3(0, 0, -distance));
    Camera* cam = camObject->AddComponent<Camera>();
    cam->orthographic = true;
    cam->orthographicSize = orthographicSize;
    // Added last, because Awake searches the children for a Camera and the child has to exist by
    // then.
    return root->AddComponent<BECameraRTS>();
}

void BECameraRTS::Awake() {
    // The rig that woke last is the current one. OnDestroy clears the pointer only if it still
    // names the rig being destroyed, so an old rig going away after its successor woke does not
    // unset the new one.
    instance = this;
    trCameraRoot = &transform();
    if (!camMain) camMain = gameObject()->GetComponentInChildren<Camera>(true);
    if (!camMain) {
        Log::Error("BECameraRTS: no camera under " + gameObject()->name());
        return;
    }
    trCamera = &camMain->transform();
    // zoomCurrent is a half height for an orthographic camera, with the limits 3 to 12 from the
    // header, and a distance for a perspective one, with limits 20 to 50. A perspective camera at
    // local z -30 starts with zoomCurrent 30.
    if (camMain->orthographic) {
        zoomCurrent = camMain->orthographicSize;
        zoomSpeed = 0.5f;
    } else {
        zoomMax = 50;
        zoomMin = 20;
        zoomSpeed = 2;
        zoomCurrent = -trCamera->localPosition().z;
    }
    xzPlane = Plane(Vec3(0, 1, 0), 0.0f);
}

void BECameraRTS::OnDestroy() {
    if (instance == this) instance = nullptr;
}

// The class moves the root only through here, so pan, glide and zoom all meet the same border.
void BECameraRTS::SetCameraPosition(const Vec3& vPos) {
    Vec3 p = vPos;
    if (BorderUse) {
        p.x = std::clamp(p.x, XMin, XMax);
        p.z = std::clamp(p.z, ZMin, ZMax);
    }
    trCameraRoot->setPosition(p);
}

void BECameraRTS::SetCameraZoom(float value) {
    zoomCurrent = std::clamp(value, zoomMin, zoomMax);
    if (!camMain) return;
    if (camMain->orthographic) {
        camMain->orthographicSize = zoomCurrent;
    } else {
        Vec3 local = trCamera->localPosition();
        trCamera->setLocalPosition(Vec3(local.x, local.y, -zoomCurrent));
    }
}

// Ratio 0 is the closest zoom and 1 the farthest: with limits 3 and 12, 0.5 gives 7.5. Ratios
// outside 0 to 1 end at the limits through the clamp in SetCameraZoom.
void BECameraRTS::SetCameraZoomRatio(float fRatio) {
    SetCameraZoom(zoomMin + (zoomMax - zoomMin) * fRatio);
}

// Because the root's position is subtracted, the result for a given screen point stays the same
// while the root pans. Callers can therefore compare picks from different frames without the
// camera's own movement leaking in. On a miss `pick` is left untouched.
bool BECameraRTS::Pick(const Ray& r, Vec3& pick) const {
    float enter = 0;
    if (!xzPlane.Raycast(r, enter)) return false;
    pick = r.GetPoint(enter) - trCameraRoot->position();
    return true;
}

void BECameraRTS::UpjustPickPos(const Vec3& vTouch, const Vec3& vPickStartAt) {
    if (!camMain) return;
    Vec3 pick;
    if (!Pick(camMain->ScreenPointToRay(Vec2(vTouch)), pick)) return;
    vCameraPanDir = pick - vPickStartAt;
    // The root moves against the pick: if the ground point was at x 2 when the move began and the
    // pointer now picks x 5, the root goes 3 units towards negative x and the old point is under
    // the pointer again.
    SetCameraPosition(vCamRootPosOld - vCameraPanDir);
}

// A new shake replaces the one still running; magnitudes do not add up.
void BECameraRTS::Shake(float fMagnitude, float fDuration) {
    fShakeMagnitude = fMagnitude;
    fShakeDuration = fDuration;
    fShakeElapsed = 0;
}

float BECameraRTS::ShakeRandom() {
    // xorshift32: enough for a jitter nobody can tell from noise.
    shakeSeed_ ^= shakeSeed_ << 13;
    shakeSeed_ ^= shakeSeed_ >> 17;
    shakeSeed_ ^= shakeSeed_ << 5;
    // The top 24 bits fit a float exactly, so the result lies in 0 to just below 1. The seed must
    // not be 0, since xorshift would then stay at 0.
    return static_cast<float>(shakeSeed_ >> 8) / static_cast<float>(1u << 24);
}

void BECameraRTS::ShakeStep() {
    if (Time::timeScale() < 0.5f || fShakeElapsed >= fShakeDuration || !trCamera) return;
    fShakeElapsed += Time::deltaTime();
    const float t = fShakeDuration > 0 ? fShakeElapsed / fShakeDuration : 1.0f;
    // Full strength until t is about 0.58, then a straight fall to 0 at t = 1. The step that
    // passes the duration therefore writes a zero offset, which puts the camera back in its
    // centre.
    const float damping = 1.0f - std::clamp((t * 0.6f + 0.4f) * 4.0f - 3.0f, 0.0f, 1.0f);
    const float r1 = ShakeRandom(), r2 = ShakeRandom();
    Vec3 local = trCamera->localPosition();
    // With magnitude 1 the offset reaches 0.2 sideways and 0.4 vertically. Local z is kept because
    // it holds the zoom of a perspective camera.
    trCamera->setLocalPosition(Vec3(damping * fShakeMagnitude * (r1 * 0.4f - 0.2f),
                                    2.0f * damping * fShakeMagnitude * (r2 * 0.4f - 0.2f),
                                    local.z));
}

// InertiaSpeed is ground distance per frame, not per second. The share lost each frame equals the
// glide's age in seconds, 10 % at 0.1 s and everything at 1 s, so a glide dies out within about a
// second.
void BECameraRTS::Inertia() {
    if (!InertiaUse) return;
    if (InertiaActive && glm::length(InertiaSpeed) > 0.01f) {
        SetCameraPosition(trCameraRoot->position() - InertiaSpeed);
        InertiaSpeed = glm::mix(InertiaSpeed, Vec3(0), math::Clamp01(InertiaAge));
        InertiaAge += Time::smoothDeltaTime();
    } else {
        InertiaActive = false;
    }
}

bool BECameraRTS::PointerOverUI() const {
    if (UI::IsPointerOverUI()) return true;
    for (int i = 0; i < Input::touchCount(); ++i)
        if (UI::IsPointerOverUI(Input::GetTouch(i).fingerId)) return true;
    return false;
}

void BECameraRTS::TrackInertia(const Vec3& pick) {
    // Recent frames weigh most: a steady drag of 1 unit per frame gives 0.7, 0.91, 0.973. A finger
    // that rests before lifting cuts the speed to 0.3 of itself each frame, so it soon leaves no
    // glide. Must run before vPickOld is overwritten.
    if (InertiaUse) InertiaSpeed = 0.3f * InertiaSpeed + 0.7f * (pick - vPickOld);
}

void BECameraRTS::Update() {
    if (!camMain || !trCameraRoot) return;

    // Fully zoomed out the root may move 8 units each way; each unit closer widens that by 2.
    XMin = ZMin = 2 * (zoomCurrent - zoomMax) - 8;
    XMax = ZMax = 2 * (zoomMax - zoomCurrent) + 8;

    ShakeStep();
    Inertia();

    const int down = static_cast<int>(TouchesDown().size());
    if (down <= 1 && InPinch) {
        // Clearing bInTouch makes a finger that stays down start a new press with new anchors, so
        // the view does not jump. It also keeps the lift of both fingers at once from reaching
        // ReleasedPointer and being sent as a tap.
        InPinch = false;
        bInTouch = false;
        pinchType = PinchType::None;
        camPanningUse = true;
    }

    // Cast after shake and glide have moved the camera, so that it matches the root position Pick
    // subtracts.
    ray = camMain->ScreenPointToRay(Input::mousePosition());

    if (Input::GetMouseButtonDown(0) && PointerOverUI()) isfirstframe = true;
    if (Input::GetMouseButtonUp(0)) isfirstframe = false;

    if (Input::GetMouseButton(0)) {
        // A press that began on a button belongs to the interface while it stays there.
        if (isfirstframe && PointerOverUI()) return;
        // Once the pointer has left the interface the press belongs to the scene for good; sliding
        // back over a button does not hand it back.
        isfirstframe = false;
        HeldPointer(down);
    } else if (bInTouch) {
        // bInTouch is set only by HeldPointer, so a press that stayed on the interface ends
        // without any event.
        ReleasedPointer();
    }

    if (!PointerOverUI()) Wheel();
    // Pinch reads touches 0 and 1 without checking, so it relies on this count.
    if (down == 2) Pinch();
}

void BECameraRTS::HeldPointer(int touchesDown) {
    const Vec2 pointer = Input::mousePosition();
    Vec3 pick;
    const bool hit = Pick(ray, pick);
    if (!bInTouch) {
        ClickAfter = 0;
        bInTouch = true;
        LongTabCheck = true;
        Dragged = false;
        mousePosStart = Vec3(pointer, 0);
        Send([&](BECameraRTSListner& l) { l.OnTouchDown(ray); });
        pickStartValid_ = hit;
        if (hit) vPickStart = vPickOld = pick;
        vCamRootPosOld = trCameraRoot->position();
        if (InertiaUse) {
            InertiaActive = false;
            InertiaAge = 0;
            InertiaSpeed = Vec3(0);
        }
        return;
    }
    if (touchesDown > 1) return;

    if (glm::distance(Vec3(pointer, 0), mousePosStart) > kDragPixels) {
        if (!Dragged) {
            Dragged = true;
            Send([&](BECameraRTSListner& l) { l.OnDragStart(ray); });
        }
        Send([&](BECameraRTSListner& l) { l.OnDrag(ray); });
        if (!camPanningUse || !hit) return;  // a ray that misses the ground moves nothing
        if (!pickStartValid_) {
            vPickStart = vPickOld = pick;
            vCamRootPosOld = trCameraRoot->position();
            pickStartValid_ = true;
        }
        TrackInertia(pick);
        vCameraPanDir = pick - vPickStart;
        SetCameraPosition(vCamRootPosOld - vCameraPanDir);
        vPickOld = pick;
    } else if (Dragged) {
        // The pointer came back to within 5 pixels of its start during a drag. The view holds
        // still, but the speed is still tracked so that a release here glides correctly.
        Send([&](BECameraRTSListner& l) { l.OnDrag(ray); });
        if (!camPanningUse || !hit || !pickStartValid_) return;
        TrackInertia(pick);
        vPickOld = pick;
    } else {
        ClickAfter += Time::deltaTime();
        // LongTabCheck lets the event fire once per press. A release afterwards is still reported
        // as OnTouch, since no drag began.
        if (LongTabCheck && ClickAfter > LongTabPeriod) {
            LongTabCheck = false;
            Send([&](BECameraRTSListner& l) { l.OnLongPress(ray); });
        }
    }
}

void BECameraRTS::ReleasedPointer() {
    bInTouch = false;
    Send([&](BECameraRTSListner& l) { l.OnTouchUp(ray); });
    if (Dragged) {
        if (InertiaUse && glm::length(InertiaSpeed) > 0.01f) InertiaActive = true;
        Send([&](BECameraRTSListner& l) { l.OnDragEnd(ray); });
    } else {
        Send([&](BECameraRTSListner& l) { l.OnTouch(ray); });
    }
}

void BECameraRTS::Wheel() {
    const float axis = Input::GetAxis("Mouse ScrollWheel");
    if (axis == 0) {
        InZoom = false;
        return;
    }
    Send([&](BECameraRTSListner& l) { l.OnMouseWheel(axis); });
    const Vec2 pointer = Input::mousePosition();
    Vec3 pick;
    if (!Pick(ray, pick)) return;  // nothing on the ground to zoom about this frame
    // The anchor is taken on the first wheel frame and kept until a frame without wheel movement.
    if (!InZoom) {
        mousePosStart = Vec3(pointer, 0);
        vPickStart = pick;
        vCamRootPosOld = trCameraRoot->position();
        InZoom = true;
    }
    // A positive axis zooms in: 1 at zoomSpeed 0.5 takes 8 to 7.5. The root is shifted afterwards
    // because UpjustPickPos needs a ray cast with the new zoom.
    SetCameraZoom(zoomCurrent - axis * zoomSpeed);
    UpjustPickPos(Vec3(pointer, 0), vPickStart);
}

void BECameraRTS::Pinch() {
    std::vector<Touch> touches = TouchesDown();
    const Vec2 p0 = touches[0].position, p1 = touches[1].position;
    Vec2 dir = p1 - p0;
    const float distance = glm::length(dir);
    if (distance > 0) dir /= distance;
    const Vec2 mid = p0 + (p1 - p0) * 0.5f;
    ray = camMain->ScreenPointToRay(mid);
    Vec3 pick;
    const bool hit = Pick(ray, pick);

    if (!InPinch) {
        if (!hit) return;  // begins on a frame whose midpoint is over the ground
        // The press the first finger began ends here, so a building being dragged is let go.
        if (bInTouch) {
            Send([&](BECameraRTSListner& l) { l.OnTouchUp(ray); });
            if (Dragged) Send([&](BECameraRTSListner& l) { l.OnDragEnd(ray); });
            Dragged = false;
        }
        InertiaActive = false;
        vTouchPosStart = {p0, p1};
        ZoomStart = zoomCurrent;
        vCamRootPosOld = trCameraRoot->position();
        InPinch = true;
        vPinchPickCenterStart = pick;
        fPinchDistanceStart = distance;
        vPinchDirStart = Vec3(dir, 0);
        camPanningUse = false;
        return;
    }

    const Vec2 d0 = p0 - vTouchPosStart[0], d1 = p1 - vTouchPosStart[1];
    // Decided anew each frame once both fingers have moved more than a pixel. Moves (-10,0) and
    // (10,0) give a = 90, b = 180: Zoom. Both (0,-10) give 0 and 0: Up, as does a shared slide
    // down. (0,10) and (10,0) give 90 and 90: Rotate.
    if (glm::length(d0) > 1 && glm::length(d1) > 1) {
        const float a = AngleBetween(d1, Vec2(0, -1));  // screen up (y grows downwards)
        const float b = AngleBetween(d0, d1);
        if ((a > 150 || a < 30) && b < 50)
            pinchType = PinchType::Up;
        else if (b < 30 || b > 150)
            pinchType = PinchType::Zoom;
        else
            pinchType = PinchType::Rotate;
    }
    // Zoom is computed from the values at the start of the pinch, so closing the fingers again
    // restores it: at zoomSpeed 0.5, 100 pixels wider takes 8 to 5.5.
    if (pinchType == PinchType::Up || !hit) return;
    // Spreading the fingers by 20 pixels brings the camera one zoomSpeed closer.
    SetCameraZoom(ZoomStart + (distance - fPinchDistanceStart) * zoomSpeed * -0.05f);
    // Rotate pans and zooms exactly like Zoom; the rig itself is not turned.
    if (pinchType == PinchType::Zoom || pinchType == PinchType::Rotate)
        UpjustPickPos(Vec3(mid, 0), vPinchPickCenterStart);
}

}  // namespace hw
