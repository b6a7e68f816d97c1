/*
 * Checks and converts single request fields without keeping any state. The parsers report bad
 * input as false or an empty optional rather than throwing, and a name is checked as UTF-8 before
 * its characters are judged.
 */
#include "service/TextRules.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <ctime>
#include <pugixml.hpp>

namespace hw::service::rules {

namespace {

// The lead byte gives the sequence length and each following byte must start with the bits 10. For
// "é" (C3 A9), C3 >> 5 is 6, so n is 2, and A9 >> 6 is 2.
bool ValidUtf8(const std::string& s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        std::size_t n = c < 0x80         ? 1
                        : (c >> 5) == 6  ? 2
                        : (c >> 4) == 14 ? 3
                        : (c >> 3) == 30 ? 4
                                         : 0;
        // C0 and C1 could only begin overlong forms of ASCII. The length test keeps the loop below
        // from reading past the end of a cut-off sequence.
        if (n == 0 || (n > 1 && c < 0xc2) || i + n > s.size()) return false;
        for (std::size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) >> 6) != 2) return false;
        i += n;
    }
    return true;
}

}  // namespace

bool ValidName(const std::string& name) {
    if (name.empty() || name.size() > kMaxNameBytes || !ValidUtf8(name)) return false;
    bool visible = false;
    for (char ch : name) {
        const auto c = static_cast<unsigned char>(ch);
        // Bytes of multi-byte characters are 0x80 or above, so they cannot be mistaken for one of
        // these separators.
        if (c < 0x20 || c == 0x7f || std::strchr("/,;:|<>", ch)) return false;
        if (c != ' ') visible = true;
    }
    return visible;
}

// Letters outside ASCII stay as they are, so "É" and "é" give different keys.
std::string NameKey(const std::string& name) {
    std::string key = name;
    for (char& c : key)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return key;
}

std::optional<std::int64_t> ParseMedals(const std::string& text) {
    if (text.empty() || text.size() > 32) return std::nullopt;
    // Keeps out signs, exponents, "inf" and "nan", some of which from_chars would accept.
    for (char c : text)
        if (!(c >= '0' && c <= '9') && c != '.') return std::nullopt;
    double value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A second dot stops the parse early, so "1.2.3" fails the end test. "12.5" passes and is cut
    // to 12.
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value) ||
        value < 0 || value > kMaxMedals)
        return std::nullopt;
    return static_cast<std::int64_t>(value);
}

bool LooksLikeTown(const std::string& text) {
    pugi::xml_document doc;
    if (!doc.load_buffer(text.data(), text.size())) return false;
    pugi::xml_node root = doc.document_element();
    if (std::strcmp(root.name(), "Map") != 0) return false;
    // A packed town is a Map whose only child is text. That text need only parse; its own root
    // name is not checked.
    if (root.first_child().type() == pugi::node_pcdata && !root.first_child().next_sibling()) {
        const std::string inner = root.first_child().value();
        pugi::xml_document unpacked;
        // parse_fragment also accepts content that has no single root element.
        return static_cast<bool>(unpacked.load_buffer(inner.data(), inner.size(),
                                                      pugi::parse_default | pugi::parse_fragment));
    }
    return true;
}

std::string IsoTime(std::int64_t unixSeconds) {
    std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm tm{};
    // The _r form fills a local tm instead of a buffer shared between threads.
    gmtime_r(&t, &tm);
    char out[32];
    std::strftime(out, sizeof out, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return out;
}

}  // namespace hw::service::rules
