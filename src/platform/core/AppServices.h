#pragma once
// Services of the host platform: opening a web or store page, and quitting the game.
#include <string>
#include <vector>

namespace hw {

class Application {
  public:
    // Opens the address with the platform's opener (browser or store app). Only web addresses
    // (http, https) and store links (market:, bazaar:) are opened; anything else (file:,
    // javascript:, a program's own scheme) is refused and logged. Where the platform has no
    // opener the address is logged. False when refused or the opener failed.
    static bool OpenURL(const std::string& url);
    static bool IsOpenableURL(const std::string& url);
    // Asks the running engine to stop after the current frame.
    static void Quit();
};

// While alive, OpenURL records the addresses it would open instead of opening them (tests).
class OpenedUrlCapture {
  public:
    OpenedUrlCapture();
    ~OpenedUrlCapture();
    OpenedUrlCapture(const OpenedUrlCapture&) = delete;
    OpenedUrlCapture& operator=(const OpenedUrlCapture&) = delete;
    const std::vector<std::string>& urls() const { return urls_; }

  private:
    friend class Application;
    std::vector<std::string> urls_;
    OpenedUrlCapture* previous_ = nullptr;
};

}  // namespace hw
