/*
 * Reports the player's medal count to the service whenever its whole part differs from the last
 * one confirmed. Update tries on each frame with a live town, so the checks in sendemtiyaz keep
 * this to one request at a time and make it wait after a failure. The confirmed count is stored in
 * the preferences, the rest in a static shared by all callers.
 */
#include "online/mybuy.h"

#include <cmath>
#include <optional>

#include "definitions/PrefKeys.h"
#include "online/OnlineSettings.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/io/Culture.h"
#include "platform/io/PlayerPrefs.h"
#include "town/SceneTown.h"

namespace hw {

mybuy* mybuy::instance = nullptr;

namespace {

const online::Sender kSender{"mybuy", false};

struct ReportState {
    std::optional<int> inFlight;
    double retryAt = -1;
};
ReportState& Report() {
    static ReportState state;
    return state;
}

}  // namespace

void mybuy::Awake() {
    // The first object lives on across scenes; a later one removes itself, and OnDestroy then
    // leaves the pointer alone.
    if (instance && instance != this) {
        GameObject::Destroy(gameObject());
        return;
    }
    instance = this;
    serverUrl = OnlineSettings::Get().emtiyazUrl;
    GameObject::DontDestroyOnLoad(gameObject());
}

void mybuy::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void mybuy::Update() {
    if (SceneTown::instance) sendemtiyaz();
}

void mybuy::Ensure() {
    if (!instance) GameObject::Create("mybuy")->AddComponent<mybuy>();
}

void mybuy::ResetStatics() {
    Report() = {};
}

void mybuy::GSDATA(const std::string& PathName, const std::vector<std::string>& PostKeys,
                   const std::vector<std::string>& PostValues, online::Finished onFinished) {
    online::Send(kSender, instance ? instance->serverUrl : OnlineSettings::Get().emtiyazUrl,
                 PathName, PostKeys, PostValues, std::move(onFinished));
}

void mybuy::sendemtiyaz() {
    const std::string name = prefs::username.Get();
    if (name.empty()) return;
    const double medals = SceneTown::emtiyaz.Target();
    if (!std::isfinite(medals)) return;
    // Only whole medals count as a change: going from 12.2 to 12.9 sends nothing, reaching 13
    // does.
    const int m = static_cast<int>(std::trunc(medals));
    ReportState& r = Report();
    if (m == prefs::lastSendEmtiyaz.Get() || r.inFlight == m) return;
    if (r.inFlight || Time::realtimeSinceStartup() < r.retryAt) return;
    r.inFlight = m;
    GSDATA("sendemtiyaz.php", {"username", "medal", "token"},
           {name, culture::General(medals), OnlineSettings::Get().token},
           [m](bool ok, const online::Response&) {
               ReportState& state = Report();
               // Freed on failure too, or no later count could ever be sent.
               state.inFlight.reset();
               if (ok) {
                   prefs::lastSendEmtiyaz.Set(m);
                   PlayerPrefs::Save();
               } else {
                   state.retryAt = Time::realtimeSinceStartup() + kRetryAfterFailure;
               }
           });
}

}  // namespace hw
