/*
 * Picks one font file at construction, then opens it once per pixel size on demand and keeps the
 * handles until destruction. Measure uses the same handles as Get's other callers, working in
 * device pixels and dividing back to window pixels. If no font could be opened, Get returns null
 * and Measure falls back to the base class's estimate.
 */
#include "platform/render/FontLibrary.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"

namespace hw {

// Fontconfig answers with its closest match, so a family that is not installed can still yield a
// file, with a warning that names the substitute.
std::string FontLibrary::FindFontFile(const std::string& family) {
    std::string out;
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) return out;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str()));
    if (pattern) {
        FcConfigSubstitute(config, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcPattern* match = FcFontMatch(config, pattern, &result);
        if (match) {
            FcChar8* file = nullptr;
            FcChar8* found = nullptr;
            // The string belongs to `match`, so it is copied into `out` before the pattern is
            // destroyed.
            if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file)
                out = reinterpret_cast<const char*>(file);
            if (FcPatternGetString(match, FC_FAMILY, 0, &found) == FcResultMatch && found &&
                std::string(reinterpret_cast<const char*>(found)).find(family) == std::string::npos)
                Log::Warning("FontLibrary: '" + family + "' is not installed; using '" +
                             std::string(reinterpret_cast<const char*>(found)) + "'");
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pattern);
    }
    FcConfigDestroy(config);
    return out;
}

FontLibrary::FontLibrary() {
    if (TTF_Init() != 0) {
        Log::Error(std::string("FontLibrary: SDL_ttf did not start: ") + TTF_GetError());
        return;
    }
    // Set only after a successful start, so that the destructor's TTF_Quit pairs with it.
    ttfUp_ = true;
    std::string file = FindFontFile("DejaVu Sans");
    if (file.empty()) {
        Log::Error("FontLibrary: no font found (install fonts-dejavu-core); texts are not drawn");
        return;
    }
    // Opened once as a trial: path_ is filled only if this works, and ok() and Get rely on that.
    TTF_Font* probe = TTF_OpenFont(file.c_str(), 16);
    if (!probe) {
        Log::Error("FontLibrary: cannot open " + file + ": " + TTF_GetError());
        return;
    }
    TTF_CloseFont(probe);
    path_ = file;
}

FontLibrary::~FontLibrary() {
    // Takes this object out of use as the global measurer before its fonts go, so later text
    // measuring does not reach a destroyed object.
    if (&TextMetrics::Get() == this) TextMetrics::Install(nullptr);
    // Fonts must be closed while SDL_ttf is still running.
    for (auto& [size, font] : fonts_) TTF_CloseFont(font);
    fonts_.clear();
    if (ttfUp_) TTF_Quit();
}

// Both directions share one handle per size, and each call sets its direction anew. A handle
// fetched earlier for the same size changes with it, so fetch it again before using it for a run
// of the other direction.
TTF_Font* FontLibrary::Get(int pixelSize, bool rightToLeft) {
    if (path_.empty()) return nullptr;
    pixelSize = std::clamp(pixelSize, 1, 512);
    // A reference to the map's slot, so the assignment below fills the cache. After a failed open
    // the slot stays null and the next call tries again.
    TTF_Font*& font = fonts_[pixelSize];
    if (!font) {
        font = TTF_OpenFont(path_.c_str(), pixelSize);
        if (!font) return nullptr;
        TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    }
    // Right-to-left runs are shaped as Arabic script (Persian uses it too).
    TTF_SetFontDirection(font, rightToLeft ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
    TTF_SetFontScriptName(font, rightToLeft ? "Arab" : "Latn");
    return font;
}

// Scans bytes without stepping over whole characters, as continuation bytes (0x80 to 0xBF) match
// none of the tests. Arabic alef, D8 A7, is recognised at its first byte.
bool FontLibrary::HasRightToLeftLetters(const std::string& s) {
    for (std::size_t i = 0; i < s.size(); ++i) {
        auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) continue;
        // Decode just enough: U+0590…U+08FF are 2-byte forms D6…E0 A0; presentation forms
        // U+FB1D…U+FEFF start with EF AC…EF BB.
        if (c >= 0xD6 && c <= 0xDF) return true;
        if (c == 0xE0 && i + 1 < s.size() && static_cast<unsigned char>(s[i + 1]) <= 0xA3)
            return true;
        if (c == 0xEF && i + 1 < s.size()) {
            auto d = static_cast<unsigned char>(s[i + 1]);
            if (d >= 0xAC && d <= 0xBB) return true;
        }
    }
    return false;
}

Vec2 FontLibrary::Measure(const std::string& utf8, float pixelSize) const {
    // Measuring may open a size for the first time, and Get is not const.
    auto* self = const_cast<FontLibrary*>(this);
    // Size 16 at a scale of 1.5 is laid out at 24 device pixels; a width of 90 there is returned
    // as 60.
    int device = static_cast<int>(std::lround(pixelSize * dpi_));
    TTF_Font* font = self->Get(std::max(1, device), HasRightToLeftLetters(utf8));
    if (!font) return TextMetrics::Measure(utf8, pixelSize);
    int w = 0, h = 0;
    // Empty text skips the call and keeps width 0, but still gets a full line height, as does text
    // that fails to measure.
    if (!utf8.empty() && TTF_SizeUTF8(font, utf8.c_str(), &w, &h) != 0) w = 0;
    float line = static_cast<float>(TTF_FontLineSkip(font));
    return {static_cast<float>(w) / dpi_, line / dpi_};
}

}  // namespace hw
