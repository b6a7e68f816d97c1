/*
 * Builds, links, searches, copies and tears down the object tree. A parent owns its children and
 * the scene owns the roots, so every move passes a unique_ptr from one list to another. A tree is
 * built detached, with no scene, and joins one through Adopt, which settles the activity flags
 * before EnterScene registers and activates components. From then on, changes of activity or
 * parent run component hooks at once. Those hooks may alter the very lists being walked, hence the
 * indexed loops and repeated checks.
 */
#include "platform/core/GameObject.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Lifecycle.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace hw {

namespace {
void Activate(Component* c) { ComponentLifecycle::Activate(c); }
void Deactivate(Component* c) { ComponentLifecycle::Deactivate(c); }

// The parts are views into path, so they are valid only as long as its text. Empty parts are
// skipped: "/a//b" gives a and b.
std::vector<std::string_view> SplitPath(std::string_view path) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t slash = path.find('/', start);
        if (slash == std::string_view::npos) slash = path.size();
        if (slash > start) parts.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    return parts;
}

// Searches an object before its children, and a whole branch before the next sibling. An inactive
// object hides everything below it.
GameObject* FindByName(GameObject* go, std::string_view name) {
    if (!go->activeInHierarchy()) return nullptr;
    if (go->name() == name) return go;
    for (auto& c : go->children())
        if (GameObject* g = FindByName(c.get(), name)) return g;
    return nullptr;
}

// An object being destroyed is left out, but its children are still visited and judged by their
// own flag.
void CollectTagged(GameObject* go, std::string_view tag, std::vector<GameObject*>& out) {
    if (!go->activeInHierarchy()) return;
    if (go->CompareTag(tag) && !go->isDestroying()) out.push_back(go);
    for (auto& c : go->children()) CollectTagged(c.get(), tag, out);
}
}  // namespace

GameObject::GameObject(std::string name) : name_(std::move(name)), transform_(this) {}

GameObject::~GameObject() {
    // Children go first, so they are torn down while this object's components still exist.
    children_.clear();
    components_.clear();
}

std::unique_ptr<GameObject> GameObject::CreateDetached(std::string name) {
    return std::make_unique<GameObject>(std::move(name));
}

GameObject* GameObject::Create(std::string name, GameObject* parent) {
    return Adopt(CreateDetached(std::move(name)), parent);
}

GameObject* GameObject::Adopt(std::unique_ptr<GameObject> detached, GameObject* parent) {
    GameObject* go = detached.get();
    if (parent) {
        go->parent_ = parent;
        parent->children_.push_back(std::move(detached));
    } else {
        Engine::Get().scene().AddRoot(std::move(detached));
    }
    go->transform_.MarkDirty();
    // For a tree that has no scene yet this only sets flags. The hooks wait for EnterScene, which
    // then sees the final activity.
    go->UpdateActiveInHierarchy(parent ? parent->activeInHierarchy_ : true);
    Scene* scene = parent ? parent->scene_ : &Engine::Get().scene();
    // Under a template parent there is no scene, so the tree stays dormant as part of that
    // template.
    if (scene) go->EnterScene(scene);
    return go;
}

void GameObject::EnterScene(Scene* scene) {
    scene_ = scene;
    // All components are registered before any is activated, so a hook that runs below finds its
    // siblings already known to the scene.
    for (auto& c : components_) scene->Register(c.get());
    // A hook may add components or switch this object off, so both the size and the flag are read
    // again on each pass.
    for (std::size_t i = 0; i < components_.size(); ++i)
        if (activeInHierarchy_) Activate(components_[i].get());
    // A child an Awake above created under this object has entered already.
    for (std::size_t i = 0; i < children_.size(); ++i)
        if (children_[i]->scene_ != scene) children_[i]->EnterScene(scene);
}

