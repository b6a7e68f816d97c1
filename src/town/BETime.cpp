#include "town/BETime.h"

#include "definitions/PrefKeys.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/io/UtcClock.h"

namespace hw {
namespace {
bool pauseRecorded = false;  // a resume without a recorded pause has nothing to catch up
}  // namespace

BETime* BETime::instance = nullptr;
double BETime::timeAfterLastRun = 0;
float BETime::deltaTime = 0;
float BETime::PausedTime = 0;
DateTime BETime::pausedTime;
bool BETime::bInitialized = false;
std::string DataOverScene::BaseName;

DateTime BETime::getrealtime() {
    return UtcClock::Now();
}

int BETime::getcurx() {
    xtime = prefs::xtime.Get();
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
    deltaTime = Time::deltaTime() * static_cast<float>(xtime);
    if (PausedTime > 0.01f) {
        deltaTime += PausedTime * static_cast<float>(prefs::xtime.Get());
        PausedTime = 0;
    }
    if (timeAfterLastRun > 0.001) {
        deltaTime += static_cast<float>(timeAfterLastRun) * static_cast<float>(prefs::xtime.Get());
        timeAfterLastRun = 0;
    }
}

void BETime::OnApplicationPause(bool paused) {
    if (paused) {
        pausedTime = getrealtime();
        pauseRecorded = true;
    } else if (bInitialized && pauseRecorded) {
        PausedTime = static_cast<float>(getrealtime().ToSeconds() - pausedTime.ToSeconds());
        pauseRecorded = false;
    }
}

void BETime::ResetStatics() {
    timeAfterLastRun = 0;
    deltaTime = 0;
    PausedTime = 0;
    pausedTime = DateTime{};
    bInitialized = false;
    pauseRecorded = false;
}

}  // namespace hw
