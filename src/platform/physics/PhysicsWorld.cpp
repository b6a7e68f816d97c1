/*
 * Keeps Box2D bodies and fixtures in step with the enabled Rigidbody and collider components.
 * Components enter a static registry that outlives worlds and wait on pending lists until
 * SyncJoined builds them. A step runs Sync, which carries transform and field changes into Box2D,
 * then the Box2D step, then writes moved bodies back to their objects, and last hands out the
 * contacts noted meanwhile. The links inside the components point into the current world only, so
 * a world must release them before another builds. Static fixtures are also marked on a grid that
 * lets MayHit dismiss ground rays early.
 */
#include "platform/physics/PhysicsWorld.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <typeinfo>
#include <utility>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ContactListener.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace hw {

namespace {

// Every enabled component, whether or not a world exists to hold it.
struct Registry {
    // Each entry's link holds its index here, so entries may only be added or removed through Join
    // and Leave. Removal reorders the list; use serial where order matters.
    std::vector<Collider*> colliders;
    std::vector<Rigidbody*> bodies;
    // Colliders whose fixture must be made or remade before the next query or step. An entry is
    // listed here exactly while its link's pending flag is set.
    std::vector<Collider*> pendingColliders;
    std::vector<Rigidbody*> pendingBodies;
    std::uint64_t nextSerial = 1;
};
// Built on first use, so a component can join however early it is enabled.
Registry& R() {
    static Registry registry;
    return registry;
}

PhysicsWorld* g_current = nullptr;

// Smallest half extent or radius Box2D is given: degenerate shapes break its collision code.
constexpr float kMinExtent = 0.005f;

// Searches the whole list, so callers check the pending flag first and skip the search when the
// item is not listed.
template <class T>
void EraseValue(std::vector<T*>& v, T* value) {
    v.erase(std::remove(v.begin(), v.end(), value), v.end());
}

// Takes an entry out of a registry list in O(1) by moving the last entry into its slot.
template <class T, class Link>
void SwapRemove(std::vector<T*>& list, T* item, Link T::*link) {
    // Removing B from [A, B, C, D] gives [A, D, C] with D's index set to 1. When the item is
    // itself the last entry, it is first given its own index again, so kNone has to be written at
    // the very end.
    std::size_t i = (item->*link).index;
    T* last = list.back();
    list[i] = last;
    (last->*link).index = i;
    list.pop_back();
    (item->*link).index = Link::kNone;
}

Collider* ColliderOf(b2Fixture* f) {
    return reinterpret_cast<Collider*>(f->GetUserData().pointer);
}

b2BodyType ToBox2d(RigidbodyType t) {
    switch (t) {
        case RigidbodyType::Kinematic:
            return b2_kinematicBody;
        case RigidbodyType::Static:
            return b2_staticBody;
        default:
            return b2_dynamicBody;
    }
}

// Angle of the object's x axis on the ground, measured from world x towards world z, as Box2D
// measures from its x to its y. An axis pointing along +z gives a quarter turn; one standing
// upright has no heading and gives 0.
float Heading(const Mat4& m) {
    float x = m[0].x, z = m[0].z;
    return (x == 0 && z == 0) ? 0.0f : std::atan2(z, x);
}

float SquaredLength(const Vec4& column) {
    return column.x * column.x + column.y * column.y + column.z * column.z;
}

// A turned axis keeps its length only to within float rounding; only a real change of scale
// remakes a body's shape (remaking it drops its contacts, which then begin again).
bool ScaleChanged(float squaredLength, float kept) {
    // The tolerance is relative and applies to squared lengths. With a kept value of 4 (scale 2),
    // rounding to 4.0001 passes, while a scale of 2.001 gives about 4.004 and counts as a change.
    return std::abs(squaredLength - kept) > 1e-4f * std::max(squaredLength, kept);
}

// Entries 0 to 3 hold turn and scale, 4 and 5 the position. Sync relies on this split to tell a
// plain move from a change that needs a new fixture.
void StaticFrame(const Mat4& m, float out[6]) {
    out[0] = m[0].x;
    out[1] = m[0].z;
    out[2] = m[2].x;
    out[3] = m[2].z;
    out[4] = m[3].x;
    out[5] = m[3].z;
}

// Height is left out, so raising or lowering an object is not taken for a teleport.
void BodyFrame(const Mat4& m, float out[4]) {
    out[0] = m[0].x;
    out[1] = m[0].z;
    out[2] = m[3].x;
    out[3] = m[3].z;
}

void MarkPending(Collider* c, std::vector<Collider*>& pending, detail::ColliderLink& link) {
    // The flag keeps a collider from being listed twice, however many reasons there are to rebuild
    // it.
    if (link.pending) return;
    link.pending = true;
    pending.push_back(c);
}

}  // namespace