// An object is active only if its own switch and all its ancestors' are on. Turning a parent off
// and on again therefore leaves a child that was switched off itself inactive. Children are
// visited even when this object's state did not change, because a newly adopted or copied tree may
// hold flags that are out of step.
void GameObject::UpdateActiveInHierarchy(bool parentActive) {
    bool now = parentActive && activeSelf_;
    bool changed = now != activeInHierarchy_;
    activeInHierarchy_ = now;
    if (changed && scene_) {
        for (std::size_t i = 0; i < components_.size(); ++i) {
            // A hook that turned this object around again has already brought the tree along.
            if (activeInHierarchy_ != now) return;
            if (now)
                Activate(components_[i].get());
            else
                Deactivate(components_[i].get());
        }
    }
    for (std::size_t i = 0; i < children_.size(); ++i) {
        // The same check as for the components: a child's hook may have turned this object around,
        // and going on would spread the outdated state.
        if (activeInHierarchy_ != now) return;
        children_[i]->UpdateActiveInHierarchy(now);
    }
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    // The switch is remembered even under an inactive parent, and takes effect once the ancestors
    // become active.
    activeSelf_ = active;
    UpdateActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
}

void GameObject::SetLayerRecursively(int l) {
    setLayer(l);
    for (auto& c : children_) c->SetLayerRecursively(l);
}

Component* GameObject::AttachComponent(std::unique_ptr<Component> component) {
    Component* c = component.get();
    // The owner is set before activation, so hooks can already reach their object. On a template
    // the component only waits in the list until EnterScene.
    c->owner_ = this;
    components_.push_back(std::move(component));
    if (scene_) {
        scene_->Register(c);
        if (activeInHierarchy_) Activate(c);
    }
    return c;
}

// Takes this object out of the list that owns it and hands ownership to the caller, who must store
// it or the object dies. A detached root is in no list, so the result is null.
std::unique_ptr<GameObject> GameObject::DetachFromParent() {
    std::vector<std::unique_ptr<GameObject>>* list = nullptr;
    if (parent_) list = &parent_->children_;
    if (!list) {
        if (scene_) return scene_->TakeRoot(this);
        return nullptr;
    }
    auto it = std::find_if(list->begin(), list->end(), [&](auto& p) { return p.get() == this; });
    if (it == list->end()) return nullptr;
    // Moved out before the erase, so that erasing removes only an empty slot and not the object.
    std::unique_ptr<GameObject> self = std::move(*it);
    list->erase(it);
    parent_ = nullptr;
    return self;
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    // The walk begins at newParent itself, so making an object its own parent is refused too. A
    // cycle would leave the tree owning itself.
    for (GameObject* g = newParent; g; g = g->parent_)
        if (g == this) {
            Log::Error("GameObject::SetParent: an object cannot become its own descendant");
            return;
        }
    // Only a move that keeps the world placement needs the old one (pooled objects skip it).
    Vec3 pos(0), scale(1);
    Quat rot = math::Identity();
    if (worldPositionStays) {
        pos = transform_.position();
        rot = transform_.rotation();
        scale = transform_.lossyScale();
    }
    std::unique_ptr<GameObject> self = DetachFromParent();
    if (!self) return;  // a detached root is owned by its creator
    if (newParent) {
        parent_ = newParent;
        newParent->children_.push_back(std::move(self));
    } else if (scene_) {
        scene_->AddRoot(std::move(self));
    } else {
        Log::Error("GameObject::SetParent: a template object cannot become a root");
        return;
    }
    transform_.MarkDirty();
    if (worldPositionStays) {
        transform_.setPosition(pos);
        transform_.setRotation(rot);
        Vec3 ps = newParent ? newParent->transform_.lossyScale() : Vec3(1);
        // Keep the sign of a mirrored parent; only a zero scale needs guarding.
        for (int i = 0; i < 3; ++i)
            if (std::fabs(ps[i]) < 1e-6f) ps[i] = ps[i] < 0 ? -1e-6f : 1e-6f;
        // A world scale of 2 under a parent scaled by 4 becomes a local scale of 0.5.
        transform_.setLocalScale(scale / ps);
    }
    // The new parent may differ in activity from the old one, in which case the hooks run here,
    // after the placement is final.
    UpdateActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
}

