#pragma once
// The gesture events the strategy camera sends to the scene controller that listens (town,
// battle, editor). Each gets the screen ray of the frame (the pointer's, or the two fingers'
// midpoint); the wheel event gets the wheel value. A press ends with OnTouchUp first, then
// OnDragEnd when it had become a drag, else OnTouch (a tap).
#include "platform/core/Math.h"

namespace hw {

class BECameraRTSListner {
  public:
    virtual ~BECameraRTSListner();

    virtual void OnTouchDown(Ray ray) = 0;
    virtual void OnTouchUp(Ray ray) = 0;
    virtual void OnTouch(Ray ray) = 0;
    virtual void OnDragStart(Ray ray) = 0;
    virtual void OnDragEnd(Ray ray) = 0;
    virtual void OnDrag(Ray ray) = 0;
    virtual void OnLongPress(Ray ray) = 0;
    virtual void OnMouseWheel(float value) = 0;
};

}  // namespace hw