// Box2D calls these from inside its step; they only take notes (and read layers).
struct PhysicsWorld::Listener : b2ContactListener, b2ContactFilter {
    struct Event {
        // Held as Ref because a listener called for an earlier event may destroy either collider
        // before this one's turn; Dispatch checks for null.
        Ref<Collider> a, b;
        bool begin;
        bool trigger;
    };
    std::vector<Event> events;
    // Buffers kept from step to step for the dispatch (a step with contacts would allocate
    // them anew).
    std::vector<Event> spareEvents;
    std::vector<Ref<Component>> spareListeners;
    bool suppress = false;  // set while we remove bodies ourselves: no End calls for those

    // Whether the pair counts as a trigger is fixed here from the fixtures' sensor flags, so a
    // later change of isTrigger does not alter an event already noted.
    void Note(b2Contact* contact, bool begin) {
        if (suppress) return;
        b2Fixture* fa = contact->GetFixtureA();
        b2Fixture* fb = contact->GetFixtureB();
        events.push_back(Event{Ref<Collider>(ColliderOf(fa)), Ref<Collider>(ColliderOf(fb)), begin,
                               fa->IsSensor() || fb->IsSensor()});
    }
    void BeginContact(b2Contact* contact) override { Note(contact, true); }
    void EndContact(b2Contact* contact) override { Note(contact, false); }

    // Replaces Box2D's own category and mask filter, so the layer table alone decides. Box2D asks
    // when it forms a pair and again after a refilter.
    bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override {
        return Physics::LayersCollide(ColliderOf(fa)->layer(), ColliderOf(fb)->layer());
    }
};

PhysicsWorld::PhysicsWorld()
    : world_(std::make_unique<b2World>(b2Vec2(0, 0))), listener_(std::make_unique<Listener>()) {
    world_->SetContactListener(listener_.get());
    world_->SetContactFilter(listener_.get());
    if (g_current) {
        Log::Warning("PhysicsWorld: a second world replaces the running one");
        // The old world must let go first: the components' links still point to its bodies, which
        // this world could not destroy. Afterwards the old one's Simulate does nothing, as it is
        // no longer current.
        g_current->Release();
    }
    g_current = this;
    Registry& r = R();
    // Components enabled before this world existed are queued too, so the first sync builds them.
    for (Rigidbody* rb : r.bodies)
        if (!rb->link_.pending) {
            rb->link_.pending = true;
            r.pendingBodies.push_back(rb);
        }
    for (Collider* c : r.colliders) MarkPending(c, r.pendingColliders, c->link_);
}

PhysicsWorld::~PhysicsWorld() {
    if (Engine* e = Engine::current()) e->RemoveSystem(this);
    // A world that was replaced has already released its objects, and the links now belong to its
    // successor, so it must not touch them.
    if (g_current == this) {
        Release();
        g_current = nullptr;
    }
    world_->SetContactListener(nullptr);
    world_->SetContactFilter(nullptr);
}

PhysicsWorld* PhysicsWorld::current() {
    return g_current;
}

const std::vector<Collider*>& PhysicsWorld::colliders() {
    return R().colliders;
}

int PhysicsWorld::bodyCount() const {
    return world_->GetBodyCount();
}

int PhysicsWorld::fixtureCount() const {
    int n = 0;
    for (const b2Body* b = world_->GetBodyList(); b; b = b->GetNext())
        for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) ++n;
    return n;
}

