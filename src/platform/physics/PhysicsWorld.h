#pragma once
// The Box2D world behind the physics components: no gravity, Box2D's x, y = world x, z. It is
// an EngineSystem stepping once per fixed step, after the components' FixedUpdate (so
// velocities set there take effect in the same step); then moving bodies write their positions
// back to their objects and contact callbacks are sent.
//
// The application host owns one and adds it to the engine; a test makes its own:
//     hw::Engine engine;
//     hw::PhysicsWorld physics;
//     engine.AddSystem(&physics);
// Colliders and bodies may come and go before or after the world exists: the world takes in
// every enabled one. Ground queries answer nothing while there is no world.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/physics/LayerGrid.h"

class b2World;

namespace hw {

class Collider;
class Rigidbody;

class PhysicsWorld : public EngineSystem {
  public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The world in use (the newest one made), or none.
    static PhysicsWorld* current();

    // Sweeps of fast bodies so they cannot tunnel through thin ones between steps. Slow walkers
    // never move far enough in a step for it, and it is the largest part of a step's cost.
    bool continuous = true;

    void OnFixedStep(float dt) override;
    // One physics step: sync transforms, step Box2D, write positions back, send contacts.
    void Simulate(float dt);
    // Brings bodies and fixtures in line with the components and their transforms.
    void Sync();
    // Only takes in the components that joined since the last sync (cheap; before queries).
    void SyncJoined();

    int bodyCount() const;
    int fixtureCount() const;
    b2World* box2d() { return world_.get(); }

    // Enabled components, for queries that do not need Box2D.
    static const std::vector<Collider*>& colliders();

  protected:
    // Box2D's own step of the world, alone (a benchmark times it apart from the rest).
    virtual void StepBox2D(float dt);

  private:
    friend class Collider;
    friend class Rigidbody;
    friend class Physics;
    struct Listener;

    static void Join(Collider* c);
    static void Leave(Collider* c);
    static void Join(Rigidbody* rb);
    static void Leave(Rigidbody* rb);
    void Release();  // drops every Box2D object, leaving the components waiting
    void Create(Rigidbody* rb);
    void Build(Collider* c);
    void Unbuild(Collider* c);
    void Dispatch();
    void Refilter();
    // Whether a fixture of the layers may lie on the segment (false: a ray there hits nothing).
    bool MayHit(float ax, float az, float bx, float bz, std::uint32_t mask);
    void NoteBuilt(Collider* c);
    void RedrawGrid();

    std::unique_ptr<b2World> world_;
    std::unique_ptr<Listener> listener_;
    // Static fixtures by layer and place, and the layers of fixtures on bodies (which move).
    LayerGrid grid_;
    std::uint32_t movingLayers_ = 0;
    std::uint64_t gridLayerChanges_ = ~0ull;  // GameObject::layerChanges() when drawn up
    int gridStale_ = 0;                       // static fixtures gone since it was drawn up
};

}  // namespace hw
