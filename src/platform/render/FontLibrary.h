#pragma once
// The game font (DejaVu Sans, found through fontconfig; never copied into the repository) at
// every pixel size asked for, shaped by HarfBuzz through SDL_ttf so Persian and Arabic join.
// It also measures text exactly as it will be drawn, for the interface's layout.
#include <map>
#include <string>

#include "platform/render/DrawList.h"

typedef struct _TTF_Font TTF_Font;

namespace hw {

class FontLibrary : public TextMetrics {
  public:
    FontLibrary();
    ~FontLibrary() override;
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    bool ok() const { return !path_.empty(); }
    const std::string& path() const { return path_; }
    // The font at a size in device pixels (1…512); nullptr when no font could be loaded.
    TTF_Font* Get(int pixelSize, bool rightToLeft = false);
    // Measures in window pixels: the text is laid out at pixelSize × dpiScale device pixels.
    Vec2 Measure(const std::string& utf8, float pixelSize) const override;
    void setDpiScale(float s) { dpi_ = s > 0 ? s : 1.0f; }
    float dpiScale() const { return dpi_; }

    // True when the text holds Hebrew or Arabic-script letters (shaped right to left).
    static bool HasRightToLeftLetters(const std::string& utf8);
    // The path of the font file fontconfig picks for the family, or empty.
    static std::string FindFontFile(const std::string& family);

  private:
    std::string path_;
    bool ttfUp_ = false;
    float dpi_ = 1.0f;
    mutable std::map<int, TTF_Font*> fonts_;
};

}  // namespace hw
