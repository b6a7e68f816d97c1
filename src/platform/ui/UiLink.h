#pragma once
// A reference from an interface component to a part of its own widget (the image a button
// tints, the fill of a slider, the content of a scroll view). Besides the handle it keeps the
// path from the component's object to the part, so that a copy of a whole widget (a template
// cloned for each list entry) uses its own parts rather than the original's.
//
// Paths are relative to the component's object: "" itself, "Fill Area/Fill" below it,
// "../Tabs" from its parent.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

namespace hw {

namespace uilink {
// The object at `path` from `from`, or none.
inline GameObject* Resolve(const GameObject* from, std::string_view path) {
    GameObject* g = const_cast<GameObject*>(from);
    while (g && !path.empty()) {
        std::size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            g = g->parent();
            continue;
        }
        GameObject* next = nullptr;
        for (const auto& c : g->children())
            if (c->name() == part) {
                next = c.get();
                break;
            }
        g = next;
    }
    return g;
}

// The path from `from` to `to` through their closest common ancestor; false when they are in
// different trees.
inline bool PathBetween(const GameObject* from, const GameObject* to, std::string& out) {
    std::vector<const GameObject*> up;
    for (const GameObject* g = from; g; g = g->parent()) up.push_back(g);
    std::vector<std::string> down;
    for (const GameObject* g = to; g; g = g->parent()) {
        for (std::size_t k = 0; k < up.size(); ++k) {
            if (up[k] != g) continue;
            out.clear();
            for (std::size_t i = 0; i < k; ++i) out += out.empty() ? ".." : "/..";
            for (auto it = down.rbegin(); it != down.rend(); ++it) {
                if (!out.empty()) out += '/';
                out += *it;
            }
            return true;
        }
        down.push_back(g->name());
    }
    return false;
}
}  // namespace uilink

template <class T>
class UiLink {
  public:
    // Links to `target` as seen from the component's object `owner`.
    void Set(const GameObject* owner, T* target) {
        target_ = target;
        owner_ = const_cast<GameObject*>(owner);
        hasPath_ = false;
        if (owner && target) {
            const auto* c = static_cast<const Component*>(target);
            hasPath_ = c->gameObject() && uilink::PathBetween(owner, c->gameObject(), path_);
        }
    }
    // Links by path only (templates read from files).
    void SetPath(std::string path) {
        path_ = std::move(path);
        hasPath_ = true;
        target_.reset();
        owner_.reset();
    }
    void Clear() {
        target_.reset();
        owner_.reset();
        hasPath_ = false;
    }

    T* Get(const GameObject* owner) const {
        if (owner_.get() == owner && target_) return target_.get();
        if (!hasPath_) return owner_.get() == owner ? nullptr : target_.get();
        GameObject* g = uilink::Resolve(owner, path_);
        T* t = g ? g->GetComponent<T>() : nullptr;
        target_ = t;
        owner_ = const_cast<GameObject*>(owner);
        return t;
    }

  private:
    mutable Ref<T> target_;
    mutable Ref<GameObject> owner_;
    std::string path_;
    bool hasPath_ = false;
};

}  // namespace hw
