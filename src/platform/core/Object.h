#pragma once
// Base of scene objects and components, and Ref<T>: a handle that reads as none once its
// target has been destroyed (destruction itself happens at the end of the frame).
#include <cstddef>
#include <memory>
#include <type_traits>

namespace hw {

class Object {
public:
    Object() : alive_(std::make_shared<bool>(true)) {}
    // A copy is a new object with its own identity.
    Object(const Object&) : alive_(std::make_shared<bool>(true)) {}
    Object& operator=(const Object&) { return *this; }
    virtual ~Object() { *alive_ = false; }

    const std::shared_ptr<bool>& aliveToken() const { return alive_; }

private:
    std::shared_ptr<bool> alive_;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr_(p) {
        if (p) alive_ = static_cast<const Object*>(p)->aliveToken();
    }
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : Ref(other.get()) {}

    T* get() const { return (alive_ && *alive_) ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    operator T*() const { return get(); }

    void reset() {
        ptr_ = nullptr;
        alive_.reset();
    }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

private:
    T* ptr_ = nullptr;
    std::shared_ptr<bool> alive_;
};

}  // namespace hw
