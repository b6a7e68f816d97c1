#include "town/BETime.h"

#include <algorithm>

#include "definitions/PrefKeys.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/io/UtcClock.h"

namespace hw {
namespace {
bool pauseRecorded = false;  // a resume without a recorded pause has nothing to catch up
double pausedAtSeconds = 0;  // the pause's start on the clock, to the millisecond

// The stored multiplier; a stored 0 or less would stop or reverse every timer.
int StoredMultiplier() {
    return std::max(1, prefs::xtime.Get());
}
}  // namespace

BETime* BETime::instance = nullptr;
double BETime::timeAfterLastRun = 0;
float BETime::deltaTime = 0;
float BETime::PausedTime = 0;
bool BETime::bInitialized = false;
std::string DataOverScene::BaseName;

DateTime BETime::getrealtime() {
    return UtcClock::Now();
}

int BETime::getcurx() {
    xtime = StoredMultiplier();
    return xtime;
}

void BETime::Awake() {
    SetInstance(instance, this);
}

void BETime::Start() {
    PausedTime = 0;
    bInitialized = true;
    InvokeRepeating([this] { getcurx(); }, 1.0f, 1.0f);
}

void BETime::Update() {
    deltaTime = Time::deltaTime() * static_cast<float>(std::max(1, xtime));
    if (PausedTime > 0.01f) {
        deltaTime += PausedTime * static_cast<float>(StoredMultiplier());
        PausedTime = 0;
    }
    if (timeAfterLastRun > 0.001) {
        deltaTime += static_cast<float>(timeAfterLastRun) * static_cast<float>(StoredMultiplier());
        timeAfterLastRun = 0;
    }
}

void BETime::OnApplicationPause(bool paused) {
    if (paused) {
        pausedAtSeconds = UtcClock::Seconds();
        pauseRecorded = true;
    } else if (bInitialized && pauseRecorded) {
        PausedTime = static_cast<float>(std::max(0.0, UtcClock::Seconds() - pausedAtSeconds));
        pauseRecorded = false;
    }
}

void BETime::ResetStatics() {
    timeAfterLastRun = 0;
    deltaTime = 0;
    PausedTime = 0;
    bInitialized = false;
    pauseRecorded = false;
    pausedAtSeconds = 0;
}

}  // namespace hw