void PhysicsWorld::Release() {
    Registry& r = R();
    // Destroying bodies makes Box2D report the end of their contacts; these are not changes the
    // game should hear about.
    listener_->suppress = true;
    for (Rigidbody* rb : r.bodies) {
        if (rb->link_.body) {
            // The velocity is kept in the component so that Create can give it to the body in the
            // next world.
            b2Vec2 v = rb->link_.body->GetLinearVelocity();
            rb->velocity_ = Vec2(v.x, v.y);
            world_->DestroyBody(rb->link_.body);
            rb->link_.body = nullptr;
        }
        if (!rb->link_.pending) {
            rb->link_.pending = true;
            r.pendingBodies.push_back(rb);
        }
    }
    // Fixtures on Rigidbody bodies went with those bodies in the loop above, so here their
    // pointers are only cleared. Static colliders still own a body that has to be destroyed.
    for (Collider* c : r.colliders) {
        if (c->link_.ownBody) world_->DestroyBody(c->link_.ownBody);
        c->link_.ownBody = nullptr;
        c->link_.fixture = nullptr;
        c->link_.rigidbody = nullptr;
        MarkPending(c, r.pendingColliders, c->link_);
    }
    listener_->suppress = false;
    listener_->events.clear();
    gridLayerChanges_ = ~0ull;  // drawn up again at the next query
}

// ---------------------------------------------------------------------------------------------
// Joining and leaving

void PhysicsWorld::Join(Collider* c) {
    Registry& r = R();
    // Joining twice would list the collider twice and overwrite its index. Nothing is built here,
    // so this also works without a world.
    if (c->inWorld()) return;
    c->link_.index = r.colliders.size();
    c->link_.serial = r.nextSerial++;
    r.colliders.push_back(c);
    MarkPending(c, r.pendingColliders, c->link_);
}

void PhysicsWorld::Leave(Collider* c) {
    Registry& r = R();
    if (!c->inWorld()) return;
    // Comes first, while the link still names the fixture or body to destroy.
    if (g_current) g_current->Unbuild(c);
    if (c->link_.pending) {
        // A collider left on the pending list could be destroyed before SyncJoined reaches it,
        // leaving a dangling pointer there.
        EraseValue(r.pendingColliders, c);
        c->link_.pending = false;
    }
    SwapRemove(r.colliders, c, &Collider::link_);
}

void PhysicsWorld::Join(Rigidbody* rb) {
    Registry& r = R();
    if (rb->inWorld()) return;
    rb->link_.index = r.bodies.size();
    r.bodies.push_back(rb);
    rb->link_.pending = true;
    r.pendingBodies.push_back(rb);
    // Colliders below it that were static (or on a farther body) now move with it.
    for (Collider* c : rb->gameObject()->GetComponentsInChildren<Collider>())
        if (c->inWorld()) MarkPending(c, r.pendingColliders, c->link_);
}

void PhysicsWorld::Leave(Rigidbody* rb) {
    Registry& r = R();
    if (!rb->inWorld()) return;
    // The pointers are cleared before the body is destroyed, since DestroyBody frees its fixtures
    // and a later Unbuild would otherwise free them again. Once rebuilt, these colliders go to a
    // body farther up or become static.
    for (Collider* c : r.colliders) {
        if (c->link_.rigidbody != rb) continue;
        c->link_.fixture = nullptr;  // goes with the body
        c->link_.rigidbody = nullptr;
        MarkPending(c, r.pendingColliders, c->link_);
    }
    if (rb->link_.body && g_current) {
        g_current->listener_->suppress = true;
        g_current->world_->DestroyBody(rb->link_.body);
        g_current->listener_->suppress = false;
    }
    rb->link_.body = nullptr;
    rb->velocity_ = Vec2(0, 0);  // a pooled object comes back at rest
    if (rb->link_.pending) {
        EraseValue(r.pendingBodies, rb);
        rb->link_.pending = false;
    }
    SwapRemove(r.bodies, rb, &Rigidbody::link_);
}

// ---------------------------------------------------------------------------------------------
// Building Box2D objects

