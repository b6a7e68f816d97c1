/*
 * Turns attribute texts of the definition file into numbers and lists, and reports bad ones with
 * their place in the document. The lower layer, ParseInt, ParseFloat and Split, works on plain
 * text and answers none for a bad number. The upper layer fetches an attribute through Text, hands
 * it to the lower one and calls Fail when that answers none. Fail adds the path built by Describe
 * and throws, so a caller that gets a value back can use it without checking.
 */
#include "definitions/DefinitionReader.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace hw::defs {
namespace {

std::string_view Trim(std::string_view t) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!t.empty() && blank(t.front())) t.remove_prefix(1);
    while (!t.empty() && blank(t.back())) t.remove_suffix(1);
    return t;
}

std::string Quote(std::string_view v) {
    return "'" + std::string(v) + "'";
}

}  // namespace

std::optional<int> ParseInt(std::string_view text) {
    text = Trim(text);
    // from_chars accepts a leading minus but not a plus, so the plus is removed by hand.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Stopping before the end means trailing characters, so "12a" and "1.5" are refused, while "
    // 12 " was trimmed and passes. A number too large for an int, such as 3000000000, sets the
    // error code.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<float> ParseFloat(std::string_view text) {
    text = Trim(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    // Digits, one point, an exponent: nothing locale-dependent, no hex, no "inf"/"nan".
    for (char c : text) {
        // A comma is not in the list, so "1,5" is refused instead of being read as 1.
        bool ok = (c >= '0' && c <= '9') || c == '.' || c == '-' || c == 'e' || c == 'E';
        if (!ok) return std::nullopt;
    }
    float value = 0;
    auto [end, ec] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// There is always one piece more than there are separators: "1,,3" gives three with an empty
// middle one, and an empty text gives one empty piece. The pieces are views into the text, which
// must outlive them.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    while (true) {
        std::size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            out.push_back(text.substr(start));
            return out;
        }
        out.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

std::string Describe(const pugi::xml_node& element) {
    std::string path;
    // Climbs from the element to the root and puts each part in front, so the path reads from the
    // outside in. The document node is not an element and ends the climb.
    for (pugi::xml_node n = element; n && n.type() == pugi::node_element; n = n.parent()) {
        std::string part = n.name();
        if (n.parent() && n.parent().type() == pugi::node_element) {
            // Counts earlier siblings of the same name, starting at 1, so the second BuildingDef
            // gets [2] even when other elements stand between. The root has no element above it
            // and gets no index.
            int index = 1;
            for (pugi::xml_node s = n.previous_sibling(n.name()); s;
                 s = s.previous_sibling(n.name()))
                ++index;
            part += "[" + std::to_string(index);
            if (pugi::xml_attribute name = n.attribute("Name"))
                part += std::string(" Name=\"") + name.value() + "\"";
            part += "]";
        }
        path = path.empty() ? part : part + "/" + path;
    }
    return path;
}

// Never returns, which is why callers read their optional right after the check without another
// branch.
void Fail(const pugi::xml_node& e, const std::string& what) {
    throw DefinitionError(Describe(e) + ": " + what);
}

std::string Text(const pugi::xml_node& e, const char* attribute) {
    pugi::xml_attribute a = e.attribute(attribute);
    // Only an absent attribute fails here. An empty one is returned as it is, and the number
    // readers then refuse it.
    if (!a) Fail(e, std::string("missing attribute '") + attribute + "'");
    return a.value();
}

int Int(const pugi::xml_node& e, const char* attribute) {
    std::string v = Text(e, attribute);
    std::optional<int> n = ParseInt(v);
    if (!n)
        Fail(e, std::string("attribute '") + attribute + "' is not a whole number: " + Quote(v));
    return *n;
}

float Float(const pugi::xml_node& e, const char* attribute) {
    std::string v = Text(e, attribute);
    std::optional<float> n = ParseFloat(v);
    if (!n) Fail(e, std::string("attribute '") + attribute + "' is not a number: " + Quote(v));
    return *n;
}

std::vector<int> IntList(const pugi::xml_node& e, const char* attribute, std::size_t minCount) {
    // The text needs a name of its own, because the pieces below are views into it.
    std::string v = Text(e, attribute);
    std::vector<std::string_view> pieces = Split(v, ',');
    if (pieces.size() < minCount)
        Fail(e, std::string("attribute '") + attribute + "' needs " + std::to_string(minCount) +
                    " numbers joined by ',': " + Quote(v));
    std::vector<int> out;
    // Numbers beyond minCount are kept and must be valid as well, so "2,3,x" fails even with a
    // minimum of two. Int3 differs: it never looks at a fourth piece.
    for (std::string_view p : pieces) {
        std::optional<int> n = ParseInt(p);
        if (!n)
            Fail(e, std::string("attribute '") + attribute + "' holds " + Quote(p) +
                        ", not a whole number: " + Quote(v));
        out.push_back(*n);
    }
    return out;
}

std::array<int, 3> Int3(const pugi::xml_node& e, const char* attribute) {
    std::string v = Text(e, attribute);
    std::vector<std::string_view> pieces = Split(v, ',');
    if (pieces.size() < 3)
        Fail(e, std::string("attribute '") + attribute +
                    "' needs three numbers (Gold,Elixir,Gem): " + Quote(v));
    std::array<int, 3> out{};
    for (std::size_t i = 0; i < 3; ++i) {
        std::optional<int> n = ParseInt(pieces[i]);
        if (!n)
            Fail(e, std::string("attribute '") + attribute + "' holds " + Quote(pieces[i]) +
                        ", not a whole number: " + Quote(v));
        out[i] = *n;
    }
    return out;
}

std::string FormatInt3(const std::array<int, 3>& v) {
    // The result reads back through Int3 unchanged: {200,0,5} becomes "200,0,5".
    return std::to_string(v[0]) + "," + std::to_string(v[1]) + "," + std::to_string(v[2]);
}

}  // namespace hw::defs
