#pragma once
// The strategy camera of every play scene: a rig of a root that pans over the ground (y = 0)
// and the camera as its child, which zooms (orthographic size, or its local z for a perspective
// camera) and shakes (its local x and y). Each frame it turns the pointer, the wheel and two
// fingers into pan with the touched ground point kept under the finger, a glide after release,
// zoom about the cursor or the fingers' midpoint, and gesture events for the listening scene
// controller (BECameraRTSListner).
//
// A press that begins on the interface is left to the interface until the pointer leaves it; a
// second finger suspends press handling for the pinch. Scene controllers switch camPanningUse and
// InertiaUse off while they drag a building.
#include <array>
#include <cstdint>

#include "camera/BECameraRTSListner.h"
#include "camera/PinchType.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/Camera.h"

namespace hw {

class BECameraRTS : public Component {
    HW_COMPONENT(BECameraRTS)
  public:
    static BECameraRTS* instance;

    BECameraRTSListner* Listner = nullptr;  // none: no events, the camera still moves
    bool bInTouch = false;
    float ClickAfter = 0;
    Vec3 vCamRootPosOld{0, 0, 0};
    Vec3 mousePosStart{0, 0, 0};
    Camera* camMain = nullptr;
    Transform* trCamera = nullptr;
    Transform* trCameraRoot = nullptr;
    bool camPanningUse = true;
    bool BorderUse = true;
    float XMin = -30, XMax = 30, ZMin = -30, ZMax = 30;
    bool Dragged = false;
    float zoomMax = 12, zoomMin = 3;
    float zoomCurrent = 8;
    float zoomSpeed = 1;
    Plane xzPlane{Vec3(0, 1, 0), 0.0f};
    Ray ray;
    Vec3 vPickStart{0, 0, 0};
    Vec3 vPickOld{0, 0, 0};
    Vec3 vCameraPanDir{0, 0, 0};
    bool InertiaUse = true;
    bool InertiaActive = false;
    Vec3 InertiaSpeed{0, 0, 0};
    float InertiaAge = 0;
    bool InZoom = false;
    bool LongTabCheck = true;
    float LongTabPeriod = 0.5f;
    bool InPinch = false;
    float ZoomStart = 0;
    PinchType pinchType = PinchType::None;
    Vec3 vPinchDirStart{0, 0, 0};
    float fPinchDistanceStart = 0;
    Vec3 vPinchPickCenterStart{0, 0, 0};
    std::array<Vec2, 2> vTouchPosStart{};
    float fShakeMagnitude = 0, fShakeDuration = 0, fShakeElapsed = 0;
    bool isfirstframe = false;

    // Builds the rig: a root "CameraRoot" turned by `rotation` at the origin, its child "Main
    // Camera" `distance` behind it along the view, orthographic with the given half height.
    static BECameraRTS* CreateRig(const Quat& rotation, float distance, float orthographicSize);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // Root to vPos, x and z held inside the border when BorderUse is set; y as given.
    void SetCameraPosition(const Vec3& vPos);
    void SetCameraZoom(float value);
    void SetCameraZoomRatio(float fRatio);
    // Moves the root so that the ground point vPickStart (relative to the root when the move
    // began at vCamRootPosOld) lies under screen point vTouch. Nothing moves when the ray
    // through vTouch misses the ground.
    void UpjustPickPos(const Vec3& vTouch, const Vec3& vPickStart);
    void Shake(float fMagnitude, float fDuration);

  private:
    void ShakeStep();
    void Inertia();
    void HeldPointer(int touchesDown);
    void ReleasedPointer();
    void Wheel();
    void Pinch();
    bool PointerOverUI() const;
    // The ground point under `r` relative to the root; false when the ray misses the ground.
    bool Pick(const Ray& r, Vec3& pick) const;
    void TrackInertia(const Vec3& pick);
    float ShakeRandom();

    template <class Fn>
    void Send(Fn fn) {
        if (Listner) fn(*Listner);
    }

    // The press began where the ray missed the ground: the pan starts from the first frame
    // whose ray hits it instead of from nowhere.
    bool pickStartValid_ = false;
    // Shake offsets only: the game's rule randomness is not drawn from for a camera effect.
    std::uint32_t shakeSeed_ = 0x9e3779b9u;
};

}  // namespace hw