void PhysicsWorld::Create(Rigidbody* rb) {
    // Expects that the Rigidbody has no body yet; SyncJoined checks this. The frame and change
    // count recorded at the end stop the next Sync from taking the starting position for a
    // teleport.
    const Mat4& m = rb->transform().localToWorldMatrix();
    b2BodyDef def;
    def.type = ToBox2d(rb->bodyType);
    def.position.Set(m[3].x, m[3].z);
    def.angle = Heading(m);
    // Contacts never turn the body; its angle follows the object's heading.
    def.fixedRotation = true;
    def.linearVelocity.Set(rb->velocity_.x, rb->velocity_.y);
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(rb);
    rb->link_.body = world_->CreateBody(&def);
    rb->link_.builtType = rb->bodyType;
    BodyFrame(m, rb->link_.frame);
    rb->link_.seenChanges = rb->transform().changeCount();
}

namespace {
// Unlike Collider::attachedRigidbody, this asks for a Box2D body that already exists, which is why
// bodies are created before colliders are built.
Rigidbody* OwningBody(const Collider* c) {
    for (const GameObject* g = c->gameObject(); g; g = g->parent())
        for (const auto& comp : g->components())
            if (auto* rb = dynamic_cast<Rigidbody*>(comp.get());
                rb && rb->inWorld() && rb->box2dBody())
                return rb;
    return nullptr;
}
}  // namespace

void PhysicsWorld::Build(Collider* c) {
    // Drops any earlier fixture first, so Build serves both for a new collider and for a remake.
    Unbuild(c);
    detail::ColliderLink& link = c->link_;
    const Mat4& m = c->transform().localToWorldMatrix();
    link.seenChanges = c->transform().changeCount();
    Rigidbody* rb = OwningBody(c);
    b2Body* body = nullptr;
    if (rb) {
        body = rb->box2dBody();
        link.frame[0] = SquaredLength(m[0]);
        link.frame[1] = SquaredLength(m[2]);
    } else {
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position.Set(m[3].x, m[3].z);
        def.angle = Heading(m);
        body = world_->CreateBody(&def);
        link.ownBody = body;
        StaticFrame(m, link.frame);
    }

    ColliderShape s = c->shape();
    // The centre goes to world space through the full matrix, parents and scale included, then
    // into the body's space. For a body at (10, 5) with heading 0, a centre at world x 12, z 6
    // becomes (2, 1).
    Vec3 centre = Vec3(m * Vec4(s.center, 1.0f));
    float sx = std::sqrt(SquaredLength(m[0]));
    float sz = std::sqrt(SquaredLength(m[2]));
    b2Vec2 local = b2MulT(body->GetTransform(), b2Vec2(centre.x, centre.z));

    b2CircleShape circle;
    b2PolygonShape box;
    b2FixtureDef fd;
    if (s.kind == ColliderShape::Kind::Circle) {
        // A circle cannot become an ellipse, so the larger ground scale wins: radius 0.5 under a
        // scale of 2 along x and 3 along z gives 1.5.
        float radius = s.radius * std::max(sx, sz);
        if (!(radius >= kMinExtent)) {
            Log::Warning("CircleCollider on \"" + c->gameObject()->name() +
                         "\": radius too small, using a tiny circle");
            radius = kMinExtent;
        }
        circle.m_p = local;
        circle.m_radius = radius;
        fd.shape = &circle;
    } else {
        // SetAsBox takes half sizes: a size of 4 at scale 0.5 gives 1. The absolute value lets a
        // negative size stand for the same box.
        float hx = std::abs(s.size.x) * sx * 0.5f;
        float hz = std::abs(s.size.z) * sz * 0.5f;
        if (!(hx >= kMinExtent && hz >= kMinExtent)) {
            Log::Warning("BoxCollider on \"" + c->gameObject()->name() +
                         "\": size too small on the ground, using a tiny box");
            hx = std::max(hx, kMinExtent);
            hz = std::max(hz, kMinExtent);
        }
        // The box is turned by its heading relative to the body's, which is 0 for a static
        // collider, as its own body was made with the same heading.
        box.SetAsBox(hx, hz, local, Heading(m) - body->GetAngle());
        fd.shape = &box;
    }
    fd.density = 1.0f;
    fd.friction = 0.0f;  // units slide along walls and each other instead of sticking
    fd.isSensor = s.trigger;
    fd.userData.pointer = reinterpret_cast<std::uintptr_t>(c);
    link.fixture = body->CreateFixture(&fd);
    link.rigidbody = rb;
    // Sync compares the live shape with this copy to find edited fields.
    link.shape = s;
    NoteBuilt(c);
}

