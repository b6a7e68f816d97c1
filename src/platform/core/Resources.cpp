/*
 * Builds object trees from XML templates and caches them by path. Load reads and parses the text,
 * then BuildNode and BuildChildren call each other down the elements, making components through
 * the registry and fetching included templates through Load again. Component types must be
 * registered before a template that uses them is loaded: an unknown type is skipped and the tree
 * is cached without it.
 */
#include "platform/core/Resources.h"

#include <fstream>
#include <map>
#include <pugixml.hpp>
#include <set>
#include <sstream>

#include "platform/core/Fields.h"
#include "platform/core/Log.h"

namespace hw {
namespace {

// Function-local so that a Register call during static initialisation finds the map already built.
std::map<std::string, ComponentRegistry::Factory>& Factories() {
    static std::map<std::string, ComponentRegistry::Factory> f;
    return f;
}

std::string& Root() {
    static std::string root = HW_RESOURCE_DIR;
    return root;
}

// Owns the templates. Load hands out raw pointers to them, which adding further entries does not
// disturb.
std::map<std::string, std::unique_ptr<GameObject>>& Cache() {
    static std::map<std::string, std::unique_ptr<GameObject>> cache;
    return cache;
}

// False for an absent attribute, so the caller leaves that part of the transform alone.
bool ReadVec3(const pugi::xml_node& n, const char* attr, Vec3& out, const std::string& where) {
    pugi::xml_attribute a = n.attribute(attr);
    if (!a) return false;
    Fields f(where);
    f.Set(attr, a.value());
    return f.Get(attr, out);
}

std::unique_ptr<GameObject> BuildNode(const pugi::xml_node& node, const std::string& where,
                                      int depth);

// Also runs on the copy of an included template: what the Include element names overrides the
// template's value, and the rest stays as built.
void ApplyObjectAttributes(GameObject& go, const pugi::xml_node& node, const std::string& where) {
    if (auto a = node.attribute("name")) go.setName(a.value());
    if (auto a = node.attribute("tag")) go.setTag(a.value());
    if (auto a = node.attribute("layer")) go.setLayer(a.as_int());
    if (auto a = node.attribute("active")) go.SetActive(a.as_bool(true));
    Vec3 v;
    if (ReadVec3(node, "position", v, where)) go.transform().setLocalPosition(v);
    if (ReadVec3(node, "rotation", v, where)) go.transform().setLocalEulerAngles(v);
    if (ReadVec3(node, "scale", v, where)) go.transform().setLocalScale(v);
}

void BuildChildren(GameObject& go, const pugi::xml_node& node, const std::string& where, int depth) {
    for (pugi::xml_node child : node.children()) {
        std::string tag = child.name();
        if (tag == "Component") {
            std::string type = child.attribute("type").value();
            auto c = ComponentRegistry::Create(type);
            if (!c) {
                Log::Error("template " + where + ": unknown component type '" + type + "' on '" +
                           go.name() + "'");
                continue;
            }
            Fields fields(where + " (" + go.name() + "/" + type + ")");
            for (pugi::xml_attribute a : child.attributes()) {
                std::string n = a.name();
                // These two are for the loader: type has already picked the class, and enabled is
                // applied after Configure.
                if (n == "type" || n == "enabled") continue;
                fields.Set(n, a.value());
            }
            for (pugi::xml_node f : child.children("Field"))
                fields.Set(f.attribute("name").value(), f.text().get());
            // The component is not attached yet, so Configure cannot count on its owner or sibling
            // components.
            c->Configure(fields);
            if (auto e = child.attribute("enabled")) c->setEnabled(e.as_bool(true));
            go.AttachComponent(std::move(c));
        } else if (tag == "Object") {
            auto sub = BuildNode(child, where, depth + 1);
            if (sub) GameObject::Adopt(std::move(sub), &go);
        } else if (tag == "Include") {
            std::string path = child.attribute("path").value();
            // depth counts nested Object elements within one template and starts at 0 again in
            // each loaded one, so it does not bound a chain of includes. Load stops cycles.
            const GameObject* inc = depth < 16 ? Resources::Load(path) : nullptr;
            if (!inc) {
                Log::Error("template " + where + ": included template '" + path + "' is missing");
                continue;
            }
            // The cached template is shared by all its users, so the include's changes go to a
            // copy.
            auto copy = inc->CloneDetached();
            ApplyObjectAttributes(*copy, child, where);
            GameObject::Adopt(std::move(copy), &go);
        }
    }
}

std::unique_ptr<GameObject> BuildNode(const pugi::xml_node& node, const std::string& where,
                                      int depth) {
    auto go = GameObject::CreateDetached("GameObject");
    // Attributes come first so that messages from BuildChildren carry the object's own name.
    ApplyObjectAttributes(*go, node, where);
    BuildChildren(*go, node, where, depth);
    return go;
}

}  // namespace

void ComponentRegistry::Register(const std::string& typeName, Factory factory) {
    // A second registration under the same name replaces the first.
    Factories()[typeName] = std::move(factory);
}

std::unique_ptr<Component> ComponentRegistry::Create(const std::string& typeName) {
    auto it = Factories().find(typeName);
    return it == Factories().end() ? nullptr : it->second();
}

bool ComponentRegistry::Has(const std::string& typeName) { return Factories().count(typeName) != 0; }

void Resources::SetRoot(const std::string& folder) {
    Root() = folder;
    // Cached templates came from the previous folder and would hide those of the new one.
    ClearCache();
}

const std::string& Resources::root() { return Root(); }

std::optional<std::string> Resources::LoadText(const std::string& path) {
    std::ifstream in(Root() + "/" + path + ".xml", std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::unique_ptr<GameObject> Resources::BuildFromXml(const std::string& xml, const std::string& where) {
    pugi::xml_document doc;
    pugi::xml_parse_result r = doc.load_string(xml.c_str());
    if (!r) {
        Log::Error("template " + where + ": not well-formed (" + r.description() + ")");
        return nullptr;
    }
    pugi::xml_node root = doc.child("Object");
    if (!root) {
        Log::Error("template " + where + ": no <Object> element");
        return nullptr;
    }
    return BuildNode(root, where, 0);
}

const GameObject* Resources::Load(const std::string& path) {
    auto& cache = Cache();
    if (auto it = cache.find(path); it != cache.end()) return it->second.get();
    // Templates being built right now: an include cycle would otherwise recurse without end.
    static std::set<std::string> building;
    // If A includes B and B includes A, the inner Load of A ends here. B is then finished and
    // cached without that include, and A is finished with B in it.
    if (building.count(path)) {
        Log::Error("Resources: template '" + path + "' includes itself");
        return nullptr;
    }
    auto text = LoadText(path);
    // Failures are not cached, so a missing template is looked up and logged again on the next
    // call.
    if (!text) {
        Log::Warning("Resources: no template '" + path + "'");
        return nullptr;
    }
    building.insert(path);
    auto go = BuildFromXml(*text, path);
    // Erased before the result is checked, so a template that failed to parse can be tried again.
    building.erase(path);
    if (!go) return nullptr;
    GameObject* raw = go.get();
    cache[path] = std::move(go);
    return raw;
}

namespace {
std::uint64_t generation_ = 0;
}  // namespace

// Destroys the templates, so pointers obtained from Load must not be used afterwards.
void Resources::ClearCache() {
    Cache().clear();
    ++generation_;
}

std::uint64_t Resources::generation() {
    return generation_;
}

}  // namespace hw
