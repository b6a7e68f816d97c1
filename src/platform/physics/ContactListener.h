#pragma once
// A component that wants to hear about touches implements this interface besides deriving from
// Component. Calls come after the physics step that found the change (never from inside
// Box2D), to components on the collider's object and, when the collider belongs to a
// Rigidbody on another object, on that object too. Contacts between solid colliders call the
// Contact pair; when either collider is a trigger the Trigger pair is called instead.
// Disabling or destroying a collider ends its contacts without End calls.
namespace hw {

class Collider;

class ContactListener {
  public:
    virtual ~ContactListener() = default;
    virtual void OnContactBegin(Collider* /*other*/) {}
    virtual void OnContactEnd(Collider* /*other*/) {}
    virtual void OnTriggerBegin(Collider* /*other*/) {}
    virtual void OnTriggerEnd(Collider* /*other*/) {}
};

}  // namespace hw