void PhysicsWorld::NoteBuilt(Collider* c) {
    const detail::ColliderLink& link = c->link_;
    if (!link.fixture) return;
    const std::uint32_t bit = LayerBit(c->layer());
    // Only static fixtures go on the grid. One on a Rigidbody would leave its cells as it moves,
    // so just its layer is kept, and MayHit then gives no early answer for that layer.
    if (!link.ownBody) {
        movingLayers_ |= bit;
        return;
    }
    const b2AABB& box = link.fixture->GetAABB(0);
    grid_.Add(box.lowerBound.x, box.lowerBound.y, box.upperBound.x, box.upperBound.y, bit);
}

void PhysicsWorld::RedrawGrid() {
    // Grid cells hold merged layer bits, so a single collider's mark cannot be taken out; the grid
    // is emptied and drawn from the registry again. This also picks up changed object layers.
    grid_.Clear();
    movingLayers_ = 0;
    for (Collider* c : R().colliders) NoteBuilt(c);
    gridLayerChanges_ = GameObject::layerChanges();
    gridStale_ = 0;
}

bool PhysicsWorld::MayHit(float ax, float az, float bx, float bz, std::uint32_t mask) {
    // Walls that fell leave their marks behind until there are enough of them to redraw for.
    constexpr int kStaleLimit = 64;
    // The layer counter is compared because the marks carry the layers objects had when they were
    // drawn. The 65th stale mark, not the 64th, brings on a redraw.
    if (gridLayerChanges_ != GameObject::layerChanges() || gridStale_ > kStaleLimit) RedrawGrid();
    if (movingLayers_ & mask) return true;
    // Tests the box around the segment, so a diagonal ray from (0, 0) to (10, 10) asks about the
    // whole square. That can only add needless walks, not lose a hit.
    return grid_.MayHold(std::min(ax, bx), std::min(az, bz), std::max(ax, bx), std::max(az, bz),
                         mask);
}

