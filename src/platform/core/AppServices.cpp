/*
 * Vets and opens addresses, and passes quit requests to the engine. OpenURL asks IsOpenableURL
 * first, so a refused address is not recorded by a capture either; a live capture then takes the
 * address in place of SDL. Captures stack through g_capture, each restoring the one before it, so
 * they must be destroyed in reverse order of creation.
 */
#include "platform/core/AppServices.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace hw {
namespace {
OpenedUrlCapture* g_capture = nullptr;

std::string SchemeOf(const std::string& url) {
    std::size_t colon = url.find(':');
    if (colon == std::string::npos || colon == 0) return "";
    std::string scheme = url.substr(0, colon);
    if (!std::isalpha(static_cast<unsigned char>(scheme[0]))) return "";
    for (char& c : scheme) {
        unsigned char u = static_cast<unsigned char>(c);
        if (!std::isalnum(u) && c != '+' && c != '-' && c != '.') return "";
        c = static_cast<char>(std::tolower(u));
    }
    return scheme;
}
}  // namespace

OpenedUrlCapture::OpenedUrlCapture() : previous_(g_capture) {
    g_capture = this;
}
OpenedUrlCapture::~OpenedUrlCapture() {
    g_capture = previous_;
}

bool Application::IsOpenableURL(const std::string& url) {
    // Spaces and control characters have no place in an address and could confuse an opener.
    if (std::any_of(url.begin(), url.end(), [](char c) {
            unsigned char u = static_cast<unsigned char>(c);
            // Compared as unsigned, since bytes of UTF-8 text could be negative as plain char and
            // would count as control characters.
            return u <= 0x20 || u == 0x7f;
        }))
        return false;
    const std::string scheme = SchemeOf(url);
    if (scheme == "http" || scheme == "https")
        return url.compare(scheme.size(), 3, "://") == 0 && url.size() > scheme.size() + 3;
    // Store links need no slashes, just at least one character after the colon.
    return (scheme == "market" || scheme == "bazaar") && url.size() > scheme.size() + 1;
}

bool Application::OpenURL(const std::string& url) {
    if (!IsOpenableURL(url)) {
        Log::Warning("Application: refused to open \"" + url + "\"");
        return false;
    }
    if (g_capture) {
        g_capture->urls_.push_back(url);
        return true;
    }
#if SDL_VERSION_ATLEAST(2, 0, 14)
    Log::Info("Application: opening " + url);
    if (SDL_OpenURL(url.c_str()) != 0) {
        Log::Warning("Application: could not open " + url + ": " + SDL_GetError());
        return false;
    }
    return true;
#else
    Log::Info("Application: no URL opener here; the address is " + url);
    return false;
#endif
}

void Application::Quit() {
    if (Engine* engine = Engine::current()) {
        engine->RequestQuit();
    } else {
        Log::Warning("Application: quit asked with no engine running");
    }
}

}  // namespace hw
