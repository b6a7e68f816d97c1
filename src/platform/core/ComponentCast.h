#pragma once
// dynamic_cast of a component, remembered per class. Asking an object for a component type tries
// every component it has (and its children have); each cast that answers "no" walks the class's
// bases comparing type names, a few hundred instructions. The answer depends on the class alone,
// so it is worked out once per class and asked type.
#include <array>
#include <cstdint>
#include <typeinfo>

#include "platform/core/Component.h"

namespace hw {

namespace detail {

// Classes seen so far and what the cast to one asked type answers for each.
class CastMemo {
  public:
    enum Answer : std::uint8_t { kUnknown, kIs, kIsNot, kAlwaysCast };

    Answer Find(const std::type_info& type) const {
        for (std::size_t i = Slot(type), n = 0; n < kSlots; i = (i + 1) % kSlots, ++n) {
            if (keys_[i] == &type) return answers_[i];
            if (!keys_[i]) return kUnknown;
        }
        return kUnknown;
    }
    // A full table keeps what it has; the classes after that are cast each time.
    void Store(const std::type_info& type, Answer answer) {
        for (std::size_t i = Slot(type), n = 0; n < kSlots; i = (i + 1) % kSlots, ++n)
            if (!keys_[i]) {
                keys_[i] = &type;
                answers_[i] = answer;
                return;
            }
    }

  private:
    static constexpr std::size_t kSlots = 64;
    static std::size_t Slot(const std::type_info& type) {
        const auto p = reinterpret_cast<std::uintptr_t>(&type);
        return static_cast<std::size_t>((p >> 4) * 0x9E3779B97F4A7C15ull >> 58);
    }
    std::array<const std::type_info*, kSlots> keys_{};
    std::array<Answer, kSlots> answers_{};
};

}  // namespace detail

// The same as dynamic_cast<T*>(c).
template <class T>
T* ComponentAs(Component* c) {
    if constexpr (requires(Component * p) { static_cast<T*>(p); }) {
        if (!c) return nullptr;
        static detail::CastMemo memo;
        const std::type_info& type = typeid(*c);
        switch (memo.Find(type)) {
            case detail::CastMemo::kIs:
                return static_cast<T*>(c);
            case detail::CastMemo::kIsNot:
                return nullptr;
            case detail::CastMemo::kAlwaysCast:
                return dynamic_cast<T*>(c);
            case detail::CastMemo::kUnknown:
                break;
        }
        T* t = dynamic_cast<T*>(c);
        // A class holding more than one Component is left to the cast: which of them is asked
        // decides the answer there.
        memo.Store(type, !t                        ? detail::CastMemo::kIsNot
                         : t == static_cast<T*>(c) ? detail::CastMemo::kIs
                                                   : detail::CastMemo::kAlwaysCast);
        return t;
    } else {
        // Not reachable from Component by a plain downcast (an interface, a virtual base).
        return dynamic_cast<T*>(c);
    }
}

}  // namespace hw