void PhysicsWorld::Unbuild(Collider* c) {
    detail::ColliderLink& link = c->link_;
    listener_->suppress = true;
    if (link.ownBody) ++gridStale_;
    // Destroying a static collider's own body frees the fixture too, so only one of the two
    // branches may run. A body shared through a Rigidbody stays and loses just this fixture.
    if (link.ownBody)
        world_->DestroyBody(link.ownBody);
    else if (link.fixture)
        link.fixture->GetBody()->DestroyFixture(link.fixture);
    listener_->suppress = false;
    link.ownBody = nullptr;
    link.fixture = nullptr;
    link.rigidbody = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Syncing and stepping

void PhysicsWorld::SyncJoined() {
    Registry& r = R();
    // Bodies come before colliders: a collider built first would find no Box2D body above it and
    // be made static.
    if (!r.pendingBodies.empty()) {
        std::vector<Rigidbody*> bodies;
        bodies.swap(r.pendingBodies);
        for (Rigidbody* rb : bodies) {
            rb->link_.pending = false;
            if (rb->inWorld() && !rb->link_.body) Create(rb);
        }
    }
    if (!r.pendingColliders.empty()) {
        std::vector<Collider*> colliders;
        colliders.swap(r.pendingColliders);
        for (Collider* c : colliders) {
            c->link_.pending = false;
            if (c->inWorld()) Build(c);
        }
    }
}

void PhysicsWorld::Sync() {
    // Anything waiting is built first, so the loops below compare objects that already have their
    // recorded frames.
    SyncJoined();
    Registry& r = R();
    for (Rigidbody* rb : r.bodies) {
        b2Body* body = rb->link_.body;
        if (!body) continue;
        // The type is a plain field without a change count, so it is compared before the early
        // exit for objects that did not move.
        if (rb->bodyType != rb->link_.builtType) {
            body->SetType(ToBox2d(rb->bodyType));
            rb->link_.builtType = rb->bodyType;
        }
        // Most objects did not move since the last look: nothing to compare.
        const Transform& t = rb->transform();
        if (t.changeCount() == rb->link_.seenChanges) continue;
        const Mat4& m = t.localToWorldMatrix();
        rb->link_.seenChanges = t.changeCount();
        float frame[4];
        BodyFrame(m, frame);
        // Exact comparison works because Simulate records the frame again after writing a body's
        // position back; a difference therefore comes from elsewhere.
        if (!std::equal(frame, frame + 4, rb->link_.frame)) {
            // Someone set the object's position or heading: the body follows (a teleport).
            body->SetTransform(b2Vec2(m[3].x, m[3].z), Heading(m));
            std::copy(frame, frame + 4, rb->link_.frame);
        }
    }
    // The layers on bodies are taken afresh (a body that left no longer counts).
    std::uint32_t moving = 0;
    for (Collider* c : r.colliders) {
        detail::ColliderLink& link = c->link_;
        if (!link.fixture) {
            Build(c);
            // Read after Build, which is what decides whether the collider sits on a Rigidbody.
            if (link.rigidbody) moving |= LayerBit(c->layer());
            continue;
        }
        if (link.rigidbody) moving |= LayerBit(c->layer());
        // Covers centre, size, radius and the trigger flag, none of which raise the transform's
        // change count.
        bool rebuild = !(c->shape() == link.shape);
        const Transform& t = c->transform();
        if (!rebuild && t.changeCount() == link.seenChanges) continue;
        const Mat4& m = t.localToWorldMatrix();
        link.seenChanges = t.changeCount();
        if (!rebuild && link.ownBody) {
            float frame[6];
            StaticFrame(m, frame);
            if (!std::equal(frame, frame + 4, link.frame)) {
                rebuild = true;  // turned or scaled
            } else if (frame[4] != link.frame[4] || frame[5] != link.frame[5]) {
                // A plain move keeps the fixture and shifts its body, which is cheaper than a
                // rebuild. The old grid marks stay behind as one more stale entry, and the new
                // place is marked at once.
                link.ownBody->SetTransform(b2Vec2(frame[4], frame[5]), link.ownBody->GetAngle());
                link.frame[4] = frame[4];
                link.frame[5] = frame[5];
                ++gridStale_;
                NoteBuilt(c);
            }
        } else if (!rebuild) {
            // On a Rigidbody only scale matters here: the body carries the fixture along, and
            // moving the child within its parent leaves the offset as built.
            rebuild = ScaleChanged(SquaredLength(m[0]), link.frame[0]) ||
                      ScaleChanged(SquaredLength(m[2]), link.frame[1]);
        }
        if (rebuild) Build(c);
    }
    movingLayers_ = moving;
}

void PhysicsWorld::OnFixedStep(float dt) {
    Simulate(dt);
}

void PhysicsWorld::StepBox2D(float dt) {
    // Eight velocity and three position iterations for Box2D's solver; more give stiffer contacts
    // at a higher cost.
    world_->Step(dt, 8, 3);
}

void PhysicsWorld::Simulate(float dt) {
    // A world that was replaced no longer owns the components' links and must not step them.
    if (g_current != this) return;
    Sync();
    world_->SetContinuousPhysics(continuous);
    // With dt at 0 nothing moves, but changes are still synced and noted contacts still handed
    // out.
    if (dt > 0) StepBox2D(dt);

    // Moving bodies drive their objects' x and z; the height stays the game's.
    for (Rigidbody* rb : R().bodies) {
        b2Body* body = rb->link_.body;
        // Static and sleeping bodies were not moved by the step, so their objects need no update.
        if (!body || body->GetType() == b2_staticBody || !body->IsAwake()) continue;
        Transform& t = rb->transform();
        b2Vec2 p = body->GetPosition();
        Vec3 now = t.position();
        if (now.x != p.x || now.z != p.y) t.setPosition(Vec3(p.x, now.y, p.y));
        // Taken after setPosition, so that the next Sync sees the object as unchanged and does not
        // teleport the body to where it already is.
        BodyFrame(t.localToWorldMatrix(), rb->link_.frame);
        rb->link_.seenChanges = t.changeCount();
    }
    // Last, because listeners may destroy or disable components, which would upset the loop over
    // the bodies above.
    Dispatch();
}

namespace {
// Whether a class implements ContactListener is fixed per class, and a cross-cast walks the
// class tree every time: each class is asked once.
bool ListensToContacts(Component* comp) {
    static std::vector<std::pair<const std::type_info*, bool>> known;
    // typeid of the dereferenced pointer gives the object's actual class, so derived components
    // get entries of their own.
    const std::type_info* type = &typeid(*comp);
    for (const auto& [t, listens] : known)
        if (t == type) return listens;
    const bool listens = dynamic_cast<ContactListener*>(comp) != nullptr;
    known.emplace_back(type, listens);
    return listens;
}

void Send(Collider* self, Collider* other, bool begin, bool trigger,
          std::vector<Ref<Component>>& listeners) {
    // The collider's own object is told first, then its Rigidbody's object if that is a different
    // one. A hit box on a child is thus heard both on the child and on the body above it.
    GameObject* targets[2] = {self->gameObject(), nullptr};
    if (Rigidbody* rb = self->attachedRigidbody(); rb && rb->gameObject() != targets[0])
        targets[1] = rb->gameObject();
    for (GameObject* go : targets) {
        if (!go) continue;
        // Listeners may add or remove components; call a list taken beforehand.
        listeners.clear();
        for (const auto& comp : go->components())
            if (ListensToContacts(comp.get())) listeners.emplace_back(comp.get());
        for (const Ref<Component>& ref : listeners) {
            Component* comp = ref.get();
            // Checked again before each call, since the listener just called may have disabled
            // this one or taken either collider out of the world.
            if (!comp || !comp->isActiveAndEnabled() || !self->inWorld() || !other->inWorld())
                continue;
            auto* l = dynamic_cast<ContactListener*>(comp);
            if (trigger)
                begin ? l->OnTriggerBegin(other) : l->OnTriggerEnd(other);
            else
                begin ? l->OnContactBegin(other) : l->OnContactEnd(other);
        }
    }
}
}  // namespace

void PhysicsWorld::Dispatch() {
    std::vector<Listener::Event> events;
    // After the two swaps the local list holds the noted events and the listener holds the empty
    // spare buffer. Contacts noted while listeners run land there and wait for the next Dispatch
    // instead of growing the list being walked.
    events.swap(listener_->spareEvents);
    events.swap(listener_->events);
    std::vector<Ref<Component>> listeners;
    listeners.swap(listener_->spareListeners);
    for (const Listener::Event& e : events) {
        Collider* a = e.a.get();
        Collider* b = e.b.get();
        if (!a || !b || !a->inWorld() || !b->inWorld()) continue;
        Send(a, b, e.begin, e.trigger, listeners);
        // The first Send may have destroyed either collider, so the pointers are fetched anew
        // before the other side is told.
        a = e.a.get();
        b = e.b.get();
        if (!a || !b || !a->inWorld() || !b->inWorld()) continue;
        Send(b, a, e.begin, e.trigger, listeners);
    }
    // Emptied before going back as spares: the buffers keep their capacity but no references to
    // components.
    events.clear();
    listener_->spareEvents.swap(events);
    listeners.clear();
    listener_->spareListeners.swap(listeners);
}

void PhysicsWorld::Refilter() {
    // Box2D only flags the contacts here; the filter is asked again during the next step, which
    // drops pairs no longer allowed and can form newly allowed ones.
    for (b2Body* b = world_->GetBodyList(); b; b = b->GetNext())
        for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) f->Refilter();
}

}  // namespace hw