// Also gives 0 for a detached root, which has no siblings.
int GameObject::siblingIndex() const {
    const std::vector<std::unique_ptr<GameObject>>* list =
        parent_ ? &parent_->children_ : (scene_ ? &scene_->roots() : nullptr);
    if (!list) return 0;
    for (std::size_t i = 0; i < list->size(); ++i)
        if ((*list)[i].get() == this) return static_cast<int>(i);
    return 0;
}

void GameObject::setSiblingIndex(int index) {
    if (!parent_) return;  // order matters among children (interface drawing)
    auto& list = parent_->children_;
    int from = siblingIndex();
    // The list holds at least this object, so the upper bound is never negative.
    int to = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    if (from == to) return;
    auto moving = std::move(list[static_cast<std::size_t>(from)]);
    list.erase(list.begin() + from);
    // The index is the position after removal. Moving A from 0 to 2 in A B C D leaves B C D, then
    // gives B C A D.
    list.insert(list.begin() + to, std::move(moving));
}

// Each part takes the first child of that name and does not go back. With two children named A,
// "A/B" looks only in the first. Inactive children are found as well.
GameObject* GameObject::FindChild(std::string_view path) const {
    const GameObject* g = this;
    // Part by part as the path is read, with no list of its parts: objects look up their own
    // parts by path all the time, a town's buildings each a dozen as they are made.
    for (std::size_t start = 0; start <= path.size();) {
        std::size_t slash = path.find('/', start);
        if (slash == std::string_view::npos) slash = path.size();
        const std::string_view part = path.substr(start, slash - start);
        start = slash + 1;
        if (part.empty()) continue;
        const GameObject* next = nullptr;
        for (auto& c : g->children_)
            if (c->name_ == part && !c->destroying_) {
                next = c.get();
                break;
            }
        if (!next) return nullptr;
        g = next;
    }
    // An empty path, or one of slashes alone, never leaves this object and counts as not found.
    return g == this ? nullptr : const_cast<GameObject*>(g);
}

// Looks through the whole branch of one child before the next, so a deep match in the first branch
// wins over a direct child further on. Inactive objects are included.
GameObject* GameObject::FindDescendant(std::string_view name) const {
    for (auto& c : children_) {
        if (c->name_ == name && !c->destroying_) return c.get();
        if (GameObject* g = c->FindDescendant(name)) return g;
    }
    return nullptr;
}

GameObject* GameObject::Find(std::string_view nameOrPath) {
    Engine* e = Engine::current();
    if (!e) return nullptr;
    auto parts = SplitPath(nameOrPath);
    if (parts.empty()) return nullptr;
    // A single name may match at any depth, whereas a path is anchored at a root.
    if (parts.size() == 1) {
        for (std::size_t i = 0; i < e->scene().roots().size(); ++i)
            if (GameObject* g = FindByName(e->scene().roots()[i].get(), parts[0])) return g;
        return nullptr;
    }
    // A path starts at a root object.
    for (auto& root : e->scene().roots()) {
        // Several roots may share a name; if the rest of the path fails under one, the next is
        // tried.
        if (root->name_ != parts[0] || !root->activeInHierarchy_) continue;
        // What follows the root's name ("/Canvas/Panel" names a root too).
        const std::size_t afterRoot =
            static_cast<std::size_t>(parts[0].data() - nameOrPath.data()) + parts[0].size();
        // For "/Canvas/Panel" the first part starts at 1 and is 6 long, so the rest is "/Panel".
        // FindChild skips the empty part before the slash.
        std::string_view rest = nameOrPath.substr(afterRoot);
        if (GameObject* g = root->FindChild(rest); g && g->activeInHierarchy_) return g;
    }
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    if (Engine* e = Engine::current())
        for (std::size_t i = 0; i < e->scene().roots().size(); ++i)
            CollectTagged(e->scene().roots()[i].get(), tag, out);
    return out;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    auto all = FindGameObjectsWithTag(tag);
    return all.empty() ? nullptr : all.front();
}

