#pragma once
// Field values of a component in a template file, by name, as text. Getters leave the target
// unchanged when the field is absent and log the element when a value does not parse.
#include <map>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace hw {

class Fields {
public:
    Fields() = default;
    explicit Fields(std::string where) : where_(std::move(where)) {}
    void Set(std::string name, std::string value) { values_[std::move(name)] = std::move(value); }
    bool Has(const std::string& name) const { return values_.count(name) != 0; }
    const std::string* Raw(const std::string& name) const;
    const std::map<std::string, std::string>& all() const { return values_; }

    bool Get(const std::string& name, std::string& out) const;
    bool Get(const std::string& name, int& out) const;
    bool Get(const std::string& name, float& out) const;
    bool Get(const std::string& name, bool& out) const;
    bool Get(const std::string& name, Vec2& out) const;   // "x y"
    bool Get(const std::string& name, Vec3& out) const;   // "x y z"
    bool Get(const std::string& name, Color& out) const;  // "r g b [a]" 0…1 or "#rrggbb[aa]"
    bool Get(const std::string& name, std::vector<std::string>& out) const;  // "a;b;c"

private:
    void Bad(const std::string& name, const std::string& value) const;
    std::string where_;
    std::map<std::string, std::string> values_;
};

// Parses one float written in the invariant form; false on anything else.
bool ParseFloat(const std::string& text, float& out);
bool ParseInt(const std::string& text, int& out);
bool ParseColor(const std::string& text, Color& out);

}  // namespace hw
