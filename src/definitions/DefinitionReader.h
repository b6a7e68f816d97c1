#pragma once
// Reading the definition file's elements. A malformed value raises DefinitionError naming the
// element it was found in; TBDatabase::Load catches it, so it never leaves the loader.
#include <array>
#include <optional>
#include <pugixml.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace hw {

class DefinitionError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

namespace defs {

// Whole numbers and decimals in the en-US form the file uses: optional sign, no grouping,
// surrounding blanks allowed. Anything else (including overflow) answers none.
std::optional<int> ParseInt(std::string_view text);
std::optional<float> ParseFloat(std::string_view text);
// "1,2,3" → pieces, blanks around each piece kept for the number parser to trim.
std::vector<std::string_view> Split(std::string_view text, char separator);

// Where an element sits in its document, for messages:
// Database/Building/BuildingType[4 Name="Gold Mine"]/BuildingDef[2].
std::string Describe(const pugi::xml_node& element);

// Required attributes; a missing or malformed one raises DefinitionError.
std::string Text(const pugi::xml_node& e, const char* attribute);
int Int(const pugi::xml_node& e, const char* attribute);
float Float(const pugi::xml_node& e, const char* attribute);
std::array<int, 3> Int3(const pugi::xml_node& e, const char* attribute);
std::vector<int> IntList(const pugi::xml_node& e, const char* attribute, std::size_t minCount);
[[noreturn]] void Fail(const pugi::xml_node& e, const std::string& what);
// A required enumeration attribute, read by its parser; `names` lists the values it accepts.
template <class Parser>
auto Enum(const pugi::xml_node& e, const char* attribute, Parser parse, const char* names) {
    std::string v = Text(e, attribute);
    auto value = parse(v);
    if (!value)
        Fail(e, std::string("attribute '") + attribute + "' is '" + v + "', not one of " + names);
    return *value;
}

// Numbers as the file writes them.
std::string FormatInt3(const std::array<int, 3>& values);

}  // namespace defs
}  // namespace hw
