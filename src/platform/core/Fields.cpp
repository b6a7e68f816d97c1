/*
 * Turns the text of template fields into typed values. Each Get looks the name up with Raw, hands
 * the text to a parser and writes the target only once the whole value has parsed. A false result
 * therefore means either an absent field, which is silent, or a malformed one, which is logged
 * through Bad. In both cases the caller's default survives.
 */
#include "platform/core/Fields.h"

#include <charconv>
#include <sstream>

#include "platform/core/Log.h"

namespace hw {

bool ParseFloat(const std::string& text, float& out) {
    const char* b = text.data();
    const char* e = b + text.size();
    while (b < e && *b == ' ') ++b;
    while (e > b && e[-1] == ' ') --e;
    // std::from_chars does not accept a leading plus, so it is skipped here.
    if (b < e && *b == '+') ++b;
    float v = 0;
    auto r = std::from_chars(b, e, v);
    // The end check refuses trailing text: "1.5x" parses as 1.5 but stops before the x.
    if (r.ec != std::errc() || r.ptr != e) return false;
    out = v;
    return true;
}

bool ParseInt(const std::string& text, int& out) {
    const char* b = text.data();
    const char* e = b + text.size();
    while (b < e && *b == ' ') ++b;
    while (e > b && e[-1] == ' ') --e;
    if (b < e && *b == '+') ++b;
    int v = 0;
    auto r = std::from_chars(b, e, v);
    // A number too large for int also ends here, as from_chars reports it as out of range.
    if (r.ec != std::errc() || r.ptr != e) return false;
    out = v;
    return true;
}

// Splits at any run of whitespace, so extra blanks never produce empty words.
static std::vector<std::string> Words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> w;
    for (std::string s; in >> s;) w.push_back(s);
    return w;
}

bool ParseColor(const std::string& text, Color& out) {
    if (!text.empty() && text[0] == '#') {
        std::string hex = text.substr(1);
        if (hex.size() != 6 && hex.size() != 8) return false;
        // Alpha starts opaque and is overwritten only by the eight-digit form. "#ff8000" gives
        // 255, 128, 0, 255.
        unsigned v[4] = {0, 0, 0, 255};
        for (std::size_t i = 0; i < hex.size() / 2; ++i) {
            auto r = std::from_chars(hex.data() + i * 2, hex.data() + i * 2 + 2, v[i], 16);
            // Both digits of a pair must be consumed; "1g" would otherwise pass as 1.
            if (r.ec != std::errc() || r.ptr != hex.data() + i * 2 + 2) return false;
        }
        out = Color::FromBytes(static_cast<int>(v[0]), static_cast<int>(v[1]),
                               static_cast<int>(v[2]), static_cast<int>(v[3]));
        return true;
    }
    auto w = Words(text);
    if (w.size() != 3 && w.size() != 4) return false;
    // With three words the fourth entry keeps its 1, an opaque alpha.
    float c[4] = {1, 1, 1, 1};
    for (std::size_t i = 0; i < w.size(); ++i)
        if (!ParseFloat(w[i], c[i])) return false;
    out = Color(c[0], c[1], c[2], c[3]);
    return true;
}

const std::string* Fields::Raw(const std::string& name) const {
    auto it = values_.find(name);
    return it == values_.end() ? nullptr : &it->second;
}

void Fields::Bad(const std::string& name, const std::string& value) const {
    Log::Error("template " + where_ + ": field '" + name + "' has a bad value '" + value + "'");
}

bool Fields::Get(const std::string& name, std::string& out) const {
    const std::string* v = Raw(name);
    if (!v) return false;
    out = *v;
    return true;
}

bool Fields::Get(const std::string& name, int& out) const {
    const std::string* v = Raw(name);
    if (!v) return false;
    if (ParseInt(*v, out)) return true;
    Bad(name, *v);
    return false;
}

bool Fields::Get(const std::string& name, float& out) const {
    const std::string* v = Raw(name);
    if (!v) return false;
    if (ParseFloat(*v, out)) return true;
    Bad(name, *v);
    return false;
}

bool Fields::Get(const std::string& name, bool& out) const {
    const std::string* v = Raw(name);
    if (!v) return false;
    // Only these exact spellings count; "True" or " 1" is reported as a bad value.
    if (*v == "true" || *v == "1") {
        out = true;
        return true;
    }
    if (*v == "false" || *v == "0") {
        out = false;
        return true;
    }
    Bad(name, *v);
    return false;
}

// Parses into a temporary so that a failure at a later component leaves out untouched. The bad
// flag tells a malformed value from an absent one, because the logging is private to Fields and
// has to be done by the caller.
template <int N, class V>
static bool GetVec(const Fields& f, const std::string& name, V& out, bool& bad) {
    const std::string* v = f.Raw(name);
    if (!v) return false;
    auto w = Words(*v);
    V tmp{};
    bool ok = w.size() == N;
    for (int i = 0; ok && i < N; ++i) ok = ParseFloat(w[static_cast<std::size_t>(i)], tmp[i]);
    if (!ok) {
        bad = true;
        return false;
    }
    out = tmp;
    return true;
}

bool Fields::Get(const std::string& name, Vec2& out) const {
    bool bad = false;
    bool ok = GetVec<2>(*this, name, out, bad);
    // Raw cannot be null here, since bad is set only after the field was found.
    if (bad) Bad(name, *Raw(name));
    return ok;
}

bool Fields::Get(const std::string& name, Vec3& out) const {
    bool bad = false;
    bool ok = GetVec<3>(*this, name, out, bad);
    if (bad) Bad(name, *Raw(name));
    return ok;
}

bool Fields::Get(const std::string& name, Color& out) const {
    const std::string* v = Raw(name);
    if (!v) return false;
    if (ParseColor(*v, out)) return true;
    Bad(name, *v);
    return false;
}

bool Fields::Get(const std::string& name, std::vector<std::string>& out) const {
    const std::string* v = Raw(name);
    if (!v) return false;
    // Cleared only once the field is known to exist, so an absent field keeps the caller's list
    // while an empty one empties it.
    out.clear();
    std::size_t start = 0;
    while (start <= v->size()) {
        std::size_t semi = v->find(';', start);
        if (semi == std::string::npos) semi = v->size();
        // Empty parts are dropped: "a;;b;" gives a and b.
        if (semi > start) out.push_back(v->substr(start, semi - start));
        start = semi + 1;
    }
    return true;
}

}  // namespace hw
