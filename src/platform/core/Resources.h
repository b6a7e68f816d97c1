#pragma once
// Game content under resources/: templates ("Prefabs/Building/BuildingBase" →
// resources/Prefabs/Building/BuildingBase.xml) and text resources ("Database" →
// resources/Database.xml). Templates are built once through the component registry and cached.
//
// Template file:
//   <Object name="Barracks" tag="Building" layer="8" active="true"
//           position="0 0 0" rotation="0 45 0" scale="1 1 1">
//     <Component type="ShadedBox" size="2 1 2" color="#b03030"/>
//     <Object name="ups">…</Object>
//     <Include path="Prefabs/Building/Parts/Flag" name="Flag"/>
//   </Object>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/GameObject.h"

namespace hw {

class ComponentRegistry {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;
    static void Register(const std::string& typeName, Factory factory);
    template <class T>
    static void Register(const std::string& typeName) {
        Register(typeName, [] { return std::make_unique<T>(); });
    }
    static std::unique_ptr<Component> Create(const std::string& typeName);
    static bool Has(const std::string& typeName);
};

class Resources {
public:
    static void SetRoot(const std::string& folder);
    static const std::string& root();
    // The cached template, or none (logged) when it is missing or unreadable.
    static const GameObject* Load(const std::string& path);
    // A template built from XML text (for tests and tools); not cached.
    static std::unique_ptr<GameObject> BuildFromXml(const std::string& xml, const std::string& where);
    static std::optional<std::string> LoadText(const std::string& path);
    static void ClearCache();
    // Goes up whenever the cache is cleared: what is kept by a template's address holds only
    // while this stays the same (a later template may get the same address).
    static std::uint64_t generation();
};

}  // namespace hw