// Copies the tree without its scene, parent or persistent mark, so the result is a template until
// Adopt takes it. Objects and components being destroyed are left out, and a component whose Clone
// returns null is logged and skipped rather than failing the copy.
std::unique_ptr<GameObject> GameObject::CloneDetached() const {
    auto copy = CreateDetached(name_);
    copy->tag_ = tag_;
    copy->layer_ = layer_;
    copy->activeSelf_ = activeSelf_;
    // The copy has no parent yet, so its own switch alone decides. Adopt works the flags out again
    // for the whole tree.
    copy->activeInHierarchy_ = activeSelf_;
    copy->transform_.setLocalPosition(transform_.localPosition());
    copy->transform_.setLocalRotation(transform_.localRotation());
    copy->transform_.setLocalScale(transform_.localScale());
    for (auto& c : components_) {
        if (c->destroying_) continue;
        std::unique_ptr<Component> cc = c->Clone();
        if (!cc) {
            Log::Warning("GameObject clone: component " + std::string(c->TypeName()) + " on '" +
                         name_ + "' cannot be copied");
            continue;
        }
        cc->owner_ = copy.get();
        copy->components_.push_back(std::move(cc));
    }
    for (auto& ch : children_) {
        if (ch->destroying_) continue;
        auto cc = ch->CloneDetached();
        cc->parent_ = copy.get();
        cc->activeInHierarchy_ = cc->activeSelf_ && copy->activeInHierarchy_;
        copy->children_.push_back(std::move(cc));
    }
    return copy;
}

GameObject* GameObject::Instantiate(const GameObject* original, GameObject* parent) {
    if (!original) return nullptr;
    return Adopt(original->CloneDetached(), parent);
}

GameObject* GameObject::Instantiate(const GameObject* original, const Vec3& position,
                                    const Quat& rotation, GameObject* parent) {
    if (!original) return nullptr;
    auto copy = original->CloneDetached();
    if (parent) {
        // The given placement is in world space. Under an unrotated, unscaled parent at (10, 0,
        // 0), position (12, 0, 0) becomes the local (2, 0, 0).
        copy->transform_.setLocalPosition(parent->transform_.InverseTransformPoint(position));
        copy->transform_.setLocalRotation(glm::inverse(parent->transform_.rotation()) * rotation);
    } else {
        copy->transform_.setLocalPosition(position);
        copy->transform_.setLocalRotation(rotation);
    }
    // Adopted only after being placed, so hooks run during activation already see the final
    // position.
    return Adopt(std::move(copy), parent);
}

// Marks the whole tree and frees nothing. Component lookups and child searches skip what is
// marked.
void GameObject::MarkDestroying() {
    destroying_ = true;
    for (auto& c : components_) c->destroying_ = true;
    for (auto& ch : children_) ch->MarkDestroying();
}

void GameObject::Destroy(GameObject* go) {
    if (!go || go->destroying_) return;
    // An object without a scene belongs to whoever holds its unique_ptr, so the scene must not
    // delete it.
    if (!go->scene_) {
        Log::Warning("GameObject::Destroy: '" + go->name_ + "' is a template; not destroyed");
        return;
    }
    go->scene_->QueueDestroy(go);
}

void GameObject::Destroy(Component* c) {
    // A component of a template is ignored without a warning, as is one that has no owner.
    if (!c || c->destroying_ || !c->owner_ || !c->owner_->scene_) return;
    c->owner_->scene_->QueueDestroy(c);
}

void GameObject::DestroyImmediate(GameObject* go) {
    // Unlike Destroy, this also passes on an object that is already marked as being destroyed.
    if (!go || !go->scene_) return;
    go->scene_->DestroyNow(go);
}

void GameObject::DontDestroyOnLoad(GameObject* go) {
    if (!go) return;
    // The mark goes on the topmost ancestor, so calling this for a child affects the whole tree it
    // belongs to.
    GameObject* root = go;
    while (root->parent_) root = root->parent_;
    root->persistent_ = true;
}

}  // namespace hw
