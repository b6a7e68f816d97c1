#pragma once
// A named node of the scene tree: tag, layer, activity, transform, components and children.
// Objects created with Create() live in the running scene; templates live outside it and are
// cloned into it with Instantiate().
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ComponentCast.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

namespace hw {

class Scene;

class GameObject : public Object {
public:
    explicit GameObject(std::string name = "GameObject");
    ~GameObject() override;
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    // A new object in the running scene (under parent when given).
    static GameObject* Create(std::string name = "GameObject", GameObject* parent = nullptr);
    // A new object outside any scene: a template, never updated until cloned.
    static std::unique_ptr<GameObject> CreateDetached(std::string name = "GameObject");
    // Adds a detached object (and its tree) under parent, or to the running scene as a root.
    static GameObject* Adopt(std::unique_ptr<GameObject> detached, GameObject* parent = nullptr);

    // Deep copy of a tree (components copied field by field) into the running scene.
    static GameObject* Instantiate(const GameObject* original, GameObject* parent = nullptr);
    static GameObject* Instantiate(const GameObject* original, const Vec3& position,
                                   const Quat& rotation, GameObject* parent = nullptr);
    // Deep copy that stays outside the scene.
    std::unique_ptr<GameObject> CloneDetached() const;

    // Destruction happens at the end of the frame; until then the object still reads as alive.
    static void Destroy(GameObject* go);
    static void Destroy(Component* component);
    static void DestroyImmediate(GameObject* go);
    static void DontDestroyOnLoad(GameObject* go);

    // Finds an active object by name, or by path from a root ("PanelOverlay/LabelGold/Text").
    static GameObject* Find(std::string_view nameOrPath);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);
    static GameObject* FindWithTag(std::string_view tag);

    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string t) { tag_ = std::move(t); }
    bool CompareTag(std::string_view t) const { return tag_ == t; }
    int layer() const { return layer_; }
    void setLayer(int l) {
        if (layer_ == l) return;
        layer_ = l;
        ++layerChanges_;
    }
    // Goes up whenever any object's layer changes (what is kept by layer can tell it is stale).
    static std::uint64_t layerChanges() { return layerChanges_; }
    void SetLayerRecursively(int l);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool isDestroying() const { return destroying_; }
    bool persistent() const { return persistent_; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene* scene() const { return scene_; }

    GameObject* parent() const { return parent_; }
    void SetParent(GameObject* newParent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    GameObject* child(int i) const { return children_[static_cast<std::size_t>(i)].get(); }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    GameObject* FindChild(std::string_view nameOrPath) const;  // direct child or relative path
    GameObject* FindDescendant(std::string_view name) const;   // depth-first, self excluded
    int siblingIndex() const;
    void setSiblingIndex(int index);  // clamped; drawing order of interface elements

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        AttachComponent(std::move(c));
        return raw;
    }
    Component* AttachComponent(std::unique_ptr<Component> component);

    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = ComponentAs<T>(c.get()); t && !c->destroying_) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = ComponentAs<T>(c.get()); t && !c->destroying_) out.push_back(t);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* g = this; g; g = g->parent_)
            if (T* t = g->GetComponent<T>()) return t;
        return nullptr;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_ && scene_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (auto& ch : children_)
            if (T* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class Scene;
    friend class Transform;
    friend class Component;

    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_ && scene_) return;
        for (auto& c : components_)
            if (auto* t = ComponentAs<T>(c.get()); t && !c->destroying_) out.push_back(t);
        for (auto& ch : children_) ch->CollectInChildren(out, includeInactive);
    }

    void EnterScene(Scene* scene);  // registers the tree and runs Awake/OnEnable
    void UpdateActiveInHierarchy(bool parentActive);
    void MarkDestroying();
    std::unique_ptr<GameObject> DetachFromParent();

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    static inline std::uint64_t layerChanges_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroying_ = false;
    bool removed_ = false;  // torn down; deleted when its sibling list is compacted
    bool persistent_ = false;
    Scene* scene_ = nullptr;
    GameObject* parent_ = nullptr;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<std::unique_ptr<GameObject>> children_;
};

// Convenience: the object a Ref or pointer points to is alive and not being destroyed.
inline bool IsAlive(const GameObject* go) {
    return go && !go->isDestroying();
}

}  // namespace hw
