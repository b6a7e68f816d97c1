/*
 * Sends the raiders of one raid. Begin draws the count, the interval and the entry points;
 * FixedUpdate then counts the interval down and calls unitmaker, which draws a type and a point.
 * All draws share the battle's rule stream, so changing their order or number changes what a seed
 * gives.
 */
#include "opponents/aiattacker.h"

#include <algorithm>

#include "battle/BEUnitManager.h"
#include "battle/BattleRandom.h"
#include "definitions/TBDatabase.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"

namespace hw {

aiattacker* aiattacker::instance = nullptr;

namespace {
constexpr int kRaiderBase[] = {8, 12, 18, 24, 36, 36};
}

void aiattacker::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void aiattacker::Awake() {
    SetInstance(instance, this);
}

int aiattacker::getmaxunit() {
    // Level 3 starts from 18 and loses 0 to 4.
    return kRaiderBase[std::clamp(THLevel, 1, 6) - 1] - BattleRandom::rules.Range(0, 5);
}

float aiattacker::randomtimer() {
    // The lower bound keeps the period positive, which the loop in FixedUpdate needs in order to
    // end.
    return std::clamp(1 - hardness + BattleRandom::rules.Range(-0.2f, 0.2f), 0.2f, 1.0f);
}

Vec3 aiattacker::randomposer() {
    RandomStream& r = BattleRandom::rules;
    const float hx = position.x / 2, hz = position.z / 2;
    if (r.value() < 0.5f) {
        const float z = r.Range(-hz, hz);
        return {r.value() < 0.5f ? -hx : hx, 0, z};
    }
    const float x = r.Range(-hx, hx);
    return {x, 0, r.value() < 0.5f ? -hz : hz};
}

int aiattacker::randomuniter() {
    int n = THLevel >= 2 && THLevel <= 6 ? THLevel + 4 : 4;
    // Never past the troop types there are.
    n = std::min(n, std::max(1, TBDatabase::GetArmyTypeCount()));
    // Level 3 gives n = 7, so types 0 to 6; levels outside 2 to 6 use four types.
    return BattleRandom::rules.Range(0, n);
}

void aiattacker::Begin() {
    maxunit = getmaxunit();
    period = randomtimer();
    wait_ = period;
    rposes.clear();
    rposes.push_back(randomposer());
    // A hardness of 0.1 adds this point about nine times in ten.
    if (BattleRandom::rules.value() > hardness) rposes.push_back(randomposer());
    if (BattleRandom::rules.value() > hardness) rposes.push_back(randomposer());
    running_ = true;
}

void aiattacker::FixedUpdate() {
    if (!running_) return;
    wait_ -= Time::deltaTime();
    while (running_ && wait_ <= 1e-6f) {
        // Adding the period keeps the overshoot, so the pace does not drift with the step length.
        wait_ += period;
        unitmaker();
    }
}

void aiattacker::unitmaker() {
    const int type = randomuniter();
    const Vec3 at = rposes[static_cast<std::size_t>(
        BattleRandom::rules.Range(0, static_cast<int>(rposes.size())))];
    unitadder(type, at);
    // Tested after the sending: a maxunit of 2 sends three raiders.
    if (maxunit <= 0)
        running_ = false;
    else
        --maxunit;
}

void aiattacker::unitadder(int unitid, Vec3 unitpos) {
    ++sent;
    if (BEUnitManager* units = BEUnitManager::instance)
        units->Add(0, unitid, 1, unitpos, math::Identity());
}

}  // namespace hw
